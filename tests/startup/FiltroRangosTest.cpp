/*
 * Checks how ArmarWhereRangos turns a list of from/to filters into a SQL Where text, or into a
 * message when a range is wrong. The tests build filters with filtro, run them through armar and
 * compare the texts that come back. The column type number decides whether a bound is read as a
 * date, a number or text, and so how it is compared and quoted. A wrong range stops the walk over
 * the list, which also settles what the Where text holds at that point.
 */
#include "startup/FiltroRangos.h"

#include "support/PruebaBaseDatos.h"

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

FiltroCampo filtro(const char* desde, const char* hasta, const char* campo, std::int16_t tipo)
{
    FiltroCampo f;
    f.Desde = q(desde);
    f.Hasta = q(hasta);
    f.Campo = q(campo);
    f.Tipo = tipo;
    return f;
}

struct Resultado {
    QString where;
    QString mensaje;
};

Resultado armar(const QList<FiltroCampo>& filtros, bool recortar = false, bool doblar = false)
{
    Resultado r;
    ArmarWhereRangos(filtros, r.where, r.mensaje, recortar, doblar);
    return r;
}

class FiltroRangos : public ::testing::Test {
protected:
    void SetUp() override { prueba::reiniciarTodo(); }
};

} // namespace

TEST_F(FiltroRangos, ConditionsOfEachTypeOfColumn)
{
    struct Caso {
        FiltroCampo f;
        bool recortar;
        bool doblar;
        const char* where;
    };
    // Dates come out with four-digit years and, when a time was given, with seconds: 5/4/24
    // becomes 05/04/2024. In numbers the point groups thousands and the comma marks decimals, so
    // 1.234,5 becomes 1234.5; type 2 turns 2,5 into 2. With doblar the finished literal has its
    // quotes doubled once more, O'B to 'O''B' to ''O''''B''. Bounds of blanks count as empty.
    const Caso casos[] = {
        {filtro("05/03/2024", "5/4/24", "FECHA", 7), false, false,
         " Where FECHA >= '05/03/2024'  AND FECHA <= '05/04/2024' "},
        {filtro("", "05/03/2024 10:30", "FECHA", 7), false, false, " Where FECHA <= '05/03/2024 10:30:00' "},
        {filtro("1.234,5", "", "IMPORTE", 6), false, false, " Where IMPORTE >= 1234.5 "},
        {filtro("", "99", "NUMERO", 20), false, false, " Where NUMERO <= 99 "},
        {filtro("2,5", "10", "CANT", 2), false, false, " Where CANT >= 2  AND CANT <= 10 "},
        {filtro("9", "10", "NUMERO", TipoEnteroConvertido), false, false,
         " Where Convert(int,NUMERO) >= 9  AND Convert(int,NUMERO) <= 10 "},
        {filtro("A", "b", "CODIGO", 129), false, false, " Where CODIGO >= 'A'  AND CODIGO <= 'b' "},
        {filtro(" O'B", "", "NOMBRE", 200), true, false, " Where lTrim(RTrim(NOMBRE)) >= ' O''B' "},
        {filtro("O'B", "", "NOMBRE", 200), false, true, " Where NOMBRE >= ''O''''B'' "},
        {filtro("   ", "  ", "NOMBRE", 200), false, false, ""},
    };
    for (const Caso& c : casos) {
        const Resultado r = armar({c.f}, c.recortar, c.doblar);
        EXPECT_EQ(r.where, q(c.where)) << c.f.Campo.toStdString() << " " << c.f.Desde.toStdString();
        EXPECT_TRUE(r.mensaje.isEmpty()) << r.mensaje.toStdString();
    }
}

TEST_F(FiltroRangos, SeveralFiltersAreJoinedAndEmptyOnesSkipped)
{
    // B has neither bound and must leave no stray AND between A and C.
    const Resultado r = armar({filtro("1", "", "A", 20), filtro("", "", "B", 129), filtro("", "X", "C", 129)});
    EXPECT_EQ(r.where, q(" Where A >= 1  AND C <= 'X' "));
    EXPECT_EQ(armar({}).where, QString());
}

TEST_F(FiltroRangos, BadRangesStopWithTheirMessage)
{
    struct Caso {
        FiltroCampo f;
        const char* mensaje;
    };
    // Some pairs are wrong only under the right comparison: B to a would pass by character code
    // (66 before 97), and 10 to 9 would pass as text. When both bounds are unreadable, the from
    // side is the one reported.
    const Caso casos[] = {
        {filtro("32/01/2024", "", "FECHA", 7), "Fecha Desde Incorrecta , Campo : FECHA"},
        {filtro("", "mañana", "FECHA", 7), "Fecha Hasta Incorrecta , Campo : FECHA"},
        {filtro("x", "y", "FECHA", 7), "Fecha Desde Incorrecta , Campo : FECHA"},
        {filtro("05/03/2024 10:00:00", "05/03/2024 09:59:59", "FECHA", 7), "Fecha Desde Mayor que Hasta , Campo : FECHA"},
        {filtro("B", "a", "CODIGO", 129), "Desde Mayor que Hasta, Campo : CODIGO"},
        {filtro("10", "9", "NUMERO", 20), "Desde Mayor que Hasta, Campo : NUMERO"},
        {filtro("10", "9", "NUMERO", TipoEnteroConvertido), "Desde Mayor que Hasta, Campo : NUMERO"},
        {filtro("1,5", "1,25", "IMPORTE", 6), "Desde Mayor que Hasta, Campo : IMPORTE"},
        {filtro("abc", "", "IMPORTE", 5), "Valor Desde Incorrecto , Campo : IMPORTE"},
        {filtro("", "1;DROP", "IMPORTE", 5), "Valor Hasta Incorrecto , Campo : IMPORTE"},
    };
    for (const Caso& c : casos) {
        const Resultado r = armar({c.f});
        EXPECT_EQ(r.mensaje, q(c.mensaje)) << c.f.Desde.toStdString() << ".." << c.f.Hasta.toStdString();
        EXPECT_EQ(r.where, QString());
    }
}

TEST_F(FiltroRangos, TypesOutsideTheListAreText)
{
    EXPECT_EQ(armar({filtro("1", "", "A", 3)}).where, q(" Where A >= '1' "));
    // As text 9 sorts after 10, because the first characters decide, so a pair that is a good
    // numeric range is refused here.
    EXPECT_EQ(armar({filtro("9", "10", "A", 3)}).mensaje, q("Desde Mayor que Hasta, Campo : A"));
}

TEST_F(FiltroRangos, AcceptedEdgesOfARange)
{
    EXPECT_TRUE(armar({filtro("05/03/2024", "05/03/2024", "F", 7)}).mensaje.isEmpty()) << "equal dates";
    EXPECT_TRUE(armar({filtro("a", "B", "C", 129)}).mensaje.isEmpty()) << "letter case ignored";
    // Numbers compare as numbers, whatever the column type: 9 to 10 is a range.
    EXPECT_TRUE(armar({filtro("9", "10", "N", TipoEnteroConvertido)}).mensaje.isEmpty());
    EXPECT_TRUE(armar({filtro("3000000000", "4000000000", "N", 20)}).mensaje.isEmpty()) << "beyond 32 bits";
}

TEST_F(FiltroRangos, OnlyTheFirstBadFilterIsReportedWithTheConditionsBeforeIt)
{
    const Resultado r = armar({filtro("1", "2", "A", 20), filtro("", "Z", "B", 129), filtro("B", "a", "C", 129),
                               filtro("9", "1", "D", 20)});
    EXPECT_EQ(r.mensaje, q("Desde Mayor que Hasta, Campo : C"));
    // The leading Where is missing after a stop: the text holds just the conditions gathered so
    // far. D is wrong too, but C ended the walk first.
    EXPECT_EQ(r.where, q("A >= 1  AND A <= 2  AND B <= 'Z' "));
}
