#include "sending/frmMainFTP.h"

#include "platform/base/Vb.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/FileDialogService.h"
#include "platform/dialogs/InputBox.h"
#include "platform/dialogs/MessageService.h"
#include "platform/secrets/AlmacenSecretos.h"
#include "sending/BarraAvance.h"
#include "sending/FrmMsg.h"
#include "sending/GlobalesEnvio.h"
#include "sending/cFTP.h"
#include "startup/Sesion.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sending {

namespace {

const QString kServicio = QStringLiteral("VERUVCliente");
const QString kClaveSecreta = QStringLiteral("Settings/Password");
constexpr int kPosicion = Qt::UserRole;   // 1-based position of the row's entry; 0 for ".."

QSettings valoresRecordados()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lupario"), kServicio);
}

// "server", "server:port" or "[v6 address]:port"; port "21" when none is given.
std::pair<QString, QString> servidorYPuerto(const QString& texto)
{
    static const QRegularExpression conPuerto(QStringLiteral(R"(^\s*(\[[^\]]+\]|[^:\s]+):(\d+)\s*$)"));
    const auto m = conPuerto.match(texto);
    if (m.hasMatch()) {
        QString servidor = m.captured(1);
        if (servidor.startsWith(QLatin1Char('['))) { servidor = servidor.mid(1, servidor.size() - 2); }
        return {servidor, m.captured(2)};
    }
    return {texto.trimmed(), QStringLiteral("21")};
}

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

QLineEdit* caja(QWidget* padre, const char* nombre, bool oculta = false)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    if (oculta) { c->setEchoMode(QLineEdit::Password); }
    return c;
}

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

QRadioButton* opcion(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* o = new QRadioButton(texto, padre);
    o->setObjectName(QString::fromLatin1(nombre));
    return o;
}

} // namespace

frmMainFTP::frmMainFTP(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMainFTP"));
    setAttribute(Qt::WA_DeleteOnClose);

    Frame1 = new QGroupBox(QStringLiteral("Propiedades de Conexion"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = etiqueta(Frame1, "Label1", QStringLiteral("Server:"));
    Label2 = etiqueta(Frame1, "Label2", QStringLiteral("Usuario:"));
    Label3 = etiqueta(Frame1, "Label3", QStringLiteral("Password:"));
    Label4 = etiqueta(Frame1, "Label4", QStringLiteral("Proxy:"));
    Label5 = etiqueta(Frame1, "Label5", QStringLiteral("Password:"));
    txtServer = caja(Frame1, "txtServer");
    txtUser = caja(Frame1, "txtUser");
    txtPassword = caja(Frame1, "txtPassword", true);
    TxtProxy = caja(Frame1, "TxtProxy");
    TxtProxyPass = caja(Frame1, "TxtProxyPass", true);
    cmdConnect = boton(Frame1, "cmdConnect", QStringLiteral("&Conectar"));
    cmdDisconnect = boton(Frame1, "cmdDisconnect", QStringLiteral("&Desconectar"));
    Frame3 = new QGroupBox(QStringLiteral("Modo de conexion"), Frame1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    optActive = opcion(Frame3, "optActive", QStringLiteral("Conexion Activa"));
    optPassive = opcion(Frame3, "optPassive", QStringLiteral("Conexion Pasiva"));
    Frame2 = new QGroupBox(QStringLiteral("Modo de Transferecia de archivos"), Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    optBin = opcion(Frame2, "optBin", QStringLiteral("Transferencia de archivos binarios"));
    optAscii = opcion(Frame2, "optAscii", QStringLiteral("Transferencia de archivos ASCII"));
    TxtDir = caja(this, "TxtDir");
    lv = new QTreeWidget(this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Last Accessed"), QStringLiteral("Attributes")});
    lv->setRootIsDecorated(false);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lv->viewport()->installEventFilter(this);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->hide();
    cmdRefresh = boton(this, "cmdRefresh", QStringLiteral("Refrescar Lista"));
    cmdUpload = boton(this, "cmdUpload", QStringLiteral("Subir Archivo al Server"));
    cmdDownload = boton(this, "cmdDownload", QStringLiteral("Bajar Archivo del Servidor"));
    cmdRename = boton(this, "cmdRename", QStringLiteral("Renombrar Archivo"));
    cmdDelete = boton(this, "cmdDelete", QStringLiteral("Eliminar Item"));
    cmdCreateDir = boton(this, "cmdCreateDir", QStringLiteral("Crear un Directorio"));

    auto* modo = new QVBoxLayout(Frame3);
    modo->addWidget(optActive);
    modo->addWidget(optPassive);
    auto* tipo = new QVBoxLayout(Frame2);
    tipo->addWidget(optBin);
    tipo->addWidget(optAscii);
    auto* conexion = new QGridLayout(Frame1);
    conexion->addWidget(Label1, 0, 0);
    conexion->addWidget(txtServer, 0, 1);
    conexion->addWidget(Label2, 1, 0);
    conexion->addWidget(txtUser, 1, 1);
    conexion->addWidget(Label3, 2, 0);
    conexion->addWidget(txtPassword, 2, 1);
    conexion->addWidget(Label4, 3, 0);
    conexion->addWidget(TxtProxy, 3, 1);
    conexion->addWidget(Label5, 4, 0);
    conexion->addWidget(TxtProxyPass, 4, 1);
    conexion->addWidget(Frame3, 0, 2, 3, 1);
    conexion->addWidget(Frame2, 3, 2, 2, 1);
    auto* conectar = new QHBoxLayout;
    conectar->addWidget(cmdConnect);
    conectar->addWidget(cmdDisconnect);
    conexion->addLayout(conectar, 5, 0, 1, 3);
    auto* botones = new QVBoxLayout;
    for (QPushButton* b : {cmdRefresh, cmdUpload, cmdDownload, cmdRename, cmdDelete, cmdCreateDir}) { botones->addWidget(b); }
    botones->addStretch();
    auto* lista = new QVBoxLayout;
    lista->addWidget(TxtDir);
    lista->addWidget(lv);
    lista->addWidget(pb);
    auto* abajo = new QHBoxLayout;
    abajo->addLayout(lista, 1);
    abajo->addLayout(botones);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Frame1);
    todo->addLayout(abajo, 1);
    resize(760, 560);

    connect(cmdConnect, &QPushButton::clicked, this, &frmMainFTP::cmdConnect_Click);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmMainFTP::cmdDisconnect_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmMainFTP::cmdRefresh_Click);
    connect(cmdUpload, &QPushButton::clicked, this, &frmMainFTP::cmdUpload_Click);
    connect(cmdDownload, &QPushButton::clicked, this, &frmMainFTP::cmdDownload_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmMainFTP::cmdRename_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMainFTP::cmdDelete_Click);
    connect(cmdCreateDir, &QPushButton::clicked, this, &frmMainFTP::cmdCreateDir_Click);
    connect(TxtDir, &QLineEdit::returnPressed, this, &frmMainFTP::TxtDir_Enter);
    connect(optActive, &QRadioButton::clicked, this, [this] { mFTP->SetModeActive(); });
    connect(optPassive, &QRadioButton::clicked, this, [this] { mFTP->SetModePassive(); });
    connect(optAscii, &QRadioButton::clicked, this, [this] { mFTP->SetTransferASCII(); });
    connect(optBin, &QRadioButton::clicked, this, [this] { mFTP->SetTransferBinary(); });

    // Load.
    mFTP = std::make_unique<cFTP>();
    connect(mFTP.get(), &cFTP::FileTransferProgress, this, &frmMainFTP::FileTransferProgress);
    leerValoresRecordados();
    mFTP->SetModePassive();
    mFTP->SetTransferBinary();
    // The options show what the session does.
    optPassive->setChecked(true);
    optBin->setChecked(true);
    setWindowTitle(QStringLiteral("No Conectado."));
}

frmMainFTP::~frmMainFTP()
{
    if (mFTP) { mFTP->CloseConnection(); }
}

bool frmMainFTP::EnTransferencia() const { return mFTP && mFTP->EnTransferencia(); }

QString frmMainFTP::TextoAtributos(const cDirItem& item)
{
    const std::pair<bool, char> celdas[] = {
        {item.Archive, 'A'}, {item.Compressed, 'C'}, {item.Directory, 'D'}, {item.Hidden, 'H'},   {item.Normal, 'N'},
        {item.Offline, 'O'}, {item.ReadOnly, 'R'},   {item.System, 'S'},    {item.Temporary, 'T'},
    };
    QString texto;
    for (const auto& [puesto, letra] : celdas) {
        texto += QLatin1Char(' ');
        texto += puesto ? QLatin1Char(letra) : QLatin1Char('-');
        texto += QLatin1Char(' ');
    }
    return texto;
}

void frmMainFTP::leerValoresRecordados()
{
    QSettings s = valoresRecordados();
    s.beginGroup(QStringLiteral("Settings"));
    txtServer->setText(s.value(QStringLiteral("Server")).toString());
    txtUser->setText(s.value(QStringLiteral("User")).toString());
    if (s.contains(QStringLiteral("Password"))) {
        // A password written in clear by hand is used once and leaves the file;
        // the next connection keeps it in the secret store.
        txtPassword->setText(s.value(QStringLiteral("Password")).toString());
        s.remove(QStringLiteral("Password"));
    } else {
        txtPassword->setText(secrets::almacen().Leer(kServicio, kClaveSecreta).value_or(QString()));
    }
}

void frmMainFTP::recordarValores()
{
    QSettings s = valoresRecordados();
    s.beginGroup(QStringLiteral("Settings"));
    s.setValue(QStringLiteral("Server"), txtServer->text());
    s.setValue(QStringLiteral("User"), txtUser->text());
    s.remove(QStringLiteral("Password"));
    if (txtPassword->text().isEmpty()) {
        secrets::almacen().Borrar(kServicio, kClaveSecreta);
    } else {
        secrets::almacen().Guardar(kServicio, kClaveSecreta, txtPassword->text());
    }
}

double frmMainFTP::segundosDesde(const QDateTime& inicio) const { return inicio.msecsTo(startup::Ahora()) / 1000.0; }

QTreeWidgetItem* frmMainFTP::filaElegida() const
{
    const auto elegidas = lv->selectedItems();
    return elegidas.isEmpty() ? nullptr : elegidas.first();
}

const cDirItem* frmMainFTP::entradaDeFila(const QTreeWidgetItem* fila) const
{
    if (!fila) { return nullptr; }
    const int posicion = fila->data(0, kPosicion).toInt();
    if (posicion < 1 || posicion > mFTP->Directory().Count()) { return nullptr; }
    return &mFTP->Directory().Item(posicion);
}

void frmMainFTP::CargarListaArchivos()
{
    TxtDir->setText(base::Trim(mFTP->GetFTPDirectory()));
    mFTP->GetDirectoryListing(QStringLiteral("*.*"));
    lv->clear();
    const QIcon carpeta = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon archivo = style()->standardIcon(QStyle::SP_FileIcon);
    auto* arriba = new QTreeWidgetItem(lv, {QStringLiteral("..")});
    arriba->setIcon(0, carpeta);
    arriba->setData(0, kPosicion, 0);
    int posicion = 0;
    for (const cDirItem& e : mFTP->Directory()) {
        ++posicion;
        auto* fila = e.Directory ? new QTreeWidgetItem(lv, {e.Filename, QStringLiteral("< DIRECTORIO >"), QString(), QString()})
                                 : new QTreeWidgetItem(lv, {e.Filename, QString::number(e.FileSize), base::CStr(e.LastWriteTime),
                                                            TextoAtributos(e)});
        fila->setIcon(0, e.Directory ? carpeta : archivo);
        fila->setData(0, kPosicion, posicion);
    }
}

void frmMainFTP::cmdConnect_Click()
{
    const auto [servidor, puerto] = servidorYPuerto(txtServer->text());
    if (!mFTP->OpenConnection(servidor, txtUser->text(), txtPassword->text(), puerto)) {
        dialogs::MsgBox(QStringLiteral("No se pudo conectar"), dialogs::vbCritical, QStringLiteral("Aviso al Operador"));
        return;
    }
    mFTP->SetFTPDirectory(QStringLiteral("/"));
    setWindowTitle(QStringLiteral("Conectado a ") + txtServer->text() + QStringLiteral(" como ") + txtUser->text()
                   + QStringLiteral(" a la hora: ") + base::CStr(startup::Ahora()));
    CargarListaArchivos();
    recordarValores();
}

void frmMainFTP::cmdDisconnect_Click()
{
    mFTP->CloseConnection();
    lv->clear();
    setWindowTitle(QStringLiteral("No Conectado"));
}

void frmMainFTP::cmdRefresh_Click() { CargarListaArchivos(); }

void frmMainFTP::cmdDownload_Click()
{
    QTreeWidgetItem* fila = filaElegida();
    if (!fila || fila->text(0) == QLatin1String("..")) { return; }
    const cDirItem* entrada = entradaDeFila(fila);
    if (!entrada || entrada->Directory) { return; }
    const QString remoto = fila->text(0);
    const QString local = base::Trim(dialogs::FileDialogService::instance().saveFile(QStringLiteral("Guardar el archivo como"), remoto).value_or(QString()));
    pb->show();
    const QDateTime inicio = startup::Ahora();
    if (!local.isEmpty()) {
        if (!mFTP->FTPDownloadFile(local, remoto)) {
            dialogs::MsgBox(mFTP->GetLastErrorMessage());
        } else {
            dialogs::MsgBox(QStringLiteral("Bajada completada en ") + base::Format(segundosDesde(inicio), QStringLiteral("###,##0.00"))
                       + QStringLiteral(" Segundos."));
        }
    }
    pb->hide();
    CargarListaArchivos();
}

void frmMainFTP::cmdUpload_Click()
{
    const QString local = dialogs::FileDialogService::instance().openFile(QStringLiteral("Elegir el archivo a subir")).value_or(QString());
    const QString remoto = base::Trim(QFileInfo(local).fileName());
    pb->show();
    const QDateTime inicio = startup::Ahora();
    if (!remoto.isEmpty()) {
        if (!mFTP->FTPUploadFile(local, remoto)) {
            dialogs::MsgBox(mFTP->GetLastErrorMessage());
        } else {
            dialogs::MsgBox(QStringLiteral("Subida de archivos completa en ")
                       + base::Format(segundosDesde(inicio), QStringLiteral("###,##0.00")) + QStringLiteral(" segundos."));
        }
    }
    pb->hide();
    CargarListaArchivos();
}

void frmMainFTP::cmdRename_Click()
{
    QTreeWidgetItem* fila = filaElegida();
    if (!fila || fila->text(0) == QLatin1String("..")) { return; }
    const cDirItem* entrada = entradaDeFila(fila);
    if (!entrada || entrada->Directory) { return; }
    const QString nuevo = base::Trim(dialogs::InputBox(QStringLiteral("Por favor ingrese un nuevo nombre para este archivo:")));
    if (nuevo.isEmpty()) { return; }
    if (mFTP->RenameFTPFile(fila->text(0), nuevo)) {
        dialogs::MsgBox(QStringLiteral("Se ha renombrado al archivo correctamente"));
        CargarListaArchivos();
    } else {
        dialogs::MsgBox(mFTP->GetLastErrorMessage());
    }
}

void frmMainFTP::cmdDelete_Click()
{
    QTreeWidgetItem* fila = filaElegida();
    if (!fila || fila->text(0) == QLatin1String("..")) { return; }
    const QString nombre = fila->text(0);
    if (dialogs::MsgBox(QStringLiteral("Esta usted seguro que desea eliminar") + nombre + QLatin1Char('?'), dialogs::vbQuestion | dialogs::vbYesNo,
                   QStringLiteral("Delete?"))
        != dialogs::vbYes) {
        return;
    }
    const cDirItem* entrada = entradaDeFila(fila);
    bool ok = false;
    if (entrada && entrada->Directory) {
        ok = mFTP->RemoveFTPDirectory(nombre);
        if (ok) { dialogs::MsgBox(QStringLiteral("El directorio ") + nombre + QStringLiteral(" fue eliminado correctamente"), dialogs::vbInformation); }
    } else {
        ok = mFTP->DeleteFTPFile(nombre);
        if (ok) { dialogs::MsgBox(QStringLiteral("El Archivo ") + nombre + QStringLiteral(" fue eliminado correctamente."), dialogs::vbInformation); }
    }
    if (ok) {
        CargarListaArchivos();
    } else {
        dialogs::MsgBox(mFTP->GetLastErrorMessage());
    }
}

void frmMainFTP::cmdCreateDir_Click()
{
    const QString nombre = base::Trim(dialogs::InputBox(QStringLiteral("Por Favor ingrese el nombre para el directorio:")));
    if (nombre.isEmpty()) { return; }
    if (mFTP->CreateFTPDirectory(nombre)) {
        dialogs::MsgBox(QStringLiteral("El Directorio ") + nombre + QStringLiteral(" fue creado correctamente"), dialogs::vbInformation);
        CargarListaArchivos();
    } else {
        dialogs::MsgBox(mFTP->GetLastErrorMessage());
    }
}

void frmMainFTP::lv_DblClick()
{
    if (QTreeWidgetItem* fila = filaElegida()) {
        const QString nombre = fila->text(0);
        const cDirItem* entrada = entradaDeFila(fila);
        if (nombre == QLatin1String("..")) {
            mFTP->SetFTPDirectory(QStringLiteral(".."));
        } else if (entrada && entrada->Directory) {
            mFTP->SetFTPDirectory(nombre);
        } else {
            cmdDownload_Click();
        }
    }
    CargarListaArchivos();
}

void frmMainFTP::TxtDir_Enter()
{
    if (mFTP->SetFTPDirectory(TxtDir->text())) { CargarListaArchivos(); }
}

void frmMainFTP::FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes)
{
    // A report comes every 255 bytes; most change nothing a bar could show.
    if (lTotalBytes == m_totalAvance && lCurrentBytes < m_proximoAvance && lCurrentBytes + 255 <= lTotalBytes) { return; }
    m_totalAvance = lTotalBytes;
    m_proximoAvance = lCurrentBytes + std::max<qint64>(1, lTotalBytes / 1000);
    const bool automatico = sending::globalesEnvio().FtpAutomatico;
    QProgressBar* estado = automatico ? nullptr : dialogs::DefaultInstance<FrmMsg>::get().pb;
    sending::FijarRangoAvance(estado, lTotalBytes);
    sending::FijarRangoAvance(pb, lTotalBytes);
    if (lCurrentBytes < lTotalBytes) {
        sending::FijarValorAvance(pb, lCurrentBytes, lTotalBytes);
        sending::FijarValorAvance(estado, lCurrentBytes, lTotalBytes);
    }
}

void frmMainFTP::closeEvent(QCloseEvent* event)
{
    if (EnTransferencia()) {
        event->ignore();
        return;
    }
    mFTP->CloseConnection();
    event->accept();
}

bool frmMainFTP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lv->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        lv_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sending
