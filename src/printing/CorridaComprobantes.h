#pragma once

// The voucher print data run and its row steps (private to the printing library).

#include "printing/AuxiliarComprobantes.h"
#include "printing/CodigosAfip.h"
#include "printing/CorridaImpresion.h"
#include "printing/TablasImpresion.h"

#include "platform/ado/Ado.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace printing {

// Settings read once per run.
struct AjustesComprobantes {
    bool noMostrarImportesEnOT = false;
    QString printLogoFacturas;      // PrintLogo_FC_NC_ND, trimmed
    QString printLogoProforma;      // PrintLogo_Proforma
    QString printLogoOtros;         // PrintLogo_Otros
    bool logoIzquierda = false;     // FORMULARIOS_LOGO_IZQUIERDA
    bool retail = false;            // RETAIL is "SI"
    bool ignoraImportesCeroEnOC = false;
    bool robaIvaProforma = false;
    QString cuit;                   // without "-", " " and "/"
    QString rutaImagenes;
    QString separadorHora;
    bool esMaderera = false;
};

// An observation line of the voucher (V_MV_CPTE_Observ).
struct Observacion {
    QString tipo;                   // "EN", "PP", "OC" ..., upper case
    QVariant observacion;
    QVariant idComprobante;
    QVariant importe;
    QVariant importeSinIva;
    QVariant fechaViaje;
    QVariant nroViaje;
};

// The values of the voucher being written, computed afresh for each one.
struct Comprobante {
    QString tc;                     // padded to four characters
    QString id;                     // branch + number + letter
    QString sucursal, numero, letra;
    int complemento = 0;
    QString nombre;                 // as reasons name it
    QString cae;
    bool facturaCredito = false;
    QString moneda = QStringLiteral("1");
    QString importeEnLetras;
    QDate fecha;
    QVariant importe;
    QVariant documentoTipo;
    QVariant documentoNumero;
    QVariant condicionIva;
    QVariant comprobanteOrigen;
    QVariant tcOrigen;
    std::optional<QString> encabezado;   // the first "EN" observation
    std::optional<QString> pie;          // the first "PP" observation
    std::vector<Observacion> otrosConceptos;
};

// A picture file as the run read it.
struct ImagenLeida {
    std::optional<QByteArray> bytes;
    bool falta = false;          // the file does not exist
    bool probada = false;        // its bytes were decoded once (an unreadable picture leaves none)
};

// A dispatch of a lot (stk_despachos).
struct Despacho {
    QVariant controladoPor;
    QVariant descripcion;
};

class CorridaComprobantes {
public:
    CorridaComprobantes(CorridaImpresion& corrida, const OpcionesComprobantes& opciones);
    void ejecutar(const SeleccionComprobantes& seleccion);

private:
    // Driver
    void leerAjustes();
    void prepararComprobante(const ado::Recordset& rs, const QString& tcPedido);
    void paso(const char* nombre, const std::function<void()>& cuerpo);
    // One row of a step: a failure is noted and the step goes on with the next row.
    void fila(const QString& que, const std::function<void()>& cuerpo);
    bool porTarea() const { return !m_opciones.idTarea.isEmpty(); }
    FilaAuxiliar filaBase(const QString& tipo) const;
    QVariantList clave() const;

    // Header, footer and texts
    void leerObservaciones();
    void InsertarEncabezado();
    void InsertarPie();
    void ActualizarImporteEnLetras();

    // QR and logos
    void InsertarQR();
    QString posicionLogo() const;
    // The bytes of a picture file, read once per run. The pictures are optional: a missing file
    // leaves its column empty and, when seImprime, is logged once per program run; a file too
    // large or that cannot be opened is a problem of the run. A picture the form prints
    // (seImprime) that no image reader decodes leaves its column empty too, and is named once
    // in the run's reasons and the logs: the voucher prints without it.
    std::optional<QByteArray> leerImagen(const QString& ruta, const QString& que, bool seImprime);

    // Sections and rows
    void InsertarSeccion(const QString& titulo);
    void InsertarLineaBlanco();
    void InsertarTareas();
    void InsertarInsumos();
    void InsertarInsumosPedido();
    void InsertarOtrosConceptos();

    // Item rows, lots and dispatch data
    void agregarColumnasArticulo(FilaAuxiliar& fila, const ado::Recordset& rs) const;
    void agregarColumnasSerieYUnidades(FilaAuxiliar& fila, const ado::Recordset& rs) const;
    void columnaLote(const QString& nroLote, const QString& nroSerie, QString& textoLote, QString& entradaLista);
    void CompletarLoteDespacho(QString& textoLote);
    void InsertarDespacho(QString textoLote);
    std::optional<Despacho> buscarDespacho(const QString& lote);
    QString codigoProveedor(const QString& idArticulo);
    bool pendienteEnPedido(const QString& idPedido, const QString& idArticulo);

    CorridaImpresion& m_corrida;
    OpcionesComprobantes m_opciones;
    AjustesComprobantes m_ajustes;
    Comprobante m_cpte;
    CodigosAfip m_codigos;

    // Per-run caches of lookups that do not change during a run.
    QHash<QString, std::optional<Despacho>> m_despachos;
    QHash<QString, QString> m_codigosProveedor;
    QHash<QString, bool> m_pendientes;
    QHash<QString, ImagenLeida> m_imagenes;
    QSet<QString> m_despachosEscritos;   // dispatch texts of the voucher being written
};

// The text form of a value through Nz, as a conversion to text writes it (regional decimal
// separator, short date).
QString Texto(const QVariant& valor);
// An amount as the print rows show it: FmtMoneda with the configured decimals, no thousands
// separators; Null gives zero.
QString Monto(const QVariant& valor);
// The bare number literal's text of a value ('.' decimal point), or NULL for Null or blank.
QVariant NumeroLiteral(const QVariant& valor);
// The text inside the quoted literal of a value, or NULL for Null.
QVariant TextoLiteral(const QVariant& valor);

} // namespace printing
