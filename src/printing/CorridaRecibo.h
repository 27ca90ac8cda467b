#pragma once

// The receipt print data run and its row steps (private to the printing library).

#include "printing/AuxiliarRecibo.h"
#include "printing/CorridaImpresion.h"
#include "printing/TablasImpresion.h"

#include "platform/base/Currency.h"
#include "platform/dialogs/MessageService.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace printing {

// An application of the receipt, summed per account and origin voucher.
struct AplicacionRecibo {
    QVariant cuenta, tcoOrigen, sucursalOrigen, numeroOrigen, letraOrigen, importe;
};

// A line of the receipt's accounting entry.
struct LineaRecibo {
    QVariant cuenta, importe, detalle, chPropio, nroComprobanteBancario, observaciones, idBanco, vencimiento, nroCupon,
        nroSocio, cuotas;
};

// What the account checks answered for one account, asked once per run.
struct ClaseCuenta {
    std::optional<bool> ro, ri, rb, rg;
    std::optional<std::pair<bool, QString>> efectivo, cheque, banco, debito, tarjeta;
    std::optional<QString> retencionOtra;   // the setting CTA_RET_OTRA_<account>
};

struct TotalesRecibo {
    base::Currency origen, aplicado, saldo, mediosPago, ganancias, iva, otras, ingresosBrutos, suss, descuentos;
};

class CorridaRecibo {
public:
    CorridaRecibo(CorridaImpresion& corrida, const PedidoRecibo& pedido);
    void ejecutar(QStringList& formulas);

private:
    // Driver
    bool paso(const std::function<void()>& cuerpo);
    int responder(const base::ErrObject& err);
    FilaAuxiliar filaBase() const;
    bool guardar(const FilaAuxiliar& fila);
    void leerListas();
    void comprobantesComoPago();
    void filasEnBlanco();
    void copias();
    void formulas(QStringList& formulas);

    // Applied voucher (left-hand columns)
    void columnasAplicacion(FilaAuxiliar& fila);
    bool buscarOrigen(FilaAuxiliar& fila, const AplicacionRecibo& a);
    QString sistemaDe(const QString& tc);

    // Payment medium (right-hand columns)
    void columnasMedioPago(FilaAuxiliar& fila);
    void detalleCheque(FilaAuxiliar& fila, const LineaRecibo& l);
    void detalleTarjeta(FilaAuxiliar& fila, const LineaRecibo& l);
    ClaseCuenta& clase(const QString& cuenta);
    bool retencion(const QString& cuenta, const char* medio);
    std::pair<bool, QString> medio(const QString& cuenta, const char* medio);
    QString nombreBanco(const QString& codigo);

    CorridaImpresion& m_corrida;
    PedidoRecibo m_pedido;
    QString m_tc;            // as passed in, trimmed
    QString m_tcRelleno;     // padded to four characters
    QString m_cuenta;        // trimmed
    QString m_nombre;
    dialogs::ErrorSteps m_pasos;
    bool m_incluirCuitLibrador = false;
    QString m_cuentaRetIva, m_cuentaRetIb, m_cuentaRetGanancias, m_cuentaDescuento;

    std::vector<AplicacionRecibo> m_aplicaciones;
    std::vector<LineaRecibo> m_lineas;
    std::size_t m_aplicacion = 0;   // current position of each list
    std::size_t m_linea = 0;
    bool m_lideranAplicaciones = true;
    long m_filasPrimeraCopia = 0;
    TotalesRecibo m_totales;
    QString m_concepto;

    QHash<QString, ClaseCuenta> m_clases;
    QHash<QString, QString> m_sistemas;
    QHash<QString, QString> m_bancos;
};

} // namespace printing
