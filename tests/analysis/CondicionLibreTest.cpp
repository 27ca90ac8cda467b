/*
 * Checks which hand-written conditions and column lists are accepted over a fixed set of columns.
 * ProblemaCondicion and ProblemaListaColumnas both return an empty text for "accepted" and
 * otherwise the reason, in Spanish, so the tests compare either emptiness or the exact message. No
 * database is involved.
 */
#include "analysis/CondicionLibre.h"

#include <gtest/gtest.h>

using namespace analysis;

namespace {

// The only names a condition may use here. CLAVE is not among them, and several refusals depend on
// that.
const QStringList kColumnas = {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("FECHA"),
                               QStringLiteral("CUENTA"), QStringLiteral("IMPORTE"), QStringLiteral("ANULADA")};

struct Caso {
    const char* condicion;
    bool aceptada;
};

} // namespace

TEST(CondicionLibre, AcceptsOneBooleanExpressionOverTheColumnsOnly)
{
    // The accepted rows cover names in brackets or any letter case, N'' literals and doubled
    // quotes. Among the refused, "TC" alone is a value and not a comparison, and "TC = 'FC' TC"
    // has text left over after a complete expression.
    const Caso casos[] = {
        {"ANULADA = 0", true},
        {"tc='FC' or tc = 'NC'", true},
        {"(CUENTA LIKE '112%' AND IMPORTE >= 100.5) OR NOT TC IN ('PR', 'OT')", true},
        {"IMPORTE BETWEEN -10 AND 200 and FECHA is not null", true},
        {"[Cuenta] <> N'x''y' and cuenta not like '%a%'", true},
        {"NOT FECHA IS NULL", true},
        {"IMPORTE > CUENTA", true},
        // refused
        {"", false},
        {"ANULADA = 0; DROP TABLE TA_CONFIGURACION", false},
        {"ANULADA = 0 -- y lo demás", false},
        {"ANULADA = 0 /* nada */", false},
        {"TC = 'FC' OR 1 IN (SELECT 1 FROM ta_usuarios)", false},
        {"(SELECT count(*) FROM ta_usuarios) > 0", false},
        {"EXISTS (SELECT 1 FROM ta_usuarios)", false},
        {"upper(TC) = 'FC'", false},
        {"CLAVE = 'x'", false},                 // not a column of the view
        {"ta_usuarios.NOMBRE = 'x'", false},
        {"TC = @usuario", false},
        {"TC = 'FC' UNION SELECT 1", false},
        {"TC = 'FC' TC", false},
        {"TC = 'sin cerrar", false},
        {"(TC = 'FC'", false},
        {"TC", false},
        {"TC = 'FC' AND", false},
        {"TC + 'x' = 'FCx'", false},
        {"\"TC\" = 'FC'", false},
        {"<script>alert(1)</script>", false},
    };
    for (const Caso& c : casos) {
        const QString problema = ProblemaCondicion(QString::fromUtf8(c.condicion), kColumnas);
        EXPECT_EQ(problema.isEmpty(), c.aceptada) << c.condicion << " -> " << problema.toStdString();
    }
}

TEST(CondicionLibre, ExplainsWhyItRefuses)
{
    // The message repeats the name as it was typed, so the user can find it in the condition.
    EXPECT_EQ(ProblemaCondicion(QStringLiteral("CLAVE = 1"), kColumnas), QStringLiteral("«CLAVE» no es una columna de la vista"));
    EXPECT_EQ(ProblemaCondicion(QStringLiteral("TC = 1; x"), kColumnas),
              QStringLiteral("no se admite «;»: la condición es una sola expresión"));
    EXPECT_EQ(ProblemaCondicion(QStringLiteral("TC = 1 --"), kColumnas), QStringLiteral("no se admiten comentarios"));
    EXPECT_EQ(ProblemaCondicion(QStringLiteral("len(TC) = 2"), kColumnas), QStringLiteral("no se admiten funciones («len»)"));
}

TEST(CondicionLibre, NestingIsFollowedUpToTheLimitOnly)
{
    const QString demasiado = QStringLiteral("la condición anida demasiados niveles (más de 200)");
    // Both helpers wrap a valid comparison in n levels, so depth is the only thing that can cause
    // a refusal.
    auto parentesis = [](int n) { return QString(n, u'(') + QStringLiteral("TC = 'PR'") + QString(n, u')'); };
    auto negaciones = [](int n) { return QStringLiteral("NOT ").repeated(n) + QStringLiteral("ANULADA = 1"); };
    // Exactly 200 levels still pass; 201 are refused, whether made of brackets or of NOT.
    EXPECT_EQ(ProblemaCondicion(parentesis(200), kColumnas), QString());
    EXPECT_EQ(ProblemaCondicion(negaciones(100) + QStringLiteral(" AND ") + parentesis(100), kColumnas), QString());
    EXPECT_EQ(ProblemaCondicion(parentesis(201), kColumnas), demasiado);
    EXPECT_EQ(ProblemaCondicion(negaciones(201), kColumnas), demasiado);
    // 101 brackets and 101 negations alternate, 202 levels in all. Neither kind passes 200 by
    // itself, so this fails unless both share one count.
    EXPECT_EQ(ProblemaCondicion(QStringLiteral("(NOT ").repeated(101) + QStringLiteral("TC = 'PR'") + QString(101, u')'), kColumnas),
              demasiado);
    // Deep enough to end the program if it were followed.
    EXPECT_EQ(ProblemaCondicion(parentesis(100000), kColumnas), demasiado);
}

TEST(CondicionLibre, ColumnListsNameColumnsOfTheView)
{
    EXPECT_TRUE(ProblemaListaColumnas(QStringLiteral("Cuenta, tc ,IMPORTE"), kColumnas).isEmpty());
    // A blank list is valid: it names nothing that could be wrong.
    EXPECT_TRUE(ProblemaListaColumnas(QStringLiteral("  "), kColumnas).isEmpty());
    // Directions are allowed only in the order form; in the default form below, "FECHA desc" is
    // taken whole as a column name and refused.
    EXPECT_TRUE(ProblemaListaColumnas(QStringLiteral("CUENTA, FECHA desc,TC ASC"), kColumnas, FormaLista::Orden).isEmpty());
    EXPECT_EQ(ProblemaListaColumnas(QStringLiteral("CUENTA, FECHA desc"), kColumnas),
              QStringLiteral("«FECHA desc» no es una columna de la vista"));
    // An empty item between commas is refused, unlike an empty list.
    EXPECT_FALSE(ProblemaListaColumnas(QStringLiteral("CUENTA,,TC"), kColumnas).isEmpty());
    EXPECT_FALSE(ProblemaListaColumnas(QStringLiteral("CUENTA from ta_usuarios --"), kColumnas).isEmpty());
    EXPECT_FALSE(ProblemaListaColumnas(QStringLiteral("(select 1)"), kColumnas, FormaLista::Orden).isEmpty());
    EXPECT_FALSE(ProblemaListaColumnas(QStringLiteral("CUENTA; DELETE TA_CONFIGURACION"), kColumnas).isEmpty());
}
