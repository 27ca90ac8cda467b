#pragma once

#include <QWidget>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sending {

class cFTP;
struct cDirItem;

// The interactive FTP client window: connects with a server, user and
// password, lists the remote folder, moves between folders, and uploads,
// downloads, renames, deletes and creates entries. It remembers the last
// server and user in the user's settings and the password only in the
// desktop's secret store (without one, the password is not remembered). The
// server box also takes "server:port". One shared instance (DefaultInstance),
// opened by a blank unattended FTP run. UI thread only.
class frmMainFTP : public QWidget {
    Q_OBJECT
public:
    explicit frmMainFTP(QWidget* parent = nullptr);
    ~frmMainFTP() override;

    std::unique_ptr<cFTP> mFTP;

    QGroupBox* Frame1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLineEdit* txtServer;
    QLineEdit* txtUser;
    QLineEdit* txtPassword;
    QLineEdit* TxtProxy;
    QLineEdit* TxtProxyPass;
    QPushButton* cmdConnect;
    QPushButton* cmdDisconnect;
    QGroupBox* Frame3;
    QRadioButton* optActive;
    QRadioButton* optPassive;
    QGroupBox* Frame2;
    QRadioButton* optBin;
    QRadioButton* optAscii;
    QLineEdit* TxtDir;
    QTreeWidget* lv;
    QProgressBar* pb;
    QPushButton* cmdRefresh;
    QPushButton* cmdUpload;
    QPushButton* cmdDownload;
    QPushButton* cmdRename;
    QPushButton* cmdDelete;
    QPushButton* cmdCreateDir;

    // The nine attribute cells of an entry: " A ", " C ", " D ", " H ", " N ",
    // " O ", " R ", " S ", " T " where the attribute is set, " - " where not.
    static QString TextoAtributos(const cDirItem& item);

    // Whether a transfer of the window is under way (the window cannot close then).
    bool EnTransferencia() const;

    // The handlers, by the names of their controls and events.
    void cmdConnect_Click();
    void cmdDisconnect_Click();
    void cmdRefresh_Click();
    void cmdUpload_Click();
    void cmdDownload_Click();
    void cmdRename_Click();
    void cmdDelete_Click();
    void cmdCreateDir_Click();
    void lv_DblClick();
    void TxtDir_Enter();
    void FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CargarListaArchivos();
    // The selected row; nullptr when none.
    QTreeWidgetItem* filaElegida() const;
    // The listing entry of a row (none for the ".." row).
    const cDirItem* entradaDeFila(const QTreeWidgetItem* fila) const;
    void recordarValores();
    void leerValoresRecordados();
    double segundosDesde(const QDateTime& inicio) const;

    qint64 m_totalAvance = -1;
    qint64 m_proximoAvance = 0;
};

} // namespace sending
