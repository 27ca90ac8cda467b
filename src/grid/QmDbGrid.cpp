#include "grid/QmDbGrid.h"

#include "grid/FrmCampos.h"
#include "grid/GridLog.h"
#include "grid/GrillaFlex.h"
#include "grid/ModExportarExcel.h"
#include "platform/base/Regional.h"
#include "platform/dialogs/InputBox.h"
#include "platform/dialogs/MessageService.h"
#include "platform/sqldialect/Identifiers.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <cmath>

namespace grid {

// The page box's entries, one per page, without holding a text per page: a
// table of a million rows at five per page has 200,000 of them.
class ModeloPaginas : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_paginas); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) { return {}; }
        return QString::number(index.row() + 1);
    }
    void setPaginas(long paginas)
    {
        beginResetModel();
        m_paginas = paginas;
        endResetModel();
    }

private:
    long m_paginas = 0;
};

namespace {

const QString kTodos = QStringLiteral("Todos");
const QString kAviso = QStringLiteral("Aviso al Usuario");
const QColor kFondoAsc(217, 246, 210);
const QColor kFondoDesc(238, 214, 238);
const QColor kMarcaBusqueda(192, 232, 232);
const QColor kCeldaActiva(0, 255, 255);    // the platform's 0xFFFF00, red in the low byte

// The number at the start of a text (Val): "12abc" -> 12, "" -> 0.
long numeroInicial(const QString& texto)
{
    const QString t = texto.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t[n].isDigit()) { ++n; }
    return n == 0 ? 0 : t.left(n).toLong();
}

QString textoCelda(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) { return {}; }
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::Double: case QMetaType::Float: {
        QString s = QString::number(v.toDouble(), 'g', 15);
        if (!s.contains(u'e')) { s.replace(u'.', Regional::current().decimalSeparator); }
        return s;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? Regional::shortDate(dt.date()) : Regional::shortDateTime(dt);
    }
    case QMetaType::QDate: return Regional::shortDate(v.toDate());
    case QMetaType::QByteArray: return {};
    default: {
        if (v.metaType() == QMetaType::fromType<Currency>()) { return v.value<Currency>().toSqlText().replace(u'.', Regional::current().decimalSeparator); }
        return v.toString();
    }
    }
}

// While a count runs on SQLite, lets the window answer (only the cancel button
// takes input) and stops the statement when the user cancels.
class CancelacionConteo : public QObject {
public:
    CancelacionConteo(sqlite3* db, QWidget* boton, const bool& cancelar) : m_db(db), m_boton(boton), m_cancelar(cancelar)
    {
        if (!m_db) { return; }
        m_reloj.start();
        sqlite3_progress_handler(m_db, 20000, &CancelacionConteo::paso, this);
    }
    ~CancelacionConteo() override
    {
        if (m_db) { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }
        if (m_filtrando) { qApp->removeEventFilter(this); }
    }
    bool interrumpido() const { return m_interrumpido; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::Wheel: case QEvent::Shortcut:
        case QEvent::ShortcutOverride: case QEvent::Close:
            return !(m_boton && objeto == m_boton.data());
        default: return false;
        }
    }

private:
    static int paso(void* yo)
    {
        auto* c = static_cast<CancelacionConteo*>(yo);
        if (c->m_reloj.elapsed() >= 50) {
            c->m_reloj.restart();
            if (!c->m_filtrando) {
                qApp->installEventFilter(c);
                c->m_filtrando = true;
            }
            QCoreApplication::processEvents();
        }
        if (c->m_cancelar) { c->m_interrumpido = true; }
        return c->m_cancelar ? 1 : 0;
    }

    sqlite3* m_db;
    QPointer<QWidget> m_boton;
    const bool& m_cancelar;
    QElapsedTimer m_reloj;
    bool m_filtrando = false;
    bool m_interrumpido = false;
};

// The statement without the ORDER BY that ends it (one inside brackets stays).
QString sinOrdenFinal(const QString& sql)
{
    const qsizetype p = sql.lastIndexOf(QLatin1String("order by"), -1, Qt::CaseInsensitive);
    if (p < 0) { return sql; }
    const QString resto = sql.mid(p);
    return resto.count(u'(') == resto.count(u')') && !resto.contains(u'\'') ? sql.left(p) : sql;
}

// The parameter text without its secrets: every "@name=value;" item whose name
// speaks of a password is left out.
QString sinSecretos(const QString& parametros)
{
    QStringList partes;
    for (const QString& item : parametros.split(u';')) {
        const QString nombre = item.section(u'=', 0, 0).trimmed().toLower();
        if (nombre.contains(QLatin1String("password")) || nombre.contains(QLatin1String("clave"))
            || nombre.contains(QLatin1String("pwd"))) {
            continue;
        }
        partes << item;
    }
    return partes.join(u';');
}

// A cell of a column the select list converts, as SQL Server shows it: the text
// the conversion wrote (never read back as a date), the number with the
// conversion's decimals.
QString textoConvertido(const ado::Field& campo, const FormaColumna& forma)
{
    if (campo.IsNull()) { return {}; }
    if (forma.tipo == FormaColumna::Texto) { return campo.StoredValue().toString(); }
    const QVariant v = campo.Value();
    if (forma.decimales > 4) { return Regional::numberText(v.toDouble(), forma.decimales); }
    return Currency::fromVariant(v).rounded(forma.decimales).toFixed(forma.decimales)
        .replace(u'.', Regional::current().decimalSeparator);
}

} // namespace

// ---------------------------------------------------------------------------
// Creation and layout

QmDbGrid::QmDbGrid(QWidget* parent) : QWidget(parent)
{
    construir();
    // Creation: first page, no choice, no records box text, disabled until loaded.
    m_paginaActual = 1;
    m_camposSel.clear();
    CboRegistros->setEditText(QString());
    MsFlexGrid = MSFlexGrid1;
    TxtEdit = txtEdit1;
    setEnabled(false);
}

// The shared connection belongs to the program, not to a grid: it stays as it is.
QmDbGrid::~QmDbGrid() = default;

void QmDbGrid::construir()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(2);

    FrmFiltros = new QFrame(this);
    FrmFiltros->setObjectName(QStringLiteral("FrmFiltros"));
    auto* filtros = new QHBoxLayout(FrmFiltros);
    filtros->setContentsMargins(2, 2, 2, 2);
    Label2 = new QLabel(QStringLiteral("Buscar por:"), FrmFiltros);
    Label2->setObjectName(QStringLiteral("Label2"));
    CboFiltroCampo = new QComboBox(FrmFiltros);
    CboFiltroCampo->setObjectName(QStringLiteral("CboFiltroCampo"));
    CboFiltroCampo->setMinimumContentsLength(12);
    txtBuscar = new QLineEdit(FrmFiltros);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    Label1 = new QLabel(QStringLiteral("Registros:"), FrmFiltros);
    Label1->setObjectName(QStringLiteral("Label1"));
    CboRegistros = new QComboBox(FrmFiltros);
    CboRegistros->setObjectName(QStringLiteral("CboRegistros"));
    CboRegistros->setEditable(true);
    CboRegistros->setInsertPolicy(QComboBox::NoInsert);
    for (int n : {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 100, 500, 1000, 2000}) { CboRegistros->addItem(QString::number(n)); }
    CboRegistros->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), CboRegistros));
    CboRegistros->lineEdit()->installEventFilter(this);
    Toolbar1 = new QToolBar(FrmFiltros);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    auto boton = [this](QToolBar* barra, const QString& clave, const QString& tip, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(barra);
        b->setObjectName(clave);
        b->setToolTip(tip);
        b->setIcon(style()->standardIcon(icono));
        barra->addWidget(b);
        return b;
    };
    QToolButton* buscar = boton(Toolbar1, QStringLiteral("BUSCAR"), QStringLiteral("Buscar"), QStyle::SP_FileDialogContentsView);
    m_menuBuscar = new QMenu(buscar);
    m_menuBuscar->addAction(QStringLiteral("  Buscar en Página Actual"))->setObjectName(QStringLiteral("ActualPage"));
    m_menuBuscar->addAction(QStringLiteral("  Buscar en todas las Páginas"))->setObjectName(QStringLiteral("AllPage"));
    buscar->setMenu(m_menuBuscar);
    buscar->setPopupMode(QToolButton::MenuButtonPopup);
    connect(buscar, &QToolButton::clicked, this, [this] { Toolbar1_ButtonClick(QStringLiteral("BUSCAR")); });
    connect(m_menuBuscar, &QMenu::triggered, this,
            [this](QAction* a) { elegirMenu(m_menuBuscar, m_menuBuscar->actions().indexOf(a) + 1); });
    for (auto [clave, tip, icono] : {std::tuple{"ACTUALIZAR", "Actualizar", QStyle::SP_BrowserReload},
                                     std::tuple{"AJUSTACOL", "Ajustar Columnas", QStyle::SP_ToolBarHorizontalExtensionButton},
                                     std::tuple{"Excel", "Exportar a Excel", QStyle::SP_DialogSaveButton}}) {
        QToolButton* b = boton(Toolbar1, QString::fromLatin1(clave), QString::fromUtf8(tip), icono);
        const QString k = QString::fromLatin1(clave);
        connect(b, &QToolButton::clicked, this, [this, k] { Toolbar1_ButtonClick(k); });
    }
    filtros->addWidget(Label2);
    filtros->addWidget(CboFiltroCampo);
    filtros->addWidget(txtBuscar, 1);
    filtros->addWidget(Label1);
    filtros->addWidget(CboRegistros);
    filtros->addWidget(Toolbar1);

    MSFlexGrid1 = new GrillaFlex(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    txtEdit1 = new QLineEdit(MSFlexGrid1->viewport());
    txtEdit1->setObjectName(QStringLiteral("txtEdit1"));
    txtEdit1->setMouseTracking(true);
    txtEdit1->hide();
    txtEdit1->installEventFilter(this);

    FrmComandos = new QFrame(this);
    FrmComandos->setObjectName(QStringLiteral("FrmComandos"));
    auto* comandos = new QHBoxLayout(FrmComandos);
    comandos->setContentsMargins(2, 2, 2, 2);
    lblPagSelect = new QLabel(QStringLiteral("Página:"), FrmComandos);
    lblPagSelect->setObjectName(QStringLiteral("lblPagSelect"));
    cboPagSelect = new QComboBox(FrmComandos);
    cboPagSelect->setObjectName(QStringLiteral("cboPagSelect"));
    m_modeloPaginas = new ModeloPaginas(cboPagSelect);
    cboPagSelect->setModel(m_modeloPaginas);
    cboPagSelect->setMinimumContentsLength(6);
    auto paginaBoton = [this](const char* nombre, QStyle::StandardPixmap icono, const char* tip) {
        auto* b = new QPushButton(style()->standardIcon(icono), QString(), FrmComandos);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    cmdPrimero = paginaBoton("cmdPrimero", QStyle::SP_MediaSkipBackward, "Primera página");
    cmdAnterior = paginaBoton("cmdAnterior", QStyle::SP_MediaSeekBackward, "Página anterior");
    cmdSiguiente = paginaBoton("cmdSiguiente", QStyle::SP_MediaSeekForward, "Página siguiente");
    cmdUltimo = paginaBoton("cmdUltimo", QStyle::SP_MediaSkipForward, "Última página");
    lblPaginas = new QLabel(FrmComandos);
    lblPaginas->setObjectName(QStringLiteral("lblPaginas"));
    cmdColumnas = new QPushButton(QStringLiteral("Columnas"), FrmComandos);
    cmdColumnas->setObjectName(QStringLiteral("cmdColumnas"));
    cmdColumnas->hide();
    Toolbar2 = new QToolBar(FrmComandos);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    QToolButton* orden = boton(Toolbar2, QStringLiteral("Orden"), QStringLiteral("Opciones de Ordenamiento"), QStyle::SP_FileDialogListView);
    m_menuOrden = new QMenu(orden);
    m_menuOrden->addAction(QStringLiteral("  Ordemaniento Individual"))->setObjectName(QStringLiteral("ActualPage"));
    m_menuOrden->addAction(QStringLiteral("  Ordenamiento Múltiple"))->setObjectName(QStringLiteral("AllPage"));
    orden->setMenu(m_menuOrden);
    orden->setPopupMode(QToolButton::InstantPopup);
    connect(m_menuOrden, &QMenu::triggered, this,
            [this](QAction* a) { elegirMenu(m_menuOrden, m_menuOrden->actions().indexOf(a) + 1); });
    auto imagen = [this](const char* nombre, QStyle::StandardPixmap icono, const char* tip) {
        auto* b = new QToolButton(FrmComandos);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setIcon(style()->standardIcon(icono));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAutoRaise(true);
        return b;
    };
    ImgOrdenN = imagen("ImgOrdenN", QStyle::SP_DialogResetButton, "Orden Natural");
    ImgOrdenAsc = imagen("ImgOrdenAsc", QStyle::SP_ArrowUp, "Orden Ascendente");
    ImgOrdenDesc = imagen("ImgOrdenDesc", QStyle::SP_ArrowDown, "Orden Descendente");
    comandos->addWidget(lblPagSelect);
    comandos->addWidget(cboPagSelect);
    comandos->addWidget(cmdPrimero);
    comandos->addWidget(cmdAnterior);
    comandos->addWidget(cmdSiguiente);
    comandos->addWidget(cmdUltimo);
    comandos->addWidget(lblPaginas);
    comandos->addStretch(1);
    comandos->addWidget(cmdColumnas);
    comandos->addWidget(Toolbar2);
    comandos->addWidget(ImgOrdenN);
    comandos->addWidget(ImgOrdenAsc);
    comandos->addWidget(ImgOrdenDesc);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_panelOrden = new QLabel(StatusBar1);
    m_panelOrden->setObjectName(QStringLiteral("Panel1"));
    StatusBar1->addWidget(m_panelOrden, 1);
    CmdCancel = new QPushButton(QStringLiteral("Cancelar carga..."), StatusBar1);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->hide();
    Pbar = new QProgressBar(StatusBar1);
    Pbar->setObjectName(QStringLiteral("Pbar"));
    Pbar->setMaximumWidth(150);
    Pbar->setTextVisible(false);
    StatusBar1->addPermanentWidget(CmdCancel);
    StatusBar1->addPermanentWidget(Pbar);

    ubicarBarras();

    connect(cboPagSelect, &QComboBox::currentIndexChanged, this, [this](int i) { enManejador([&] { cboPagSelect_Click(i); }); });
    connect(cmdPrimero, &QPushButton::clicked, this, [this] { enManejador([this] { cmdPrimero_Click(); }); });
    connect(cmdAnterior, &QPushButton::clicked, this, [this] { enManejador([this] { cmdAnterior_Click(); }); });
    connect(cmdSiguiente, &QPushButton::clicked, this, [this] { enManejador([this] { cmdSiguiente_Click(); }); });
    connect(cmdUltimo, &QPushButton::clicked, this, [this] { enManejador([this] { cmdUltimo_Click(); }); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { m_cancelarCarga = true; });
    connect(CboRegistros, &QComboBox::activated, this, [this](int i) { enManejador([&] { CboRegistros_Click(i); }); });
    connect(cmdColumnas, &QPushButton::clicked, this, [this] { enManejador([this] { cmdColumnas_Click(); }); });
    connect(ImgOrdenN, &QToolButton::clicked, this, [this] { enManejador([this] { ImgOrdenN_Click(); }); });
    connect(ImgOrdenAsc, &QToolButton::clicked, this, [this] { enManejador([this] { ImgOrdenAsc_Click(); }); });
    connect(ImgOrdenDesc, &QToolButton::clicked, this, [this] { enManejador([this] { ImgOrdenDesc_Click(); }); });
    connect(txtBuscar, &QLineEdit::returnPressed, this, [this] { enManejador([this] { BuscarTexto(); }); });

    GrillaFlex* g = MSFlexGrid1;
    connect(g, &GrillaFlex::Click, this, [this] {
        if (pPintaFilaSel) {
            MSFlexGrid1->setCellBackColor(kCeldaActiva);
            MSFlexGrid1->setCellFontBold(true);
        }
        emit MsFlexGridClick();
    });
    connect(g, &GrillaFlex::DblClick, this, &QmDbGrid::MsFlexGridDblClick);
    connect(g, &GrillaFlex::GotFocus, this, &QmDbGrid::MsFlexGridGotFocus);
    connect(g, &GrillaFlex::LostFocus, this, &QmDbGrid::MsFlexGridLostFocus);
    connect(g, &GrillaFlex::EnterCell, this, [this] { entrarCelda(true); });
    connect(g, &GrillaFlex::LeaveCell, this, [this] {
        if (pPintaFilaSel) {
            MSFlexGrid1->setCellBackColor(Qt::white);
            MSFlexGrid1->setCellFontBold(false);
        }
        emit MSFlexGridLeaveCell();
    });
    connect(g, &GrillaFlex::KeyDown, this, [this](int& k, int& s) { teclaGrilla(k, s); });
    connect(g, &GrillaFlex::KeyPress, this, &QmDbGrid::MSFlexGridKeyPress);
    connect(g, &GrillaFlex::KeyUp, this, &QmDbGrid::MSFlexGridKeyUp);
    connect(g, &GrillaFlex::MouseDown, this, &QmDbGrid::MSFlexGridMouseDown);
    connect(g, &GrillaFlex::RowColChange, this, &QmDbGrid::MSFlexGridRowColChange);
    connect(txtEdit1, &QLineEdit::textChanged, this, &QmDbGrid::txtEditChange);
}

void QmDbGrid::ubicarBarras()
{
    auto* raiz = static_cast<QVBoxLayout*>(layout());
    while (raiz->count() > 0) { raiz->takeAt(0); }
    const bool comandosArriba = m_alignCommandBar == 1;
    const bool filtrosAbajo = m_alignFilterBar == 2;
    if (comandosArriba) { raiz->addWidget(FrmComandos); }
    if (!filtrosAbajo) { raiz->addWidget(FrmFiltros); }
    raiz->addWidget(MSFlexGrid1, 1);
    if (!comandosArriba) { raiz->addWidget(FrmComandos); }
    if (filtrosAbajo) { raiz->addWidget(FrmFiltros); }
    raiz->addWidget(StatusBar1);
}

bool QmDbGrid::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == CboRegistros->lineEdit() && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            enManejador([this] { CboRegistros_Enter(); });
            return true;
        }
        return false;
    }
    if (objeto == txtEdit1) {
        switch (evento->type()) {
        case QEvent::FocusIn:
            MSFlexGrid1->setCellFontBold(false);
            MSFlexGrid1->setCellBackColor(Qt::white);
            txtEdit1->setStyleSheet(QStringLiteral("background-color: #00FFFF; font-weight: bold;"));
            emit txtEditGotFocus();
            break;
        case QEvent::FocusOut:
            txtEdit1->setStyleSheet(QStringLiteral("background-color: #FFFFFF; font-weight: normal;"));
            emit txtEditLostFocus();
            break;
        case QEvent::MouseButtonRelease: emit txtEditClick(); break;
        case QEvent::MouseButtonDblClick: emit txtEditDblClick(); break;
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(evento);
            int boton = m->buttons().testFlag(Qt::LeftButton) ? 1 : 0;
            int mayusculas = EstadoMayusculas(m->modifiers());
            float x = float(m->position().x() * TwipsPorPixel);
            float y = float(m->position().y() * TwipsPorPixel);
            emit txtEditMouseDown(boton, mayusculas, x, y);
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(evento);
            int codigo = CodigoTecla(k->key());
            int mayusculas = EstadoMayusculas(k->modifiers());
            emit txtEditKeyDown(codigo, mayusculas);
            if (codigo == 0 && CodigoTecla(k->key()) != 0) { return true; }
            if (!k->text().isEmpty() && k->text().front().unicode() >= 32) {
                int ascii = k->text().front().unicode();
                emit txtEditKeyPress(ascii);
                if (ascii == 0) { return true; }
            }
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void QmDbGrid::enManejador(const std::function<void()>& trabajo)
{
    try {
        trabajo();
    } catch (const std::exception& e) {
        qCWarning(lcGrid).noquote() << "grilla:" << e.what();
        informarError(errFromException(e));
    }
}

int QmDbGrid::informarError(const ErrObject& err) const { return suite::Utilidades().MostrarError(err); }

Dialecto QmDbGrid::dialecto() const
{
    const suite::ConexionBaseDatos& c = suite::Conexion();
    if (!c.Conectado()) { return Dialecto::SqlServer; }
    switch (c.ConexionAdo().engine()) {
    case ado::Engine::SQLite: return Dialecto::SQLite;
    case ado::Engine::Oracle: return Dialecto::Oracle;
    case ado::Engine::SqlServer: return Dialecto::SqlServer;
    }
    return Dialecto::SqlServer;
}

// ---------------------------------------------------------------------------
// Properties

void QmDbGrid::IniciarPropiedades()
{
    m_sql.clear();
    m_primaryKey = QStringLiteral("ID");
    m_find = 2;
    m_order = 1;
    m_alignCommandBar = 2;
    m_alignFilterBar = 1;
    m_pageSize = 4000;
    m_formatDate = 103;
    ubicarBarras();
}

void QmDbGrid::LeerPropiedades(const AlmacenPropiedades& a)
{
    auto texto = [&](const char* clave, const QString& def, auto asignar) {
        const QVariant v = a.Leer(QString::fromLatin1(clave), def);
        if (v.canConvert<QString>()) { asignar(v.toString()); }
    };
    auto entero = [&](const char* clave, long def, auto asignar) {
        const QVariant v = a.Leer(QString::fromLatin1(clave), QVariant::fromValue(def));
        bool ok = false;
        const long n = v.metaType().id() == QMetaType::Bool ? 0 : v.toString().toLong(&ok);
        if (ok) {
            try {
                asignar(n);
            } catch (const std::exception&) {
                // a failing step is passed over
            }
        }
    };
    auto logico = [&](const char* clave, bool def, auto asignar) {
        const QVariant v = a.Leer(QString::fromLatin1(clave), def);
        if (v.metaType().id() == QMetaType::Bool) {
            asignar(v.toBool());
        } else {
            bool ok = false;
            const int n = v.toString().toInt(&ok);
            if (ok) { asignar(n != 0); }
        }
    };
    texto("SQL", QString(), [this](const QString& v) { m_sql = v; });
    texto("PrimaryKey", QStringLiteral("ID"), [this](const QString& v) { m_primaryKey = v; });
    entero("Find", 2, [this](long v) { setFind(int(v)); });
    entero("Order", 1, [this](long v) { setOrder(int(v)); });
    entero("AlignCommandBar", 2, [this](long v) { m_alignCommandBar = v; });
    entero("AlignFilterBar", 1, [this](long v) { m_alignFilterBar = v; });
    entero("PageSize", 5, [this](long v) { m_pageSize = v; });
    logico("AnchoColFijo", true, [this](bool v) { m_anchoColFijo = v; });
    texto("CamposSel", QString(), [this](const QString& v) { m_camposSel = v; });
    texto("Campos", QString(), [this](const QString& v) { m_campos = v; });
    texto("OrdinalSel", QString(), [this](const QString& v) { m_ordinalSel = v; });
    logico("Columnas", false, [this](bool v) { setColumnas(v); });
    logico("OcultarOrdenar", false, [this](bool v) { setOcultarOrdenar(v); });
    texto("OrderBy", QString(), [this](const QString& v) { setOrderBy(v); });
    entero("OrdenSent", 0, [this](long v) { setOrdenSent(int(v)); });
    entero("FormatDate", 103, [this](long v) { setFormatDate(int(v)); });
    ubicarBarras();
}

void QmDbGrid::GrabarPropiedades(AlmacenPropiedades& a) const
{
    a.Grabar(QStringLiteral("SQL"), m_sql);
    a.Grabar(QStringLiteral("PrimaryKey"), m_primaryKey);
    a.Grabar(QStringLiteral("Find"), QVariant::fromValue(qint16(m_find)), QVariant::fromValue(qint16(2)));
    a.Grabar(QStringLiteral("Order"), QVariant::fromValue(qint16(m_order)), QVariant::fromValue(qint16(1)));
    a.Grabar(QStringLiteral("AlignCommandBar"), QVariant::fromValue(qint32(m_alignCommandBar)), QVariant::fromValue(qint32(2)));
    a.Grabar(QStringLiteral("AlignFilterBar"), QVariant::fromValue(qint32(m_alignFilterBar)), QVariant::fromValue(qint32(1)));
    a.Grabar(QStringLiteral("PageSize"), QVariant::fromValue(qint32(m_pageSize)));
    a.Grabar(QStringLiteral("AnchoColFijo"), m_anchoColFijo);
    a.Grabar(QStringLiteral("CamposSel"), m_camposSel);
    a.Grabar(QStringLiteral("Campos"), m_campos);
    a.Grabar(QStringLiteral("OrdinalSel"), m_ordinalSel);
    a.Grabar(QStringLiteral("Columnas"), m_columnas);
    a.Grabar(QStringLiteral("OcultarOrdenar"), m_ocultarOrdenar);
    a.Grabar(QStringLiteral("OrderBy"), m_orderBy);
    a.Grabar(QStringLiteral("OrdenSent"), QVariant::fromValue(qint16(m_ordenSent)));
    a.Grabar(QStringLiteral("FormatDate"), QVariant::fromValue(qint16(m_formatDate)));
}

void QmDbGrid::setConString(const QString& texto)
{
    suite::ConexionBaseDatos& c = suite::Conexion();
    if (!c.Conectado()) {
        QString t = texto;
        if (!c.Conectar(false, suite::MotorAutomatico, t, true, true)) {
            throw RuntimeError(c.ErrorConexion().Number ? c.ErrorConexion().Number : ErrNumber::DatabaseError,
                               c.ErrorConexion().Description, QStringLiteral("QmDbGrid"));
        }
    }
    notificar(QStringLiteral("ConString"));
}

void QmDbGrid::setSQL(const QString& sql)
{
    m_sql = sql + u' ';
    notificar(QStringLiteral("SQL"));
}

void QmDbGrid::setPrimaryKey(const QString& clave)
{
    m_primaryKey = clave;
    notificar(QStringLiteral("PrimaryKey"));
}

void QmDbGrid::marcarMenu(QMenu* menu, int valor)
{
    const QList<QAction*> entradas = menu->actions();
    if (valor < 1 || valor > entradas.size()) {
        throw RuntimeError(ErrNumber::InvalidProcedureCall, QStringLiteral("No hay una entrada %1 en el menú.").arg(valor),
                           QStringLiteral("QmDbGrid"));
    }
    auto limpia = [](const QString& t) { return QString(t.trimmed()).remove(QStringLiteral("» ")); };
    QAction* elegida = entradas[valor - 1];
    elegida->setText(QStringLiteral("» ") + limpia(elegida->text()));
    QAction* otra = entradas[valor == 1 ? 1 : 0];
    otra->setText(limpia(otra->text()));
}

void QmDbGrid::setFind(int valor)
{
    m_find = valor;
    marcarMenu(m_menuBuscar, valor);
    notificar(QStringLiteral("Find"));
}

void QmDbGrid::setOrder(int valor)
{
    m_order = valor;
    marcarMenu(m_menuOrden, valor);
    notificar(QStringLiteral("Order"));
}

void QmDbGrid::elegirMenu(QMenu* menu, int entrada)
{
    const QList<QAction*> entradas = menu->actions();
    if (entrada < 1 || entrada > 2) { return; }
    QAction* elegida = entradas[entrada - 1];
    if (elegida->text().contains(QStringLiteral("»"))) { return; }
    elegida->setText(QStringLiteral("» ") + elegida->text().trimmed());
    QAction* otra = entradas[entrada == 1 ? 1 : 0];
    otra->setText(QString(otra->text()).replace(QStringLiteral("» "), QStringLiteral("  ")));
    if (menu == m_menuBuscar) {
        m_find = entrada;
    } else {
        m_order = entrada;
    }
}

#define LUPARIO_GRID_LET(Nombre, miembro, Tipo)                                                                         \
    void QmDbGrid::set##Nombre(Tipo valor)                                                                             \
    {                                                                                                                  \
        miembro = valor;                                                                                               \
        notificar(QStringLiteral(#Nombre));                                                                            \
    }
LUPARIO_GRID_LET(PageSize, m_pageSize, long)
LUPARIO_GRID_LET(AnchoColFijo, m_anchoColFijo, bool)
LUPARIO_GRID_LET(CamposSel, m_camposSel, const QString&)
LUPARIO_GRID_LET(Campos, m_campos, const QString&)
LUPARIO_GRID_LET(OrdinalSel, m_ordinalSel, const QString&)
LUPARIO_GRID_LET(Columnas, m_columnas, bool)
LUPARIO_GRID_LET(OcultarOrdenar, m_ocultarOrdenar, bool)
LUPARIO_GRID_LET(OrderBy, m_orderBy, const QString&)
LUPARIO_GRID_LET(OrdenSent, m_ordenSent, int)
LUPARIO_GRID_LET(FormatDate, m_formatDate, int)
#undef LUPARIO_GRID_LET

void QmDbGrid::setAlignCommandBar(long valor)
{
    m_alignCommandBar = valor;
    ubicarBarras();
    notificar(QStringLiteral("AlignCommandBar"));
}

void QmDbGrid::setAlignFilterBar(long valor)
{
    m_alignFilterBar = valor;
    ubicarBarras();
    notificar(QStringLiteral("AlignFilterBar"));
}

// ---------------------------------------------------------------------------
// Start-up

void QmDbGrid::LoadQmDBGrid()
{
    if (TieneJoinOAgrupacion(m_sql)) {
        setColumnas(false);
        setOcultarOrdenar(true);
    }
    m_equivalencias = CargarEquivalencias(m_sql, [this](const ErrObject& e) { return informarError(e); });
    setEnabled(true);
    cmdColumnas->setVisible(m_columnas);
    for (QWidget* w : {static_cast<QWidget*>(ImgOrdenN), static_cast<QWidget*>(ImgOrdenDesc),
                       static_cast<QWidget*>(ImgOrdenAsc), static_cast<QWidget*>(Toolbar2)}) {
        w->setVisible(!m_ocultarOrdenar);
    }
    m_sql += u' ';
    m_tablaPrincipal = TablaPrincipal(m_sql);
    m_totalRegistros = 0;
    m_paginaActual = 1;
    m_ultimaPagina = 0;
    m_filtroBusqueda = Sql();
    m_columnaOrden = 0;
    m_condicionSQL = Sql();
    m_ordinalesFecha.clear();
    CargarCampos();
    m_cancelarCarga = false;
    if (m_columnas) { LeerCampos(); }
    CargarPaginas();
}

QString QmDbGrid::EquiCampo(const QString& Campo, bool Equivalencia) const
{
    return grid::EquiCampo(m_equivalencias, Campo, Equivalencia);
}

void QmDbGrid::Inicializa()
{
    MSFlexGrid1->Clear();
    setEnabled(false);
    txtEdit1->clear();
    txtEdit1->hide();
    m_ordenSent = 3;
}

// ---------------------------------------------------------------------------
// Column list

void QmDbGrid::CargarCampos()
{
    ui::ErrorSteps pasos(QStringLiteral("CargarCampos"), [this](const ErrObject& e) { return informarError(e); });
    m_listaCampos.clear();
    CboFiltroCampo->clear();
    CboFiltroCampo->addItem(kTodos);
    const bool conEleccion = !m_camposSel.trimmed().isEmpty();
    m_campos.clear();
    const QString sondeo = ConsultaSondeo(m_sql);
    ado::Recordset rs;
    std::vector<ColumnaConsulta> columnas;
    pasos([&] { suite::Conexion().AbrirRecordset(sondeo, rs); });
    pasos([&] {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const ado::Field f = rs.Fields(i);
            columnas.push_back({f.Name(), int(f.Type())});
        }
    });
    suite::Conexion().CerrarRecordset(rs);
    if (pasos.left() && columnas.empty()) { return; }
    m_columnasConsulta = QList<ColumnaConsulta>(columnas.begin(), columnas.end());
    const ListasCampos r = grid::CargarCampos(columnas, sondeo, m_formatDate, m_primaryKey, conEleccion, m_listaCamposSel);
    m_campos = r.campos;
    m_listaCampos = r.listaCampos;
    m_ordinalesFecha += r.ordinalesFecha;
    CboFiltroCampo->clear();
    CboFiltroCampo->addItems(r.filtro);
}

bool QmDbGrid::columnaConocida(const QString& nombre) const { return tipoColumna(nombre) >= 0; }

int QmDbGrid::tipoColumna(const QString& nombre) const
{
    for (const ColumnaConsulta& c : m_columnasConsulta) {
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0) { return c.tipo; }
    }
    for (const QString& c : m_camposPagina) {
        if (c.compare(nombre, Qt::CaseInsensitive) == 0) { return 0; }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Counting and pages

long QmDbGrid::contarRegistros(const Sql& sentencia, bool* cancelado)
{
    *cancelado = false;
    ado::Connection& c = suite::Conexion().ConexionAdo();
    const QString cuerpo = sinOrdenFinal(sentencia.texto);
    m_muestra.clear();
    m_paso = 0;
    m_firmaMuestra.clear();
    const Sql claves = dialecto() == Dialecto::SQLite && m_orderBy.trimmed().isEmpty()
        ? SentenciaClaves(m_sql, m_filtroBusqueda, m_primaryKey) : Sql();
    if (!claves.vacio()) {
        // In the key's order the count reads the keys and keeps one every so many rows, so that
        // any page is later found from a key near it.
        try {
            CancelacionConteo cancelacion(c.sqliteHandle(), CmdCancel, m_cancelarCarga);
            ado::Recordset rs = c.OpenRecordset(claves.texto, claves.valores);
            qint64 paso = qMax<qint64>(1, m_pageSize);
            QList<QVariant> muestra;
            long n = 0;
            while (!rs.Eof()) {
                ++n;
                if (n % paso == 0) {
                    muestra << rs.Fields(0).Value();
                    if (muestra.size() > 2048) {
                        QList<QVariant> mitad;
                        for (qsizetype i = 1; i < muestra.size(); i += 2) { mitad << muestra[i]; }
                        muestra = mitad;
                        paso *= 2;
                    }
                }
                rs.MoveNext();
            }
            rs.Close();
            m_muestra = muestra;
            m_paso = paso;
            m_firmaMuestra = firmaConsulta(false);
            return n;
        } catch (const std::exception& e) {
            if (m_cancelarCarga) {
                c.errors().Clear();
                *cancelado = true;
                return 0;
            }
            c.errors().Clear();
            qCDebug(lcGrid).noquote() << "grilla: cuenta sin claves:" << e.what();
        }
    }
    if (!Contiene(cuerpo.left(12), QStringLiteral("exec"))) {
        try {
            CancelacionConteo cancelacion(c.sqliteHandle(), CmdCancel, m_cancelarCarga);
            ado::Recordset rs = c.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM (") + cuerpo + QStringLiteral(") lupario_cuenta"),
                                                sentencia.valores);
            const long n = long(rs.Fields(0).toLongLong());
            rs.Close();
            return n;
        } catch (const std::exception& e) {
            if (m_cancelarCarga) {
                c.errors().Clear();
                *cancelado = true;
                return 0;
            }
            qCDebug(lcGrid).noquote() << "grilla: cuenta por filas:" << e.what();
        }
    }
    ado::Recordset rs = c.OpenRecordset(sentencia.texto, sentencia.valores, ado::adOpenStatic);
    const long n = rs.RecordCount();
    rs.Close();
    return n;
}

QString QmDbGrid::firmaConsulta(bool conTotal) const
{
    QString firma = m_sql + u'\n' + m_filtroBusqueda.texto + u'\n' + m_primaryKey + u'\n' + m_orderBy;
    for (const QVariant& v : m_filtroBusqueda.valores) { firma += u'\n' + v.toString(); }
    if (conTotal) { firma += u'\n' + QString::number(m_pageSize) + u'\n' + QString::number(m_totalRegistros); }
    return firma;
}

void QmDbGrid::CargarPaginas()
{
    if (m_contando) { return; }
    ui::ErrorSteps pasos(QStringLiteral("CargarPaginas"), [this](const ErrObject& e) { return informarError(e); });
    long paginas = 0;
    bool cancelado = false;
    bool mostrada = false;
    pasos([&] {
        Pbar->setRange(0, 100);
        QCoreApplication::processEvents();
        Pbar->setValue(30);
        CmdCancel->setVisible(true);
    });
    if (m_cancelarCarga) { return; }
    if (m_totalRegistros == 0) {
        // A recount reads the query afresh: keys remembered from an earlier count or
        // page may belong to rows that have changed since.
        m_limites.clear();
        m_firmaLimites.clear();
        m_muestra.clear();
        m_paso = 0;
        m_firmaMuestra.clear();
        pasos([&] {
            const QString lista = AplicarEquivalencias(m_equivalencias, ListaSeleccion(m_campos, m_camposSel)).replace(u'|', u',');
            const Sql sentencia = SentenciaConteo(m_sql, m_filtroBusqueda, lista);
            m_sqlCompleta = sentencia;
            if (m_paginaActual <= 1 && m_pageSize > 0 && m_filtroBusqueda.vacio()) {
                // The first page of the query does not wait for the count: it is shown, then the rows
                // are counted. (A search, whose first page may take as long as the count, waits.)
                m_llenandoPaginas = true;
                cboPagSelect->setCurrentIndex(-1);
                try {
                    CargarGrid();
                } catch (...) {
                    m_llenandoPaginas = false;
                    throw;
                }
                m_llenandoPaginas = false;
                mostrada = true;
                QCoreApplication::processEvents();
            }
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_contando = true;
            try {
                m_totalRegistros = contarRegistros(sentencia, &cancelado);
            } catch (...) {
                m_contando = false;
                QApplication::restoreOverrideCursor();
                throw;
            }
            m_contando = false;
            QApplication::restoreOverrideCursor();
        });
        if (pasos.left()) { return; }
        if (cancelado) {
            CmdCancel->setVisible(false);
            Pbar->setValue(0);
            StatusBar1->showMessage(QStringLiteral("Carga cancelada."), 3000);
            return;
        }
        if (m_totalRegistros == 0) {
            m_filtroBusqueda = Sql();
            QStringList nombres;
            for (const ColumnaConsulta& c : m_columnasConsulta) { nombres << c.nombre; }
            mostrarVacia(nombres);
        }
    }
    pasos([&] {
        Pbar->setValue(70);
        m_llenandoPaginas = true;
        cboPagSelect->setCurrentIndex(-1);
        if (m_totalRegistros <= 0) {
            paginas = 0;
        } else if (m_pageSize > 0) {
            paginas = long((qint64(m_totalRegistros) + m_pageSize - 1) / m_pageSize);
        } else {
            paginas = 1;
        }
        m_modeloPaginas->setPaginas(qMax(1L, paginas));
        cboPagSelect->setCurrentIndex(-1);
        m_llenandoPaginas = false;
    });
    m_llenandoPaginas = false;
    pasos([&] {
        Pbar->setValue(90);
        if (m_paginaActual > paginas) { m_paginaActual = paginas; }
        m_ultimaPagina = paginas;
        QCoreApplication::processEvents();
        Pbar->setValue(100);
    });
    if (pasos.left()) { return; }
    // Nothing found: the grid keeps showing the empty result, not the rows of the query without the search.
    const bool vacia = m_totalRegistros == 0;
    const bool cambio = m_cambioInterno;
    if (vacia || (mostrada && m_paginaActual == 1)) { m_cambioInterno = true; }
    MostrarPaginaActual();
    m_cambioInterno = cambio;
    // The single empty row of an empty result is numbered too.
    if (vacia) { AsignarOrdinal(); }
    QCoreApplication::processEvents();
    CmdCancel->setVisible(false);
}

void QmDbGrid::CargarPagina(long Cual)
{
    if (Cual > m_ultimaPagina) { return; }
    if (Cual < 0) {
        throw RuntimeError(380, QStringLiteral("Valor de propiedad no válido."), QStringLiteral("QmDbGrid"));
    }
    m_paginaActual = Cual;
    lblPaginas->setText(QStringLiteral("        Página        %1 de %2").arg(m_paginaActual).arg(m_ultimaPagina));
    cboPagSelect->setCurrentIndex(int(m_paginaActual) - 1);
    MostrarPaginaActual();
}

void QmDbGrid::MostrarPaginaActual()
{
    if (m_paginaActual == 0) { m_paginaActual = 1; }
    if (m_ultimaPagina == 0) { m_ultimaPagina = 1; }
    lblPaginas->setText(QStringLiteral("        Página        %1 de %2").arg(m_paginaActual).arg(m_ultimaPagina));
    cboPagSelect->setCurrentIndex(int(m_paginaActual) - 1);
}

void QmDbGrid::cboPagSelect_Click(int indice)
{
    if (m_llenandoPaginas || indice < 0) { return; }
    m_paginaActual = numeroInicial(cboPagSelect->currentText());
    MostrarPaginaActual();
    if (!m_cambioInterno) { CargarGrid(); }
}

void QmDbGrid::cmdPrimero_Click()
{
    if (m_paginaActual > 1) {
        m_paginaActual = 1;
        MostrarPaginaActual();
    }
}

void QmDbGrid::cmdAnterior_Click()
{
    if (m_paginaActual > 1) {
        --m_paginaActual;
        MostrarPaginaActual();
    }
}

void QmDbGrid::cmdSiguiente_Click()
{
    if (m_paginaActual < m_ultimaPagina) {
        ++m_paginaActual;
        MostrarPaginaActual();
    }
}

void QmDbGrid::cmdUltimo_Click()
{
    if (m_paginaActual < m_ultimaPagina) {
        m_paginaActual = m_ultimaPagina;
        MostrarPaginaActual();
    }
}

void QmDbGrid::CboRegistros_Click(int indice)
{
    bool ok = false;
    const long n = CboRegistros->itemText(indice).toLong(&ok);
    if (ok) { m_pageSize = n; }
    m_cancelarCarga = false;
    CargarPaginas();
}

void QmDbGrid::CboRegistros_Enter()
{
    const long n = numeroInicial(CboRegistros->currentText());
    if (n < 1) {
        ui::MsgBox(QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página."), ui::vbInformation, kAviso);
        m_pageSize = 1;
    } else if (n > 2000) {
        ui::MsgBox(QStringLiteral("El tamaño de la página en registros no puede superar los 2000 por página."), ui::vbInformation, kAviso);
        m_pageSize = 2000;
    } else {
        m_pageSize = n;
    }
    m_cancelarCarga = false;
    CargarPaginas();
    MSFlexGrid1->setFocus();
}

// ---------------------------------------------------------------------------
// Loading a page

void QmDbGrid::CargarGrid()
{
    ui::ErrorSteps pasos(QStringLiteral("CargarGrid"), [this](const ErrObject& e) { return informarError(e); });
    ConsultaPagina consulta;
    pasos([&] {
        Pbar->setRange(0, 100);
        Pbar->setValue(10);
    });
    pasos([&] {
        ArmarOrderBy();
        Pbar->setValue(20);
    });
    pasos([&] {
        m_condicionSQL = CondicionSql(m_sql, m_filtroBusqueda);
        Pbar->setValue(30);
    });
    QString lista;
    pasos([&] {
        if (!m_camposSel.isEmpty()) {
            m_camposSel = ListaSeleccion(m_campos, m_camposSel);
            lista = m_camposSel;
        } else {
            m_campos = ListaSeleccion(m_campos, QString());
            lista = m_campos;
        }
    });
    pasos([&] {
        lista = AplicarEquivalencias(m_equivalencias, lista);
        Pbar->setValue(40);
    });
    pasos([&] {
        if (m_primaryKey.isEmpty() && !NoPaginable(m_sql)) { m_primaryKey = QStringLiteral("ID"); }
        consulta.sql = m_sql;
        consulta.primaryKey = m_primaryKey;
        consulta.pageSize = m_pageSize;
        // An empty page box (while the pages are being counted) stands for the page shown.
        consulta.pagina = numeroInicial(cboPagSelect->currentText());
        if (consulta.pagina < 1) { consulta.pagina = qMax(1L, m_paginaActual); }
        consulta.find = m_find;
        consulta.filtro = m_filtroBusqueda;
        consulta.orderBy = m_orderBy;
        consulta.lista = QString(lista).replace(u'|', u',');
        consulta.totalRegistros = m_totalRegistros;
    });
    if (pasos.left()) { return; }

    Pbar->setValue(50);
    const QString firma = firmaConsulta(true);
    if (firma != m_firmaLimites) {
        m_firmaLimites = firma;
        m_limites.clear();
    }
    if (m_limites.contains(consulta.pagina - 1)) {
        consulta.claveAnterior = m_limites.value(consulta.pagina - 1).second;
    } else if (m_limites.contains(consulta.pagina + 1)) {
        consulta.claveSiguiente = m_limites.value(consulta.pagina + 1).first;
    } else if (m_paso > 0 && !m_muestra.isEmpty() && m_firmaMuestra == firmaConsulta(false)) {
        const qint64 salto = qint64(m_pageSize) * (qMax(1L, consulta.pagina) - 1);
        const qint64 m = qMin<qint64>(salto / m_paso, m_muestra.size());
        if (m >= 1) {
            consulta.claveBase = m_muestra.at(m - 1);
            consulta.saltoBase = salto - m * m_paso;
        }
    }
    Sql sentencia = SentenciaPagina(consulta, dialecto());
    ado::Connection& c = suite::Conexion().ConexionAdo();
    ado::Recordset rs;
    try {
        rs = c.OpenRecordset(sentencia.texto, sentencia.valores);
    } catch (const std::exception& e) {
        // A table without the key column cannot be paged: it is shown whole.
        if (!c.errors().isEmpty() && c.errors().Item(0).NativeError == ado::NativeError::InvalidColumn) {
            c.errors().Clear();
            sentencia = Sql(m_sql);
            rs = c.OpenRecordset(m_sql);
        } else {
            throw;
        }
    }
    m_ultimaSentencia = sentencia;
    Pbar->setValue(60);
    QStringList nombres;
    for (int i = 0; i < rs.FieldCount(); ++i) { nombres << rs.Fields(i).Name(); }
    m_camposPagina = nombres;
    if (rs.Eof()) {
        m_filtroBusqueda = Sql();
        m_totalRegistros = 0;
        mostrarVacia(nombres);
    } else {
        std::vector<QStringList> filas;
        filas.reserve(size_t(qBound(0L, m_pageSize, 100000L)));
        const int n = rs.FieldCount();
        const int clave = int(nombres.indexOf(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(consulta.primaryKey)
                                                                     + QStringLiteral("$"), QRegularExpression::CaseInsensitiveOption)));
        QVariant primera;
        QVariant ultima;
        // Columns the grid's own select list converts show as the server wrote them.
        QList<FormaColumna> formas;
        const QHash<QString, FormaColumna> convertidas =
            sentencia.texto != m_sql ? FormasConvertidas(consulta.lista) : QHash<QString, FormaColumna>();
        for (const QString& nombre : nombres) { formas << convertidas.value(nombre.toUpper()); }
        while (!rs.Eof()) {
            QStringList fila;
            fila.reserve(n);
            for (int i = 0; i < n; ++i) {
                const ado::Field campo = rs.Fields(i);
                const QVariant v = campo.Value();
                if (i == clave) {
                    if (!primera.isValid()) { primera = v; }
                    ultima = v;
                }
                fila << (formas[i].tipo == FormaColumna::ComoViene ? textoCelda(v) : textoConvertido(campo, formas[i]));
            }
            filas.push_back(std::move(fila));
            rs.MoveNext();
        }
        if (clave >= 0 && !NoPaginable(m_sql) && sentencia.texto != m_sql) {
            m_limites.insert(consulta.pagina < 1 ? 1 : consulta.pagina, {primera, ultima});
        }
        const int columna = MSFlexGrid1->Col();
        MSFlexGrid1->modelo()->cargar(nombres, std::move(filas));
        MSFlexGrid1->setCol(qBound(0, columna, MSFlexGrid1->Cols() - 1));
    }
    suite::Conexion().CerrarRecordset(rs);
    Pbar->setValue(70);
    if (!m_anchoColFijo) { AjustarColumnas(); }
    Pbar->setValue(80);
    ActualizarControles();
    Pbar->setValue(90);
    AsignarOrdinal();
    Pbar->setValue(100);
    m_cancelarCarga = false;
    int pagina = int(m_paginaActual);
    emit PaginaCargada(pagina);
    m_paginaActual = pagina;
    Pbar->setValue(0);
}

void QmDbGrid::mostrarVacia(const QStringList& nombres)
{
    MSFlexGrid1->modelo()->cargar(nombres, std::vector<QStringList>(1, QStringList()));
}

void QmDbGrid::ActualizarControles()
{
    if (CboRegistros->currentText().isEmpty() && m_pageSize == 0) {
        m_cambioInterno = true;
        CboRegistros->setCurrentIndex(0);
        try {
            CboRegistros_Click(0);
        } catch (...) {
            m_cambioInterno = false;
            throw;
        }
        m_cambioInterno = false;
    } else {
        CboRegistros->setEditText(QString::number(m_pageSize));
    }
    if (cboPagSelect->currentText().isEmpty()) {
        const long i = qMin(m_paginaActual, m_ultimaPagina) - 1;
        if (i >= 0) { cboPagSelect->setCurrentIndex(int(i)); }
    }
    if (CboFiltroCampo->currentText().isEmpty() && CboFiltroCampo->count() > 0) { CboFiltroCampo->setCurrentIndex(0); }
    if (m_columnaOrden < MSFlexGrid1->Cols()) {
        const int fila = MSFlexGrid1->Row();
        const int columna = MSFlexGrid1->Col();
        MSFlexGrid1->setRow(0);
        MSFlexGrid1->setCol(m_columnaOrden);
        if (m_ordenSent == 1) {
            MSFlexGrid1->setCellBackColor(kFondoAsc);
        } else if (m_ordenSent == 2) {
            MSFlexGrid1->setCellBackColor(kFondoDesc);
        }
        MSFlexGrid1->setRow(qMin(fila, MSFlexGrid1->Rows() - 1));
        MSFlexGrid1->setCol(qMin(columna, MSFlexGrid1->Cols() - 1));
    }
    for (int c = 1; c < MSFlexGrid1->Cols(); ++c) {
        if (MSFlexGrid1->ColWidth(c) == 0) {
            MSFlexGrid1->setColWidth(c, MSFlexGrid1->TextWidth(QString(2 * MSFlexGrid1->TextMatrix(0, c).size(), u'X')));
        }
    }
}

// ---------------------------------------------------------------------------
// Ordinals and widths

void QmDbGrid::AsignarOrdinal()
{
    GrillaFlex* g = MSFlexGrid1;
    const qint64 base = (qint64(m_paginaActual) - 1) * m_pageSize;
    bool alterna = false;
    const QColor cara = palette().color(QPalette::Button);
    QStringList numeros;
    numeros.reserve(g->Rows());
    int ultimaPintada = 0;
    for (int i = 1; i < g->Rows(); ++i) {
        numeros << QString::number(i + base);
        if (pColorIntercalado) {
            if (alterna) {
                g->modelo()->setFondoFila(i, cara);
                ultimaPintada = i;
                alterna = false;
            } else {
                alterna = true;
            }
        }
    }
    g->modelo()->setColumnaFija(numeros);
    if (ultimaPintada > 0) {
        g->modelo()->avisarFilas();
        g->setRow(ultimaPintada);
        g->setCol(g->Cols() - 1);
    }
    const int filas = g->Rows() > 0 ? g->Rows() : 1;
    g->setColWidth(0, g->TextWidth(QString(QString::number(filas + base).size() + 1, u'X')));
    if (g->Row() == 0 && g->Rows() > 1) { g->setRow(1); }
    if (g->isVisible() && g->isEnabled()) { g->setFocus(); }
}

void QmDbGrid::AjustarColumnas()
{
    GrillaFlex* g = MSFlexGrid1;
    for (int c = 1; c < g->Cols(); ++c) {
        qsizetype largo = g->TextMatrix(0, c).size();
        for (int f = 0; f < g->Rows(); ++f) { largo = qMax(largo, g->TextMatrix(f, c).size()); }
        const int w = g->TextWidth(QString(largo, u'X'));
        g->setColWidth(c, largo < 20 ? w + 500 : w - 600);
    }
}

// ---------------------------------------------------------------------------
// Search

void QmDbGrid::BuscarTexto()
{
    QString texto = txtBuscar->text().trimmed();
    if (texto.isEmpty()) {
        texto = ui::InputBox(QStringLiteral("Campo seleccionado: ") + CboFiltroCampo->currentText()
                             + QStringLiteral("\r\nIngrese el texto que desea buscar para el campo seleccionado: "));
    }
    if (m_find == 1) {
        GrillaFlex* g = MSFlexGrid1;
        if (!texto.isEmpty()) {
            int desde = 1;
            int hasta = g->Cols() - 1;
            if (CboFiltroCampo->currentText() != kTodos) {
                desde = hasta + 1;
                for (int c = 1; c < g->Cols(); ++c) {
                    if (g->TextMatrix(0, c).compare(CboFiltroCampo->currentText(), Qt::CaseInsensitive) == 0) {
                        desde = hasta = c;
                        break;
                    }
                }
            }
            for (int f = 1; f < g->Rows(); ++f) {
                for (int c = desde; c <= hasta; ++c) {
                    if (g->TextMatrix(f, c).contains(texto, Qt::CaseInsensitive)) {
                        g->setRow(f);
                        g->setCol(c);
                        g->setCellBackColor(kMarcaBusqueda);
                    }
                }
            }
        }
        txtBuscar->clear();
        return;
    }
    if (!texto.trimmed().isEmpty()) {
        QList<ColumnaBusqueda> columnas;
        const bool todos = CboFiltroCampo->currentText() == kTodos;
        if (!todos) {
            const QString nombre = CboFiltroCampo->currentText();
            if (!columnaConocida(nombre)) { return; }
            const bool fecha = tipoColumna(nombre) == ado::adDBTimeStamp;
            if (fecha && !Regional::isDate(texto)) {
                ui::MsgBox(QStringLiteral("Debe Ingresar un Formato de Fecha Válido."), ui::vbInformation, kAviso);
                return;
            }
            columnas << ColumnaBusqueda{EquiCampo(sqldialect::quoteIdentifier(nombre), false), fecha};
        } else {
            for (int c = 1; c < MSFlexGrid1->Cols(); ++c) {
                const QString h = MSFlexGrid1->TextMatrix(0, c);
                if (!columnaConocida(h)) { continue; }
                columnas << ColumnaBusqueda{EquiCampo(sqldialect::quoteIdentifier(h), false),
                                            tipoColumna(h) == ado::adDBTimeStamp};
            }
        }
        const Sql termino = TerminoBusqueda(columnas, texto, todos);
        if (!termino.vacio()) {
            m_filtroBusqueda = m_filtroBusqueda.enBlanco() ? termino : m_filtroBusqueda + QStringLiteral(" and ") + termino;
        }
    }
    m_totalRegistros = 0;
    m_cancelarCarga = false;
    CargarPaginas();
    txtBuscar->clear();
}

// ---------------------------------------------------------------------------
// Sorting and toolbars

void QmDbGrid::ArmarOrderBy()
{
    m_columnaOrden = MSFlexGrid1->Col();
    if (m_ordenSent != 3) {
        QString clave;
        if (m_ordenSent != 0) {
            const QString h = MSFlexGrid1->TextMatrix(0, m_columnaOrden);
            // Only a column of the query can be a sort key.
            if (m_columnaOrden >= 1 && columnaConocida(h)) { clave = EquiCampo(sqldialect::quoteIdentifier(h), false); }
        }
        if (m_ordenSent == 0 || !clave.isEmpty()) {
            m_orderBy = grid::ArmarOrderBy(m_orderBy, m_sql, m_ordenSent, clave, m_order);
        }
    }
    m_panelOrden->setText(QStringLiteral(" Orden: ") + m_orderBy);
}

void QmDbGrid::ImgOrdenAsc_Click()
{
    m_ordenSent = 1;
    CargarGrid();
}

void QmDbGrid::ImgOrdenDesc_Click()
{
    m_ordenSent = 2;
    CargarGrid();
}

void QmDbGrid::ImgOrdenN_Click()
{
    m_ordenSent = 0;
    CargarGrid();
}

void QmDbGrid::Toolbar1_ButtonClick(const QString& clave)
{
    const QString k = clave.toUpper();
    if (k == QLatin1String("BUSCAR")) {
        BuscarTexto();
    } else if (k == QLatin1String("ACTUALIZAR")) {
        m_filtroBusqueda = Sql();
        m_totalRegistros = 0;
        m_cancelarCarga = false;
        CargarPaginas();
    } else if (k == QLatin1String("AJUSTACOL")) {
        AjustarColumnas();
        emit ColumnasAjustadas();
    } else if (k == QLatin1String("EXCEL")) {
        ExportarExcel(m_sqlCompleta, true, QString(), QString(), QString(), nullptr, 0, QString());
    }
}

// ---------------------------------------------------------------------------
// Grid keys and cells

void QmDbGrid::entrarCelda(bool pintar)
{
    if (pintar && pPintaFilaSel) {
        MSFlexGrid1->setCellBackColor(kCeldaActiva);
        MSFlexGrid1->setCellFontBold(true);
    }
    emit MsFlexGridEnterCell();
}

void QmDbGrid::teclaGrilla(int& codigo, int& mayusculas)
{
    emit MSFlexGridKeyDown(codigo, mayusculas);
    enManejador([&] {
        GrillaFlex* g = MSFlexGrid1;
        if (codigo == 34) {
            cmdSiguiente_Click();
        } else if (codigo == 33) {
            cmdAnterior_Click();
        } else if (codigo == 40) {
            m_vecesArriba = 0;
            if (g->Row() == g->Rows() - 1) {
                if (m_vecesAbajo == 1) {
                    cmdSiguiente_Click();
                    m_vecesAbajo = 0;
                } else {
                    ++m_vecesAbajo;
                }
            }
        } else if (codigo == 38) {
            m_vecesAbajo = 0;
            if (g->Row() == 1) {
                if (m_vecesArriba == 1) {
                    cmdAnterior_Click();
                    m_vecesArriba = 0;
                } else {
                    ++m_vecesArriba;
                }
            }
        }
        if (codigo == 39 || codigo == 37) {
            const int paso = codigo == 39 ? 1 : -1;
            const int fin = codigo == 39 ? g->Cols() : -1;
            int elegida = g->Col();
            for (int c = g->Col(); c != fin; c += paso) {
                if (g->ColWidth(c) > 20) {
                    elegida = c;
                    break;
                }
            }
            g->setCol(elegida);
            entrarCelda(true);
        }
    });
}

// ---------------------------------------------------------------------------
// Column choice

QString QmDbGrid::ClaveFormulario()
{
    return startup::NombreEjecutable() + sinSecretos(startup::LineaComandos());
}

void QmDbGrid::armarEleccion(const QStringList& nombres)
{
    m_listaCamposSel.clear();
    m_camposSel.clear();
    for (const QString& n : nombres) {
        const QString q = sqldialect::quoteIdentifier(n);
        if (tipoColumna(n) == ado::adDBTimeStamp) {
            m_listaCamposSel += (m_listaCamposSel.isEmpty() ? QString() : QStringLiteral(",")) + q;
            m_camposSel += (m_camposSel.isEmpty() ? QStringLiteral(" ") : QStringLiteral(", "))
                + QStringLiteral("CONVERT(NVARCHAR,%1,%2) AS %1").arg(q).arg(m_formatDate);
        } else {
            m_listaCamposSel += (m_listaCamposSel.isEmpty() ? QString() : QStringLiteral(", ")) + q;
            m_camposSel += (m_camposSel.isEmpty() ? QString() : QStringLiteral(", ")) + q;
        }
    }
    const QString clave = m_primaryKey.isEmpty() ? QStringLiteral("ID") : m_primaryKey;
    m_listaCamposSel += (m_listaCamposSel.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    m_camposSel += (m_camposSel.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
}

void QmDbGrid::cmdColumnas_Click()
{
    FrmCampos dialogo(this);
    // Every column but the key, then the key, which the dialog keeps out of its list.
    const QString claveLista = m_primaryKey.isEmpty() ? QStringLiteral("ID") : m_primaryKey;
    QString todas;
    for (const QString& item : QString(m_listaCampos).replace(QLatin1String(", "), QLatin1String(",")).split(u',', Qt::SkipEmptyParts)) {
        const QString t = item.trimmed();
        if (t.compare(claveLista, Qt::CaseInsensitive) == 0 || t.compare(sqldialect::quoteIdentifier(claveLista), Qt::CaseInsensitive) == 0) {
            continue;
        }
        todas += t + u'|';
    }
    dialogo.gCampos = todas + claveLista + u'|';
    dialogo.gOrdinalSel = m_ordinalSel;
    dialogo.gCamposSel = m_listaCamposSel;
    dialogo.Cargar();
    dialogo.exec();
    if (dialogo.cancelar) { return; }
    // Only names of the query's columns are taken from the dialog.
    const QString clave = m_primaryKey.isEmpty() ? QStringLiteral("ID") : m_primaryKey;
    QStringList nombres;
    QString resto = dialogo.gCamposSel;
    const QStringList items = resto.split(u',', Qt::SkipEmptyParts);
    for (int i = 0; i + 1 < items.size(); ++i) {
        QString n = items[i].trimmed();
        if (n.startsWith(u'[') && n.endsWith(u']')) { n = n.mid(1, n.size() - 2).replace(QLatin1String("]]"), QLatin1String("]")); }
        if (columnaConocida(n) && n.compare(clave, Qt::CaseInsensitive) != 0) { nombres << n; }
    }
    if (nombres.isEmpty()) {
        // Nothing ticked: every column, as before any choice.
        m_camposSel.clear();
        m_listaCamposSel.clear();
    } else {
        armarEleccion(nombres);
    }
    m_ordinalSel = dialogo.gOrdinalSel;
    m_campos = dialogo.gCamposOrden;
    CargarCampos();
    if (m_columnas) { GrabaCampos(); }
    m_ordenSent = 0;
    CargarGrid();
}

void QmDbGrid::LeerCampos()
{
    try {
        suite::ConexionBaseDatos& c = suite::Conexion();
        const suite::FuncionesComunes& u = suite::Utilidades();
        ado::Recordset rs = c.ConexionAdo().OpenRecordset(
            QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO = ? AND USUARIO = ? AND NOMBRE = ?"),
            {u.AjustarAncho(ClaveFormulario(), 100), u.AjustarAncho(c.Usuario(), 50), u.AjustarAncho(QStringLiteral("@QMDBGRID"), 50)});
        if (rs.Eof()) { return; }
        const QString valor = u.Nz(rs.Fields(0)).toString();
        rs.Close();
        // Only bracketed names of the query's own columns are taken back.
        QStringList nombres;
        for (const QString& item : valor.split(u'|', Qt::SkipEmptyParts)) {
            const QString t = item.trimmed();
            if (!t.startsWith(u'[') || !t.endsWith(u']')) { continue; }
            const QString n = t.mid(1, t.size() - 2).replace(QLatin1String("]]"), QLatin1String("]"));
            if (columnaConocida(n)) { nombres << n; }
        }
        if (!nombres.isEmpty()) { armarEleccion(nombres); }
    } catch (const std::exception& e) {
        qCWarning(lcGrid).noquote() << "grilla: no se leyó la elección de columnas:" << e.what();
    }
}

void QmDbGrid::GrabaCampos()
{
    suite::ConexionBaseDatos& c = suite::Conexion();
    const suite::FuncionesComunes& u = suite::Utilidades();
    const QString f = u.AjustarAncho(ClaveFormulario(), 100);
    const QString usuario = u.AjustarAncho(c.Usuario(), 50);
    const QString nombre = u.AjustarAncho(QStringLiteral("@QMDBGRID"), 50);
    const QString objeto = u.AjustarAncho(QStringLiteral("@QmDbGrid"), 50);
    QStringList items;
    for (const QString& item : m_listaCamposSel.split(u',', Qt::SkipEmptyParts)) { items << item.trimmed(); }
    const QString valor = items.join(u'|');
    ado::Connection& a = c.ConexionAdo();
    for (;;) {
        try {
            a.BeginTrans();
            try {
                a.ExecuteBound(QStringLiteral("DELETE FROM TA_CONFIG_FORM WHERE FORMULARIO = ? AND USUARIO = ? AND NOMBRE = ?"),
                               {f, usuario, nombre});
                a.ExecuteBound(QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
                                              "VALUES (?,?,?,?,?,?,?)"),
                               {f, usuario, objeto, nombre, u.AjustarAncho(QStringLiteral("CamposSel"), 50), objeto, valor});
                a.CommitTrans();
            } catch (...) {
                if (a.TransactionLevel() > 0) { a.RollbackTrans(); }
                throw;
            }
            return;
        } catch (const std::exception& e) {
            if (informarError(errFromException(e)) != ui::vbRetry) { return; }
        }
    }
}

} // namespace grid
