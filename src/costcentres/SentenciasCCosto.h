#pragma once

#include "platform/base/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The SQL texts of the cost-centre distribution: reading the INSERT statements a
// host hands over, and writing the INSERT of a distribution row. Statements are
// read with the SQL tokenizer, never by searching characters; numbers inside SQL
// text are read with '.' as the decimal point whatever the user's settings are.
namespace costcentres {

// Stand-ins for values not known yet when the statements are built: the entry
// number and the sequence of the entry line. Written bare, replaced later.
inline const QString MarcaAsiento = QStringLiteral("@@@@9999");
inline const QString MarcaSecuencia = QStringLiteral("@@@@8888");

// One value of a VALUES list.
struct ValorSQL {
    QString texto;        // a string literal's content (doubled quotes undone), else the text as written, trimmed
    bool cadena = false;  // a string literal
    bool nulo = false;    // NULL
};

// An INSERT ... (columns) VALUES (...)[, (...)] statement.
struct InsercionSQL {
    QString tabla;                  // the table's own name: no owner, database or "@ADMIN_" prefix, no brackets
    QStringList columnas;           // without brackets
    QList<QList<ValorSQL>> filas;   // one list per VALUES row, as many values as columns

    // Position of a column (letter case ignored), -1 when the statement has none.
    int columna(const QString& nombre) const;
    // The value of a column in a row; an empty value when the statement has no such column.
    ValorSQL valor(int fila, const QString& nombre) const;
};

// The statement as an INSERT with a column list and VALUES rows, or nothing when
// it is anything else (UPDATE, DELETE, INSERT ... SELECT, a text that is no
// complete statement) or its rows do not match its columns.
std::optional<InsercionSQL> LeerInsercion(const QString& sentencia);

// A number of SQL text ("1500.50", "-3", "'25.5'" already unquoted); nothing when
// the text is no number.
std::optional<base::Currency> NumeroSQL(const QString& texto);
// A date of SQL text as the session reads it (day first: "15/03/2024", also
// "2024-03-15" and "20240315", with or without a time); invalid when it is none.
QDate FechaSQL(const QString& texto);

// The values of one row of MV_ASIENTOSCCOSTO.
struct RenglonCCosto {
    QString Periodo;
    QString NumeroAsiento;   // a whole number, MarcaAsiento, or empty (NULL)
    QString DebeHaber;
    QString TipoReg;
    QString Moneda;
    QDate Fecha;
    QString Cuenta;
    QString Secuencia;       // a whole number, MarcaSecuencia, or empty (NULL)
    QString CCosto;
    base::Currency Porcentaje;
    base::Currency Importe;
};

// The INSERT of one distribution row, on one line:
// INSERT INTO MV_ASIENTOSCCOSTO (PERIODO,...,Importe) VALUES ('2024',@@@@9999,...,60.00,600.00)
// Texts are quoted with their quotes doubled; the date is written day first, the
// way the session reads it, and its month fills MES_OPERATIVO; numbers carry the
// configured decimals (more when they have more). Throws RuntimeError (type
// mismatch) for an entry number or a sequence that is neither a whole number nor
// its stand-in, and for a missing date.
QString SentenciaCCosto(const RenglonCCosto& renglon);

// Every stand-in written bare in the statements replaced by the value; one
// inside a quoted text is left alone.
QString ReemplazarMarca(const QString& sentencias, const QString& marca, const QString& valor);

// The text as a whole number ("125", " 125", "-3"), or nothing.
std::optional<qint64> EnteroSQL(const QString& texto);

// The number of decimals amounts are shown with: the setting CantidadDecimales,
// or the regional currency digits when that is 0.
int DecimalesConfigurados();
// An amount as the distribution grid shows it: rounded to the configured
// decimals, regional decimal separator, no thousands separator.
QString TextoImporte(base::Currency importe);
// An amount rounded to the configured decimals.
base::Currency ImporteRedondeado(base::Currency importe);

} // namespace costcentres
