/*
 * Runs a query and writes its rows to a workbook, with optional title, subtitle and totals, then
 * either renames the file to its destination or opens it from the temporary folder. Each column is
 * set up once from the recordset's fields; the rows are then written strictly downwards, because
 * the library is used in its constant memory mode. Every value is sorted into amount, date, plain
 * number, text or blank by its kind and its column's type. Column widths are set last, when the
 * longest contents are known. The path of the last finished book is kept for later callers.
 */
#include "grid/ModExportarExcel.h"

#include "grid/GridLog.h"
#include "platform/base/FallaEscritura.h"
#include "platform/base/Regional.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AyudasComunes.h"
#include "startup/AyudasListas.h"
#include "startup/Dll_Display.h"
#include "suite/Instancias.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QTemporaryFile>
#include <QUuid>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace grid {

namespace {

constexpr int kUltimaFila = 1048576;   // rows of a sheet
constexpr int kUltimaColumna = 16384;
constexpr int kLargoTexto = 32767;     // characters of a cell
constexpr lxw_color_t kIndice5 = 0x0000FF;    // fill colour index 5 of the default palette (blue)
constexpr lxw_color_t kIndice15 = 0xC0C0C0;   // fill colour index 15 (grey)
constexpr lxw_color_t kRojo = 0xFF0000;       // font colour 255
constexpr lxw_color_t kBlanco = 0xFFFFFF;     // font colour 16777215

// Empty until an export succeeds; a failed one leaves the previous path in place.
QString& ultimoLibro()
{
    static QString ruta;
    return ruta;
}

// These two lists decide how a column is written: whole numbers without a number format, decimals
// with the amount format. A type code in neither list has its amounts written as text.
bool esEntero(int tipo) { return tipo == 2 || tipo == 3 || tipo == 16 || tipo == 20; }
bool esDecimal(int tipo) { return tipo == 131 || tipo == 6 || tipo == 14 || tipo == 4 || tipo == 5; }

// Cell formats by number format and band, made once per workbook. A workbook
// uses a handful, looked up by their text for every cell.
class Formatos {
public:
    explicit Formatos(lxw_workbook* libro) : m_libro(libro) {}
    lxw_format* celda(const QString& numero, bool banda)
    {
        for (Par& p : m_pares) {
            if (p.numero == numero) { return formato(p, banda); }
        }
        // The reference to the new entry is used at once and not kept, because a later push_back
        // may move the whole vector.
        m_pares.push_back(Par{numero, {nullptr, nullptr}});
        return formato(m_pares.back(), banda);
    }

private:
    struct Par {
        QString numero;
        lxw_format* formatos[2];
    };
    // Makes the format on first use and stores it through the reference f, so the next cell with
    // the same number format and band gets the same pointer. The workbook owns the formats and
    // frees them when it is closed; nothing is released here.
    lxw_format* formato(Par& p, bool banda)
    {
        // The cell's default style needs no format, and a cell without one costs the library no lookup.
        if (p.numero.isEmpty() && !banda) { return nullptr; }
        lxw_format*& f = p.formatos[banda ? 1 : 0];
        if (f) { return f; }
        f = workbook_add_format(m_libro);
        if (!p.numero.isEmpty()) { format_set_num_format(f, p.numero.toUtf8().constData()); }
        if (banda) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, kIndice15);
        }
        return f;
    }

    lxw_workbook* m_libro;
    std::vector<Par> m_pares;
};

lxw_datetime fechaExcel(const QDate& d, const QTime& t)
{
    // Milliseconds go into the fraction of the seconds: 5 s and 250 ms become 5.25.
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second()) + t.msec() / 1000.0};
}

const QString kSinFormato;
const QString kFormatoImporte = QStringLiteral("#,##0.00");
const QString kFormatoTexto = QStringLiteral("@");
const QString kFormatoDia = QStringLiteral("dd/mm/yyyy");
const QString kFormatoHora = QStringLiteral("hh:mm:ss");
const QString kFormatoDiaHora = QStringLiteral("dd/mm/yyyy hh:mm:ss");

// One exported column. ancho is the width by design; largoMaximo starts at the length of the name
// and grows with the texts and dates written, to be used instead of ancho when the widths are
// fitted. The field handle is taken once before the loop and read again on every row.
struct Campo {
    QString nombre;
    int indice = 0;   // in the recordset
    int tipo = 0;
    double ancho = 0; // characters
    int largoMaximo = 0;
    ado::Field campo; // read with the typed reads
    QString texto;    // its text, read into again row after row
};

// A path next to the destination that no other file has, for writing before the rename.
QString rutaTemporalJunto(const QString& destino)
{
    const QFileInfo info(destino);
    return info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() + u'.'
                                       + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp"));
}

void avisar(const QString& texto) { dialogs::MsgBox(texto, dialogs::vbCritical, QStringLiteral("Exportar a Excel")); }

} // namespace

QString LetraColumnaExcel(int Indice)
{
    if (Indice < 0 || Indice >= kUltimaColumna) { return {}; }
    QString letras;
    // Counts in base 26 without a zero digit, hence the n - 1 in both places: index 25 gives Z,
    // and index 26 starts with n = 27, yields A, goes on with n = 1 and yields A again, so AA.
    for (int n = Indice + 1; n > 0; n = (n - 1) / 26) { letras.prepend(QChar(u'A' + (n - 1) % 26)); }
    return letras;
}

QString UltimoLibroExportado() { return ultimoLibro(); }

// Returns false without a message when the query has no rows, and false after a message when the
// data cannot be opened or the book cannot be written. A cancelled, interrupted or cut export
// still finishes the book with the rows it has and can return true, so true does not mean that
// every row is there.
bool ExportarExcel(const Sql& TextoSql, bool VistaPrevia, const QString& Titulo, const QString& Subtitulo,
                   const QString& Archivo, QLabel* ControlProgreso, long SinUso, const QString& Totales)
{
    Q_UNUSED(SinUso)
    const QString archivo = QString(Archivo).remove(u'"').trimmed();

    // The rows.
    ado::Recordset rs;
    long total = 0;
    try {
        rs = suite::Conexion().ConexionAdo().OpenRecordset(TextoSql.texto, TextoSql.valores);
        // Bof right after opening means there are no rows; leaving here creates no file.
        if (rs.Bof()) { return false; }
        total = rs.RecordCount();
    } catch (const std::exception& e) {
        qCWarning(lcGrid).noquote() << "exportación: no se abrió la consulta:" << e.what();
        avisar(QStringLiteral("No se pudieron leer los datos para exportar.\n") + QString::fromUtf8(e.what()));
        return false;
    }

    std::vector<Campo> campos;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const ado::Field f = rs.Fields(i);
        // Skipping a field shifts the rest to the left, so a sheet column is a position in campos
        // and not a field number: with ID, Nombre and Saldo, Nombre goes to column A.
        if (f.Name() == QLatin1String("ID")) { continue; }
        // Widths of more than 255 characters are refused by the spreadsheet: the widest it takes.
        const long definido = qMax(500L, f.DefinedSize());
        // The design width is the defined size over 90, with 500 as the least size: 500 gives
        // about 5.6 characters, 9000 gives 100, and from 22950 on the limit of 255 applies.
        campos.push_back({f.Name(), i, int(f.Type()), qMin(255.0, double(definido) / 90.0), 0, f, QString()});
        if (int(campos.size()) == kUltimaColumna) { break; }
    }
    const int n = int(campos.size());

    // The workbook: in the temporary folder to be opened, or next to its destination to be renamed.
    const bool guardar = !VistaPrevia && !archivo.isEmpty();
    QString destino;
    QString escritura;
    try {
        if (guardar) {
            destino = QFileInfo(archivo).absoluteFilePath();
            escritura = rutaTemporalJunto(destino);
        } else {
            escritura = suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal()) + QStringLiteral("Exportacion-")
                + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + u'-'
                + QUuid::createUuid().toString(QUuid::Id128).left(6) + QStringLiteral(".xlsx");
            destino = escritura;
        }
    } catch (const std::exception& e) {
        avisar(QString::fromUtf8(e.what()));
        return false;
    }
    lxw_workbook_options opciones{};
    // In this mode the library keeps only the current row in memory and sends earlier ones to a
    // temporary file, so a cell in a row above the current one can no longer be written. Anything
    // added to the sheet must keep to the order from top to bottom.
    opciones.constant_memory = LXW_TRUE;
    // Held in a variable of its own because the options only take a pointer to it. The library's
    // temporary files thus go to the folder where the book is written.
    const QByteArray carpetaTmp = QFileInfo(escritura).absolutePath().toLocal8Bit();
    opciones.tmpdir = const_cast<char*>(carpetaTmp.constData());
    const QByteArray rutaEscritura = QFile::encodeName(escritura);
    // No return stands between the creation of the book and workbook_close, which writes the file
    // and frees everything; a new early exit would have to close the book first.
    lxw_workbook* libro = workbook_new_opt(rutaEscritura.constData(), &opciones);
    if (!libro) {
        avisar(QStringLiteral("No se pudo crear el libro en la carpeta ") + QFileInfo(escritura).absolutePath());
        return false;
    }
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Hoja1");
    workbook_add_worksheet(libro, "Hoja2");
    Formatos formatos(libro);

    // Head: title, subtitle and the header row.
    int fila = 1;   // sheet rows from 1
    lxw_format* resaltado = workbook_add_format(libro);
    format_set_bold(resaltado);
    format_set_font_color(resaltado, kRojo);
    if (!Titulo.isEmpty()) {
        worksheet_write_string(hoja, lxw_row_t(fila - 1), 1, Titulo.toUtf8().constData(), resaltado);
        const QDate hoy = startup::FechaServidor().date();
        const QChar s = base::Regional::current().dateSeparator;
        const QString dia = QStringLiteral("%1%2%3").arg(hoy.day(), 2, 10, QLatin1Char('0')).arg(s).arg(hoy.month(), 2, 10, QLatin1Char('0'));
        // The date goes to the last column; with two columns that is the title's own, and the
        // date takes the first instead, as it does when there is one column.
        const int columnaDia = n == 2 ? 0 : qMax(0, n - 1);
        worksheet_write_string(hoja, lxw_row_t(fila - 1), lxw_col_t(columnaDia), dia.toUtf8().constData(), resaltado);
        ++fila;
    }
    if (!Subtitulo.isEmpty()) {
        worksheet_write_string(hoja, lxw_row_t(fila - 1), 0, Subtitulo.toUtf8().constData(), resaltado);
        ++fila;
    }
    // The header's row counted from 1, which is also the index from 0 of the first data row. With
    // title and subtitle it is 3: the header is written at index 2 and the data starts at index 3,
    // sheet row 4.
    const int cabecera = fila;
    lxw_format* encabezado = workbook_add_format(libro);
    format_set_pattern(encabezado, LXW_PATTERN_SOLID);
    format_set_bg_color(encabezado, kIndice5);
    format_set_font_color(encabezado, kBlanco);
    format_set_bold(encabezado);
    format_set_border(encabezado, LXW_BORDER_THIN);
    for (int c = 0; c < n; ++c) {
        worksheet_write_string(hoja, lxw_row_t(cabecera - 1), lxw_col_t(c), campos[size_t(c)].nombre.toUtf8().constData(), encabezado);
        // Starting from the name's length keeps the heading readable when the widths are fitted.
        campos[size_t(c)].largoMaximo = int(campos[size_t(c)].nombre.size());
    }

    // Rows.
    startup::Dll_Display& cartel = startup::CartelGlobal();
    if (!ControlProgreso) { cartel.CartelInicio(QStringLiteral("Exportando a Excel"), true); }
    const suite::FuncionesComunes& util = suite::Utilidades();
    bool cancelado = false;
    bool ajustar = false;
    bool recortado = false;
    QElapsedTimer reloj;
    reloj.start();
    // Far enough in the past for the first call to pass the 100 ms test and show the progress at
    // once.
    qint64 ultimoAviso = -1000;
    // From here f is the index from 0 of the next row to write, and so also the number from 1 of
    // the last row written. The limit test, the totals and the final count rely on both readings.
    int f = cabecera;
    // Called for every row but acts at most once every 100 ms, so that drawing does not slow the
    // export. Only the notice window is handed cancelado, so an export that reports to a label
    // runs on to its end.
    auto progreso = [&] {
        if (reloj.elapsed() - ultimoAviso < 100) { return; }
        ultimoAviso = reloj.elapsed();
        if (!ControlProgreso) {
            cartel.CartelMostrar(cancelado, QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
                                 QStringLiteral("%1 de %2").arg(f).arg(total));
        } else {
            const long posicion = f - cabecera;
            const double porcentaje = total > 0 ? double(posicion) * 100.0 / double(total) : 0.0;
            startup::DibujarProgreso(ControlProgreso, porcentaje, 255,
                                     Titulo + QStringLiteral(" Leidos: %1 DE %2 Avance: ").arg(posicion).arg(total));
            // Lets the label repaint, but other pending events run too, so slots of the program
            // may be called in the middle of the export.
            QCoreApplication::processEvents();
        }
    };
    try {
        while (!rs.Eof() && !cancelado) {
            progreso();
            // progreso may just have set the flag; testing it again avoids writing one more row.
            if (cancelado) { break; }
            if (f >= kUltimaFila) {
                recortado = true;
                break;
            }
            // The band follows the sheet's row number, not the record's position: odd rows are
            // grey. With the header in row 1 the first record, in row 2, is plain; with a title
            // above, it lands in row 3 and is grey.
            const bool banda = (f + 1) % 2 == 1;
            const lxw_row_t r = lxw_row_t(f);
            for (int c = 0; c < n; ++c) {
                Campo& campo = campos[size_t(c)];
                const ado::Field& valor = campo.campo;
                const lxw_col_t col = lxw_col_t(c);
                const int tipo = campo.tipo;
                // A date, written with its format; the widths are fitted to the contents from then on.
                auto fecha = [&](QDate dia, QTime hora) {
                    const QString* formato = &kFormatoDia;
                    if (campo.nombre == QLatin1String("FhUltimoCosto")) {
                        hora = QTime(0, 0);
                    } else if (dia == QDate(1899, 12, 30)) {
                        formato = &kFormatoHora;
                    } else if (hora != QTime(0, 0)) {
                        // The date stays with its time of day.
                        formato = &kFormatoDiaHora;
                    }
                    lxw_datetime d = fechaExcel(dia, hora);
                    worksheet_write_datetime(hoja, r, col, &d, formatos.celda(*formato, banda));
                    campo.largoMaximo = qMax(campo.largoMaximo, int(formato->size()));
                    ajustar = true;
                };
                // What is neither an amount nor a date: a number as a number, a text as a text.
                auto resto = [&](const QVariant& v, const QString& texto) {
                    if ((esEntero(tipo) || esDecimal(tipo)) && v.metaType().id() != QMetaType::QString) {
                        worksheet_write_number(hoja, r, col, v.toDouble(), formatos.celda(kSinFormato, banda));
                    } else if (texto.isEmpty()) {
                        // A blank cell is written for the sake of its band; with no format at all
                        // the library ignores the call.
                        worksheet_write_blank(hoja, r, col, formatos.celda(kSinFormato, banda));
                    } else {
                        worksheet_write_string(hoja, r, col, texto.toUtf8().constData(), formatos.celda(kSinFormato, banda));
                    }
                    campo.largoMaximo = qMax(campo.largoMaximo, int(texto.size()));
                };
                // An amount other than zero: in whole-number and decimal columns a number, else a
                // text. v is the value, or invalid when numero was read without it (those columns).
                auto importe = [&](const QVariant& v, const base::Currency& monto, double numero) {
                    if (esEntero(tipo)) {
                        worksheet_write_number(hoja, r, col, v.isValid() ? v.toDouble() : numero, formatos.celda(kSinFormato, banda));
                    } else if (esDecimal(tipo)) {
                        // A text uses monto, which TextoAMoneda has already converted, instead of
                        // the variant's own conversion of the string. This n is the amount and
                        // hides the column count of the same name.
                        const double n = v.metaType() == QMetaType::fromType<base::Currency>() ? v.value<base::Currency>().toDouble()
                            : v.metaType().id() == QMetaType::QString                  ? monto.toDouble()
                            : v.isValid()                                              ? v.toDouble()
                                                                                       : numero;
                        worksheet_write_number(hoja, r, col, n, formatos.celda(kFormatoImporte, banda));
                    } else {
                        // The library refuses a longer string and would leave the cell empty, so
                        // the text is cut to the limit first.
                        const QString texto = v.toString().trimmed().left(kLargoTexto);
                        worksheet_write_string(hoja, r, col, texto.toUtf8().constData(), formatos.celda(kFormatoTexto, banda));
                        campo.largoMaximo = qMax(campo.largoMaximo, int(texto.size()));
                    }
                };
                // Any value, by what its variant is: the way every cell went before the typed reads.
                auto general = [&](const QVariant& v) {
                    const int id = v.metaType().id();
                    const bool esFecha = id == QMetaType::QDateTime || id == QMetaType::QDate;
                    if (!esFecha) {
                        const base::Currency monto = util.TextoAMoneda(v);
                        if (!monto.isZero()) {
                            importe(v, monto, 0);
                            return;
                        }
                    }
                    if (esFecha) {
                        // A plain date gets midnight, which makes fecha choose the format without
                        // a time.
                        const QDateTime dt = id == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                        if (dt.isValid()) {
                            fecha(dt.date(), dt.time());
                            return;
                        }
                    } else if (id == QMetaType::QString) {
                        // Inside this block the name means the trimmed text, not the flag that
                        // tells that rows were left out.
                        const QString recortado = v.toString().trimmed();
                        // A date typed as text: the reader wants an ASCII digit first.
                        if (!recortado.isEmpty() && recortado[0] >= u'0' && recortado[0] <= u'9') {
                            if (const auto leida = base::Regional::parseDateTime(recortado); leida && leida->isValid()) {
                                fecha(leida->date(), leida->time());
                                return;
                            }
                        }
                    }
                    resto(v, v.toString().trimmed().left(kLargoTexto));
                };
                switch (valor.Kind()) {
                case ado::ValueKind::Null: {
                    // A null still gets its column's number format and band, so the stripes run on
                    // without gaps.
                    const QString& formato = esEntero(tipo) ? kSinFormato : esDecimal(tipo) ? kFormatoImporte : kFormatoTexto;
                    worksheet_write_blank(hoja, r, col, formatos.celda(formato, banda));
                    break;
                }
                case ado::ValueKind::Date: {
                    QDate dia;
                    QTime hora;
                    valor.readDateTime(dia, hora);
                    fecha(dia, hora);
                    break;
                }
                case ado::ValueKind::Boolean:
                case ado::ValueKind::Integer:
                case ado::ValueKind::Number:
                    // An amount as a number, straight from the engine; a zero as it always went.
                    if (const base::Currency monto = valor.toCurrency(); !monto.isZero() && (esEntero(tipo) || esDecimal(tipo))) {
                        // The invalid variant tells importe to use the number read directly, which
                        // saves building a variant for each amount.
                        importe(QVariant(), monto, valor.toDouble());
                    } else {
                        general(valor.Value());
                    }
                    break;
                case ado::ValueKind::Text:
                    // Reads into the column's own string, which is kept from row to row.
                    valor.readText(campo.texto);
                    general(QVariant(campo.texto));
                    break;
                case ado::ValueKind::Binary:
                    general(valor.Value());
                    break;
                }
            }
            // Counted before moving on: if MoveNext throws, the row just written is already
            // included in f.
            ++f;
            rs.MoveNext();
        }
    } catch (const std::exception& e) {
        // A lost connection in the middle ends the rows; what was written stays.
        qCWarning(lcGrid).noquote() << "exportación: lectura interrumpida:" << e.what();
        // The function does not return here: totals, widths and saving go on with the rows that
        // were read.
        avisar(QStringLiteral("La lectura de los datos se interrumpió; el libro tiene las filas leídas hasta entonces.\n")
               + QString::fromUtf8(e.what()));
    }
    rs.Close();

    // Totals under the last data row.
    if (!cancelado && f > cabecera && !Totales.isEmpty()) {
        lxw_format* negrita = workbook_add_format(libro);
        format_set_bold(negrita);
        // The names are compared exactly, so case counts and a space after a comma would prevent
        // the match.
        for (const QString& nombre : Totales.split(u',')) {
            for (int c = 0; c < n; ++c) {
                if (campos[size_t(c)].nombre != nombre || f >= kUltimaFila) { continue; }
                const QString l = LetraColumnaExcel(c);
                // The range goes from the first to the last data row. With cabecera 3 and ten
                // records f is 13, so column C gets =SUM(C4:C13), written at index 13, which is
                // sheet row 14.
                const QString formula = QStringLiteral("=SUM(%1%2:%1%3)").arg(l).arg(cabecera + 1).arg(f);
                worksheet_write_formula(hoja, lxw_row_t(f), lxw_col_t(c), formula.toUtf8().constData(), negrita);
            }
        }
    }
    if (!ControlProgreso) { cartel.CartelCerrar(); }

    // Widths: as designed, or fitted to the contents once a date was written.
    for (int c = 0; c < n; ++c) {
        const Campo& campo = campos[size_t(c)];
        // Leaves a tenth more plus two characters of margin: a date with time, 19 long, gives
        // 22.9. One date anywhere in the data switches all columns to fitted widths.
        const double ancho = ajustar ? qMin(255.0, campo.largoMaximo * 1.1 + 2.0) : campo.ancho;
        // Setting widths after the rows works even in constant memory mode, because the library
        // writes the column settings when the book is closed.
        worksheet_set_column(hoja, lxw_col_t(c), lxw_col_t(c), ancho, nullptr);
    }
    // Cleared first, since a successful call does not reset errno and an older error could be
    // taken for the cause.
    errno = 0;
    const lxw_error error = workbook_close(libro);
    // Copied at once, because removing the file and the calls that follow may change errno. The
    // book, its sheets and its formats are already freed here, even after an error.
    const int causa = errno;   // what the system said when the library gave up
    if (error != LXW_NO_ERROR) {
        QFile::remove(escritura);
        const QString libroEscrito = guardar ? destino : escritura;
        QString texto = base::FaltaLugar(causa) ? base::TextoFallaEscritura(libroEscrito, causa)
                                          : QStringLiteral("No se pudo escribir el libro %1:\n%2").arg(libroEscrito, QString::fromUtf8(lxw_strerror(error)));
        // The new workbook was written beside the old one, which is never touched.
        if (guardar && QFileInfo::exists(destino)) { texto += QStringLiteral("\nEl libro anterior queda como estaba."); }
        avisar(texto);
        return false;
    }
    // Told only once the book has been written. With the header in row 1 the count is 1048576 - 1
    // = 1048575 records.
    if (recortado) {
        avisar(QStringLiteral("La consulta tiene más filas de las que caben en una hoja: se exportaron las primeras %1.")
                   .arg(f - cabecera));
    }
    if (guardar) {
        // The destination gets its name only after the book is complete. On POSIX systems the
        // rename replaces an older file in one step, so a reader finds either the old book or the
        // whole new one.
        if (std::rename(QFile::encodeName(escritura).constData(), QFile::encodeName(destino).constData()) != 0) {
            QFile::remove(escritura);
            avisar(QStringLiteral("No se pudo guardar el libro en %1.").arg(destino));
            return false;
        }
        ultimoLibro() = destino;
        return true;
    }
    // Recorded before the attempt to open it, because the book exists whether or not a program
    // shows it.
    ultimoLibro() = destino;
    // Results up to 32 count as failure, the convention of the Windows shell; the user is told
    // where the book is and the export still succeeds.
    if (suite::Sistema().AbrirConPrograma(0, QString(), destino) <= 32) {
        avisar(QStringLiteral("El libro se escribió en %1, pero no hay un programa para abrirlo.").arg(destino));
    }
    return true;
}

} // namespace grid
