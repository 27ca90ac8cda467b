/*
 * Gives windows their style sheet, icon and toolbar style, and fills the keyed labels of a status
 * bar. The skin number read from the INI file goes into the session and picks a row of a fixed
 * table, whose sheet is then set on the window. Status bar text travels by label name: the panels
 * have to be created first, since the update finds them by the same keys. Most of the window and
 * status bar steps run in their own error guard, so one that fails leaves the others to go on.
 */
#include "startup/AspectoFormulario.h"

#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QWidget>

#ifndef LUPARIO_VERSION
#define LUPARIO_VERSION "1.0.0"
#endif

namespace startup {

namespace {

// A style sheet from the colours of a look. Buttons keep the narrow margins of the
// platform the windows were laid out for: their captions use nearly all of the width.
QString hoja(const char* fondo, const char* texto, const char* botonArriba, const char* botonAbajo, const char* borde,
             const char* seleccion, const char* barra)
{
    // The order of the rules matters: at equal specificity the later rule wins, so the general
    // QWidget colours come first and the white input fields override them. The arguments fill %1
    // to %7 in the order of the parameters, and a marker used twice, such as %3, gets the same
    // colour in both places.
    return QStringLiteral(
               "QWidget { background-color: %1; color: %2; }\n"
               "QPushButton, QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3, stop:1 %4); }\n"
               // A border or padding of the sheet on a tool button would have the sheet draw its
               // caption, shortened with an ellipsis, instead of the style, which wraps it.
               "QPushButton { border: 1px solid %5; border-radius: 3px; padding: 1px 2px; }\n"
               "QPushButton:hover { border-color: %6; }\n"
               "QPushButton:pressed, QToolButton:pressed { background: %4; }\n"
               "QLineEdit, QComboBox, QListWidget, QTableView, QTextEdit, QSpinBox, QDateEdit {"
               " background-color: white; color: black; border: 1px solid %5; selection-background-color: %6; }\n"
               "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3, stop:1 %4);"
               " border: 1px solid %5; padding: 2px; }\n"
               "QStatusBar, QToolBar, QMenuBar { background-color: %7; }\n"
               "QStatusBar QLabel { border: 1px solid %5; padding: 0 4px; }\n"
               // The month grid of the date picker divides its height for the style's own
               // frame: with a border of the sheet its last week would be cut.
               "QCalendarWidget QTableView { border: none; }\n")
        .arg(QLatin1String(fondo), QLatin1String(texto), QLatin1String(botonArriba), QLatin1String(botonAbajo),
             QLatin1String(borde), QLatin1String(seleccion), QLatin1String(barra));
}

// A null bar and an unknown key both end in an exception, so callers get a usable label or none at
// all. That is why each call sits inside runIgnoringErrors.
QLabel* panel(QStatusBar* barra, const char* clave)
{
    QLabel* l = barra ? barra->findChild<QLabel*>(QString::fromLatin1(clave)) : nullptr;
    if (!l) { throw std::runtime_error("panel"); }
    return l;
}

QString descripcionCaja(const QString& tabla, const QString& caja)
{
    return suite::Conexion()
        .ValorCampo(tabla, caja, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8, QString(), true, true)
        .toString();
}

} // namespace

// Built on the first call and kept for the run, so references to its rows stay valid. The row
// order carries meaning: SkinDeEstilo falls back to the last row, so a new skin has to be inserted
// before the one numbered 0.
const QList<Skin>& TablaSkins()
{
    static const QList<Skin> tabla = {
        {1, QStringLiteral("Styles/Vista.cjstyles"), {}, QStringLiteral("Vista"),
         hoja("#eef2f7", "#1e1e1e", "#fdfeff", "#dbe4ef", "#8fa3bc", "#3a8ee6", "#dfe7f1")},
        {2, QStringLiteral("Styles/WinXP.Luna.cjstyles"), {}, QStringLiteral("WinXP.Luna"),
         hoja("#ece9d8", "#000000", "#ffffff", "#d6d2c2", "#003c74", "#316ac5", "#c1d2ee")},
        {3, QStringLiteral("Styles/WinXP.Royale.cjstyles"), {}, QStringLiteral("WinXP.Royale"),
         hoja("#ebe9ed", "#000000", "#fbfbfc", "#cfd3dc", "#335ea8", "#0a246a", "#dcdfe8")},
        {4, QStringLiteral("Styles/iTunes"), QStringLiteral("Normalitunes.ini"), QStringLiteral("iTunes"),
         hoja("#d9d9d9", "#111111", "#f4f4f4", "#b9b9b9", "#7d7d7d", "#5b8dd6", "#c8c8c8")},
        {0, QStringLiteral("Styles/Office2007.cjstyles"), {}, QStringLiteral("Office2007"),
         hoja("#dbe6f4", "#15428b", "#ffffff", "#c4d8f0", "#8db2e3", "#ffbd69", "#bfdbff")},
    };
    return tabla;
}

const Skin& SkinDeEstilo(int estilo)
{
    for (const Skin& s : TablaSkins()) {
        if (s.estilo == estilo && estilo != 0) { return s; }
    }
    return TablaSkins().last();
}

void AplicarSkin(QWidget* form)
{
    // User and database are put in capitals before they form the section name: user "ana" on
    // database "ventas" reads section "ANA_VENTASStyles".
    const QString seccion = suite::Sistema().UsuarioSesion().toUpper() + QLatin1Char('_')
        + suite::Conexion().BaseDatos().toUpper() + QStringLiteral("Styles");
    const QString valor = suite::ArchivoIni().LeerClave(QStringLiteral("tq812vb.ini"), seccion, QStringLiteral("Styles"),
                                                        QStringLiteral("4"));
    // The number is rounded half to even, so "2.5" selects skin 2. The session receives the number
    // as read, even when no row has it, and receives it before the null check, so a call without a
    // window still refreshes it.
    sesion().Estilo = static_cast<int>(base::RoundHalfEven(base::Val(valor)));
    const Skin& skin = SkinDeEstilo(sesion().Estilo);
    if (!form) { return; }
    form->setStyleSheet(skin.hojaEstilo);
    form->setProperty("Skin", skin.nombre);
}

QIcon IconoPrograma()
{
    // Drawn once, on the first call, and shared afterwards. Pixmaps need a running
    // QGuiApplication, so the first call has to come after the application object exists.
    static const QIcon icono = [] {
        QIcon i;
        for (const int lado : {16, 32, 48}) {
            QPixmap p(lado, lado);
            p.fill(Qt::transparent);
            QPainter g(&p);
            g.setRenderHint(QPainter::Antialiasing);
            // All coordinates are in sixteenths of the side, which keeps the drawing alike at the
            // three sizes. At 32 pixels u is 2, so the sheet's outline starts at (4, 2) and
            // measures 24 by 28.
            const qreal u = lado / 16.0;
            g.setPen(QPen(QColor(0x15, 0x42, 0x8b), u));
            g.setBrush(QColor(0xfd, 0xfe, 0xff));
            g.drawRoundedRect(QRectF(2 * u, 1 * u, 12 * u, 14 * u), u, u);
            g.setPen(QPen(QColor(0x3a, 0x8e, 0xe6), u));
            for (int f = 0; f < 4; ++f) { g.drawLine(QPointF(4 * u, (4 + 3 * f) * u), QPointF(12 * u, (4 + 3 * f) * u)); }
            g.setPen(QPen(QColor(0xc0, 0x39, 0x2b), u));
            g.drawLine(QPointF(6.5 * u, 2 * u), QPointF(6.5 * u, 14 * u));
            i.addPixmap(p);
        }
        return i;
    }();
    return icono;
}

// LUPARIO_VERSION has to be defined as a quoted string literal, because QStringLiteral works on
// literals at compile time.
QString VersionPrograma() { return QStringLiteral("V.") + QStringLiteral(LUPARIO_VERSION); }

void ConfigurarFormulario(QWidget* form)
{
    if (!form) { return; }
    base::runIgnoringErrors([&] { form->setWindowIcon(IconoPrograma()); });
    base::runIgnoringErrors([&] {
        if (form->windowIcon().isNull()) { form->setWindowIcon(QIcon(QStringLiteral("programa.ico"))); }
    });
    // Drops the namespace: "startup::FrmMDI" becomes "FrmMDI", and a name without colons stays
    // whole because lastIndexOf gives -1 and mid then starts at 0. A class without Q_OBJECT
    // reports the name of its nearest base that has it.
    QString tipo = QString::fromLatin1(form->metaObject()->className());
    tipo = tipo.mid(tipo.lastIndexOf(QLatin1Char(':')) + 1);
    if (tipo.compare(QLatin1String("FRMMDI"), Qt::CaseInsensitive) == 0) { return; }
    for (const char* nombre : {"Tesela1", "TBarRep1", "Util0011"}) {
        base::runIgnoringErrors([&] {
            if (QObject* barra = form->findChild<QObject*>(QString::fromLatin1(nombre))) {
                barra->setProperty("StyleBar", sesion().EstiloBarras);
            }
        });
    }
    // Pending events are handled here, so other handlers may run before this call returns. The MDI
    // frame has already left above and does not reach this step.
    base::runIgnoringErrors([] { QCoreApplication::processEvents(); });
}

void CrearPanelesBarraEstado(QStatusBar* barra)
{
    if (!barra) { return; }
    // The bar owns the labels as their parent. The object name is the key that panel() searches
    // for, so a key changed here must change in ActualizarBarraEstado too.
    auto nuevo = [barra](const char* clave, bool permanente) {
        auto* l = new QLabel(barra);
        l->setObjectName(QString::fromLatin1(clave));
        if (permanente) { barra->addPermanentWidget(l); }
        else { barra->addWidget(l, 1); }
    };
    nuevo("MENSAJE", false);
    for (const char* clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA", "VERSION"}) { nuevo(clave, true); }
}

void ActualizarBarraEstado(QStatusBar* barra, const QString& mensaje)
{
    Sesion& s = sesion();
    base::runIgnoringErrors([&] { panel(barra, "MENSAJE")->setText(mensaje); });
    // The SERVER text doubles as the mark that the fixed panels are filled. Its "Srv: " prefix
    // makes it non-empty even for an empty server name, and if reading the server fails it stays
    // empty, so the next call tries again.
    bool lleno = false;
    base::runIgnoringErrors([&] { lleno = !panel(barra, "SERVER")->text().isEmpty(); });
    if (lleno) { return; }
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    base::runIgnoringErrors([&] { panel(barra, "SERVER")->setText(QStringLiteral("Srv: ") + conexion.Servidor()); });
    base::runIgnoringErrors([&] { panel(barra, "USUARIO")->setText(QStringLiteral("Uid: ") + conexion.Usuario()); });
    base::runIgnoringErrors([&] {
        QLabel* l = panel(barra, "BASEDEDATOS");
        l->setText(QStringLiteral("Db: ") + conexion.BaseDatos());
        l->setToolTip(l->text());
    });
    // The default is stored in the session itself, so later users of Caja see "1" as well.
    if (s.Caja.isEmpty()) { s.Caja = QStringLiteral("1"); }
    QString descripcion;
    base::runIgnoringErrors([&] { descripcion = descripcionCaja(QStringLiteral("@Admin_V_TA_Cajas"), s.Caja); });
    base::runIgnoringErrors([&] {
        if (!base::Trim(descripcion).isEmpty()) { return; }
        suite::FuncionesComunes& u = suite::Utilidades();
        conexion.Ejecutar(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES (")
                          + u.TextoParaSQL(u.RellenarCodigo(base::Trim(s.Caja), 4)) + QStringLiteral(", ")
                          + u.TextoParaSQL(QStringLiteral("CAJA ") + s.Caja) + QLatin1Char(')'));
    });
    // The description is read again after the possible insert, so a register added just now can
    // show its text. The inner guard lets the register number appear even when that read fails.
    base::runIgnoringErrors([&] {
        QString d;
        base::runIgnoringErrors([&] { d = descripcionCaja(QStringLiteral("V_TA_Cajas"), s.Caja); });
        panel(barra, "CAJA")->setText(s.Caja + QLatin1Char(' ') + d);
    });
    base::runIgnoringErrors([&] { panel(barra, "VERSION")->setText(VersionPrograma()); });
    for (const char* clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"}) {
        base::runIgnoringErrors([&] {
            QLabel* l = panel(barra, clave);
            l->setToolTip(l->text());
        });
    }
}

} // namespace startup
