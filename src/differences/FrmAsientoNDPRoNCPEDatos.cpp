/*
 * Moves an accounting entry between the form's boxes and the statements that store it. One path
 * fills the boxes from a saved entry so that it can be changed, another proposes a new pending
 * entry from the difference between two amounts, and the save path reads the boxes back and
 * appends the resulting text to SqlTemp without running it. Both filling paths leave the fixed
 * side, D or H, and the header account in members, which the save path hands on. A new entry is
 * saved with a placeholder for its number, which has to be replaced before the statements run.
 */
#include "differences/FrmAsientoNDPRoNCPE.h"

#include "differences/AsientoNCPE.h"
#include "differences/CargaAsiento.h"
#include "differences/SentenciasAsiento.h"
#include "differences/ServiciosAsiento.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

// The entry's data into the form's boxes (an entry to modify, a new pending
// entry) and out of them into the statements that save it.

namespace differences {

// --- loading an entry for modification ------------------------------------------------

void FrmAsientoNDPRoNCPE::CargarParaModificar(const QString& TComp, const QString& IdCpte)
{
    // Failures inside the guarded steps go to this lambda, and left() is asked further down
    // whether loading has to stop.
    dialogs::ErrorSteps pasos(QString(), [](const base::ErrObject& e) { return suite::Conexion().MostrarErrorDatos(e, QString()); });
    pasos([&] { TC = QStringLiteral("NCPE"); });
    pasos([&] {
        // The item has to exist before index 0 can be selected in an empty combo; the combo is
        // then locked, so the type stays NCPE.
        CmbTC->addItem(QStringLiteral("NC Pendiente"));
        m_esModificacion = true;
        CmbTC->setCurrentIndex(0);
        CmbTC->setEnabled(false);
    });
    pasos([&] { Caja(QStringLiteral("1H"))->setEnabled(true); });

    AsientoCargado a;
    QString motivo;
    // An abandoned load returns with no message from here, a rejected one sets m_cargaRechazada
    // and tells the reason, and a completed one goes on even when a.encontrado is false. In that
    // last case the entry's boxes are left alone and only the side lock at the end is applied.
    switch (CargarAsiento(TComp, IdCpte, pasos, a, &motivo)) {
    case ResultadoCarga::Abandonado: return;
    case ResultadoCarga::Rechazado:
        // Shown with rows missing or boxes overwritten, and saved so, it would lose lines.
        m_cargaRechazada = true;
        dialogs::MsgBox(motivo + QStringLiteral("\r\nModifíquelo desde Gestión Contable - Registraciones Directas."),
                   dialogs::vbCritical, MensajeAsiento::TituloCargaRechazada);
        return;
    case ResultadoCarga::Cargado: break;
    }
    if (a.encontrado) {
        FechaFac = a.FechaFac;
        UnegFac = a.UnegFac;
        AstNumero = a.AstNumero;
        // Kept for two later uses: bloquearLadoFijo reads it at the end of this method, and
        // ActualizarDatos passes it on when the entry is saved.
        m_ladoFijo = a.LadoFijo;
        m_cabCuenta = a.CabCuenta;
        // Pairs each box name with a pointer into a, which outlives the loop, so a failure in one
        // box is handled as its own step.
        const std::pair<const char*, const QString*> cajas[] = {
            {"SUCURSAL", &a.Sucursal}, {"NUMERO", &a.Numero}, {"LETRA", &a.Letra},
            {"FECHA", &a.FechaFac},    {"CONCEPTO", &a.Concepto}, {"motivo", &a.Motivo},
        };
        for (const auto& caja : cajas) {
            pasos([&] { Caja(QString::fromLatin1(caja.first))->setText(*caja.second); });
        }
        // Saving writes it back on every row: without it the rate would be lost.
        TasaIVA = a.TasaIVA;
        // The branch, number, letter and date stay fixed while modifying. The replacement batch
        // deletes the old rows by voucher, so the rewritten entry must keep the same identity.
        pasos([&] {
            for (const char* campo : {"SUCURSAL", "NUMERO", "LETRA", "FECHA"}) {
                Caja(QString::fromLatin1(campo))->setEnabled(false);
            }
        });
        pasos([&] { Caja(QStringLiteral("CONCEPTO"))->setEnabled(true); });
        pasos([&] {
            const int posicion = a.PosicionEstado();
            // QComboBox quietly drops its selection when given an index out of range, so the
            // position is checked first and raised as an error. With three states in the list, 2
            // is selected, while 3 or -1 throws.
            if (posicion < 0 || posicion >= dpdEstadoNuevo->count()) {
                throw base::RuntimeError(base::ErrNumber::InvalidPropertyValue,
                                   QStringLiteral("Valor de propiedad no válido: estado %1.").arg(posicion));
            }
            dpdEstadoNuevo->setCurrentIndex(posicion);
        });
        // The loop ends as soon as a step has asked to leave, so no further rows are filled after
        // that.
        for (int i = 0; i < a.renglones.size() && !pasos.left(); ++i) {
            const RenglonCargado& r = a.renglones.at(i);
            pasos([&] {
                QLineEdit* cuenta = Caja(QString::number(r.linea));
                cuenta->setText(r.cuenta);
                // Passes key code 13, Enter, to the form's own key handler, so a loaded account
                // goes through the same handling as one typed by the user. The text must already
                // be in the box.
                int tecla = 13;
                txtfields_KeyDown(indiceDe(cuenta), tecla, 0);
            });
            // The box name is the row number plus the side: row 3 with side "D " is trimmed to
            // "3D". The amount is a separate step from the account, so each can fail by itself.
            pasos([&] { Caja(QString::number(r.linea) + base::Trim(r.lado))->setText(r.importe); });
        }
        if (pasos.left()) { return; }
    }
    // Runs last because it needs the side loaded above, and it overrides the enabling of 1H done
    // at the start: an entry fixed on D ends with 1H blocked.
    bloquearLadoFijo();
}

// Leaves at most one amount box of row 1 open, according to m_ladoFijo. The letter is compared
// without regard to case but not trimmed; an empty or other value blocks both amounts.
void FrmAsientoNDPRoNCPE::bloquearLadoFijo()
{
    QLineEdit* cuenta = Caja(QStringLiteral("1"));
    QLineEdit* d1 = Caja(QStringLiteral("1D"));
    QLineEdit* h1 = Caja(QStringLiteral("1H"));
    // Enabled state and colour change together, so a blocked box can be told apart on screen.
    auto poner = [this](QLineEdit* caja, bool habilitada) {
        caja->setEnabled(habilitada);
        ponerColor(caja, habilitada ? ColorBlanco : ColorBloqueado);
    };
    if (m_ladoFijo.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) {
        poner(d1, true);
        poner(h1, false);
    } else if (m_ladoFijo.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0) {
        // Only the H side opens the account box of row 1; the other branches leave it in the state
        // it already had.
        cuenta->setEnabled(true);
        poner(d1, false);
        poner(h1, true);
    } else {
        poner(d1, false);
        poner(h1, false);
    }
}

// --- saving ------------------------------------------------------------------------

void FrmAsientoNDPRoNCPE::ActualizarDatos()
{
    dialogs::ErrorSteps pasos(QStringLiteral("ACTUALIZAR DATOS"), [](const base::ErrObject& e) {
        return suite::Utilidades().MostrarError(e, QStringLiteral("ACTUALIZAR DATOS"));
    });
    DatosGrabacion d;
    pasos([&] {
        // Must come before NUMERO is read below, so that the placeholder reaches the statements of
        // a new entry. GrabarNuevoAsiento later puts the real number in its place; a modified
        // entry keeps the number it was loaded with.
        if (!m_esModificacion) { Caja(QStringLiteral("NUMERO"))->setText(QString(MarcadorNumero)); }
        d.EsModificacion = m_esModificacion;
        d.TC = TC;
        d.Tc_O = Tc_O;
        d.Cpte_O = Cpte_O;
        d.AstNumero = AstNumero;
        d.TasaIVA = TasaIVA;
        d.UnegFac = UnegFac;
        d.CabCuenta = m_cabCuenta;
        d.LadoFijo = m_ladoFijo;
        d.Fecha = Caja(QStringLiteral("FECHA"))->text();
        d.Sucursal = Caja(QStringLiteral("SUCURSAL"))->text();
        d.Numero = Caja(QStringLiteral("NUMERO"))->text();
        d.Letra = Caja(QStringLiteral("LETRA"))->text();
        d.Concepto = Caja(QStringLiteral("CONCEPTO"))->text();
        d.Motivo = Caja(QStringLiteral("Motivo"))->text();
        // Rows count from 1 in the box names and from 0 in the array: boxes "1", "1D" and "1H" go
        // to Lineas[0] as account, debit and credit.
        for (int n = 1; n <= LineasAsiento; ++n) {
            d.Lineas[n - 1] = {Caja(QString::number(n))->text(), Caja(QStringLiteral("%1D").arg(n))->text(),
                               Caja(QStringLiteral("%1H").arg(n))->text()};
        }
        d.PosicionEstado = dpdEstadoNuevo->currentIndex();
        d.TextoEstado = dpdEstadoNuevo->currentText();
        d.TotalDebe = LblTotalDebe->text();
        d.FechaHoraGrabacion = QDateTime::currentDateTime();
        // Rebuilds the time from hour, minute and second to drop the milliseconds: 10:15:30.742
        // becomes 10:15:30.000.
        d.FechaHoraGrabacion.setTime(QTime(d.FechaHoraGrabacion.time().hour(), d.FechaHoraGrabacion.time().minute(),
                                           d.FechaHoraGrabacion.time().second()));
    });
    if (pasos.left()) {
        m_huboError = true;
        return;
    }
    // The identity starts from the form's current values and is copied back after the call
    // whatever the result. The caller of the form reads these members once the window is closed.
    IdentidadGrabada id{Suc, Nro, letra, Asiento, Mes, Periodo};
    QStringList sentencias;
    const ResultadoArmado r = ArmarSentenciasAsiento(d, servicios(), pasos, id, sentencias);
    Suc = id.Suc;
    Nro = id.Nro;
    letra = id.letra;
    Asiento = id.Asiento;
    Mes = id.Mes;
    Periodo = id.Periodo;
    // On failure SqlTemp is left as it was, so no partial statements are added; m_huboError
    // records that the save did not complete.
    if (r != ResultadoArmado::Armado) {
        m_huboError = true;
        return;
    }
    // Appends, so text already in SqlTemp stays in front. ModificarAsiento takes a blank SqlTemp
    // to mean that nothing was saved.
    SqlTemp += TextoSentencias(sentencias);
}

// --- a new pending entry ---------------------------------------------------------------

void FrmAsientoNDPRoNCPE::GenerarNDPRoNCPE(bool NDPR, base::Currency ImporteFCC, base::Currency ImporteOC, const QString& Proveedor,
                                           const QString& Concepto)
{
    // FechaFac and TasaIVA are read here but not set, so they must hold their values before the
    // call. No step guard is used either: an exception goes straight to the caller.
    suite::FuncionesComunes& u = suite::Utilidades();
    m_cabCuenta = Proveedor;
    // NDPR true fixes the entry on H and false on D; the rest of the method follows from this
    // choice, though the voucher type is NCPE in both cases.
    m_ladoFijo = NDPR ? QStringLiteral("H") : QStringLiteral("D");
    setWindowTitle(QStringLiteral("Diferencias Pendientes"));
    TC = QStringLiteral("NCPE");
    CmbTC->addItem(QStringLiteral("NC Pendiente"));
    CmbTC->setCurrentIndex(0);
    CmbTC->setEnabled(false);
    QString sucursal, numero, letraPropuesta;
    bool puedeCambiar = false;
    servicios().Obtener_Nro_Comprobante(TC, sucursal, numero, letraPropuesta, puedeCambiar, true, QString(),
                                        servicios().UnidadNegocioUsuario(), false);
    Caja(QStringLiteral("CONCEPTO"))->setText(Concepto);
    Caja(QStringLiteral("SUCURSAL"))->setText(sucursal);
    Caja(QStringLiteral("NUMERO"))->setText(numero);
    Caja(QStringLiteral("LETRA"))->setText(letraPropuesta);
    // The proposed branch, number and letter can be edited only when puedeCambiar came back true.
    for (const char* campo : {"SUCURSAL", "NUMERO", "LETRA"}) { Caja(QString::fromLatin1(campo))->setEnabled(puedeCambiar); }
    const bool debe = m_ladoFijo.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
    QLineEdit* cuentaUno = Caja(QStringLiteral("1"));
    // On the D side row 1 belongs to the supplier, so its account is filled and locked. On the H
    // side the account is left blank and open for the user to enter.
    if (debe) {
        cuentaUno->setText(Proveedor);
        cuentaUno->setEnabled(false);
        Etiqueta(1)->setText(base::CStr(suite::Conexion().ValorCampo(QStringLiteral("VT_PROVEEDORES"), Proveedor,
                                                                  QStringLiteral("RAZON_SOCIAL"), QStringLiteral("CODIGO"),
                                                                  8, QString(), true, false)));
    } else {
        cuentaUno->setText(QString());
        cuentaUno->setEnabled(true);
        Etiqueta(1)->setText(QString());
    }
    Caja(QStringLiteral("FECHA"))->setText(FechaFac);
    // The sign is kept: an ImporteOC above ImporteFCC gives a negative difference.
    const base::Currency dif = ImporteFCC - ImporteOC;
    const QString textoDif = fmtMoneda(base::CStr(dif.toDouble()));
    if (debe) {
        const base::Currency tasa = u.TextoAMoneda(TasaIVA);
        // Row 1 carries the difference with tax and row 2 the difference without it. With a
        // difference of 100 and a rate of 21, 1D gets 100 * (21 / 100 + 1) = 121 and 2H gets 100.
        // The H side applies no rate, so 1H and 2D are equal.
        const double conIva = dif.toDouble() * (tasa.toDouble() / 100 + 1);
        Caja(QStringLiteral("1D"))->setText(fmtMoneda(base::CStr(conIva)));
        Caja(QStringLiteral("2H"))->setText(textoDif);
    } else {
        Caja(QStringLiteral("1H"))->setText(textoDif);
        Caja(QStringLiteral("2D"))->setText(textoDif);
    }
    Caja(QStringLiteral("LETRA"))->setEnabled(puedeCambiar);
    QLineEdit* cuentaIva = Caja(QStringLiteral("12"));
    // The tax account comes from the configuration, and its description is then looked up by the
    // code just placed in the box. This method writes no amount for that row.
    cuentaIva->setText(servicios().Cfg(QStringLiteral("CuentaDifMercaderiaIVA")));
    Etiqueta(LineaIva)->setText(base::CStr(suite::Conexion().ValorCampo(QStringLiteral("MA_CUENTAS"), cuentaIva->text(),
                                                                     QStringLiteral("DESCRIPCION"),
                                                                     QStringLiteral("CODIGO"), 8, QString(), true, false)));
}

} // namespace differences
