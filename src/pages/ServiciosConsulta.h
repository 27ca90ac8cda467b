#pragma once

#include <QString>

namespace pages {

// The voucher consultation window, for the windows that open it without linking
// to its library (the analysis window), installed by the program at start
// through Servicio<ServiciosConsulta> (platform/base/Servicio.h); until then
// asking for a voucher does nothing.
class ServiciosConsulta {
public:
    virtual ~ServiciosConsulta() = default;

    // Writes the page of the voucher into the shared consultation window and
    // shows it modeless, without an owner. The texts are used as they come.
    // False when there is no such voucher: nothing is opened, and the caller
    // tells the user.
    virtual bool MostrarConsulta(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                                 bool esVenta) = 0;
};

} // namespace pages
