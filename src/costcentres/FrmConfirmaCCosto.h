#pragma once

#include "costcentres/DistribucionCCosto.h"
#include "platform/ado/Ado.h"

#include <QDialog>
#include <QModelIndex>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace costcentres {

// "Confirmación de Centros de Costo": the distribution of one entry line over cost
// centres, one grid row per cost centre with its percentage and its share of the
// amount. Cells are edited in a floating box (txtEdit2) laid over the current cell
// and written back when the grid takes the focus again or its current cell
// changes; Enter checks the value and moves on (code -> percentage -> next row's
// code). F2 accepts (the codes and the totals are checked first; the last row's
// amount cell takes the rounding of the rows, so what is stored is what the grid
// shows), F5 looks up a
// cost centre, Esc or closing the window cancels (gCancelar). Delete empties or
// removes a row, Insert appends one, End moves to the next control. Accepting and
// cancelling hide the window; the caller then reads gCancelar and the statements.
// UI thread only.
class FrmConfirmaCCosto : public QDialog {
    Q_OBJECT
public:
    // distribucion: a distribution already loaded (ClsCCosto); none starts empty.
    explicit FrmConfirmaCCosto(QWidget* parent = nullptr, std::unique_ptr<DistribucionCCosto> distribucion = {});
    ~FrmConfirmaCCosto() override;

    DistribucionCCosto& distribucion() { return *m_distribucion; }

    // True after the user cancelled (Esc, the cancel button or the close box); false
    // after an accepted distribution.
    bool gCancelar = false;
    bool gHayCCostos() const { return m_distribucion->gHayCCostos; }
    QString CuentaCC() const { return m_distribucion->CuentaCC; }

    // The load step (once per window): set-up, grid columns and the list of
    // distribution tables. Runs at the first load or show. Throws RuntimeError when
    // the tables cannot be read.
    void Cargar();

    void CmdAceptar_Click();
    bool Validato(base::Currency& Porc, base::Currency& Importe) const { return m_distribucion->Validato(Porc, Importe); }
    void Inicializa();
    // Delete, End and Insert on the grid (Qt key codes, or the suite's 46, 35, 45).
    void MsflexKey(QTableView* MsFlexGrid, int KeyCode);
    // Opens the first row of a table (its name checked) into the window's recordset.
    void AbrirRecordset(const QString& lTablaActiva);
    // Checks the editor's value for its column on the current row (see
    // DistribucionCCosto::CampoValida); ErrorCampo() tells the outcome.
    void CampoValida(QLineEdit* Texto);
    // F5: the cost-centre lookup, for the code column.
    void CmdConsultar_Click();
    // Enter, Escape, Up and Down confirmed in the editor (Qt key codes, or the suite's 13, 27, 38, 40).
    void EditKeyCode(QTableView* MsFlexGrid, QLineEdit* Edt, int KeyCode, int Shift = 0);
    // Opens the editor over the current cell: a control character (Enter, space)
    // takes the cell's text, any other starts with that character.
    void MsflexGridEdt(QTableView* MsFlexGrid, QLineEdit* Edt, int KeyAscii);
    // The editor's field, length and lookup for a grid column.
    void TextPropiedades(QLineEdit* Texto, int Columna);
    bool Pideconfirmacion() { return m_distribucion->Pideconfirmacion(); }
    bool CargarCcostos(const QString& Cuenta, base::Currency Importe, const QString& Dist = {},
                       const QString& CCostoActual = {});
    // The grid with its header only, columns sized.
    void MSFLEX_InicializaCC();
    QString SCriptCCosto(const QString& Periodo, const QString& NumeroAsiento, const QString& DH,
                         const QString& TipoReg, const QString& Moneda, const QDate& Fecha, const QString& Secuencia);
    void CargarCcostosEdit(ado::Recordset& Rs);

    // Checks the code of every row, moving through them; stops on the first one
    // refused (its message shown) and returns false.
    bool ValidarFilas();
    bool ErrorCampo() const { return m_errorCampo; }

    // The current cell (row of the distribution, column); -1 when there is none.
    int filaActual() const;
    int columnaActual() const;
    void setCeldaActual(int fila, int columna);

    // The controls, by their names.
    QLabel* LblTitulo = nullptr;
    QLabel* lblCuenta = nullptr;
    QLabel* lblImporte = nullptr;
    QFrame* Line1 = nullptr;
    QComboBox* cboTablasDist = nullptr;
    QTableView* FgCCosto = nullptr;
    QLineEdit* txtEdit2 = nullptr;
    QLabel* LblMensaje = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdConsultar = nullptr;
    QPushButton* CmdCancelar = nullptr;

public slots:
    // Esc, the cancel button and the close box.
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void CargarTablasDist();
    void elegirTabla(int indice);
    void mostrarEtiquetas();
    void anchosColumnas();
    bool teclaVentana(int tecla);
    bool teclaGrilla(QKeyEvent* evento);
    bool teclaEditor(QKeyEvent* evento);
    void confirmarEditor(int tecla);
    void grillaTomaFoco();
    // The open editor's text goes into the cell it was opened on when it passes that
    // cell's check; a refused text never stays in the cell, which keeps what it had.
    // avisar: tell the refusal again even when the same text was refused before.
    // False when refused (the editor stays open only when mantener).
    bool devolverEditor(int fila, int columna, bool avisar, bool mantener);
    bool comprobar(int fila, QLineEdit* Texto);
    void editorTomaFoco();
    void cambioCelda(const QModelIndex& actual, const QModelIndex& anterior);
    void colocarEditor();
    void ocultarEditor();
    void desplazar();
    void siguienteFila();

    std::unique_ptr<DistribucionCCosto> m_distribucion;
    bool m_cargado = false;
    bool m_errorCampo = false;
    // The last text the check refused, and its cell: it was told already.
    struct Rechazo {
        int fila = -1;
        int columna = -1;
        QString texto;
    } m_rechazo;
    bool m_ocultando = false;
    QLineEdit* m_editorActivo = nullptr;
    ado::Recordset m_rsTabla;
};

} // namespace costcentres
