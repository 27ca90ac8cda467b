#pragma once

#include "differences/ServiciosAsientoPrograma.h"
#include "pages/EnlacesPagina.h"
#include "platform/dialogs/MessageService.h"
#include "support/PruebaBaseDatos.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;

namespace differences {
class FrmAsientoNDPRoNCPE;
}

namespace pruebaasiento {

// The program's start-up services on the test database; the numbering and
// account rules answer from the values below.
class ServiciosPrueba : public differences::ServiciosAsientoPrograma {
public:
    QString SucursalPropuesta = QStringLiteral("0001");
    QString NumeroPropuesto = QStringLiteral("00000050");
    QString LetraPropuesta = QStringLiteral("X");
    bool PuedeCambiar = true;
    QStringList PedidosNumero;               // branch of every numbering request
    QString CuentaIva = QStringLiteral("1150");
    QList<int> CondicionesIva;
    QSet<QString> CuentasReservadas{QStringLiteral("5199")};
    int Periodo = 2024;
    QString TipoRegistro = QStringLiteral("CPRA");
    long ProximoAsiento = 15;

    void Obtener_Nro_Comprobante(const QString& tc, QString& sucursal, QString& numero, QString& letra, bool& puedeCambiar,
                                 bool verificar, const QString& texto, const QString& unidadNegocio, bool sinAlias) override;
    bool ValidarNumeracionComprobante(const QString& tc, const QString& sucursal, const QString& numero, QString& letra,
                                      QString& mensaje, const QString& fecha) override;
    QString CuentaIVACF(int condicionIva) override;
    bool CuentaHabilitadaUsuario(const QString& usuario, const QString& cuenta) override;
    int ObtenerPeriodo(const QString& fecha) override;
    QString ObtieneTipoRegCont(const QString& tc) override;
    long ValidaTCRegistraciones(int mes, const QString& periodo, const QString& tipoRegistro) override;
};

// Accounts, supplier, reasons, settings and two pending differences:
// NCPE 0001-00000042-X (from invoice FCC 0001-00000123-A, debit side, three
// rows with the VAT row, state 1, entry 77) and NCPE 0001-00000043-X (no origin,
// credit side, state 0, entry 78).
extern const char* const kDatos;
// The two differences as the differences list hands them over.
extern const pages::DatosDiferencia kDif42;
extern const pages::DatosDiferencia kDif43;

// A fresh database with kDatos, the program's connection open on it (PruebaBaseDatos),
// a clean module state and session (user "demo", register "1", business unit "   1",
// two decimals) and the test services installed.
class PruebaAsiento : public PruebaBaseDatos {
protected:
    PruebaAsiento();
    void SetUp() override;
    void TearDown() override;

    // The boxes shown since the test began ("title|text").
    QStringList mensajes() const;
    // A new form on the test services.
    differences::FrmAsientoNDPRoNCPE* nuevoFormulario();

    ServiciosPrueba servicios;
};

// Types into a box as a user would: focus, the keys, then Enter when asked.
void teclear(QLineEdit* caja, const QString& texto, bool confirmar = true);

// Runs the user's part once the entry form is the active modal window (inside
// its exec()); a form that never shows, or that the part leaves open, fails the
// test. The count of forms the part ran on goes to *mostrados; esperaMs is how
// long the form may take to show.
void alMostrarFormulario(std::function<void(differences::FrmAsientoNDPRoNCPE&)> usuario, int* mostrados = nullptr,
                         int esperaMs = 15000);

} // namespace pruebaasiento
