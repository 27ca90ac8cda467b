#pragma once

// What the analysis window's source files share.
#include <QString>

namespace analysis::ventana {

inline const QString kAviso = QStringLiteral("Aviso al Usuario");
inline const QString kVerConfiguracion = QStringLiteral("Ver Configuración");

inline bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace analysis::ventana
