#pragma once

#include "platform/ado/Ado.h"
#include "platform/base/Currency.h"
#include "platform/base/VbError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <optional>

class QWidget;

namespace suite {

// The parts of a path: folder (with its trailing separator), file name with its
// extension, extension without its dot.
struct PartesRuta {
    QString carpeta;
    QString archivo;
    QString extension;
};

// A number typed or stored as text, in SQL form ("-1234.5"), or nullopt when the
// text is no number. The regional decimal and thousands separators apply; a
// thousands separator counts only between groups of three digits, so "1.234,5"
// and "1.234" read as thousands and, with no regional decimal separator in the
// text, a lone "." or "," that breaks the grouping ("1234.56", "1.5") is the
// decimal point. A leading "$", a sign or parentheses are accepted.
std::optional<QString> LeerNumero(const QString& texto);

// Value, text and window helpers every window uses (the program-wide instance
// is Utilidades()). UI thread only.
class FuncionesComunes {
public:
    // The value, or an empty text when it is Null (or empty).
    QVariant Nz(const QVariant& valor) const;
    QVariant Nz(const ado::Field& campo) const;

    // Where a kind of code keeps its blanks in the tables.
    enum class Relleno {
        // Most codes (voucher types, letters, reasons, cash registers ...) are kept as
        // typed and compared without their trailing blanks: completed at the end, "FC  ".
        Final,
        // Business units, and the currency of a cost-centre row, are kept right-aligned:
        // the code without its blanks, completed at the start, "   1".
        Principio,
    };
    // The code brought to the width as its kind is kept, so that it compares equal
    // to the stored code. Without a width, 4 (the width of voucher types, branches
    // and business units). An empty text stays empty; a text as wide or wider
    // comes back unchanged.
    QString RellenarCodigo(const QString& codigo, int ancho = 4, Relleno relleno = Relleno::Final) const;

    // The amount a value stands for (numbers as they are, text through LeerNumero);
    // 0 for an empty or non-numeric text.
    base::Currency TextoAMoneda(const QVariant& texto) const;
    // The whole number of a value, rounded half to even; 0 when it is no number.
    long TextoAEntero(const QVariant& texto) const;
    // Whether the value is a number; an empty text is not.
    bool EsNumero(const QVariant& texto) const;

    // The text fitted to exactly the width: cut when longer, blanks added on the right when shorter.
    QString AjustarAncho(const QString& texto, int ancho) const;
    // The text right-aligned in the width (blanks on the left); a longer text is not cut.
    QString AlinearDerecha(const QString& texto, int ancho) const;
    // The text without any occurrence of the given characters.
    QString QuitarCaracter(const QString& texto, const QString& caracter, const QString& otro = {}) const;
    // Every occurrence of buscar replaced (letter case counts); an empty buscar changes nothing.
    QString Reemplazar(const QString& texto, const QString& buscar, const QString& reemplazo) const;
    QString ReemplazarTexto(const QString& texto, const QString& buscar, const QString& reemplazo) const
    {
        return Reemplazar(texto, buscar, reemplazo);
    }
    // A fixed-width field's text without its trailing blanks and NUL characters.
    QString TextoFijo(const QString& texto) const;
    // The complete SQL text literal: 'O''Brien'.
    QString TextoParaSQL(const QString& texto) const;
    // Which Oracle rewrite a statement needs: 2 when it holds a "SELECT [DISTINCT]
    // TOP n" clause, 1 otherwise, 0 for an empty text.
    int AdaptarOracle(const QString& sql) const;
    // Whether the value is one of the comma-separated items of the list, both
    // trimmed, letter case ignored; an empty value is in no list.
    bool EstaEnLista(const QString& valor, const QString& lista) const;
    bool EstaVacio(const QString& texto) const { return texto.isEmpty(); }
    // The path ending in exactly one '/' ('\' counts as a separator); an empty path stays empty.
    QString RutaConBarra(const QString& ruta) const;
    PartesRuta SepararRuta(const QString& ruta) const;
    // The text without control characters other than tab, CR and LF.
    QString LimpiarTexto(const QString& texto) const;
    // An amount in Spanish words: "MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100".
    QString ConvertirTexto(const QVariant& importe) const;

    // The date picker: starts on the date of the text (today when it holds none);
    // on acceptance the text receives the chosen date as a short date. Returns
    // whether a date was chosen.
    bool ElegirFecha(QString& texto, QWidget* padre = nullptr) const;
    // Common set-up of a window at load: the program's icon and font where the
    // window has none of its own, centred on its parent or on its screen. A
    // widget that is not a window is left alone.
    void PrepararFormulario(QWidget* formulario, int reservado = 0) const;
    // The run-time error dialog (Abort, Retry, Ignore); returns 3, 4 or 5.
    int MostrarError(const base::ErrObject& err, const QString& rutina = {}) const;
    int MostrarError(const std::exception& e, const QString& rutina = {}) const;

    // The stored form of a text and back: "B64:" followed by the Base64 of its
    // UTF-8 bytes. An encoding, not protection. Decodificar of a text without that
    // prefix (or not valid Base64 after it) gives it back unchanged, so a value
    // written by hand still reads.
    QString Codificar(const QString& texto) const;
    QString Decodificar(const QString& texto) const;
};

} // namespace suite
