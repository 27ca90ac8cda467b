#pragma once

#include <QString>
#include <QVariant>

namespace startup {

// The settings table (sesion().TablaConfiguracion; a read or write that finds it
// blank sets it to "TA_CONFIGURACION"): one row per key with Grupo, Clave, Valor,
// ValorAux and PoliticaNegocio. Nothing is cached; every read is a query.
//
// Reads return the stored Valor as it is (a Null one as empty text) and put the
// row's ValorAux into ValorAux; a key without a row gives a single blank and an
// empty ValorAux. A missing or blank "THEME" reads "1". Errors go to
// InformarError under the routine's name; Ignore goes on, any other answer makes
// the read return the empty text.

// On the main connection; the empty text (ValorAux untouched) when it is closed.
QString Cfg(const QString& Clave, QString& ValorAux);
QString Cfg(const QString& Clave);
// On the main connection, without the connected test.
QString Cfg2(const QString& Clave, QString& ValorAux);
// On the statistics connection.
QString CfgQM(const QString& Clave, QString& ValorAux);
QString CfgQM(const QString& Clave);

// Writes a key at once (outside any transaction of the caller): the row whose
// Clave is the key (adding one when there is none) gets Grupo, the key trimmed
// and in capitals, Valor (trimmed with RecortarValor), PoliticaNegocio, and
// ValorAux trimmed unless it is empty (an empty one keeps the stored one).
// Failures are passed over without a message; the result tells whether the row
// was written, and Motivo, when given, receives the reason it was not.
bool GrabaDfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
              const QString& Grupo, bool RecortarValor, QString* Motivo = nullptr);
// The same on the statistics connection.
bool GrabaCfgQM(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
                const QString& Grupo, bool RecortarValor);

} // namespace startup
