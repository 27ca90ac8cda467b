/*
 * Drives the entry form of a pending difference: header, numbered lines with account, debit and
 * credit, totals, and the new state with its reason. The constructor builds the boxes and
 * Inicializa fills in the proposed accounts. After that a change of text recomputes the totals,
 * and the confirm key runs CampoValida, which picks a rule by the box's DataField and leaves its
 * verdict in m_huboError. Saving checks the boxes through DatosValidos, then calls ActualizarDatos
 * and closes; closing without saving clears SqlTemp, which the caller reads as nothing to do.
 */
#include "differences/FrmAsientoNDPRoNCPE.h"

#include "differences/AsientoNCPE.h"
#include "differences/ServiciosAsiento.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "platform/toolbar/Tesela.h"
#include "suite/Instancias.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace differences {

const QColor FrmAsientoNDPRoNCPE::ColorFoco(0, 255, 255);
const QColor FrmAsientoNDPRoNCPE::ColorBlanco(255, 255, 255);
const QColor FrmAsientoNDPRoNCPE::ColorBloqueado(224, 224, 224);
const QColor FrmAsientoNDPRoNCPE::ColorMenu(240, 240, 240);

// The position here is the box's index in txtfields, the number the event handlers receive, and
// also the order in which DatosValidos checks. A bare number is a line's account, and the same
// number with D or H is its debit or credit: "3", "3D", "3H". Index 0 takes the focus after
// Cancel, so moving entries changes behaviour.
const QStringList FrmAsientoNDPRoNCPE::CamposTxtfields = {
    QStringLiteral("LETRA"), QStringLiteral("NUMERO"), QStringLiteral("SUCURSAL"), QStringLiteral("12H"),
    QStringLiteral("FECHA"), QStringLiteral("CONCEPTO"), QStringLiteral("1"), QStringLiteral("2"),
    QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2D"), QStringLiteral("1H"),
    QStringLiteral("3H"), QStringLiteral("4H"), QStringLiteral("5H"), QStringLiteral("6H"),
    QStringLiteral("7H"), QStringLiteral("3D"), QStringLiteral("4D"), QStringLiteral("5D"),
    QStringLiteral("6D"), QStringLiteral("7D"), QStringLiteral("5"), QStringLiteral("6"),
    QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
    QStringLiteral("8D"), QStringLiteral("8H"), QStringLiteral("11"), QStringLiteral("9D"),
    QStringLiteral("9H"), QStringLiteral("12"), QStringLiteral("10D"), QStringLiteral("10H"),
    QStringLiteral("1D"), QStringLiteral("11D"), QStringLiteral("11H"), QStringLiteral("2H"),
    QStringLiteral("12D"), QStringLiteral("Motivo"),
};

namespace {

const QString Puntos = QStringLiteral("...");

// The modifier keys as the key events of the suite's windows pass them.
int shiftDe(Qt::KeyboardModifiers m)
{
    // One bit per key, so combinations add up: Ctrl with Alt gives 6.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// The character of a key press as a typed character code; 0 for a key that types none.
int caracterDe(const QKeyEvent* e)
{
    // Enter and Backspace are settled before the text is looked at, so both Enter keys give 13.
    // Tab gives 0, which makes eventFilter skip the character filter and leave the focus change to
    // Qt.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) { return 13; }
    if (e->key() == Qt::Key_Backspace) { return 8; }
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->text().isEmpty()) { return 0; }
    return e->text().at(0).unicode();
}

// An amount as text in the regional form, no thousands separators ("1234,5").
QString textoRegional(base::Currency importe)
{
    // The point has to become the regional separator because the text goes through fmtMoneda and
    // the formatted total is read back with TextoAMoneda.
    QString t = importe.toSqlText();
    return t.replace(QLatin1Char('.'), base::Regional::current().decimalSeparator);
}

bool terminaEnLado(const QString& campo)
{
    // Looks at the last letter alone. That singles out the amount boxes because no other DataField
    // in CamposTxtfields ends in D or H; a new field name has to keep it so.
    return campo.endsWith(QLatin1Char('D'), Qt::CaseInsensitive) || campo.endsWith(QLatin1Char('H'), Qt::CaseInsensitive);
}

QString campoDe(const QObject* caja) { return suite::PropiedadTexto(caja, "DataField").trimmed(); }

int reportarErrorDatos(const base::ErrObject& e, const QString& rutina) { return suite::Conexion().MostrarErrorDatos(e, rutina); }

} // namespace

FrmAsientoNDPRoNCPE::FrmAsientoNDPRoNCPE(QWidget* parent, ServiciosAsiento* servicios)
    : QDialog(parent), m_servicios(servicios)
{
    // Comes first because the steps below work on the widgets it creates.
    construir();
    // Descriptions from the database ("<SIN USO> Caja") are text, never markup.
    for (QLabel* l : findChildren<QLabel*>()) { l->setTextFormat(Qt::PlainText); }
    // Form_Load
    dialogs::ErrorSteps pasos(QString(), [](const base::ErrObject& e) { return reportarErrorDatos(e, QString()); });
    // Each start-up action is a step of its own, so a failure that the user ignores costs that
    // action and not the ones after it.
    pasos([&] { suite::Utilidades().PrepararFormulario(this, 0); });
    pasos([&] { this->servicios().ConfigurarFormulario(this); });
    pasos([&] { Inicializa(); });
    pasos([&] {
        // Has to follow Inicializa: its checks recompute the totals, and equal totals switch
        // saving on, even 0 against 0. This leaves it off until a box changes.
        for (std::uint32_t id : {BanderaImprimir, BanderaReporte, BanderaBorrar, BanderaNuevo, BanderaGrabar}) {
            Tesela1->setBandera(id, false);
        }
    });
}

FrmAsientoNDPRoNCPE::~FrmAsientoNDPRoNCPE() = default;

ServiciosAsiento& FrmAsientoNDPRoNCPE::servicios() const
{
    // The set given to the constructor wins; otherwise the shared one is asked for at each call.
    return m_servicios ? *m_servicios : ServiciosDelAsiento();
}

void FrmAsientoNDPRoNCPE::construir()
{
    setObjectName(QStringLiteral("FrmAsientoNDPRoNCPE"));
    setWindowTitle(QStringLiteral("Diferencias pendientes"));
    setModal(true);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(6, 0, 6, 6);
    principal->setSpacing(4);

    Tesela1 = new toolbar::Tesela(this);
    Tesela1->setObjectName(QStringLiteral("Tesela1"));
    QStyle* st = style();
    Tesela1->AgregarBoton(QStringLiteral("GRABAR"), QStringLiteral("Grabar"), Qt::Key_F10,
                          st->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Grabar el asiento (F10)"));
    Tesela1->AgregarBoton(QStringLiteral("CONSULTAR"), QStringLiteral("Consultar"), Qt::Key_F5,
                          st->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Consultar (F5)"));
    Tesela1->AgregarBoton(QStringLiteral("CANCELAR"), QStringLiteral("Cancelar"), Qt::Key_F8,
                          st->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("Volver a empezar (F8)"));
    Tesela1->AgregarBoton(QStringLiteral("CERRAR"), QStringLiteral("Cerrar"), Qt::Key_Escape,
                          st->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Cerrar sin grabar (Esc)"));
    // Ties the flag to the button, so the flag that recalcularTotales sets decides whether saving
    // is offered.
    Tesela1->VincularBandera(BanderaGrabar, QStringLiteral("GRABAR"));
    Tesela1->VincularBandera(BanderaCancelar, QStringLiteral("CANCELAR"));
    connect(Tesela1, &toolbar::Tesela::Click, this, &FrmAsientoNDPRoNCPE::Tesela1_Click);
    principal->addWidget(Tesela1);

    // The boxes, in the index order of the control array.
    for (int i = 0; i < CamposTxtfields.size(); ++i) {
        auto* caja = new QLineEdit(this);
        const QString campo = CamposTxtfields.at(i);
        caja->setObjectName(QStringLiteral("txtfields_%1").arg(i));
        caja->setProperty("DataField", campo);
        // The tag tells CmdConsultar which lookup belongs to the box. Amount boxes, branch,
        // number, letter and concept keep it empty and have none.
        QString tag;
        if (campo == QLatin1String("FECHA")) {
            tag = QStringLiteral("FECHA");
            caja->setMaxLength(10);
        } else if (campo == QLatin1String("SUCURSAL")) {
            caja->setMaxLength(4);
        } else if (campo == QLatin1String("NUMERO")) {
            caja->setMaxLength(8);
        } else if (campo == QLatin1String("LETRA")) {
            caja->setMaxLength(1);
        } else if (campo == QLatin1String("CONCEPTO")) {
            caja->setMaxLength(100);
        } else if (campo == QLatin1String("Motivo")) {
            tag = QStringLiteral("V_TA_MOTIVOCPRA");
            caja->setMaxLength(4);
        } else if (terminaEnLado(campo)) {
            caja->setAlignment(Qt::AlignRight);
            caja->setProperty("Numerico", true);
        } else {
            tag = campo.toInt() <= 2 ? QStringLiteral("MA_CUENTAS") : QStringLiteral("MA_CUENTAS1");
            caja->setMaxLength(15);
        }
        caja->setProperty("Tag", tag);
        caja->installEventFilter(this);
        txtfields << caja;
    }

    // Header.
    FrmEnc = new QGroupBox(this);
    FrmEnc->setObjectName(QStringLiteral("FrmEnc"));
    auto* enc = new QGridLayout(FrmEnc);
    enc->setContentsMargins(6, 4, 6, 4);
    CmbTC = new QComboBox(FrmEnc);
    CmbTC->setObjectName(QStringLiteral("CmbTC"));
    enc->addWidget(new QLabel(QStringLiteral("T. Cpte..........:"), FrmEnc), 0, 0);
    enc->addWidget(CmbTC, 0, 1, 1, 3);
    enc->addWidget(new QLabel(QStringLiteral("Fecha......:"), FrmEnc), 0, 4);
    enc->addWidget(Caja(QStringLiteral("FECHA")), 0, 5);
    enc->addWidget(new QLabel(QStringLiteral("Nº Cpte.......:"), FrmEnc), 1, 0);
    enc->addWidget(Caja(QStringLiteral("SUCURSAL")), 1, 1);
    enc->addWidget(Caja(QStringLiteral("NUMERO")), 1, 2);
    enc->addWidget(Caja(QStringLiteral("LETRA")), 1, 3);
    enc->addWidget(new QLabel(QStringLiteral("Concepto.......:"), FrmEnc), 2, 0);
    enc->addWidget(Caja(QStringLiteral("CONCEPTO")), 2, 1, 1, 5);
    enc->setColumnStretch(5, 1);
    principal->addWidget(FrmEnc);

    // The lines.
    auto* lineas = new QGridLayout;
    lineas->setVerticalSpacing(1);
    const QStringList titulos = {QStringLiteral("Cuenta"), QStringLiteral("Detalle"), QStringLiteral("Debe"),
                                 QStringLiteral("Haber")};
    for (int c = 0; c < titulos.size(); ++c) { lineas->addWidget(new QLabel(titulos.at(c), this), 0, c); }
    for (int n = 1; n <= LineasAsiento; ++n) {
        auto* etiqueta = new QLabel(Puntos, this);
        etiqueta->setObjectName(QStringLiteral("lblFields_%1").arg(n - 1));
        // Etiqueta finds the label by this line number, while the object name counts from 0.
        etiqueta->setProperty("DataField", QString::number(n));
        lblFields << etiqueta;
        lineas->addWidget(Caja(QString::number(n)), n, 0);
        lineas->addWidget(etiqueta, n, 1);
        lineas->addWidget(Caja(QStringLiteral("%1D").arg(n)), n, 2);
        lineas->addWidget(Caja(QStringLiteral("%1H").arg(n)), n, 3);
    }
    lineas->setColumnStretch(1, 1);
    principal->addLayout(lineas);

    // Totals.
    auto* totales = new QHBoxLayout;
    LblTotalDebe = new QLabel(QStringLiteral("0.00"), this);
    LblTotalDebe->setObjectName(QStringLiteral("LblTotalDebe"));
    LblTotalHaber = new QLabel(QStringLiteral("0.00"), this);
    LblTotalHaber->setObjectName(QStringLiteral("LblTotalHaber"));
    lblDif = new QLabel(QStringLiteral("0,00"), this);
    lblDif->setObjectName(QStringLiteral("lblDif"));
    for (QLabel* l : {LblTotalDebe, LblTotalHaber, lblDif}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
    }
    totales->addStretch(1);
    totales->addWidget(new QLabel(QStringLiteral("Totales:"), this));
    totales->addWidget(LblTotalDebe);
    totales->addWidget(LblTotalHaber);
    totales->addWidget(new QLabel(QStringLiteral("Dif:"), this));
    totales->addWidget(lblDif);
    principal->addLayout(totales);

    // New state and reason.
    frmMotivo = new QGroupBox(this);
    frmMotivo->setObjectName(QStringLiteral("frmMotivo"));
    auto* motivo = new QGridLayout(frmMotivo);
    motivo->setContentsMargins(6, 4, 6, 4);
    dpdEstadoNuevo = new QComboBox(frmMotivo);
    dpdEstadoNuevo->setObjectName(QStringLiteral("dpdEstadoNuevo"));
    // Each text starts with the code equal to its position, so the index can stand for the state;
    // a new state belongs at the end.
    dpdEstadoNuevo->addItems({QStringLiteral("0 - Pendiente de revision "),
                              QStringLiteral("1 - En espera de Nota de Credito del Proveedor"),
                              QStringLiteral("2 - Generar Nota de Debito al Proveedor"),
                              QStringLiteral("3 - Liberar el pago total - En espera de Nota de Credito del Proveedor"),
                              QStringLiteral("4 - Regularizado. ")});
    // No state is chosen until someone picks or sets one.
    dpdEstadoNuevo->setCurrentIndex(-1);
    dpdEstadoNuevo->installEventFilter(this);
    lblMot = new QLabel(Puntos, frmMotivo);
    lblMot->setObjectName(QStringLiteral("lblMot"));
    motivo->addWidget(new QLabel(QStringLiteral("Nuevo Estado"), frmMotivo), 0, 0);
    motivo->addWidget(dpdEstadoNuevo, 0, 1, 1, 2);
    motivo->addWidget(new QLabel(QStringLiteral("Motivo:"), frmMotivo), 1, 0);
    motivo->addWidget(Caja(QStringLiteral("Motivo")), 1, 1);
    motivo->addWidget(lblMot, 1, 2);
    motivo->setColumnStretch(2, 1);
    // Hidden until the caller that modifies an entry shows it. The reason box hides with it, since
    // adding the box to this grid made it a child of the group.
    frmMotivo->setVisible(false);
    principal->addWidget(frmMotivo);

    chkImprimir = new QCheckBox(QStringLiteral("Imprimir Testigo"), this);
    chkImprimir->setObjectName(QStringLiteral("chkImprimir"));
    chkImprimir->setChecked(true);
    // The check box and both combos are filtered too, so that toolbar keys work while they have
    // the focus. indiceDe gives -1 for them, which keeps them out of the box handlers.
    chkImprimir->installEventFilter(this);
    principal->addWidget(chkImprimir);
    CmbTC->installEventFilter(this);

    // Tab order: header, then each line's account, debit and credit, then the reason.
    QList<QWidget*> orden = {Caja(QStringLiteral("SUCURSAL")), Caja(QStringLiteral("NUMERO")),
                             Caja(QStringLiteral("LETRA")), Caja(QStringLiteral("FECHA")),
                             Caja(QStringLiteral("CONCEPTO"))};
    for (int n = 1; n <= LineasAsiento; ++n) {
        orden << Caja(QString::number(n)) << Caja(QStringLiteral("%1D").arg(n)) << Caja(QStringLiteral("%1H").arg(n));
    }
    orden << dpdEstadoNuevo << Caja(QStringLiteral("Motivo")) << chkImprimir;
    for (int i = 1; i < orden.size(); ++i) { setTabOrder(orden.at(i - 1), orden.at(i)); }

    QLineEdit* d1 = Caja(QStringLiteral("1D"));
    QLineEdit* h1 = Caja(QStringLiteral("1H"));
    d1->setEnabled(false);
    h1->setEnabled(false);
    for (QLineEdit* caja : std::as_const(txtfields)) { ponerColor(caja, ColorBlanco); }
    ponerColor(h1, ColorMenu);

    // Connected once all widgets exist, because the handler reads every box and writes the total
    // labels.
    for (int i = 0; i < txtfields.size(); ++i) {
        connect(txtfields.at(i), &QLineEdit::textChanged, this, [this, i] { txtfields_Change(i); });
    }
}

QLineEdit* FrmAsientoNDPRoNCPE::Caja(const QString& dataField) const
{
    // Boxes are found by DataField, not by position. Callers also ask for "fecha" and "MOTIVO", so
    // the search has to ignore letter case.
    return txtfields.at(suite::AyudaFormularios().IndiceControl(dataField, txtfields));
}

QLabel* FrmAsientoNDPRoNCPE::Etiqueta(int linea) const
{
    return lblFields.at(suite::AyudaFormularios().IndiceControl(QString::number(linea), lblFields));
}

void FrmAsientoNDPRoNCPE::anchoParaFecha(QLineEdit* caja)
{
    // The header's grid would otherwise squeeze the box below a whole date ("12/2026" left of "30/12/2026").
    QStyleOptionFrame opcion;
    // The style is asked how large the box must be around the text, so the width holds for the
    // current font and frame. eventFilter calls this again whenever either changes.
    opcion.initFrom(caja);
    opcion.lineWidth = caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, caja);
    const QFontMetrics medidas = caja->fontMetrics();
    const QMargins margenes = caja->textMargins();
    // The line edit's own inner margin (2 a side) and the cursor.
    const QSize texto(medidas.horizontalAdvance(QStringLiteral("00/00/0000")) + 4 + 1 + margenes.left() + margenes.right(),
                      medidas.height());
    caja->setMinimumWidth(caja->style()->sizeFromContents(QStyle::CT_LineEdit, &opcion, texto, caja).width());
}

void FrmAsientoNDPRoNCPE::ponerColor(QLineEdit* caja, const QColor& color)
{
    // Only the background role changes; the rest of the box's palette is kept.
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, color);
    caja->setPalette(p);
}

int FrmAsientoNDPRoNCPE::indiceDe(const QObject* objeto) const
{
    for (int i = 0; i < txtfields.size(); ++i) {
        if (txtfields.at(i) == objeto) { return i; }
    }
    // Not one of the boxes; callers have to test for this before using the result as an index.
    return -1;
}

QString FrmAsientoNDPRoNCPE::fmtMoneda(const QString& importe) const { return servicios().FmtMoneda(importe, -1, false); }

// --- resetting -----------------------------------------------------------------

void FrmAsientoNDPRoNCPE::Inicializa()
{
    dialogs::ErrorSteps pasos(QStringLiteral("Inicializa"),
                         [](const base::ErrObject& e) { return reportarErrorDatos(e, QStringLiteral("Inicializa")); });
    // Each box emptied here fires textChanged, so the totals fall back to zero along the way.
    pasos([&] { suite::AyudaFormularios().LimpiarControles(this, QStringLiteral("txtfields")); });
    pasos([&] { DetalleOn(false); });
    pasos([&] {
        QString sucursal, numero, letraPropuesta;
        bool puedeCambiar = false;
        servicios().Obtener_Nro_Comprobante(QStringLiteral("NCPE"), sucursal, numero, letraPropuesta, puedeCambiar, true,
                                            QString(), servicios().UnidadNegocioUsuario(), false);
    });
    if (m_ladoFijo.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) {
        pasos([&] { Caja(QStringLiteral("2"))->setText(servicios().Cfg(QStringLiteral("CuentaDifMercaderia"))); });
        for (int n = 3; n <= LineasAsiento; ++n) {
            pasos([&] { Caja(QString::number(n))->setText(servicios().Cfg(QStringLiteral("NCPE_%1").arg(n))); });
        }
    } else {
        // Collects the boxes for the tab order. A step adds its box as its last act, so a step
        // that failed and is retried adds it once, and an ignored one leaves it out.
        QList<QWidget*> orden;
        pasos([&] {
            Caja(QStringLiteral("1"))->setText(servicios().Cfg(QStringLiteral("NCPE_H1")));
            orden << Caja(QStringLiteral("1"));
        });
        pasos([&] {
            QLineEdit* d1 = Caja(QStringLiteral("1D"));
            d1->setEnabled(true);
            ponerColor(d1, ColorMenu);
            orden << d1;
        });
        pasos([&] {
            QLineEdit* h1 = Caja(QStringLiteral("1H"));
            h1->setEnabled(true);
            ponerColor(h1, ColorBlanco);
            orden << h1;
        });
        for (int n = 2; n <= LineasAsiento; ++n) {
            pasos([&] {
                QLineEdit* cuenta = Caja(QString::number(n));
                cuenta->setText(servicios().Cfg(QStringLiteral("NCPE_H%1").arg(n)));
                orden << cuenta;
            });
            for (const QChar lado : {QLatin1Char('D'), QLatin1Char('H')}) {
                pasos([&] {
                    QLineEdit* importe = Caja(QString::number(n) + lado);
                    importe->setEnabled(true);
                    ponerColor(importe, ColorBlanco);
                    orden << importe;
                });
            }
        }
        pasos([&] {
            // Chains each box to the one before it, giving account, debit and credit line by line.
            for (int i = 1; i < orden.size(); ++i) { setTabOrder(orden.at(i - 1), orden.at(i)); }
        });
    }
    // Checks the proposed accounts, which also fills in their descriptions. CampoValida clears
    // m_huboError on entry, so the loop has to stop at the first failure, or the next line would
    // wipe it out.
    for (int n = 1; n <= LineasAsiento && !pasos.left(); ++n) {
        pasos([&] { CampoValida(Caja(QString::number(n))); });
        if (m_huboError) { break; }
    }
}

void FrmAsientoNDPRoNCPE::DetalleOn(bool Off)
{
    Q_UNUSED(Off);
    // Saving goes off whatever the totals say, until the next recalcularTotales decides again.
    for (std::uint32_t id : {BanderaImprimir, BanderaReporte, BanderaGrabar, BanderaNuevo}) { Tesela1->setBandera(id, false); }
    Tesela1->setBandera(BanderaCancelar, true);
    Tesela1->setBandera(BanderaReporte, false);
    Tesela1->setBandera(BanderaPlanilla, false);
    Caja(QStringLiteral("fecha"))->setEnabled(false);
}

bool FrmAsientoNDPRoNCPE::DatosValidos()
{
    m_huboError = false;
    for (QLineEdit* caja : std::as_const(txtfields)) {
        // Stops at the first box that fails, so the user gets one message at a time and the
        // verdict is not cleared by the check of the next box.
        CampoValida(caja);
        if (m_huboError) { break; }
    }
    return !m_huboError;
}

void FrmAsientoNDPRoNCPE::TextPropiedades(QLineEdit* Texto, int Columna)
{
    Q_UNUSED(Columna);
    if (base::Trim(Texto->objectName()).compare(QLatin1String("TxtEdit2"), Qt::CaseInsensitive) != 0) { return; }
    Texto->setProperty("DataField", QString());
    Texto->setProperty("Tag", QString());
    Texto->setMaxLength(32767);   // no limit
}

// --- toolbar and keys ------------------------------------------------------------

void FrmAsientoNDPRoNCPE::Tesela1_Click(const QString& Key)
{
    const QString clave = Key.toUpper();
    dialogs::ErrorSteps pasos(QStringLiteral("Tesela1_click"), [](const base::ErrObject& e) {
        // Error 5 is passed over silently.
        if (e.Number == base::ErrNumber::InvalidProcedureCall) { return int(dialogs::vbIgnore); }
        return reportarErrorDatos(e, QStringLiteral("Tesela1_click"));
    });
    if (clave == QLatin1String("GRABAR")) {
        // Asked before any check, so a form whose load was refused never reaches ActualizarDatos.
        if (m_cargaRechazada) {
            dialogs::MsgBox(QStringLiteral("Este asiento no se puede grabar desde este formulario."), dialogs::vbCritical,
                       MensajeAsiento::TituloAviso);
            return;
        }
        bool validos = false;
        pasos([&] {
            // Makes reglaSucursal leave the voucher number alone. Without it, checking all boxes
            // would fetch a new number in the middle of the save.
            m_grabando = true;
            validos = DatosValidos();
        });
        // Cleared outside the step, so a check that threw cannot leave the form in saving mode.
        m_grabando = false;
        // The checks switch the save button off with the other flags: a save that
        // fails leaves it as the totals say, so that the next F10 saves again.
        if (validos && !pasos.left()) { pasos([&] { ActualizarDatos(); }); }
        if (!validos || m_huboError || pasos.left()) {
            pasos([&] { recalcularTotales(); });
            return;
        }
        // Closes without passing through cerrarSinGrabar, so SqlTemp survives for the caller.
        QDialog::done(QDialog::Accepted);
    } else if (clave == QLatin1String("CONSULTAR")) {
        pasos([&] { CmdConsultar(); });
    } else if (clave == QLatin1String("CERRAR")) {
        cerrarSinGrabar();
    } else if (clave == QLatin1String("CANCELAR")) {
        pasos([&] { Inicializa(); });
        // Index 0 is the letter box.
        pasos([&] { txtfields.at(0)->setFocus(); });
    }
}

void FrmAsientoNDPRoNCPE::cerrarSinGrabar()
{
    // The empty text is the signal that nothing is to be saved: the router then returns before it
    // touches the database.
    SqlTemp.clear();
    QDialog::done(QDialog::Rejected);
}

// Qt calls this for Esc and when the window is closed, so both take the same path as the Close
// button and leave no statements behind.
void FrmAsientoNDPRoNCPE::reject() { cerrarSinGrabar(); }

void FrmAsientoNDPRoNCPE::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // The code goes by reference; 0 on return means that the toolbar used the key, and both
    // callers then stop handling it.
    Tesela1->ProcesarTecla(KeyCode);
}

void FrmAsientoNDPRoNCPE::keyPressEvent(QKeyEvent* evento)
{
    int codigo = evento->key();
    Form_KeyDown(codigo, shiftDe(evento->modifiers()));
    if (codigo == 0) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool FrmAsientoNDPRoNCPE::eventFilter(QObject* objeto, QEvent* evento)
{
    const int indice = indiceDe(objeto);
    switch (evento->type()) {
    case QEvent::Polish:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // A new font or style changes the space a date needs, so the minimum width is worked out
        // again.
        if (objeto == Caja(QStringLiteral("FECHA"))) { anchoParaFecha(static_cast<QLineEdit*>(objeto)); }
        break;
    case QEvent::FocusIn:
        if (indice >= 0) { txtfields_GotFocus(indice); }
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (indice >= 0 && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            txtfields_LostFocus(indice);
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        int codigo = tecla->key();
        const int shift = shiftDe(tecla->modifiers());
        // The toolbar sees the key before the box does, so its shortcuts work while the user is
        // typing.
        Form_KeyDown(codigo, shift);
        if (codigo == 0) { return true; }
        if (indice < 0) { break; }
        // The confirm key is handled here, with the check and the move to the next box; the typed
        // character is then filtered separately.
        txtfields_KeyDown(indice, codigo, shift);
        const int original = caracterDe(tecla);
        if (original == 0) { break; }
        int caracter = original;
        txtfields_KeyPress(indice, caracter);
        if (caracter == 0) { return true; }
        // The filter put another character in place of the typed one. That one is inserted by hand
        // and the event ends here; passed on, it would add the original as well. If "a" came back
        // as "A", only "A" is entered.
        if (caracter != original) {
            txtfields.at(indice)->insert(QString(QChar(caracter)));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

// --- events of the boxes -----------------------------------------------------------

void FrmAsientoNDPRoNCPE::txtfields_Change(int Index)
{
    Q_UNUSED(Index);
    // Runs inside Qt's signal delivery: a failure (a bad decimals setting) is shown, never let out.
    try {
        recalcularTotales();
    } catch (const std::exception& e) {
        dialogs::ShowErrorDialog(base::errFromException(e), QStringLiteral("txtfields_Change"));
    }
}

void FrmAsientoNDPRoNCPE::recalcularTotales()
{
    // The totals are built from the boxes at each change and never adjusted step by step, so they
    // cannot drift from what the form shows.
    suite::FuncionesComunes& u = suite::Utilidades();
    base::Currency debe;
    base::Currency haber;
    for (QLineEdit* caja : std::as_const(txtfields)) {
        const auto importe = LeerCampoImporte(campoDe(caja));
        if (!importe) { continue; }
        const QLineEdit* cuenta = Caja(QString::number(importe->linea));
        // An amount on a line without an account does not count until the account is filled in.
        if (base::Trim(cuenta->text()).isEmpty()) { continue; }
        (importe->lado == QLatin1Char('D') ? debe : haber) += u.TextoAMoneda(caja->text());
    }
    LblTotalDebe->setText(fmtMoneda(textoRegional(debe)));
    LblTotalHaber->setText(fmtMoneda(textoRegional(haber)));
    // Saving is offered when the two totals read the same once formatted, so a difference that
    // formatting drops does not hold it back.
    Tesela1->setBandera(BanderaGrabar, LblTotalDebe->text().compare(LblTotalHaber->text(), Qt::CaseInsensitive) == 0);
    // Debit minus credit, taken from the totals as shown: 100 against 121 gives -21 in red, 121
    // against 100 gives 21 in blue, and zero is black.
    lblDif->setText(fmtMoneda(textoRegional(u.TextoAMoneda(LblTotalDebe->text()) - u.TextoAMoneda(LblTotalHaber->text()))));
    const base::Currency dif = u.TextoAMoneda(lblDif->text());
    QPalette p = lblDif->palette();
    p.setColor(QPalette::WindowText, dif.isNegative() ? QColor(255, 0, 0) : dif.isZero() ? QColor(0, 0, 0) : QColor(0, 0, 255));
    lblDif->setPalette(p);
}

void FrmAsientoNDPRoNCPE::txtfields_GotFocus(int Index)
{
    QLineEdit* caja = txtfields.at(Index);
    // Remembered beyond the loss of focus, because CmdConsultar has to know which box the lookup
    // is for even after a click on the toolbar.
    m_txtActivo = caja;
    ponerColor(caja, ColorFoco);
    // The whole text is selected, so typing replaces it.
    caja->setSelection(0, caja->text().size());
}

void FrmAsientoNDPRoNCPE::txtfields_KeyDown(int Index, int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    QLineEdit* caja = txtfields.at(Index);
    bool confirma = false;
    // Each of the three calls has its own try block, so an exception in one does not stop the ones
    // after it. If the test itself throws, confirma stays false and the key is left alone.
    try {
        confirma = suite::AyudaFormularios().EsTeclaConfirmar(KeyCode);
    } catch (const std::exception&) {
    }
    if (!confirma) { return; }
    try {
        CampoValida(caja);
    } catch (const std::exception&) {
    }
    try {
        // The focus moves on only when the check passed; otherwise the user stays in the box to
        // correct it.
        if (!m_huboError) { suite::AyudaFormularios().PasarAlSiguiente(KeyCode, caja); }
    } catch (const std::exception&) {
    }
}

void FrmAsientoNDPRoNCPE::txtfields_KeyPress(int Index, int& KeyAscii)
{
    QLineEdit* caja = txtfields.at(Index);
    suite::AyudaFormularios().FiltrarTecla(caja, KeyAscii);
    const QString campo = campoDe(caja);
    if (KeyAscii != 0 && terminaEnLado(campo)) {
        // Cuts the side off to get the account box of the same line: "12H" gives "12".
        const QString linea = campo.chopped(1);
        const bool esDebe = campo.endsWith(QLatin1Char('D'), Qt::CaseInsensitive);
        // An amount needs an account on its line and may stand on one side only: typing in "3D"
        // takes text in "3" and nothing in "3H". Otherwise the character is dropped.
        if (base::Trim(Caja(linea)->text()).isEmpty()) {
            KeyAscii = 0;
        } else if (!base::Trim(Caja(linea + (esDebe ? QLatin1Char('H') : QLatin1Char('D')))->text()).isEmpty()) {
            KeyAscii = 0;
        }
    }
    // Enter has already done its work in txtfields_KeyDown; as 0 it ends in eventFilter and cannot
    // reach the dialog, where it could press a default button.
    if (KeyAscii == 13) { KeyAscii = 0; }
}

void FrmAsientoNDPRoNCPE::txtfields_LostFocus(int Index)
{
    QLineEdit* caja = txtfields.at(Index);
    // A disabled box keeps the colour that marks it as closed.
    if (caja->isEnabled()) { ponerColor(caja, ColorBlanco); }
    suite::FuncionesComunes& u = suite::Utilidades();
    auto diferencia = [&] {
        return fmtMoneda(textoRegional(u.TextoAMoneda(LblTotalDebe->text()) - u.TextoAMoneda(LblTotalHaber->text())));
    };
    // Goes on only when debit exceeds credit. With 121 debit, 100 credit and nothing yet in "12H",
    // that box receives 21 and the totals meet.
    if (u.TextoAMoneda(diferencia()) <= base::Currency()) { return; }
    QLineEdit* cuentaIva = Caja(QStringLiteral("12"));
    if (base::Trim(cuentaIva->text()).isEmpty()) {
        if (CondIVA.isEmpty()) { CondIVA = QStringLiteral("   1"); }
        cuentaIva->setText(base::Trim(servicios().CuentaIVACF(int(u.TextoAEntero(CondIVA)))));
    }
    // Setting the text fires textChanged, so the totals and the save button follow at once.
    Caja(QStringLiteral("12H"))->setText(diferencia());
}

// --- lookups ---------------------------------------------------------------------

void FrmAsientoNDPRoNCPE::CmdConsultar()
{
    // The last box that had the focus, not the current one. Before any box has had it, the
    // exception below reaches the steps of Tesela1_Click, which report it.
    QLineEdit* activo = m_txtActivo;
    if (!activo) { throw base::RuntimeError(base::ErrNumber::ObjectVariableNotSet, QStringLiteral("Ningún cuadro recibió el foco todavía.")); }
    const QString tag = suite::PropiedadTexto(activo, "Tag").trimmed();
    if (tag.isEmpty()) { return; }
    if (tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0) {
        QString texto = activo->text();
        if (suite::Utilidades().ElegirFecha(texto, this)) { activo->setText(texto); }
    } else if (tag.compare(QLatin1String("MA_CUENTAS"), Qt::CaseInsensitive) == 0
               || tag.compare(QLatin1String("MA_CUENTAS1"), Qt::CaseInsensitive) == 0) {
        // One finder serves several lookups, so its key field is set before it is shown and the
        // chosen value is read straight afterwards.
        suite::Buscador& b = suite::Consultas();
        b.setCampoClave(QStringLiteral("CODIGO"));
        const QStringList columnas = b.Columnas();
        // Title accounts are left out of the list, since reglaCuenta would refuse them.
        b.Mostrar(QStringLiteral("ma_cuentas"), &columnas, QString(), QString(),
                  QStringLiteral("(( tipovista = '' or tipovista  is null) and titulo = 0) "), QString(), 0, QString(), this);
        activo->setText(base::Trim(b.ValorElegido()));
    } else if (tag.compare(QLatin1String("V_TA_MOTIVOCPRA"), Qt::CaseInsensitive) == 0) {
        suite::Buscador& b = suite::Consultas();
        b.setCampoClave(QStringLiteral("IdMotivoCpra"));
        // The same condition as in reglaMotivo, so the list offers what the check accepts. It
        // holds when the column's text occurs within 'NCPE': 'NC' gives position 1, 'ND' gives 0.
        b.Mostrar(QStringLiteral("V_TA_MOTIVOCPRA"), nullptr, QString(), QString(),
                  QStringLiteral(" CHARINDEX(HABILITADOPARA,'NCPE',1)>0"), QString(), 0, QString(), this);
        Caja(QStringLiteral("MOTIVO"))->setText(base::Trim(b.ValorElegido()));
    } else {
        return;
    }
    const int indice = indiceDe(activo);
    if (indice >= 0) {
        // Acts as if Enter had been pressed in the box, so the chosen value is checked and the
        // focus moves on.
        int tecla = 13;
        txtfields_KeyDown(indice, tecla, 0);
    }
}

// --- field check -------------------------------------------------------------------

void FrmAsientoNDPRoNCPE::CampoValida(QLineEdit* Texto)
{
    // Cleared at the start, so afterwards it speaks for this box alone.
    m_huboError = false;
    QString mensaje;
    dialogs::ErrorSteps pasos(QStringLiteral("CAMPO_VALIDA"),
                         [](const base::ErrObject& e) { return reportarErrorDatos(e, QStringLiteral("CAMPO_VALIDA")); });
    const QString campo = campoDe(Texto);
    const QString valor = base::Trim(Texto->text());
    // Stays true when a rule throws and the user chooses Ignore, so the box then passes.
    bool ok = true;
    if (campo.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0) {
        pasos([&] { ok = reglaFecha(Texto, valor, mensaje); });
    } else if (campo.compare(QLatin1String("SUCURSAL"), Qt::CaseInsensitive) == 0) {
        pasos([&] { ok = reglaSucursal(Texto, valor, mensaje); });
    } else if (campo.compare(QLatin1String("NUMERO"), Qt::CaseInsensitive) == 0) {
        pasos([&] { ok = reglaNumero(Texto, valor, mensaje); });
    } else if (campo.compare(QLatin1String("LETRA"), Qt::CaseInsensitive) == 0) {
        pasos([&] { ok = reglaLetra(mensaje); });
    } else if (campo.compare(QLatin1String("MOTIVO"), Qt::CaseInsensitive) == 0) {
        pasos([&] { ok = reglaMotivo(valor, mensaje); });
    } else {
        bool esLinea = false;
        // Sorts out account boxes: "7" converts and goes to reglaCuenta, while "7D" does not
        // convert and falls through to the amount rule below.
        const int linea = campo.toInt(&esLinea);
        if (esLinea && linea >= 1 && linea <= LineasAsiento) {
            pasos([&] { ok = reglaCuenta(Texto, linea, valor, mensaje); });
        }
    }
    if (ok && !pasos.left() && terminaEnLado(campo)) {
        pasos([&] { ok = reglaImporte(Texto, valor, mensaje); });
    }
    // A check the user abandoned after an error has not passed.
    if (pasos.left()) {
        m_huboError = true;
        return;
    }
    if (!ok) {
        // Set before the message appears; txtfields_KeyDown and DatosValidos read it to decide
        // whether to go on.
        m_huboError = true;
        dialogs::MsgBox(mensaje, dialogs::vbCritical, MensajeAsiento::TituloAviso);
    }
}

bool FrmAsientoNDPRoNCPE::reglaFecha(QLineEdit* caja, const QString& valor, QString& mensaje)
{
    if (!valor.isEmpty()) {
        if (base::Regional::isDate(valor)) { return true; }
        mensaje = MensajeAsiento::FechaInvalida;
        return false;
    }
    // An empty date is filled with the entry's own date but still fails, so the user sees the
    // proposal and has to confirm it.
    caja->setText(FechaFac);
    mensaje = MensajeAsiento::FaltaFecha;
    return false;
}

namespace {

// The runtime's Format of a text with a digits mask: a numeric text is
// formatted, any other text comes back as it is.
QString formatoCodigo(const QString& valor, const QString& mascara)
{
    // With mask "0000", "12" becomes "0012" and "A1" stays "A1".
    const std::optional<QString> n = suite::LeerNumero(valor);
    return n ? base::Format(n->toDouble(), mascara) : valor;
}

} // namespace

bool FrmAsientoNDPRoNCPE::reglaSucursal(QLineEdit* caja, const QString& valor, QString& mensaje)
{
    if (valor.isEmpty()) {
        // For empty text the verdict is left to EsNumero.
        if (suite::Utilidades().EsNumero(valor)) { return true; }
        mensaje = MensajeAsiento::ValorNumerico;
        return false;
    }
    caja->setText(formatoCodigo(valor, QStringLiteral("0000")));
    // Another branch has its own numbering, so the number for the padded branch replaces the one
    // in the box.
    if (!m_grabando) {
        QString sucursal = caja->text();
        QString numero;
        QString letraVacia;
        bool puedeCambiar = false;
        servicios().Obtener_Nro_Comprobante(QStringLiteral("NCPE"), sucursal, numero, letraVacia, puedeCambiar, true,
                                            QString(), QString(), false);
        Caja(QStringLiteral("NUMERO"))->setText(numero);
    }
    return true;
}

bool FrmAsientoNDPRoNCPE::reglaNumero(QLineEdit* caja, const QString& valor, QString& mensaje)
{
    if (valor.isEmpty()) {
        if (suite::Utilidades().EsNumero(valor)) { return true; }
        mensaje = MensajeAsiento::ValorNumerico;
        return false;
    }
    // Pads to the eight places of the number within a voucher id: "123" becomes "00000123".
    caja->setText(formatoCodigo(valor, QStringLiteral("00000000")));
    return true;
}

bool FrmAsientoNDPRoNCPE::reglaLetra(QString& mensaje)
{
    suite::FuncionesComunes& u = suite::Utilidades();
    // Branch and number are padded again here because LETRA is first in txtfields: when saving,
    // this rule runs before those of the other two boxes.
    const QString sucursal = base::Format(double(u.TextoAEntero(Caja(QStringLiteral("SUCURSAL"))->text())), QStringLiteral("0000"));
    const QString numero = base::Format(double(u.TextoAEntero(Caja(QStringLiteral("NUMERO"))->text())), QStringLiteral("00000000"));
    QLineEdit* cajaLetra = Caja(QStringLiteral("LETRA"));
    QString letraComprobante = base::Trim(cajaLetra->text());
    const QString fechaTexto = Caja(QStringLiteral("Fecha"))->text();
    QString motivo;
    // The letter goes by reference and may come back changed; on refusal, motivo holds the text
    // for the user.
    if (!servicios().ValidarNumeracionComprobante(TC, sucursal, numero, letraComprobante, motivo, fechaTexto)) {
        mensaje = motivo;
        return false;
    }
    // The letter the check settled on is the one the statements save.
    if (letraComprobante != base::Trim(cajaLetra->text())) { cajaLetra->setText(letraComprobante); }
    // A new entry may not take a voucher that already has rows. A modification would find its own
    // rows, so it skips the test.
    if (!m_esModificacion) {
        ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(
            QStringLiteral("SELECT * FROM @ADMIN_MV_ASIENTOS  with(nolock)  WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? "
                           "AND LETRA = ?"),
            QVariantList{TC, sucursal, numero, letraComprobante});
        // A freshly opened recordset stands at its beginning mark only when it has no rows. This
        // has to be read before the recordset is closed.
        const bool existe = !rs.Bof();
        suite::Conexion().CerrarRecordset(rs);
        if (existe) {
            mensaje = MensajeAsiento::ComprobanteCargado;
            return false;
        }
    }
    DetalleOn(true);
    return true;
}

bool FrmAsientoNDPRoNCPE::reglaMotivo(const QString& valor, QString& mensaje)
{
    // The reason is optional; an empty box passes and the description label is left as it is.
    if (valor.isEmpty()) { return true; }
    // The code is brought to four characters for the search only; the box keeps what was typed.
    const QString codigo = suite::Utilidades().RellenarCodigo(valor, 4);
    ado::Recordset rs;
    const bool encontrado = suite::Conexion().BuscarClave(QStringLiteral("V_TA_MOTIVOCPRA"), codigo,
                                                          QStringLiteral("IDMOTIVOCPRA"), &rs, 8,
                                                          QStringLiteral(" CHARINDEX(HABILITADOPARA,'NCPE',1)>0"));
    if (encontrado) {
        lblMot->setText(base::CStr(suite::Utilidades().Nz(rs.Fields(QStringLiteral("Descripcion")))));
        return true;
    }
    lblMot->setText(Puntos);
    mensaje = MensajeAsiento::MotivoInexistente;
    return false;
}

bool FrmAsientoNDPRoNCPE::reglaCuenta(QLineEdit* caja, int linea, QString valor, QString& mensaje)
{
    suite::ConexionBaseDatos& c = suite::Conexion();
    QLabel* etiqueta = Etiqueta(linea);
    // An empty line is valid. Its description goes, and the totals are recomputed because its
    // amounts no longer count.
    if (valor.isEmpty()) {
        etiqueta->setText(Puntos);
        txtfields_Change(indiceDe(caja));
        return true;
    }
    ado::Recordset rs;
    if (!c.BuscarClave(QStringLiteral("MA_CUENTAS"), valor, QStringLiteral("CODIGO"), &rs)) {
        // A code not found as CODIGO is tried as CODIGOOPCIONAL. When that hits, the account's
        // main code replaces both the box text and valor, so the checks below and the saved entry
        // work with the main code.
        if (!c.BuscarClave(QStringLiteral("MA_CUENTAS"), valor, QStringLiteral("CODIGOOPCIONAL"), &rs)) {
            mensaje = MensajeAsiento::CuentaInexistente;
            return false;
        }
        valor = rs.Fields(QStringLiteral("Codigo")).toString();
        caja->setText(valor);
    }
    const QString descripcion = rs.Fields(QStringLiteral("Descripcion")).toString();
    const QVariant titulo = c.ValorCampo(QStringLiteral("MA_CUENTAS"), valor, QStringLiteral("TITULO"), QStringLiteral("CODIGO"));
    // A missing or null TITULO counts as an ordinary account; only a true one is refused.
    if (titulo.isValid() && !titulo.isNull() && titulo.toBool()) {
        mensaje = MensajeAsiento::CuentaNoImputable;
        return false;
    }
    const QVariant medio =
        c.ValorCampo(QStringLiteral("MA_CUENTAS"), valor, QStringLiteral("MEDIODEPAGO"), QStringLiteral("CODIGO"));
    // Any text other than blanks in MEDIODEPAGO marks a means of payment, which is refused here;
    // null counts as blank.
    if (!base::Trim(base::CStr(suite::Utilidades().Nz(medio))).isEmpty()) {
        mensaje = MensajeAsiento::CuentaMedioPago;
        return false;
    }
    if (!servicios().CuentaHabilitadaUsuario(servicios().UsuarioLogeado(), valor)) {
        mensaje = MensajeAsiento::CuentaReservada(valor);
        return false;
    }
    if (linea >= 2 && base::Trim(Caja(QStringLiteral("1"))->text()).compare(valor, Qt::CaseInsensitive) == 0) {
        mensaje = MensajeAsiento::CuentaEnLineaUno(valor);
        return false;
    }
    // Written after the last check, so a refused account does not show its description.
    etiqueta->setText(descripcion);
    txtfields_Change(indiceDe(caja));
    return true;
}

bool FrmAsientoNDPRoNCPE::reglaImporte(QLineEdit* caja, const QString& valor, QString& mensaje)
{
    if (valor.isEmpty()) { return true; }
    suite::FuncionesComunes& u = suite::Utilidades();
    // A changed text fires textChanged, so the totals tested next already include this amount in
    // its formatted form.
    caja->setText(fmtMoneda(valor));
    // A zero Tope means no limit. The limit applies to each side's total, not to the single
    // amount: with a limit of 100, debits of 60 and 50 are refused although each one fits.
    if (!Tope.isZero() && (u.TextoAMoneda(LblTotalDebe->text()) > Tope || u.TextoAMoneda(LblTotalHaber->text()) > Tope)) {
        mensaje = MensajeAsiento::ImporteSuperaTope(Tope);
        return false;
    }
    // Judged on the text as typed, not on the formatted one.
    if (u.TextoAMoneda(valor).isNegative()) {
        mensaje = MensajeAsiento::ImporteNegativo;
        return false;
    }
    return true;
}

} // namespace differences
