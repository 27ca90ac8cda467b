#pragma once

#include "platform/base/Currency.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace toolbar {
class Tesela;
}

namespace differences {

class ServiciosAsiento;

// The pending-difference entry form ("Diferencias pendientes"): the accounting
// entry of one pending supplier difference (voucher type NCPE), up to eleven
// account lines and the VAT line 12, with its voucher id, date, concept, new
// state and purchase reason. It does not write the entry: saving checks every
// box and appends the statements that replace the entry to SqlTemp, then hides
// the form; the caller runs them. Its only write of its own is the settings of
// its proposed accounts.
//
// The caller, in this order: CargarParaModificar (or GenerarNDPRoNCPE for a new
// entry), Tope, Tc_O, Cpte_O (and AstNumero), the height and frmMotivo, exec();
// afterwards chkImprimir, TC, Suc, Nro, letra, Mes, Asiento, Periodo and
// SqlTemp, blank when there is nothing to save. One instance per entry.
// UI thread only.
class FrmAsientoNDPRoNCPE : public QDialog {
    Q_OBJECT

public:
    // Builds and loads the form with the services it uses (the installed ones
    // when null): the common set-up, Inicializa, the toolbar flags.
    explicit FrmAsientoNDPRoNCPE(QWidget* parent = nullptr, ServiciosAsiento* servicios = nullptr);
    ~FrmAsientoNDPRoNCPE() override;

    // Member ids of the toolbar flags the form switches.
    static constexpr std::uint32_t BanderaCancelar = 0x6803000A;
    static constexpr std::uint32_t BanderaGrabar = 0x6803000B;   // on while the two totals are equal
    static constexpr std::uint32_t BanderaNuevo = 0x6803000C;
    static constexpr std::uint32_t BanderaBorrar = 0x6803000D;
    static constexpr std::uint32_t BanderaConsultar = 0x6803000E;
    static constexpr std::uint32_t BanderaPlanilla = 0x6803000F;
    static constexpr std::uint32_t BanderaReporte = 0x68030010;
    static constexpr std::uint32_t BanderaImprimir = 0x68030011;

    // Colours of the boxes.
    static const QColor ColorFoco;      // cyan, the box with the focus
    static const QColor ColorBlanco;
    static const QColor ColorBloqueado; // grey 224, a locked side of line 1
    static const QColor ColorMenu;      // the system menu colour

    // --- public variables ----------------------------------------------------
    QString TC;
    QString Suc;
    QString Nro;
    QString letra;
    QString Asiento;
    QString Mes;
    QString Periodo;
    QString SqlTemp;
    base::Currency Tope;          // 0: no limit
    QString Tc_O;
    QString Cpte_O;
    QString AstNumero;
    QString TasaIVA;
    QString CondIVA;
    QString FechaFac;
    QString UnegFac;

    // --- controls --------------------------------------------------------------
    // The 42 boxes, found by their "DataField" property; the index order is the
    // order in which DatosValidos checks them.
    QList<QLineEdit*> txtfields;
    QList<QLabel*> lblFields;   // descriptions of the line accounts, DataField "1".."12"
    QLabel* LblTotalDebe = nullptr;
    QLabel* LblTotalHaber = nullptr;
    QLabel* lblDif = nullptr;
    QGroupBox* FrmEnc = nullptr;
    QGroupBox* frmMotivo = nullptr;   // hidden until the caller shows it
    QComboBox* dpdEstadoNuevo = nullptr;
    QLabel* lblMot = nullptr;
    QCheckBox* chkImprimir = nullptr;
    QComboBox* CmbTC = nullptr;
    toolbar::Tesela* Tesela1 = nullptr;

    // The DataField of each member of txtfields, in index order.
    static const QStringList CamposTxtfields;
    // The box with that DataField, and the description label of a line (letter case ignored).
    QLineEdit* Caja(const QString& dataField) const;
    QLabel* Etiqueta(int linea) const;

    // --- methods ---------------------------------------------------------------
    // Appends the statements of the entry to SqlTemp; HuboError tells whether it failed.
    void ActualizarDatos();
    // Checks every box in index order up to the first that fails.
    bool DatosValidos();
    // Back to the entry the settings suggest.
    void Inicializa();
    void DetalleOn(bool Off);
    void TextPropiedades(QLineEdit* Texto, int Columna);
    // Checks and tidies one box of txtfields; sets HuboError and shows the first failure.
    void CampoValida(QLineEdit* Texto);
    // The lookup of the box that last had the focus.
    void CmdConsultar();
    // Prepares a new pending entry from an invoice and its purchase order.
    void GenerarNDPRoNCPE(bool NDPR, base::Currency ImporteFCC, base::Currency ImporteOC, const QString& Proveedor,
                          const QString& Concepto);
    // Fills the form with the existing entry of a voucher for modification.
    void CargarParaModificar(const QString& TComp, const QString& IdCpte);

    // --- events ----------------------------------------------------------------
    // The toolbar's click, with the button key.
    void Tesela1_Click(const QString& Key);
    // Every key of the window goes to the toolbar's key method first.
    void Form_KeyDown(int& KeyCode, int Shift);
    // The events of the boxes, by their index in txtfields.
    void txtfields_Change(int Index);
    void txtfields_GotFocus(int Index);
    void txtfields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtfields_KeyPress(int Index, int& KeyAscii);
    void txtfields_LostFocus(int Index);

    // --- state read by the caller and the tests ----------------------------------
    bool HuboError() const { return m_huboError; }
    bool EsModificacion() const { return m_esModificacion; }
    QString LadoFijo() const { return m_ladoFijo; }
    QString CabCuenta() const { return m_cabCuenta; }
    QLineEdit* TxtActivo() const { return m_txtActivo; }
    // The loaded entry could not be shown whole: saving is refused.
    bool CargaRechazada() const { return m_cargaRechazada; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

public slots:
    // Esc and the window's close button close without saving, as CERRAR does.
    void reject() override;

private:
    void construir();
    void cerrarSinGrabar();
    void ponerColor(QLineEdit* caja, const QColor& color);
    static void anchoParaFecha(QLineEdit* caja);
    void recalcularTotales();
    void bloquearLadoFijo();
    void validarCampo(QLineEdit* caja);
    bool reglaFecha(QLineEdit* caja, const QString& valor, QString& mensaje);
    bool reglaSucursal(QLineEdit* caja, const QString& valor, QString& mensaje);
    bool reglaNumero(QLineEdit* caja, const QString& valor, QString& mensaje);
    bool reglaLetra(QString& mensaje);
    bool reglaMotivo(const QString& valor, QString& mensaje);
    bool reglaCuenta(QLineEdit* caja, int linea, QString valor, QString& mensaje);
    bool reglaImporte(QLineEdit* caja, const QString& valor, QString& mensaje);
    int indiceDe(const QObject* objeto) const;
    QString fmtMoneda(const QString& importe) const;
    ServiciosAsiento& servicios() const;

    ServiciosAsiento* m_servicios = nullptr;
    bool m_huboError = false;
    bool m_grabando = false;
    QString m_ladoFijo;
    QString m_cabCuenta;
    bool m_esModificacion = false;
    bool m_cargaRechazada = false;
    QLineEdit* m_txtActivo = nullptr;
};

} // namespace differences
