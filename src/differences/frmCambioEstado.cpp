/*
 * Builds and runs the dialog that moves one difference to a new state. Cargar fills the labels
 * from the public values at the first show and proposes a state; elegirEstado shows the reason box
 * when the chosen text begins with 3. A reason can be typed or picked from the search window, and
 * both ways go through ValidarMotivo. aceptar checks a pending reason again, collects the values
 * and hands them to GrabarCambioEstado. Ok carries the result to the caller, so the public values
 * must be set before the show and Ok read after it.
 */
#include "differences/frmCambioEstado.h"

#include "differences/CambioEstado.h"
#include "differences/LoteAsiento.h"
#include "platform/base/Vb.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace differences {


namespace {

// CHARINDEX looks for the column's value inside 'NCPE', not the other way round: 'NC' is found at
// 1 and 'PE' at 3, so both pass, while 'FC' gives 0 and is left out. The leading space is needed
// because ValidarMotivo appends this text straight after AND. The search window uses the same
// condition, so it offers what the check accepts.
const QString kCondicionMotivo = QStringLiteral(" CHARINDEX(HABILITADOPARA,'NCPE',1)>0");
const QString kTablaMotivos = QStringLiteral("V_TA_MOTIVOCPRA");

QLabel* etiqueta(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    return l;
}

QLabel* valor(const char* nombre, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(240);
    return l;
}

QPushButton* boton(const char* nombre, const QString& texto, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    // Enter in the reason box confirms the reason, never the dialog.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmCambioEstado::frmCambioEstado(QWidget* parent, suite::ConexionBaseDatos* conexion)
    : QDialog(parent), m_conexion(conexion)
{
    setObjectName(QStringLiteral("frmCambioEstado"));
    setWindowTitle(QStringLiteral("Cambio de Estado"));
    setModal(true);

    auto* grilla = new QGridLayout(this);
    lblCpte = valor("lblCpte", this);
    lblCpteOrigen = valor("lblCpteOrigen", this);
    lblEstado = valor("lblEstado", this);
    dpdEstadoNuevo = new QComboBox(this);
    dpdEstadoNuevo->setObjectName(QStringLiteral("dpdEstadoNuevo"));
    // The items are added before the signal is connected below, so filling the list does not call
    // elegirEstado while the reason box does not exist yet.
    for (int i = 0; i < 4; ++i) { dpdEstadoNuevo->addItem(QString::fromLatin1(EstadosDiferencia()[i].textoDialogo)); }

    grilla->addWidget(etiqueta(QStringLiteral("Comprobante:"), this), 0, 0);
    grilla->addWidget(lblCpte, 0, 1);
    grilla->addWidget(etiqueta(QStringLiteral("Cpte Origen:"), this), 1, 0);
    grilla->addWidget(lblCpteOrigen, 1, 1);
    grilla->addWidget(etiqueta(QStringLiteral("Estado Anterior:"), this), 2, 0);
    grilla->addWidget(lblEstado, 2, 1);
    grilla->addWidget(etiqueta(QStringLiteral("Nuevo Estado"), this), 3, 0);
    grilla->addWidget(dpdEstadoNuevo, 3, 1);

    frmMotivo = new QGroupBox(this);
    frmMotivo->setObjectName(QStringLiteral("frmMotivo"));
    auto* motivo = new QHBoxLayout(frmMotivo);
    motivo->addWidget(etiqueta(QStringLiteral("Motivo:"), frmMotivo));
    auto* caja = new QLineEdit(frmMotivo);
    caja->setObjectName(QStringLiteral("txtfields"));
    // cajaMotivo asks for the box by this field name, so the two texts must stay equal.
    caja->setProperty("DataField", QStringLiteral("IDMOTIVO"));
    // The same width of 4 is used when the code is filled out for the lookup and for the write.
    caja->setMaxLength(4);
    caja->setMaximumWidth(60);
    caja->installEventFilter(this);
    txtfields << caja;
    motivo->addWidget(caja);
    CmdConsultar = boton("CmdConsultar", QStringLiteral("Consultar"), frmMotivo);
    motivo->addWidget(CmdConsultar);
    lblMot = new QLabel(QStringLiteral("..."), frmMotivo);
    lblMot->setObjectName(QStringLiteral("lblMot"));
    motivo->addWidget(lblMot, 1);
    grilla->addWidget(frmMotivo, 4, 0, 1, 2);
    frmMotivo->setVisible(false);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    CmdAceptar = boton("CmdAceptar", QStringLiteral("Aceptar"), this);
    CmdCancelar = boton("CmdCancelar", QStringLiteral("Cancelar"), this);
    // Enter that no control takes (the state list's) accepts, as in any dialog
    // with an accept button; a focused button takes its own Enter.
    CmdAceptar->setDefault(true);
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    grilla->addLayout(botones, 5, 0, 1, 2);

    connect(dpdEstadoNuevo, &QComboBox::currentIndexChanged, this, [this] { elegirEstado(); });
    connect(CmdConsultar, &QPushButton::clicked, this, [this] { consultarMotivo(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
    // Descriptions from the database ("<SIN USO> Caja") are text, never markup.
    for (QLabel* l : findChildren<QLabel*>()) { l->setTextFormat(Qt::PlainText); }
}

suite::ConexionBaseDatos& frmCambioEstado::conexion() const
{
    // Without a connection of its own the dialog asks for the program's at each use and keeps no
    // pointer to it.
    return m_conexion ? *m_conexion : suite::Conexion();
}

QLineEdit* frmCambioEstado::cajaMotivo() const
{
    // The index is used unchecked, so the box must already be in txtfields when this is called.
    const int i = suite::AyudaFormularios().IndiceControl(QStringLiteral("IDMOTIVO"), txtfields);
    return txtfields.at(i);
}

void frmCambioEstado::showEvent(QShowEvent* event)
{
    if (!m_cargado) { Cargar(); }
    QDialog::showEvent(event);
}

void frmCambioEstado::Cargar()
{
    // Set here and not in showEvent, so a direct call also counts as the first load. A second show
    // does not reload: a caller that changes the public values must call Cargar again.
    m_cargado = true;
    lblCpte->setText(TC + QLatin1Char(' ') + Suc + QLatin1Char('-') + Numero + QLatin1Char(' ') + letra);
    lblCpteOrigen->setText(Tc_Origen + QLatin1Char(' ') + Cpte_Origen);
    lblEstado->setText(base::CStr(EstadoAnterior));
    // Below 2 the next state is proposed; otherwise "pending review".
    const double anterior = std::floor(base::Val(EstadoAnterior.toString()));
    // A previous state of 0 selects index 1 and 1 selects index 2, while 2 or more goes back to
    // index 0; a negative state is held at 0. The fourth item is therefore never proposed and has
    // to be chosen by the user.
    const int indice = anterior < 2 ? std::max(0, int(anterior) + 1) : 0;
    // The signal is held back and elegirEstado is called by hand, because an index that stays the
    // same would send no signal and the reason box would not be updated.
    const QSignalBlocker bloqueo(dpdEstadoNuevo);
    dpdEstadoNuevo->setCurrentIndex(indice);
    elegirEstado();
    Ok = false;
}

void frmCambioEstado::elegirEstado()
{
    // Hiding the box keeps its text; aceptar ignores that text unless the chosen state begins with
    // 3.
    frmMotivo->setVisible(dpdEstadoNuevo->currentText().startsWith(QLatin1Char('3')));
}

bool frmCambioEstado::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && txtfields.contains(watched)) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            ValidarMotivo();
            // Taking the event here keeps Enter from reaching the dialog, where it would press the
            // default button CmdAceptar.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmCambioEstado::ValidarMotivo()
{
    QLineEdit* caja = cajaMotivo();
    const QString texto = caja->text().trimmed();
    if (texto.isEmpty()) { return true; }
    const QString codigo = suite::Utilidades().RellenarCodigo(texto, 4);
    ado::Recordset rs;
    bool hay = false;
    try {
        // The condition compares the filled-out code, not the typed text, and also demands that
        // the reason is enabled, so a disabled reason is treated as one that does not exist.
        hay = conexion().BuscarClave(kTablaMotivos, texto, QStringLiteral("IDMOTIVOCPRA"), &rs, ado::adBSTR,
                                     QStringLiteral("IDMOTIVOCPRA = ") + suite::Utilidades().TextoParaSQL(codigo) +
                                         QStringLiteral(" AND") + kCondicionMotivo,
                                     true);
        if (hay) { lblMot->setText(suite::Utilidades().Nz(rs.Fields(QStringLiteral("Descripcion"))).toString()); }
    } catch (const std::exception& e) {
        suite::Utilidades().MostrarError(e, QStringLiteral("txtfields_KeyDown"));
        // A failed lookup also refuses the reason, but keeps the typed code so that the user can
        // try again; a code that is not found empties the box below.
        return false;
    }
    if (hay) { return true; }
    lblMot->setText(QStringLiteral("..."));
    dialogs::MsgBox(QStringLiteral("El motivo ingresado es inexistente"), dialogs::vbInformation,
               QStringLiteral("QM - Aviso al Usuario"));
    caja->clear();
    return false;
}

void frmCambioEstado::consultarMotivo()
{
    suite::Buscador& consultas = suite::Consultas();
    try {
        // The key field must be set before Mostrar.
        consultas.setCampoClave(QStringLiteral("IdMotivoCpra"));
        consultas.Mostrar(kTablaMotivos, nullptr, {}, {}, kCondicionMotivo, {}, 0, {}, this);
    } catch (const std::exception& e) {
        suite::Utilidades().MostrarError(e, QStringLiteral("CmdConsultar_Click"));
        return;
    }
    cajaMotivo()->setText(consultas.ValorElegido().trimmed());
    // The picked code is checked like a typed one, which also fills in its description. A blank
    // choice empties the box and passes.
    ValidarMotivo();
}

void frmCambioEstado::aceptar()
{
    const QString elegido = dpdEstadoNuevo->currentText();
    // State 3 with a blank box is accepted, and Motivo is then left unset.
    const bool conMotivo = elegido.startsWith(QLatin1Char('3')) && !cajaMotivo()->text().trimmed().isEmpty();
    // A reason typed but never confirmed is checked like a confirmed one.
    if (conMotivo && !ValidarMotivo()) { return; }

    DatosCambioEstado d;
    d.TC = TC;
    d.Suc = Suc;
    d.Numero = Numero;
    d.letra = letra;
    d.Tc_Origen = Tc_Origen;
    d.Cpte_Origen = Cpte_Origen;
    d.CabCuenta = CabCuenta;
    // Takes the number from the first two characters: "3 " is trimmed to "3" and gives 3. The list
    // texts must therefore start with the number and, if it has one digit, a space; "3-" would
    // give 0.
    d.NuevoEstado = elegido.left(2).trimmed().toInt();
    if (conMotivo) { d.Motivo = suite::Utilidades().RellenarCodigo(cajaMotivo()->text().trimmed(), 4); }

    // A returned error means the change failed: the user is told and the dialog closes as
    // rejected, so another try needs a new dialog.
    if (const auto error = GrabarCambioEstado(conexion(), d)) {
        AvisarModificacionFallida(*error);
        Ok = false;
        reject();
        return;
    }
    // Set before accept, so that it already holds when the modal call returns to the caller.
    Ok = true;
    accept();
}

} // namespace differences
