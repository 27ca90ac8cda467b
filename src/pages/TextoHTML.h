#pragma once

#include <QString>
#include <QStringView>

namespace pages {

class LineaPagina;

// Text as it goes into a page: '&', '<', '>' and '"' as entities.
QString TextoHTML(QStringView texto);
void AgregarTextoHTML(QString& destino, QStringView texto);
void AgregarTextoHTML(LineaPagina& destino, QStringView texto);

} // namespace pages
