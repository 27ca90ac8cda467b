/*
 * Checks the builders that turn field and value pairs into SQL text, comparing the exact strings,
 * blanks included. ValorSQL collects the pairs in the session's CamposValores, and
 * ArmarSentenciaGrabacion or ArmarInsert then builds the statement from that list. The order
 * matters: the first pair of a statement has to start a new list, or pairs kept from an earlier
 * one would be included. No statement is executed; the condition and Oracle helpers work on text
 * alone.
 */
#include "startup/ConstructoresSQL.h"

#include "support/PruebaBaseDatos.h"
#include "platform/base/VbError.h"

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The pairs live in the global session, so everything is reset before and after each test;
// otherwise pairs left by one test would show up in the next.
class ConstructoresSQL : public ::testing::Test {
protected:
    void SetUp() override { prueba::reiniciarTodo(); }
    void TearDown() override { prueba::reiniciarTodo(); }
};

} // namespace

TEST_F(ConstructoresSQL, InsertFromThePairsAndTheListGrowsWithEmptyElements)
{
    // Named variables rather than literals, because ValorSQL takes the value by reference and may
    // change it.
    QString a = q("MAQ1"), b = q("12.5"), c = q("null");
    // True in the last argument starts a new list and False appends to it. The third argument sets
    // the form: an apostrophe gives quoted text, @ a bare number, and the word null becomes an
    // unquoted Null in either spelling tested.
    ValorSQL(q("Maquina"), a, q("'"), true);
    ValorSQL(q("Importe"), b, q("@"), false);
    ValorSQL(q("Tarea"), c, q("'"), false);
    QStringList lista{QString()};
    QString condicion;
    ArmarSentenciaGrabacion(sesion().CamposValores, lista, q("Control_Acceso"), false, condicion, false);
    EXPECT_EQ(lista.value(1), q("INSERT INTO Control_Acceso (Maquina,Importe,Tarea) VALUES ('MAQ1',12.5,Null)"));
    ASSERT_EQ(sesion().CamposValores.size(), 1) << "the pairs start anew with one empty element";
    EXPECT_TRUE(sesion().CamposValores[0].Campo.isEmpty());

    QString d = q("x");
    ValorSQL(q("A"), d, q("'"), true);
    ArmarSentenciaGrabacion(sesion().CamposValores, lista, q("T"), false, condicion, false);
    // Each statement is followed by a fresh empty element: with two statements, they sit at 1 and
    // 3 while 0, 2 and 4 are empty.
    EXPECT_EQ(lista, (QStringList{QString(), lista[1], QString(), q("INSERT INTO T (A) VALUES ('x')"), QString()}));
}

TEST_F(ConstructoresSQL, UpdatePutsWhereBeforeAConditionThatLacksIt)
{
    QString v = q("3");
    // The same value is added under both types, giving the bare 3 and the quoted '3' in one
    // statement.
    ValorSQL(q("ESTADO"), v, q("@"), true);
    ValorSQL(q("IDMOTIVO"), v, q("'"), false);
    QStringList lista{QString()};
    QString condicion = q("x=1");
    ArmarSentenciaGrabacion(sesion().CamposValores, lista, q("MV_ASIENTOS"), true, condicion, true);
    // The two blanks before WHERE come from two places: one ends the SET part, the other starts
    // the completed condition " WHERE x=1".
    EXPECT_EQ(lista.value(1), q("UPDATE MV_ASIENTOS SET ESTADO = 3,IDMOTIVO = '3'  WHERE x=1"));
    EXPECT_EQ(condicion, q(" WHERE x=1")) << "the caller's condition changes too";
    EXPECT_EQ(sesion().CamposValores.size(), 2) << "ConservarCampos keeps the pairs";

    QString otra = q("where Y = 2");
    // The pairs kept by the previous call are used again. A condition that already begins with
    // "where", in lower case, is added as it is.
    ArmarSentenciaGrabacion(sesion().CamposValores, lista, q("T"), true, otra, false);
    EXPECT_EQ(lista.value(3), q("UPDATE T SET ESTADO = 3,IDMOTIVO = '3' where Y = 2"));
}

TEST_F(ConstructoresSQL, ValorSQLDropsApostrophesAlsoInTheCallersVariable)
{
    // The columns are the input, its type, the variable after the call and the SQL literal. In the
    // third case dropping the apostrophes leaves null, which then counts as Null; in the fourth
    // the comma becomes a point only in the literal, not in the variable.
    const std::tuple<const char*, const char*, const char*, const char*> casos[] = {
        {"O'Neil", "'", "ONeil", "'ONeil'"},
        {"NuLL", "'", "NuLL", "Null"},
        {"'null'", "'", "null", "Null"},
        {"1234,5", "@", "1234,5", "1234.5"},
    };
    for (const auto& [entrada, tipo, variable, literal] : casos) {
        QString valor = q(entrada);
        ValorSQL(q("C"), valor, q(tipo), true);
        EXPECT_EQ(valor, q(variable)) << entrada;
        EXPECT_EQ(sesion().CamposValores.last().Valor, q(literal)) << entrada;
    }
}

TEST_F(ConstructoresSQL, ArmarInsertCompletesTheHeadAndMayEmptyThePairs)
{
    QString a = q("1"), b = q("B");
    ValorSQL(q("N"), a, q("@"), true);
    ValorSQL(q("S"), b, q("'"), false);
    QString sentencia = q("INSERT INTO AUX_MV_CPTE ");
    // False keeps both pairs, so the next call can build from them again. True leaves the list
    // with no elements at all, unlike ArmarSentenciaGrabacion, which leaves one empty element.
    ArmarInsert(sentencia, sesion().CamposValores, false);
    EXPECT_EQ(sentencia, q("INSERT INTO AUX_MV_CPTE (N,S) VALUES (1,'B')"));
    EXPECT_EQ(sesion().CamposValores.size(), 2);
    QString otra = q("INSERT INTO X ");
    ArmarInsert(otra, sesion().CamposValores, true);
    EXPECT_TRUE(sesion().CamposValores.isEmpty());
}

TEST(ArmarCondicion, JoinsTheValuesWithTheConnector)
{
    struct Caso {
        // No value stands for a list that was not given, as opposed to an empty list.
        std::optional<QStringList> valores;
        const char* delimitador;
        bool nulos;
        bool omitir;
        const char* resultado;
    };
    // The column starts with a blank, hence the two blanks after each OR. With omission on, a
    // blank value is skipped after the first position but kept in it, as cases three and four
    // show. A missing or empty list gives 1=1, which holds for every row, even when nulls are
    // asked for.
    const Caso casos[] = {
        {QStringList{q("0"), q("3")}, "", false, false, " mv_asientos.estado=0 OR  mv_asientos.estado=3"},
        {QStringList{q("0"), q("2")}, "", true, false,
         " mv_asientos.estado=0 OR  mv_asientos.estado=2 OR  mv_asientos.estado is null "},
        {QStringList{q("A"), q(" "), q("B")}, "'", false, true, " mv_asientos.estado='A' OR  mv_asientos.estado='B'"},
        {QStringList{q(" "), q("B")}, "'", false, true, " mv_asientos.estado=' ' OR  mv_asientos.estado='B'"},
        {QStringList{q("A"), q("")}, "'", false, false, " mv_asientos.estado='A' OR  mv_asientos.estado=''"},
        {QStringList{}, "", false, false, "1=1"},
        {std::nullopt, "", true, false, "1=1"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ArmarCondicion(q(" mv_asientos.estado"), q("="), c.valores, q(" OR "), q(c.delimitador), c.nulos, c.omitir),
                  q(c.resultado));
    }
}

TEST(AdaptarSQLOracle, TopBecomesARownumConditionAndLenBecomesLength)
{
    EXPECT_EQ(AdaptarTextoOracle(q("select top 1 * from Control_Acceso  order by ID desc"), 2),
              q("select  *  from Control_Acceso  order by ID desc WHERE ROWNUM <=  1 "));
    EXPECT_EQ(AdaptarTextoOracle(q("select a from b"), 2), q("select a from b"));
    // LEN is replaced, in either case, when it is the whole text; inside a longer statement it is
    // left as written.
    EXPECT_EQ(AdaptarTextoOracle(q("len"), 1), q("LENGTH"));
    EXPECT_EQ(AdaptarTextoOracle(q("Len"), 0), q("LENGTH"));
    EXPECT_EQ(AdaptarTextoOracle(q("select len(a) from b"), 1), q("select len(a) from b"));
    EXPECT_THROW(AdaptarTextoOracle(q("select top 5 a from b"), 2), base::RuntimeError);
}

TEST(AdaptarSQLOracle, OtherConnectionsGetTheTextUnchanged)
{
    // This test has no fixture, so it resets the state itself. On the connection that leaves, even
    // a text with TOP or a lone LEN passes through untouched.
    prueba::reiniciarTodo();
    EXPECT_EQ(AdaptarSQLOracle(q("select top 1 * from X")), q("select top 1 * from X"));
    EXPECT_EQ(AdaptarSQLOracle(q("LEN")), q("LEN"));
}
