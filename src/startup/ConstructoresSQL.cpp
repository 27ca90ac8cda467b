/*
 * Builds SQL texts from columns and values. ValorSQL collects pairs in the session's shared list,
 * with each value already turned into a literal, and ArmarSentenciaGrabacion or ArmarInsert joins
 * such a list into a statement without quoting anything further. Since the list outlives each
 * statement, the first ValorSQL of a new one should pass Nueva. The rest stands apart: one pair of
 * functions rewrites a text for Oracle, and ArmarCondicion joins conditions.
 */
#include "startup/ConstructoresSQL.h"

#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "suite/Instancias.h"

namespace startup {

QString AdaptarSQLOracle(const QString& sql)
{
    // The kind of database is told from the connection string, so the utilities are not asked
    // about the text on other connections.
    if (!suite::Conexion().CadenaConexion().contains(QStringLiteral("oracle"), Qt::CaseInsensitive)) { return sql; }
    return AdaptarTextoOracle(sql, suite::Utilidades().AdaptarOracle(sql));
}

QString AdaptarTextoOracle(const QString& sql, int respuestaAdaptarOracle)
{
    if (respuestaAdaptarOracle > 1) {
        if (!sql.contains(QStringLiteral("top "), Qt::CaseInsensitive)) { return sql; }
        // The test above wants "top" with a blank, but the cut is made at the first "top" of the
        // text, even one inside a longer word.
        const qsizetype top = sql.indexOf(QStringLiteral("top"), 0, Qt::CaseInsensitive);
        const QString cabeza = sql.left(top);
        const QString resto = sql.mid(top + 3);
        const qsizetype asterisco = resto.indexOf(QLatin1Char('*'));
        if (asterisco < 0) {
            throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, QStringLiteral("Llamada a procedimiento o argumento no válido"),
                               QStringLiteral("AdaptarSQLOracle"));
        }
        // "select top 10 * from T" splits into "select ", " 10 " and " from T", and comes out as
        // "select  *  from T WHERE ROWNUM <=  10 ", doubled blanks included.
        const QString filas = resto.left(asterisco);
        const QString cola = resto.mid(asterisco + 1);
        return cabeza + QStringLiteral(" * ") + cola + QStringLiteral(" WHERE ROWNUM <= ") + filas;
    }
    if (sql.toUpper() == QLatin1String("LEN")) { return QStringLiteral("LENGTH"); }
    return sql;
}

void ValorSQL(const QString& Campo, QString& Valor, const QString& Tipo, bool Nueva)
{
    QList<CampoValor>& lista = sesion().CamposValores;
    // Either way a blank pair ends the list, and last() below fills it.
    if (Nueva) { lista = {CampoValor{}}; }
    else { lista.append(CampoValor{}); }
    // Stripping comes before the test for NULL, so "'null'" also ends as a bare Null.
    Valor.remove(QLatin1Char('\''));
    CampoValor& ultimo = lista.last();
    ultimo.Campo = Campo;
    if (Valor.toUpper() == QLatin1String("NULL")) { ultimo.Valor = QStringLiteral("Null"); }
    else { ultimo.Valor = suite::Conexion().FormatoValor(Valor, Tipo); }
}

namespace {

QString columnas(const QList<CampoValor>& pares)
{
    QStringList l;
    for (const CampoValor& p : pares) { l << p.Campo; }
    return l.join(QLatin1Char(','));
}

QString valores(const QList<CampoValor>& pares)
{
    QStringList l;
    for (const CampoValor& p : pares) { l << p.Valor; }
    return l.join(QLatin1Char(','));
}

} // namespace

void ArmarSentenciaGrabacion(QList<CampoValor>& CamposValores, QStringList& Sentencias, const QString& Tabla,
                             bool EsActualizacion, QString& Condicion, bool ConservarCampos)
{
    QString sentencia;
    if (EsActualizacion) {
        QStringList pares;
        // The values go in as they are, since ValorSQL has already made literals of them.
        for (const CampoValor& p : CamposValores) { pares << p.Campo + QStringLiteral(" = ") + p.Valor; }
        // The word is looked for anywhere in the condition, not just at its start.
        if (!Condicion.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive)) {
            Condicion = QStringLiteral(" WHERE ") + Condicion;
        }
        sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") + pares.join(QLatin1Char(','))
            + QLatin1Char(' ') + Condicion;
    } else {
        sentencia = QStringLiteral("INSERT INTO ") + Tabla + QLatin1Char(' ') + QLatin1Char('(') + columnas(CamposValores)
            + QLatin1Char(')') + QStringLiteral(" VALUES (") + valores(CamposValores) + QLatin1Char(')');
    }
    Sentencias.append(sentencia);
    Sentencias.append(QString());
    // What remains is one blank pair, not an empty list. A following ValorSQL without Nueva would
    // append behind it, and the next statement would begin with an empty column. ArmarInsert, by
    // contrast, leaves the list truly empty.
    if (!ConservarCampos) { CamposValores = {CampoValor{}}; }
}

void ArmarInsert(QString& Sentencia, QList<CampoValor>& CamposValores, bool LimpiarCampos)
{
    Sentencia += QLatin1Char('(') + columnas(CamposValores) + QLatin1Char(')') + QStringLiteral(" VALUES (")
        + valores(CamposValores) + QLatin1Char(')');
    if (LimpiarCampos) { CamposValores.clear(); }
}

QString ArmarCondicion(const QString& Campo, const QString& Operador, const std::optional<QStringList>& Valores,
                       const QString& Conector, const QString& Delimitador, bool IncluirNulos, bool OmitirVacios)
{
    // A condition that holds for every row lets the caller join the result to others without
    // checking for an empty list.
    if (!Valores || Valores->isEmpty()) { return QStringLiteral("1=1"); }
    // The first value goes in even when blank, so each later term can put Conector in front of
    // itself. With Campo "C", Operador "=", Conector " or ", no delimiter and the values "1", " ",
    // "3", OmitirVacios gives "C=1 or C=3". The result has no brackets around it, which matters
    // when it is joined to other conditions.
    QString texto = Campo + Operador + Delimitador + Valores->at(0) + Delimitador;
    for (qsizetype i = 1; i < Valores->size(); ++i) {
        const QString& v = Valores->at(i);
        if (!OmitirVacios || !base::Trim(v).isEmpty()) {
            texto += Conector + Campo + Operador + Delimitador + v + Delimitador;
        }
    }
    if (IncluirNulos) { texto += Conector + Campo + QStringLiteral(" is null "); }
    return texto;
}

} // namespace startup
