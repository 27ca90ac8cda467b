#pragma once

#include "analysis/BusquedaAnalisis.h"
#include "analysis/InformeAnalisis.h"
#include "pages/EnlacesPagina.h"
#include "pages/MarcoPagina.h"
#include "pages/RegistroEnlaces.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace browser {
class WebBrowser;
}

namespace ado {
class Connection;
}

namespace analysis {

// "Analisis de Comprobantes": the voucher analysis window. The user picks a
// voucher type, fills range filters, a state and a row limit, and presses
// "F2 Buscar": the search turns them into the conditions of a query over the
// voucher views, and the grouped report of its rows is written into a page of
// the private temporary folder and shown in the browser. A drill-down link of
// the report re-runs the work-order report with its values; "Ver Cpte" opens
// one voucher in the consultation window; the page can be printed, previewed,
// searched and handed to the send window. A panel saves, loads and deletes
// report configurations in the settings table. It makes the program's start-up
// itself, so it can be a program's main window. Positions are the designed
// ones, in twips (15 to a pixel). UI thread only.
class FrmLup : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmLup(QWidget* parent = nullptr);
    ~FrmLup() override;

    // The load: start-up (connection, settings, access log), skin, the voucher
    // type by the start-up parameter ("PR" starts on budgets), the status bar,
    // the default columns, the saved configuration names, a new page file and
    // the welcome page. False when the program could not connect.
    bool Cargar();

    // "F2 Buscar": the conditions of the filters, then the report.
    void CmdGrid_Click();
    // The report of the conditions of the last search (and of a drill-down).
    void IniciaPlanilla();
    // F5 and "F5 Consultar": the lookup of the box last focused or clicked.
    void ConsultarCampo();
    // A drill-down link's pairs: the work-order report again, restricted to them.
    void Profundizar(const pages::ParesDetalle& pares);
    // "Ver Cpte": the voucher typed in TxtCpte in the consultation window.
    void CmdCpteVer_Click();
    // "Enviar via e-Mail": the page to the send window.
    void CmdMail_Click();

    // The configuration panel.
    void CmdConfigurar_Click();
    void CargarLstConfig();
    void CargarCampos();
    void CmdGuardaBorrador_Click();
    void LeerCampos();
    void CmdVaciar_Click();
    void cmdTodos_Click();
    void CmdNada_Click();
    void cmdAgregar_Click();
    void cmdQuitar_Click();
    void cmdSubir_Click();
    void cmdBajar_Click();

    // State shared by the search, the report and the panel.
    const QString& TipoCpte() const { return m_informe.TipoCpte(); }
    const QString& WhereSQL() const { return m_informe.WhereSQL(); }
    const QString& WhereConfig() const { return m_informe.WhereConfig(); }
    const QString& TituloReporte() const { return m_informe.TituloReporte(); }
    const QString& TCBusqueda() const { return m_informe.TCBusqueda(); }
    const QString& CamposSelect() const { return m_informe.CamposSelect(); }
    const QString& ArchivoPagina() const { return m_informe.ArchivoPagina(); }
    const QString& ArchivoEstilo() const { return m_informe.ArchivoEstilo(); }
    const QString& ArchivoEnvio() const { return m_informe.ArchivoEnvio(); }
    const QString& DirectorioTemp() const { return m_informe.DirectorioTemp(); }
    const analysis::ConsultaReporte& UltimaConsulta() const { return m_informe.UltimaConsulta(); }
    // The columns of the report now shown: a drill-down link may name only these.
    const QStringList& ColumnasReporte() const { return m_columnasReporte; }
    int IndiceCampo() const { return m_IndiceCampo; }
    bool Ocupado() const { return m_ocupado; }
    // The filter box of a field name (letter case ignored); null when there is none.
    QLineEdit* Caja(const QString& campo) const;
    // What the search reads of the window.
    analysis::FiltrosAnalisis Filtros() const;
    // The date boxes the search reads, checked before any query is built: false,
    // with the user told and the focus in the box, when one holds no date.
    bool FechasValidas();
    pages::RegistroEnlaces& Enlaces() { return m_enlaces; }

    // The resize rules, in twips, from the window's outer size; a step that
    // would give a negative size is skipped and leaves the size in force.
    struct Disposicion {
        int detalleWidth = 0, detalleHeight = 0;
        int navegadorWidth = 0, navegadorHeight = 0;
        int paramWidth = 0, paramHeight = 0;
    };
    static Disposicion Disponer(int anchoVentana, int altoVentana, bool maximizada, Disposicion actual);

    // The controls, by their names.
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* FrmParam = nullptr;
    QGroupBox* FrmDetalle = nullptr;
    QGroupBox* FrmConfiguracion = nullptr;
    QList<QRadioButton*> OptTC;
    QRadioButton* OptTodos = nullptr;
    QRadioButton* OptOTFC = nullptr;
    QList<QRadioButton*> OptOrdenes;
    QList<QLineEdit*> txtfields;   // in index order; each carries "DataField", "Tag" and "Index"
    QList<QLabel*> Label1;         // the row labels, by the index of their design
    QList<QLabel*> Label2;         // the "Hasta:" labels
    QCheckBox* ChkDetalle = nullptr;
    QLineEdit* TxtTop = nullptr;
    QComboBox* CmbConfig = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* CmdGrid = nullptr;
    QPushButton* CmdConsulta = nullptr;
    QPushButton* CmdImprimir = nullptr;
    QPushButton* CmdMail = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdConfigurar = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* CmdVistaPreliminar = nullptr;
    QPushButton* CmdConfigIMPR = nullptr;
    QLineEdit* TxtCpte = nullptr;
    QPushButton* CmdCpteVer = nullptr;
    QPushButton* CmdVerCpte = nullptr;
    QProgressBar* Barra = nullptr;
    QLabel* lblestado = nullptr;
    browser::WebBrowser* wbExplorer = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    // The configuration panel.
    QLineEdit* TxtConfig = nullptr;
    QListWidget* LstConfig = nullptr;
    QPushButton* CmdGuardaBorrador = nullptr;
    QPushButton* CmdVaciar = nullptr;
    QLineEdit* TxtFiltro = nullptr;
    QLineEdit* TxtAgrupar = nullptr;
    QLineEdit* TxtAgrupar2 = nullptr;
    QLineEdit* TxtTotalizar = nullptr;
    QLineEdit* TxtOrdenar = nullptr;
    QListWidget* lstTodos = nullptr;
    QListWidget* lstSeleccionado = nullptr;
    QPushButton* CmdTodos = nullptr;
    QPushButton* CmdNada = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdQuitar = nullptr;
    QPushButton* cmdSubir = nullptr;
    QPushButton* cmdBajar = nullptr;
    QPushButton* cmdAgregarTodos = nullptr;
    QPushButton* cmdQuitartodos = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void crearControles();
    void crearFiltros();
    void crearBotones();
    void crearPanel();
    void OptTC_Click(int index);
    void CrearTemp();
    void MostrarHTML(const QString& ruta);
    void pasosTecla(QLineEdit* caja, int& tecla);
    bool teclaCaja(QLineEdit* caja, QKeyEvent* e);
    void llenarCmbConfig();
    QStringList columnasVista(const QString& vista);
    void setOcupado(bool ocupado);
    int indice(QLineEdit* caja) const;
    QLineEdit* cajaDeIndice(int index) const;

    // The report: its conditions, query and page file.
    analysis::InformeAnalisis m_informe;
    pages::RegistroEnlaces m_enlaces;
    QStringList m_columnasReporte;
    int m_IndiceCampo = 0;
    bool m_ocupado = false;
    bool m_descargada = false;
};

} // namespace analysis
