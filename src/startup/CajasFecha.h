#pragma once

#include <QList>
#include <QString>

class QLineEdit;

namespace startup {

// A date box of a filter and the name the user knows it by ("Fecha desde").
struct CajaFecha {
    QLineEdit* caja = nullptr;
    QString nombre;
};

// The form a date is typed in, in the user's regional order: "dd/mm/aaaa".
QString FormaFecha();

// The check of a window's date boxes before it builds a query from them. A
// blank box is no bound; a date is written back in the regional short form.
// At the first box that holds no date the user is told which box and the form
// expected, the focus goes back to that box and the answer is false: nothing
// may reach the database then.
bool FechasValidas(const QList<CajaFecha>& cajas);

} // namespace startup
