#pragma once

#include "startup/Sesion.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace startup {

// The statement adapted to an Oracle connection: without a TOP clause (its row
// count becomes a trailing ROWNUM condition) or, for the bare word LEN, LENGTH.
// Any other connection gets the text back unchanged. A text with "top " but no
// "*" after its first "top" raises RuntimeError (invalid argument).
QString AdaptarSQLOracle(const QString& sql);
// The rewrite itself, given the answer of Utilidades.AdaptarOracle for the text:
// above 1 the TOP clause, else the LEN rename.
QString AdaptarTextoOracle(const QString& sql, int respuestaAdaptarOracle);

// Appends one column and its value to sesion().CamposValores; Nueva starts the
// list anew. Apostrophes are removed from the value, in the caller's variable
// too. "NULL" in any letter case is stored as the bare Null; anything else as
// the literal the connection makes of it for the kind ("'" text and dates, "@"
// amounts).
void ValorSQL(const QString& Campo, QString& Valor, const QString& Tipo, bool Nueva);

// Builds an INSERT (EsActualizacion false) or an UPDATE of Tabla from the pairs
// and appends it, then one empty element, to the statement list. An UPDATE's
// condition without the word WHERE gets " WHERE " in front, in the caller's
// variable too. The pairs are cleared afterwards unless ConservarCampos.
void ArmarSentenciaGrabacion(QList<CampoValor>& CamposValores, QStringList& Sentencias, const QString& Tabla,
                             bool EsActualizacion, QString& Condicion, bool ConservarCampos);

// Completes an INSERT whose head ("INSERT INTO table ") is in Sentencia with the
// column and value lists; LimpiarCampos empties the pairs afterwards.
void ArmarInsert(QString& Sentencia, QList<CampoValor>& CamposValores, bool LimpiarCampos);

// Campo Operador value joined by Conector for every value (the first always,
// the later ones only when not blank if OmitirVacios), each value between the
// delimiters; IncluirNulos adds Conector Campo " is null ". Without values
// (nullopt or an empty list) the condition that always holds, "1=1".
QString ArmarCondicion(const QString& Campo, const QString& Operador, const std::optional<QStringList>& Valores,
                       const QString& Conector, const QString& Delimitador, bool IncluirNulos, bool OmitirVacios);

} // namespace startup
