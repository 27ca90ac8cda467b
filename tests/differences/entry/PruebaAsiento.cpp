/*
 * Provides the common ground of the entry form tests: seed data, canned answers for numbering and
 * account rules, and helpers that type into the form or drive it while it is modal. The
 * constructor hands kDatos to the database fixture; SetUp then resets module state, fills the
 * session and installs servicios, and TearDown takes the form, the services and the database down.
 * Tests steer the form through the public fields of servicios. Seed rows, service defaults and
 * session values agree with each other and must be changed together.
 */
#include "PruebaAsiento.h"

#include "differences/FrmAsientoNDPRoNCPE.h"
#include "differences/ServiciosAsiento.h"
#include "lookups/EstadoConsultas.h"
#include "platform/base/Servicio.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"
#include "support/GuionModal.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace pruebaasiento {

// Tests compare against these exact values. The debit-side difference balances as 254.1 = 210 +
// 44.1; the invoice starts with a NULL state, so a state written to it shows; 'esiva' is stored in
// lower case and expected back as ESIVA. Business units are four characters, padded on the left,
// and the doubled quote in O''HIGGINS yields a name with an apostrophe.
const char* const kDatos = R"SQL(
INSERT INTO ta_usuarios (NOMBRE, DESCRIPCION, GRUPO, UNEGOCIO) VALUES ('demo', 'Usuario de prueba', 'CONTABLE', '   1');
INSERT INTO MV_EJERCICIOS VALUES (2024, 'Ejercicio 2024', '2024-01-01 00:00:00', '2024-12-31 00:00:00');
INSERT INTO MA_SUBDIARIOS VALUES ('CPRA', 'Compras');
INSERT INTO MA_SUBDIARIOSCOMPROBANTES VALUES ('NCPE', 'CPRA');
INSERT INTO TA_COMPROBANTES VALUES ('NCPE', 'Nota de Crédito Pendiente');
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, EXTERNO, UNEGOCIO, LETRAS, MODIFICANUMERACION, X_SUC_DEFAULT,
  X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO) VALUES ('NCPE', 1, 'Nota de Crédito Pendiente', 'NO', '   1', 'X', 'SI', 1, 1,
  99999999, 49);
INSERT INTO TA_CUENTASIVA (CFI_IVARI) VALUES ('1150');
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, CODIGOOPCIONAL, MEDIODEPAGO) VALUES
  ('1', 'ACTIVO', 1, NULL, NULL),
  ('1101', 'CAJA', 0, NULL, 'EF'),
  ('1150', 'IVA CREDITO FISCAL 21%', 0, NULL, NULL),
  ('2110001', 'ACME S.A.', 0, NULL, NULL),
  ('2110002', 'PROVEEDORA O''HIGGINS', 0, NULL, NULL),
  ('5101', 'DIFERENCIAS DE MERCADERIA', 0, NULL, NULL),
  ('5102', 'DIFERENCIAS DE PRECIO', 0, 'DP', NULL),
  ('5103', 'OTRAS DIFERENCIAS', 0, NULL, NULL),
  ('5199', 'CUENTA DE GERENCIA', 0, NULL, NULL);
INSERT INTO MA_CUENTAS_USUARIOS VALUES ('5199', 'GERENCIA');
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, CONDIVA) VALUES ('2110001', 'ACME S.A.', '1'),
  ('2110002', 'PROVEEDORA O''HIGGINS', '1');
INSERT INTO V_TA_MOTIVOCPRA VALUES ('1', 'Diferencia de precio', 'NCPE'), ('3', 'Mercadería dañada', 'NC'),
  ('5', 'Otro', 'FC');
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES
  ('GENERAL', 'CANTIDADDECIMALES', '2'),
  ('DIFERENCIAS', 'CUENTADIFMERCADERIA', '5101'),
  ('DIFERENCIAS', 'CUENTADIFMERCADERIAIVA', '1150'),
  ('DATOS', 'NCPE_2', '5103'), ('DATOS', 'NCPE_12', '1150'),
  ('DATOS', 'NCPE_H1', ''), ('DATOS', 'NCPE_H2', '5101'), ('DATOS', 'NCPE_H12', '1150');

-- The invoice the first difference comes from, and its entry line with the supplier.
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, UNEGOCIO, PERIODO, MES_OPERATIVO,
  [NUMERO ASIENTO], TIPO_REG, CUENTA, [DEBE-HABER], IMPORTE, CABIMPORTE, DETALLE, CABCUENTA, CABNOMBRE, ESTADO)
VALUES ('FCC', '0001', '00000123', 'A', 1, '2024-03-10 00:00:00', '   1', 2024, 3, 40, 'CPRA', '2110001', 'H', 1210,
  1210, 'FACTURA 0001-00000123', '2110001', 'ACME S.A.', NULL);

-- NCPE 0001-00000042-X: debit side, the supplier, the difference and the VAT row.
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, FECHASUBDIARIO, UNEGOCIO, PERIODO,
  MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, CUENTA, [DEBE-HABER], IMPORTE, CABIMPORTE, DETALLE, MONEDA, COTIZACION,
  NROCAI, TC_ORIGEN, CPTE_ORIGEN, CABCUENTA, CABNOMBRE, ESTADO, IDMOTIVO) VALUES
('NCPE', '0001', '00000042', 'X', 1, '2024-03-15 00:00:00', '2024-03-15 00:00:00', '   1', 2024, 3, 77, 'CPRA',
  '2110001', 'D', 254.1, 254.1, 'DIFERENCIA DE PRECIO 0001-00000123', '1   ', 1, NULL, 'FCC', '000100000123A',
  '2110001', 'ACME S.A.', 1, '1'),
('NCPE', '0001', '00000042', 'X', 2, '2024-03-15 00:00:00', '2024-03-15 00:00:00', '   1', 2024, 3, 77, 'CPRA',
  '5101', 'H', 210, 254.1, 'DIFERENCIA DE PRECIO 0001-00000123', '1   ', 1, NULL, 'FCC', '000100000123A',
  NULL, NULL, 1, '1'),
('NCPE', '0001', '00000042', 'X', 3, '2024-03-15 00:00:00', '2024-03-15 00:00:00', '   1', 2024, 3, 77, 'CPRA',
  '1150', 'H', 44.1, 254.1, 'DIFERENCIA DE PRECIO 0001-00000123', '1   ', 1, 'esiva', 'FCC', '000100000123A',
  NULL, NULL, 1, '1');
INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN,
  LETRA_ORIGEN, IMPORTE) VALUES ('2110001', 'NCPE', '0001', '00000042', 'X', 'FCC', '0001', '00000123', 'A', 254.1);

-- NCPE 0001-00000043-X: no origin voucher, credit side.
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, UNEGOCIO, PERIODO, MES_OPERATIVO,
  [NUMERO ASIENTO], TIPO_REG, CUENTA, [DEBE-HABER], IMPORTE, CABIMPORTE, DETALLE, TC_ORIGEN, CPTE_ORIGEN, CABCUENTA,
  CABNOMBRE, ESTADO) VALUES
('NCPE', '0001', '00000043', 'X', 1, '2024-04-02 00:00:00', '   1', 2024, 4, 78, 'CPRA', '2110001', 'H', 100, 100,
  'DIFERENCIA PENDIENTE SIN COMPROBANTE DE ORIGEN', '', '', '2110001', 'ACME S.A.', 0),
('NCPE', '0001', '00000043', 'X', 2, '2024-04-02 00:00:00', '   1', 2024, 4, 78, 'CPRA', '5101', 'D', 100, 100,
  'DIFERENCIA PENDIENTE SIN COMPROBANTE DE ORIGEN', '', '', NULL, NULL, 0);
INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN,
  LETRA_ORIGEN, IMPORTE) VALUES ('2110001', 'NCPE', '0001', '00000043', 'X', '', '', '', '', 100);
)SQL";

// Answers a numbering request through its in-out arguments: a branch or letter already given is
// kept, an empty one takes the proposal, and the number is overwritten either way. With the
// defaults, an empty branch becomes 0001, while 0002 would stay 0002.
void ServiciosPrueba::Obtener_Nro_Comprobante(const QString& tc, QString& sucursal, QString& numero, QString& letra,
                                              bool& puedeCambiar, bool verificar, const QString& texto,
                                              const QString& unidadNegocio, bool sinAlias)
{
    Q_UNUSED(tc);
    Q_UNUSED(verificar);
    Q_UNUSED(texto);
    Q_UNUSED(unidadNegocio);
    Q_UNUSED(sinAlias);
    // Logged before the default is filled in, so an empty item means the caller named no branch.
    PedidosNumero << sucursal;
    if (sucursal.isEmpty()) { sucursal = SucursalPropuesta; }
    numero = NumeroPropuesto;
    if (letra.isEmpty()) { letra = LetraPropuesta; }
    puedeCambiar = PuedeCambiar;
}

// An empty letter is replaced by X in the caller's variable and accepted. mensaje is written only
// on refusal.
bool ServiciosPrueba::ValidarNumeracionComprobante(const QString& tc, const QString& sucursal, const QString& numero,
                                                   QString& letra, QString& mensaje, const QString& fecha)
{
    Q_UNUSED(tc);
    Q_UNUSED(sucursal);
    Q_UNUSED(numero);
    Q_UNUSED(fecha);
    if (letra.isEmpty()) { letra = QStringLiteral("X"); }
    // Whole list items are compared, ignoring case: b passes and stays b, while AB or Z is
    // refused.
    if (!QStringLiteral("A,B,C,E,R,X,M").split(QLatin1Char(',')).contains(letra.toUpper())) {
        mensaje = QStringLiteral("La letra %1 no es válida.").arg(letra);
        return false;
    }
    return true;
}

QString ServiciosPrueba::CuentaIVACF(int condicionIva)
{
    CondicionesIva << condicionIva;
    return CuentaIva;
}

// The user plays no part: by default 5199 is refused to everyone, without looking at
// MA_CUENTAS_USUARIOS.
bool ServiciosPrueba::CuentaHabilitadaUsuario(const QString& usuario, const QString& cuenta)
{
    Q_UNUSED(usuario);
    return !CuentasReservadas.contains(cuenta);
}

int ServiciosPrueba::ObtenerPeriodo(const QString& fecha)
{
    Q_UNUSED(fecha);
    return Periodo;
}

QString ServiciosPrueba::ObtieneTipoRegCont(const QString& tc)
{
    Q_UNUSED(tc);
    return TipoRegistro;
}

// The number does not advance between calls, so repeated saves see the same 15 unless a test
// changes it.
long ServiciosPrueba::ValidaTCRegistraciones(int mes, const QString& periodo, const QString& tipoRegistro)
{
    Q_UNUSED(mes);
    Q_UNUSED(periodo);
    Q_UNUSED(tipoRegistro);
    return ProximoAsiento;
}

// The values are positional, so they follow the member order of DatosDiferencia. Branch, number
// and letter must match the seeded rows, since the form loads the difference by them.
const pages::DatosDiferencia kDif42{QStringLiteral("1"),        QStringLiteral("NCPE"),    QStringLiteral("0001"),
                                    QStringLiteral("00000042"), QStringLiteral("X"),       QStringLiteral("FCC"),
                                    QStringLiteral("000100000123A"), QStringLiteral("2110001"), QStringLiteral("ACME S.A.")};
// Without an origin voucher both origin fields are null strings; the seeded rows hold empty text
// there.
const pages::DatosDiferencia kDif43{QStringLiteral("0"),        QStringLiteral("NCPE"),    QStringLiteral("0001"),
                                    QStringLiteral("00000043"), QStringLiteral("X"),       QString(),
                                    QString(),                  QStringLiteral("2110001"), QStringLiteral("ACME S.A.")};

// The literal holds accented letters, so it has to be read as UTF-8.
PruebaAsiento::PruebaAsiento() : PruebaBaseDatos(QString::fromUtf8(kDatos)) {}

void PruebaAsiento::SetUp()
{
    PruebaBaseDatos::SetUp();
    lookups::reiniciarEstado();
    startup::Sesion& s = startup::sesion();
    s.UsuarioLogeado = QStringLiteral("demo");
    s.Caja = QStringLiteral("1");
    s.UnidadNegocioUsuario = QStringLiteral("   1");
    s.CantidadDecimales = QStringLiteral("2");
    // What is passed is the address of a member of this fixture, which is why TearDown installs
    // nullptr before the fixture goes away.
    base::Servicio<differences::ServiciosAsiento>::Instalar(&servicios);
}

void PruebaAsiento::TearDown()
{
    // The shared form instance goes first, while the services and the database are still in place.
    dialogs::DefaultInstance<differences::FrmAsientoNDPRoNCPE>::release();
    base::Servicio<differences::ServiciosAsiento>::Instalar(nullptr);
    PruebaBaseDatos::TearDown();
}

QStringList PruebaAsiento::mensajes() const
{
    QStringList l;
    for (const dialogs::ShownMessage& m : dialogs::MessageService::instance().shown()) { l << m.title + QLatin1Char('|') + m.text; }
    return l;
}

// The form has no parent, so the caller owns it and must delete it; the tests keep it in a
// unique_ptr.
differences::FrmAsientoNDPRoNCPE* PruebaAsiento::nuevoFormulario() { return new differences::FrmAsientoNDPRoNCPE(nullptr, &servicios); }

void teclear(QLineEdit* caja, const QString& texto, bool confirmar)
{
    QWidget* ventana = caja->window();
    // A box gets real focus only in an active window, hence showing, activating and waiting come
    // before the typing.
    if (!ventana->isVisible()) { ventana->show(); }
    ventana->activateWindow();
    // Records a failure but goes on typing, so later checks may fail as a consequence.
    if (!QTest::qWaitForWindowActive(ventana)) { ADD_FAILURE() << "the window did not become active"; }
    caja->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(caja, texto);
    if (confirmar) { QTest::keyClick(caja, Qt::Key_Return); }
}

void alMostrarFormulario(std::function<void(differences::FrmAsientoNDPRoNCPE&)> usuario, int* mostrados, int esperaMs)
{
    guion::alAbrir<differences::FrmAsientoNDPRoNCPE>(
        [usuario, mostrados](differences::FrmAsientoNDPRoNCPE* f) {
            // The user's part may close and delete the form; the guarded pointer turns null then,
            // where f would dangle.
            QPointer<differences::FrmAsientoNDPRoNCPE> abierto(f);
            // Counted before the part runs, so a part that fails half-way is counted too. The int
            // must still exist when the form shows, as the lambda keeps only its address.
            if (mostrados) { ++*mostrados; }
            usuario(*f);
            if (abierto && abierto->isVisible()) { ADD_FAILURE() << "the form was left open"; }
        },
        {.ms = esperaMs, .exigida = true});
}

} // namespace pruebaasiento
