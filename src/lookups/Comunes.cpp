/*
 * Turns recordset fields and variants into the text, numbers and comparisons the lookup routines
 * work with. Field reads go through Valor, which folds Null into an invalid QVariant, so the
 * conversions behind it meet one kind of empty. ValorNumerico and Menor tell real numbers from
 * text with the same test, esNumeroNativo. No state is held between calls.
 */
#include "lookups/Comunes.h"

#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "suite/Instancias.h"

#include <stdexcept>

namespace lookups::comun {

namespace {

bool esNumeroNativo(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        // Currency is registered at run time and has no constant to use as a case label, so it is
        // compared here.
        return v.metaType() == QMetaType::fromType<base::Currency>();
    }
}

double nativo(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<base::Currency>()) { return v.value<base::Currency>().toDouble(); }
    return v.toDouble();
}

} // namespace

QString Literal(const QString& texto) { return suite::Utilidades().TextoParaSQL(texto); }

bool Igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

bool EnLista(const QString& valor, std::initializer_list<const char*> lista)
{
    const QString v = base::Trim(valor);
    for (const char* n : lista) {
        if (Igual(v, n)) { return true; }
    }
    return false;
}

QVariant Valor(const ado::Recordset& rs, const QString& campo)
{
    const QVariant v = rs.Fields(campo).Value();
    return v.isNull() ? QVariant() : v;
}

QString Texto(const ado::Recordset& rs, const QString& campo) { return base::CStr(Valor(rs, campo)); }

double ValorNumerico(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull()) { return 0; }
    if (esNumeroNativo(valor)) { return nativo(valor); }
    if (valor.metaType().id() == QMetaType::QString) { return base::Val(valor.toString()); }
    return base::Val(base::CStr(valor));
}

bool Menor(const QVariant& a, const QVariant& b)
{
    const bool vaciaA = !a.isValid() || a.isNull();
    const bool vaciaB = !b.isValid() || b.isNull();
    const bool numA = !vaciaA && esNumeroNativo(a);
    const bool numB = !vaciaB && esNumeroNativo(b);
    // An empty side counts as 0 here; two empties give 0 < 0, so neither sorts before the other.
    if ((numA || vaciaA) && (numB || vaciaB)) { return ValorNumerico(a) < ValorNumerico(b); }
    const QString ta = vaciaA ? QString() : base::CStr(a);
    const QString tb = vaciaB ? QString() : base::CStr(b);
    // One side is a number and the other a text: 9 against "10" is true as numbers, while the
    // texts "9" and "10" compare by character and give false.
    if (numA || numB) {
        const QString& texto = numA ? tb : ta;
        if (!base::IsNumeric(texto)) {
            throw base::RuntimeError(base::ErrNumber::TypeMismatch, QStringLiteral("No coinciden los tipos"));
        }
        return (numA ? nativo(a) : base::Val(ta)) < (numB ? nativo(b) : base::Val(tb));
    }
    return ta.compare(tb, Qt::CaseInsensitive) < 0;
}

std::int16_t Entero16(double valor)
{
    try {
        return static_cast<std::int16_t>(base::CInt(valor));
    } catch (const std::overflow_error&) {
        // The standard exception becomes a RuntimeError with an error number, the form Menor
        // raises too.
        throw base::RuntimeError(base::ErrNumber::Overflow, QStringLiteral("Desbordamiento"));
    }
}

QString Ocho(double valor) { return base::Format(valor, QStringLiteral("00000000")); }

dialogs::ErrorSteps::Reporter ReportarErrorDatos(const QString& rutina)
{
    // rutina is captured by value because the reporter outlives this call.
    return [rutina](const base::ErrObject& e) { return suite::Conexion().MostrarErrorDatos(e, rutina); };
}

} // namespace lookups::comun
