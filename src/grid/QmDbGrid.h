#pragma once

// The paged data grid: a control a host window places and binds to one SELECT
// of the suite's database. It counts the rows, shows them a page at a time with
// paging buttons and a page box, searches the page shown or all pages, sorts by
// one or several columns, lets the user choose the columns (saved per program
// and database user in TA_CONFIG_FORM), keeps its settings in the host's
// property store and exports the query to a spreadsheet. Every statement runs
// on the program's shared connection; values typed by the user are bound.
// UI thread only.

#include "grid/AlmacenPropiedades.h"
#include "grid/PaginacionGrilla.h"
#include "grid/SentenciasGrilla.h"
#include "grid/ServicioGrilla.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace grid {

class GrillaFlex;
class ModeloPaginas;

class QmDbGrid : public QWidget {
    Q_OBJECT
public:
    explicit QmDbGrid(QWidget* parent = nullptr);
    ~QmDbGrid() override;

    // --- public variables ---
    GrillaFlex* MsFlexGrid = nullptr;
    QLineEdit* TxtEdit = nullptr;
    QString pConnString;
    bool pColorIntercalado = false;
    bool pPintaFilaSel = false;

    // --- life cycle hooks called by the host ---
    // Defaults of a newly placed instance.
    void IniciarPropiedades();
    // Reads and writes the properties the host saves with its window.
    void LeerPropiedades(const AlmacenPropiedades& almacen);
    void GrabarPropiedades(AlmacenPropiedades& almacen) const;

    // --- public methods ---
    void LoadQmDBGrid();
    QString EquiCampo(const QString& Campo, bool Equivalencia) const;
    void Inicializa();
    void LeerCampos();
    void GrabaCampos();
    void ImgOrdenAsc_Click();
    void ImgOrdenDesc_Click();
    void CargarGrid();
    void AsignarOrdinal();
    void AjustarColumnas();
    void CargarPagina(long Cual);
    void CargarPaginas();
    void CargarCampos();

    // --- properties ---
    QString ConString() const { return pConnString; }
    void setConString(const QString& texto);
    QString SQL() const { return m_sql; }
    void setSQL(const QString& sql);
    QString PrimaryKey() const { return m_primaryKey; }
    void setPrimaryKey(const QString& clave);
    int Find() const { return m_find; }
    void setFind(int valor);
    int Order() const { return m_order; }
    void setOrder(int valor);
    long AlignCommandBar() const { return m_alignCommandBar; }
    void setAlignCommandBar(long valor);
    long AlignFilterBar() const { return m_alignFilterBar; }
    void setAlignFilterBar(long valor);
    long PageSize() const { return m_paginacion.TamanoPagina(); }
    void setPageSize(long valor);
    bool AnchoColFijo() const { return m_anchoColFijo; }
    void setAnchoColFijo(bool valor);
    QString CamposSel() const { return m_camposSel; }
    void setCamposSel(const QString& valor);
    QString Campos() const { return m_campos; }
    void setCampos(const QString& valor);
    QString OrdinalSel() const { return m_ordinalSel; }
    void setOrdinalSel(const QString& valor);
    bool Columnas() const { return m_columnas; }
    void setColumnas(bool valor);
    bool OcultarOrdenar() const { return m_ocultarOrdenar; }
    void setOcultarOrdenar(bool valor);
    QString OrderBy() const { return m_orderBy; }
    void setOrderBy(const QString& valor);
    int OrdenSent() const { return m_ordenSent; }
    void setOrdenSent(int valor);
    long PaginaActual() const { return m_paginacion.Actual(); }
    long UltimaPagina() const { return m_paginacion.Ultima(); }
    int FormatDate() const { return m_formatDate; }
    void setFormatDate(int valor);

    // --- read-only views of the inner state, for hosts and tests ---
    long TotalRegistros() const { return m_paginacion.Total(); }
    const Sql& SqlCompleta() const { return m_sqlCompleta; }
    const Sql& FiltroBusqueda() const { return m_filtroBusqueda; }
    QString ListaCampos() const { return m_listaCampos; }
    QString ListaCamposSel() const { return m_listaCamposSel; }
    QString TablaPrincipalConsulta() const { return m_tablaPrincipal; }
    const QList<Equivalencia>& Equivalencias() const { return m_equivalencias; }
    // The statement of the last page loaded, as sent (with '?' marks) and its values.
    const Sql& SentenciaUltimaPagina() const { return m_ultimaSentencia; }
    // The key under which the column choice is saved (program and parameters, no secret).
    static QString ClaveFormulario();

signals:
    void propertyChanged(const QString& nombre);

    void PaginaCargada(int& PageNumber);
    void ColumnasAjustadas();
    void MsFlexGridClick();
    void MsFlexGridDblClick();
    void MsFlexGridGotFocus();
    void MsFlexGridLostFocus();
    void MsFlexGridEnterCell();
    void MSFlexGridKeyDown(int& KeyCode, int& Shift);
    void MSFlexGridKeyPress(int& KeyAscii);
    void MSFlexGridLeaveCell();
    void MSFlexGridMouseDown(int& Button, int& Shift, float& X, float& Y);
    void MSFlexGridRowColChange();
    void MSFlexGridKeyUp(int& KeyCode, int& Shift);
    void txtEditChange();
    void txtEditClick();
    void txtEditDblClick();
    void txtEditGotFocus();
    void txtEditLostFocus();
    void txtEditKeyDown(int& KeyCode, int& Shift);
    void txtEditKeyPress(int& KeyAscii);
    void txtEditMouseDown(int& Button, int& Shift, float& X, float& Y);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    void ubicarBarras();
    void notificar(const QString& nombre) { emit propertyChanged(nombre); }
    void marcarMenu(QMenu* menu, int valor);
    void elegirMenu(QMenu* menu, int entrada);
    Dialecto dialecto() const;
    int informarError(const base::ErrObject& err) const;
    // Runs a handler's work; an error it raises is shown, never thrown into the event loop.
    void enManejador(const std::function<void()>& trabajo);

    void MostrarPaginaActual();
    void BuscarTexto();
    void ArmarOrderBy();
    void ActualizarControles();
    ServicioGrilla servicio() const;
    QString firmaConsulta() const;
    // The count, the window answering (only its cancel button) while it runs.
    ServicioGrilla::Conteo contarRegistros(const Sql& sentencia);
    void mostrarVacia(const QStringList& nombres);
    bool columnaConocida(const QString& nombre) const;
    int tipoColumna(const QString& nombre) const;
    // The select lists of a choice of columns (names in list order).
    void armarEleccion(const QStringList& nombres);

    void cboPagSelect_Click(int indice);
    void cmdPrimero_Click();
    void cmdAnterior_Click();
    void cmdSiguiente_Click();
    void cmdUltimo_Click();
    void CboRegistros_Click(int indice);
    void CboRegistros_Enter();
    void cmdColumnas_Click();
    void Toolbar1_ButtonClick(const QString& clave);
    void ImgOrdenN_Click();
    void teclaGrilla(int& codigo, int& mayusculas);
    void entrarCelda(bool pintar);

    // Properties
    QString m_sql;
    QString m_primaryKey = QStringLiteral("ID");
    int m_find = 2;
    int m_order = 1;
    long m_alignCommandBar = 2;
    long m_alignFilterBar = 1;
    bool m_anchoColFijo = false;
    QString m_camposSel;
    QString m_campos;
    QString m_ordinalSel;
    bool m_columnas = false;
    bool m_ocultarOrdenar = false;
    QString m_orderBy;
    int m_ordenSent = 0;
    int m_formatDate = 103;

    // Internal fields
    Sql m_sqlCompleta;
    // Page size, rows counted, page shown and where the pages begin.
    PaginacionGrilla m_paginacion;
    QString m_listaCampos;
    QString m_listaCamposSel;
    Sql m_filtroBusqueda;
    int m_columnaOrden = 0;
    Sql m_condicionSQL;
    bool m_cambioInterno = false;
    QString m_ordinalesFecha;
    QString m_tablaPrincipal;
    bool m_cancelarCarga = false;
    QList<Equivalencia> m_equivalencias;
    // Columns of the query and their data types, as the last column list read them.
    QList<ColumnaConsulta> m_columnasConsulta;
    // Field names of the page shown.
    QStringList m_camposPagina;
    Sql m_ultimaSentencia;
    bool m_llenandoPaginas = false;
    bool m_contando = false;
    int m_vecesArriba = 0;
    int m_vecesAbajo = 0;

    // Child controls
    QFrame* FrmComandos = nullptr;
    QFrame* FrmFiltros = nullptr;
    QComboBox* cboPagSelect = nullptr;
    ModeloPaginas* m_modeloPaginas = nullptr;
    QLabel* lblPagSelect = nullptr;
    QLabel* lblPaginas = nullptr;
    QPushButton* cmdPrimero = nullptr;
    QPushButton* cmdAnterior = nullptr;
    QPushButton* cmdSiguiente = nullptr;
    QPushButton* cmdUltimo = nullptr;
    QPushButton* cmdColumnas = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QMenu* m_menuBuscar = nullptr;
    QMenu* m_menuOrden = nullptr;
    QToolButton* ImgOrdenN = nullptr;
    QToolButton* ImgOrdenAsc = nullptr;
    QToolButton* ImgOrdenDesc = nullptr;
    QLineEdit* txtBuscar = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CboFiltroCampo = nullptr;
    QComboBox* CboRegistros = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* m_panelOrden = nullptr;
    QProgressBar* Pbar = nullptr;
    QPushButton* CmdCancel = nullptr;
    GrillaFlex* MSFlexGrid1 = nullptr;
    QLineEdit* txtEdit1 = nullptr;
};

} // namespace grid
