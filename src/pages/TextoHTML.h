#pragma once

#include <QString>
#include <QStringView>

namespace pages {

// Text as it goes into a page: '&', '<', '>' and '"' as entities.
QString TextoHTML(QStringView texto);
void AgregarTextoHTML(QString& destino, QStringView texto);

} // namespace pages
