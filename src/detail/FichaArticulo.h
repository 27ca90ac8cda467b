#pragma once

#include <QString>

namespace detail {

// Starts the suite's article-card program "tarvelo" for an article, through the
// sibling-program launch (program folder, no shell, the current connection's
// parameters). Nothing happens when the program is not in the program folder,
// or when the code holds characters that would change the parameter text it
// travels in ('@', ';', control characters).
void LanzarFichaArticulo(const QString& codigo);

} // namespace detail
