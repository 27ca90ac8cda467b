// The texts the paged grid builds: query analysis, column lists, the page
// statement of each engine, the WHERE part, the count statement, sorting and
// search terms.
#include "grid/ModExportarExcel.h"
#include "grid/SentenciasGrilla.h"
#include "support/ImprimirQString.h"

#include <QDateTime>


#include <gtest/gtest.h>

using namespace grid;

namespace {

// Literals are decoded as UTF-8 so that accented text, such as the alias [Código Empleado] below,
// compares equal to what the analysis returns.
QString q(const char* s) { return QString::fromUtf8(s); }

// The blank added after the query gives its last word a delimiter. The handler answers 3 to any
// report without recording it, so tests using this helper judge the analysis by its list alone;
// the next test but one counts the reports.
QList<Equivalencia> analizar(const char* sql)
{
    return CargarEquivalencias(q(sql) + u' ', [](const base::ErrObject&) { return 3; });
}

} // namespace

TEST(AnalisisConsulta, AliasesBecomeExpressionAndAliasPairs)
{
    struct Caso {
        const char* sql;
        QList<Equivalencia> pares;
    };
    // Every expected list closes with an empty pair, so a query without aliases yields just that
    // pair and not an empty list. Names come out bracketed once: c.Codigo is wrapped whole, a name
    // already in brackets gets no second pair, and the parentheses of SUM(Importe) are dropped,
    // giving [SUMImporte].
    const QList<Caso> casos = {
        {"SELECT Codigo as Cod, Nombre as Nom FROM Empleados", {{q("[Codigo]"), q("[Cod]")}, {q("[Nombre]"), q("[Nom]")}, {}}},
        {"SELECT c.Codigo AS [Código Empleado] FROM Empleados c", {{q("[c.Codigo]"), q("[Código Empleado]")}, {}}},
        {"SELECT [Nombre Completo] as NC FROM T", {{q("[Nombre Completo]"), q("[NC]")}, {}}},
        {"SELECT SUM(Importe) as Total FROM T", {{q("[SUMImporte]"), q("[Total]")}, {}}},
        {"SELECT Codigo, Nombre FROM T", {{}}},
    };
    for (const Caso& c : casos) { EXPECT_EQ(analizar(c.sql), c.pares) << c.sql; }
}

TEST(AnalisisConsulta, AnAliasThatCannotBeCutIsReportedAndTheAnalysisEnds)
{
    // The second "as" belongs to the table after FROM, so no column alias can be cut there. It
    // must be reported exactly once, while the pair already found for a and the closing empty pair
    // stay in the list.
    int informes = 0;
    const auto lista = CargarEquivalencias(q("SELECT a as x, b FROM T as t"), [&](const base::ErrObject& e) {
        ++informes;
        EXPECT_EQ(e.Number, base::ErrNumber::InvalidProcedureCall);
        return 5;   // ignore: go on after it
    });
    EXPECT_EQ(informes, 1);
    EXPECT_EQ(lista, (QList<Equivalencia>{{q("[a]"), q("[x]")}, {}}));
}

TEST(AnalisisConsulta, EquiCampoLooksUpBothWaysIgnoringCaseAndBlanks)
{
    const auto lista = analizar("SELECT Codigo as Cod, Nombre as Nom FROM Empleados");
    // With false the alias is looked up and its expression returned; with true it goes from
    // expression to alias. A name found in neither direction comes back unchanged, also when the
    // list holds only the empty pair.
    EXPECT_EQ(EquiCampo(lista, q("[cod]"), false), q("[Codigo]"));
    EXPECT_EQ(EquiCampo(lista, q("[ Cod ]"), false), q("[Codigo]"));
    EXPECT_EQ(EquiCampo(lista, q("[Codigo]"), true), q("[Cod]"));
    EXPECT_EQ(EquiCampo(lista, q("[Otro]"), false), q("[Otro]"));
    EXPECT_EQ(EquiCampo(analizar("SELECT a FROM T"), q("[a]"), false), q("[a]"));
}

TEST(AnalisisConsulta, MainTableJoinsAndProbe)
{
    // The result is everything between FROM and the next clause, so a table alias stays attached
    // to its table.
    EXPECT_EQ(TablaPrincipal(q("SELECT Codigo FROM Empleados c where Activo = 1 ")), q("Empleados c"));
    EXPECT_EQ(TablaPrincipal(q("SELECT Codigo FROM Empleados ORDER BY Nombre ")), q("Empleados"));
    EXPECT_TRUE(TieneJoinOAgrupacion(q("SELECT a FROM T INNER JOIN U ON 1=1 ")));
    EXPECT_TRUE(TieneJoinOAgrupacion(q("SELECT a FROM T Group By a ")));
    // A column name that merely begins with "join" must not count as a join, or a plain query
    // would lose its paging.
    EXPECT_FALSE(TieneJoinOAgrupacion(q("SELECT joined FROM T ")));
    EXPECT_TRUE(NoPaginable(q("exec sp_algo ")));
    // The probe drops the ORDER BY and puts TOP 1 after SELECT, inside subqueries too. A query
    // that already has a TOP, or has no ORDER BY, passes through untouched.
    EXPECT_EQ(ConsultaSondeo(q("SELECT a FROM T ORDER BY a ")), q("SELECT TOP 1 a FROM T "));
    EXPECT_EQ(ConsultaSondeo(q("select a FROM T where b in (select b from U) order by a ")),
              q("SELECT TOP 1 a FROM T where b in (SELECT TOP 1 b from U) "));
    EXPECT_EQ(ConsultaSondeo(q("SELECT TOP 5 a FROM T ORDER BY a ")), q("SELECT TOP 5 a FROM T ORDER BY a "));
    EXPECT_EQ(ConsultaSondeo(q("SELECT a FROM T ")), q("SELECT a FROM T "));
}

TEST(ListaDeCampos, WithoutAChoiceDatesAndAmountsAreConverted)
{
    // The number beside each name decides its treatment: here 135 gets the date conversion and 6
    // the decimal one, while 203 and 205 are left out of both lists and of the search box.
    const std::vector<ColumnaConsulta> columnas = {
        {q("Fecha"), 135}, {q("Nombre"), 200}, {q("Importe"), 6}, {q("Total"), 131}, {q("Notas"), 203}, {q("Foto"), 205}};
    const QString sondeo = q("SELECT Fecha, Nombre, Importe, a+b AS Total, Notas, Foto FROM T ");
    const ListasCampos r = CargarCampos(columnas, sondeo, 120, QString(), false, QString());
    // The comma inside Decimal(10,2) is held as the character U+00E2, so it can be told apart from
    // the commas that separate columns; ListaSeleccion turns it back. The escape takes exactly
    // four hex digits, so the final 2 is a separate character. No key was passed, hence the bare
    // ID at the end.
    EXPECT_EQ(r.campos, q(" CONVERT(NVARCHAR,[Fecha],120) AS [Fecha], [Nombre], CONVERT(Decimal(10\u00E22),[Importe]) AS "
                          "[Importe], [Total], ID"));
    EXPECT_EQ(r.listaCampos, q("[Fecha], [Nombre],[Importe],[Total], ID"));
    // Positions count from zero and stand between bars: Fecha is the first column, so "|0|".
    EXPECT_EQ(r.ordinalesFecha, q("|0|"));
    EXPECT_EQ(r.filtro, (QStringList{q("Todos"), q("Fecha"), q("Nombre"), q("Importe"), q("Total")}));
}

TEST(ListaDeCampos, KeyColumnAndChoice)
{
    // The key is added bare unless a bracketed ID is listed; CODIGO is added even when listed.
    EXPECT_EQ(CargarCampos({{q("CODIGO"), 200}}, q("x"), 103, q("CODIGO"), false, {}).campos, q("[CODIGO], CODIGO"));
    EXPECT_EQ(CargarCampos({{q("ID"), 3}, {q("A"), 200}}, q("x"), 103, q("ID"), false, {}).campos, q("[ID], [A]"));
    // The two lists treat the key differently: campos leaves out the bare ID when [ID] is present,
    // as in the case above, but listaCampos still adds it.
    EXPECT_EQ(CargarCampos({{q("ID"), 3}}, q("x"), 103, q("ID"), false, {}).listaCampos, q("[ID], ID"));
    // When no column survives, the key stands alone with no leading comma.
    EXPECT_EQ(CargarCampos({{q("Notas"), 203}}, q("x"), 103, QString(), false, {}).campos, q("ID"));
    // Comparison is exact, so letter case matters: an amount standing alone is written with
    // "decimal", while the one following other columns above has "Decimal".
    EXPECT_EQ(CargarCampos({{q("Importe"), 6}}, q("x"), 103, QString(), false, {}).campos,
              q(" CONVERT(decimal(10\u00E22),[Importe]) AS [Importe], ID"));
    // With a choice: lower-case conversion, no decimal, and the search box from the chosen columns.
    const ListasCampos b = CargarCampos({{q("Alta"), 135}, {q("Importe"), 6}}, q("x"), 103, q("ID"), true, q("[Codigo],[Alta], ID"));
    EXPECT_EQ(b.campos, q("convert(nvarchar,[Alta],103) as [Alta], [Importe], ID"));
    // The search box follows the chosen text, not the columns: Codigo appears although no such
    // column was passed, and the unbracketed ID is skipped.
    EXPECT_EQ(b.filtro, (QStringList{q("Todos"), q("Codigo"), q("Alta")}));
    EXPECT_TRUE(b.ordinalesFecha.isEmpty());
    EXPECT_EQ(CargarCampos({}, q("x"), 103, q("ID"), true, QString()).filtro, QStringList{q("Todos")});
}

TEST(ListaDeCampos, AliasesGoBackToTheirExpressions)
{
    const auto lista = analizar("SELECT Codigo as Cod, Nombre FROM Clientes");
    // Here the items are separated by bars. Only a column with a known alias is rewritten as
    // "expression as alias"; the rest, including the bare key, pass as they are.
    EXPECT_EQ(AplicarEquivalencias(lista, q("[Cod]| [Nombre]| ID")), q("[Codigo] as [Cod]| [Nombre]| ID"));
    // Separating commas become bars, even the one between the CONVERT arguments, and the U+00E2
    // mark becomes a real comma. Were the mark restored first, decimal(10,2) would be split as
    // well. A non-empty second argument replaces the first, as the next case shows.
    EXPECT_EQ(ListaSeleccion(q(" CONVERT(decimal(10\u00E22),[Importe]) AS [Importe], [A]"), QString()),
              q(" CONVERT(decimal(10,2)|[Importe]) AS [Importe]| [A]"));
    EXPECT_EQ(ListaSeleccion(q("x"), q("[a], [b], ID")), q("[a]| [b]| ID"));
}

namespace {

// Builds a page request with five rows per page, so page n skips (n - 1) * 5 rows. The two blanks
// added to the query survive in the ORDER BY copied from it, which is why the expected texts below
// have them before a closing parenthesis.
ConsultaPagina clientes(const char* sql, long pagina, Sql filtro = {})
{
    ConsultaPagina c;
    c.sql = q(sql) + q("  ");
    c.primaryKey = q("Codigo");
    c.pageSize = 5;
    c.pagina = pagina;
    c.find = 2;
    c.filtro = std::move(filtro);
    c.orderBy = ArmarOrderBy(QString(), c.sql, 0, QString(), 1);
    c.lista = q("[Codigo], [Nombre], Codigo");
    return c;
}

} // namespace

TEST(SentenciaPagina, SqlServerFormAsWritten)
{
    const ConsultaPagina c = clientes("SELECT Codigo, Nombre FROM Clientes ORDER BY Nombre", 3);
    // Page 3 skips (3 - 1) * 5 = 10 rows, hence TOP 10 in the key subquery. The order is repeated
    // at all three levels: the subquery and the page must agree on which rows come first, and the
    // outer SELECT needs its own sort because a derived table guarantees none.
    EXPECT_EQ(SentenciaPagina(c, Dialecto::SqlServer).texto,
              q("SELECT  [Codigo], [Nombre], Codigo  FROM (SELECT TOP 5 *  FROM Clientes WHERE Codigo NOT IN (SELECT TOP 10 "
                "Codigo FROM Clientes   ORDER BY Nombre  )   ORDER BY Nombre  ) AS Paginacion   ORDER BY Nombre  "));

    // The query's own condition is bracketed where it meets the key test.
    const ConsultaPagina w = clientes("SELECT Codigo, Nombre FROM Clientes WHERE Activo = 1 ORDER BY Nombre", 3);
    EXPECT_EQ(SentenciaPagina(w, Dialecto::SqlServer).texto,
              q("SELECT  [Codigo], [Nombre], Codigo  FROM (SELECT TOP 5 *  FROM Clientes WHERE Codigo NOT IN (SELECT TOP 10 "
                "Codigo FROM Clientes WHERE Activo = 1   ORDER BY Nombre  )  and (Activo = 1)  ORDER BY Nombre  ) AS "
                "Paginacion WHERE Activo = 1   ORDER BY Nombre  "));

    // A search: the text is bound, rendered here as the literal it stands for.
    const Sql f = TerminoBusqueda({{q("[Nombre]"), false}}, q("ab"), false);
    const ConsultaPagina b = clientes("SELECT Codigo, Nombre FROM Clientes ORDER BY Nombre", 1, f);
    const Sql s = SentenciaPagina(b, Dialecto::SqlServer);
    // The search condition stands in three places, so its value is bound three times, in the order
    // of the placeholders. On page 1 the subquery is TOP 0 and excludes nothing.
    EXPECT_EQ(s.valores, (QVariantList{q("%ab%"), q("%ab%"), q("%ab%")}));
    EXPECT_EQ(s.conLiterales(),
              q("SELECT  [Codigo], [Nombre], Codigo  FROM (SELECT TOP 5 *  FROM Clientes WHERE Codigo NOT IN (SELECT TOP 0 "
                "Codigo FROM Clientes  where  CONVERT(NVARCHAR,[Nombre]) LIKE '%ab%'  ORDER BY Nombre  )  and  "
                "CONVERT(NVARCHAR,[Nombre]) LIKE '%ab%'  ORDER BY Nombre  ) AS Paginacion  where  CONVERT(NVARCHAR,[Nombre]) "
                "LIKE '%ab%'  ORDER BY Nombre  "));
    // The count statement keeps the query's columns and adds the search, but drops the ORDER BY,
    // which has no effect on a count.
    EXPECT_EQ(SentenciaConteo(b.sql, f, b.lista).conLiterales(),
              q("SELECT Codigo, Nombre FROM Clientes where  CONVERT(NVARCHAR,[Nombre]) LIKE '%ab%'"));

    // Searching the page only: the search limits the skipped rows, not the page's.
    ConsultaPagina una = b;
    una.find = 1;
    EXPECT_EQ(SentenciaPagina(una, Dialecto::SqlServer).valores.size(), 2);
}

TEST(SentenciaPagina, NoOrderFallsBackToTheKeyAndEmptyKeyIsId)
{
    ConsultaPagina c = clientes("SELECT Codigo, Nombre FROM Clientes", 2);
    // The key takes the place of the missing order at every level, since paging by TOP needs a
    // defined order. Page 2 skips (2 - 1) * 5 = 5 rows.
    EXPECT_EQ(SentenciaPagina(c, Dialecto::SqlServer).texto,
              q("SELECT  [Codigo], [Nombre], Codigo  FROM (SELECT TOP 5 *  FROM Clientes WHERE Codigo NOT IN (SELECT TOP 5 "
                "Codigo FROM Clientes   ORDER BY Codigo )   ORDER BY Codigo ) AS Paginacion   ORDER BY Codigo "));
    c.primaryKey.clear();
    EXPECT_TRUE(SentenciaPagina(c, Dialecto::SqlServer).texto.contains(q("WHERE ID NOT IN (SELECT TOP 5 ID FROM")));
}

TEST(SentenciaPagina, SqliteAndOracleForms)
{
    const Sql f = TerminoBusqueda({{q("[Nombre]"), false}}, q("ab"), false);
    const ConsultaPagina c = clientes("SELECT Codigo, Nombre FROM Clientes WHERE Activo = 1 ORDER BY Nombre", 3, f);
    const Sql lite = SentenciaPagina(c, Dialecto::SQLite);
    // The key is appended to the inner order so that rows with equal Nombre keep a fixed sequence
    // and cannot move between pages. The condition appears once, so one value is bound.
    EXPECT_EQ(lite.texto, q("SELECT  [Codigo], [Nombre], Codigo  FROM (SELECT * FROM Clientes WHERE (Activo = 1) AND  "
                            "CONVERT(NVARCHAR,[Nombre]) LIKE ? ORDER BY Nombre, Codigo LIMIT 5 OFFSET 10) AS Paginacion "
                            "ORDER BY Nombre"));
    EXPECT_EQ(lite.valores, QVariantList{q("%ab%")});
    const Sql ora = SentenciaPagina(c, Dialecto::Oracle);
    // Page 3 takes row numbers 11 to 15. The table gets an alias because Oracle does not accept a
    // bare * next to another selected column.
    EXPECT_EQ(ora.texto, q("SELECT  [Codigo], [Nombre], Codigo  FROM (SELECT lupario_t.*, ROW_NUMBER() OVER (ORDER BY Nombre) "
                           "AS LUPARIO_FILA FROM Clientes lupario_t WHERE (Activo = 1) AND  CONVERT(NVARCHAR,[Nombre]) LIKE ?) "
                           "Paginacion WHERE LUPARIO_FILA > 10 AND LUPARIO_FILA <= 15 ORDER BY LUPARIO_FILA"));
    // Joins, groupings and procedures run as written.
    const ConsultaPagina j = clientes("SELECT a FROM T INNER JOIN U ON T.x = U.x", 2);
    EXPECT_EQ(SentenciaPagina(j, Dialecto::SQLite).texto, j.sql);
    // For a query that cannot be paged ArmarSqlPaginado returns an empty statement, while
    // SentenciaPagina returns the query itself.
    EXPECT_TRUE(ArmarSqlPaginado(j, Dialecto::SqlServer).vacio());
}

TEST(SentenciaPagina, SqliteInTheKeysOrderFindsThePageByItsNeighbour)
{
    ConsultaPagina c = clientes("SELECT Codigo, Nombre FROM Clientes WHERE a = 1 OR b = 2", 3);
    c.totalRegistros = 23;
    EXPECT_EQ(ArmarSqlPaginado(c, Dialecto::SQLite).texto,
              q(" FROM (SELECT * FROM Clientes WHERE (a = 1 OR b = 2) ORDER BY Codigo LIMIT 5 OFFSET 10) AS Paginacion "));
    // Page 5 starts after 20 rows, and 23 - 20 leaves 3, so the page is read in descending key
    // order with LIMIT 3 and nothing to skip.
    c.pagina = 5;   // from the end: the last three rows
    EXPECT_EQ(ArmarSqlPaginado(c, Dialecto::SQLite).texto,
              q(" FROM (SELECT * FROM Clientes WHERE (a = 1 OR b = 2) ORDER BY Codigo DESC LIMIT 3 OFFSET 0) AS Paginacion "));
    // With the key that follows the page known, the rows just below it are read backwards and no
    // offset is needed. This takes precedence over the total: the limit is the full page size
    // again.
    c.claveSiguiente = q("C0016");
    EXPECT_EQ(ArmarSqlPaginado(c, Dialecto::SQLite),
              Sql(q(" FROM (SELECT * FROM Clientes WHERE (a = 1 OR b = 2) AND Codigo < ? ORDER BY Codigo DESC LIMIT 5) AS Paginacion "),
                  {q("C0016")}));
    // With both neighbours set, the preceding key wins and reading goes forwards. The filter's
    // value must come before the key's, matching the placeholders in the text.
    c.claveAnterior = q("C0020");
    c.filtro = Sql(q(" x LIKE ?"), {q("%a%")});
    EXPECT_EQ(ArmarSqlPaginado(c, Dialecto::SQLite),
              Sql(q(" FROM (SELECT * FROM Clientes WHERE (a = 1 OR b = 2) AND ( x LIKE ?) AND Codigo > ? ORDER BY Codigo LIMIT 5) AS "
                    "Paginacion "),
                  {q("%a%"), q("C0020")}));
    // The outer sort matters for pages read with DESC, whose rows would otherwise come out in
    // reverse.
    EXPECT_TRUE(SentenciaPagina(c, Dialecto::SQLite).texto.endsWith(q(") AS Paginacion ORDER BY Codigo")));

    // From a key the count kept, a few rows before the page.
    ConsultaPagina b = clientes("SELECT Codigo, Nombre FROM Clientes", 4);
    // Page 4 starts after 15 rows. If the keys run without gaps from C0001, C0012 is the twelfth
    // row, and skipping 3 more reaches the same place with a much shorter offset.
    b.claveBase = q("C0012");
    b.saltoBase = 3;
    EXPECT_EQ(ArmarSqlPaginado(b, Dialecto::SQLite),
              Sql(q(" FROM (SELECT * FROM Clientes WHERE Codigo > ? ORDER BY Codigo LIMIT 5 OFFSET 3) AS Paginacion "), {q("C0012")}));
    // The key list uses the same condition and key order as the pages, or its positions would not
    // match them. A query with its own TOP gets an empty statement.
    EXPECT_EQ(SentenciaClaves(q("SELECT Codigo, Nombre FROM Clientes WHERE a = 1 OR b = 2 "), c.filtro, q("Codigo")),
              Sql(q("SELECT Codigo FROM Clientes WHERE (a = 1 OR b = 2) AND ( x LIKE ?) ORDER BY Codigo"), {q("%a%")}));
    EXPECT_TRUE(SentenciaClaves(q("SELECT TOP 10 Codigo FROM Clientes "), {}, q("Codigo")).vacio());
}

TEST(SentenciaPagina, WherePartAndAddedConditions)
{
    const Sql f(q(" x LIKE ?"), {q("%a%")});
    EXPECT_EQ(CondicionSql(q("SELECT a FROM T "), {}).texto, QString());
    EXPECT_EQ(CondicionSql(q("SELECT a FROM T "), f).texto, q(" where  x LIKE ?"));
    EXPECT_EQ(CondicionSql(q("SELECT a FROM T WHERE b = 1 OR c = 2 ORDER BY a "), {}).texto, q("WHERE b = 1 OR c = 2 "));
    // AND binds tighter than OR, so without the brackets every row with b = 1 would pass whatever
    // the search says. With no filter, as in the case above, the condition stays unbracketed.
    EXPECT_EQ(CondicionSql(q("SELECT a FROM T WHERE b = 1 OR c = 2 ORDER BY a "), f).texto, q("WHERE (b = 1 OR c = 2) AND  x LIKE ?"));
    // The condition goes in before GROUP BY, since a WHERE may not follow it.
    EXPECT_EQ(AgregarCondicion(q("SELECT a FROM T where b = 1 OR c = 2 GROUP BY a"), f).texto,
              q("SELECT a FROM T where (b = 1 OR c = 2) and  x LIKE ? GROUP BY a"));
    EXPECT_EQ(AgregarCondicion(q("SELECT a FROM T GROUP BY a"), f).texto, q("SELECT a FROM T where  x LIKE ? GROUP BY a"));
}

TEST(Orden, SingleMultipleAndNatural)
{
    const QString sinOrden = q("SELECT a FROM T  ");
    // The third argument picks the action: 0 returns to the query's own order, 1 sorts ascending,
    // 2 descending, and 3 keeps the current order. The last argument is 1 to replace the whole
    // order and 2 to build one over several columns.
    EXPECT_EQ(ArmarOrderBy(q("x"), sinOrden, 0, {}, 1), QString());
    EXPECT_EQ(ArmarOrderBy(q("x"), q("SELECT a FROM T order BY a, b  "), 0, {}, 1), q(" order BY a, b  "));
    EXPECT_EQ(ArmarOrderBy(q("x"), q("SELECT a FROM (T)Order by a"), 0, {}, 1), q("x"));
    EXPECT_EQ(ArmarOrderBy(q("keep"), sinOrden, 3, q("[A]"), 1), q("keep"));
    EXPECT_EQ(ArmarOrderBy(q(" Order by [A] Asc , [B] Desc "), sinOrden, 1, q("[Nombre]"), 1), q(" Order by [Nombre] Asc "));
    QString o = ArmarOrderBy(QString(), sinOrden, 1, q("[A]"), 2);
    EXPECT_EQ(o, q(" Order by [A] Asc "));
    o = ArmarOrderBy(o, sinOrden, 2, q("[B]"), 2);
    EXPECT_EQ(o, q(" Order by [A] Asc , [B] Desc "));
    // Sorting again by a column already present removes it and appends it with the new direction,
    // so [A] moves behind [B]. The doubled blank is left from the removed entry.
    o = ArmarOrderBy(o, sinOrden, 2, q("[A]"), 2);
    EXPECT_EQ(o, q(" Order by  [B] Desc , [A] Desc "));
    // An order taken from the query counts as the first sort, and the new column is added after
    // it.
    EXPECT_EQ(ArmarOrderBy(q(" ORDER BY Nombre  "), sinOrden, 2, q("[Codigo]"), 2), q(" ORDER BY Nombre  , [Codigo] Desc "));
    EXPECT_EQ(ArmarOrderBy(q(" Order by [A] Asc "), sinOrden, 2, q("[A]"), 2), q(" Order by [A] Desc "));
}

TEST(Busqueda, TermsBindTheTextAndKeepItsWildcards)
{
    const QList<ColumnaBusqueda> todas = {{q("[Codigo]"), false}, {q("[Nombre]"), false}, {q("[Alta]"), true}};
    // Text that is not a date leaves the date column out, so two conditions remain. The brackets
    // hold the OR group together when it is joined to others with AND. The value is bound with its
    // single quote; only the literal rendering doubles it.
    const Sql t = TerminoBusqueda(todas, q("O'Brien"), true);
    EXPECT_EQ(t.texto, q(" ( CONVERT(NVARCHAR,[Codigo]) LIKE ? or  CONVERT(NVARCHAR,[Nombre]) LIKE ?) "));
    EXPECT_EQ(t.conLiterales(), q(" ( CONVERT(NVARCHAR,[Codigo]) LIKE '%O''Brien%' or  CONVERT(NVARCHAR,[Nombre]) LIKE '%O''Brien%') "));
    // Read day first, this text is a date, so the third column joins in with a date value at
    // midnight instead of a LIKE pattern.
    const Sql d = TerminoBusqueda(todas, q("15/03/2024"), true);
    EXPECT_EQ(d.valores.size(), 3);
    EXPECT_EQ(d.valores.at(2).toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(TerminoBusqueda({{q("[Alta]"), true}}, q("15/03/2024"), false).conLiterales(), q(" [Alta] = '15/03/2024'"));
    // A search with no usable condition yields an empty term, not one that matches nothing.
    EXPECT_TRUE(TerminoBusqueda({{q("[Alta]"), true}}, q("xyz"), true).vacio());
    EXPECT_EQ(TerminoBusqueda({{q("[N]"), false}}, q("5%_"), false).valores, QVariantList{q("%5%_%")});
}

TEST(Exportacion, ColumnLettersGoPastAz)
{
    // Indexes start at zero, and the letters have no zero digit: 26 one-letter and 676 two-letter
    // names fill 0 to 701, so 702 is AAA. XFD is the last column of an Excel sheet; indexes
    // outside the range give an empty text.
    const QList<std::pair<int, const char*>> casos = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"},
                                                      {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}, {16384, ""}, {-1, ""}};
    for (const auto& [i, l] : casos) { EXPECT_EQ(LetraColumnaExcel(i), q(l)) << i; }
}
