// The grid's paging without a window: how many pages the counted rows fill, the
// paging buttons at both ends, the page size a user types, and which key finds
// the page asked for.
#include "grid/PaginacionGrilla.h"

#include <gtest/gtest.h>

using grid::ConsultaPagina;
using grid::PaginacionGrilla;

namespace {

PaginacionGrilla contadas(long filas, long tamano, long actual = 1)
{
    PaginacionGrilla p;
    p.setTamanoPagina(tamano);
    p.setTotal(filas);
    p.setActual(actual);
    p.AjustarAlConteo();
    return p;
}

} // namespace

TEST(PaginacionGrilla, PagesOfTheCountedRows)
{
    struct Caso {
        long filas, tamano, paginas;
    };
    for (const Caso& c : {Caso{0, 5, 0}, Caso{1, 5, 1}, Caso{5, 5, 1}, Caso{6, 5, 2}, Caso{23, 5, 5}, Caso{200000, 5, 40000},
                          Caso{2147483000, 2000, 1073742}, Caso{7, 0, 1}}) {
        EXPECT_EQ(contadas(c.filas, c.tamano).Paginas(), c.paginas) << c.filas << " rows, " << c.tamano << " a page";
        EXPECT_EQ(contadas(c.filas, c.tamano).Ultima(), c.paginas);
    }
    // A recount that finds fewer rows brings the page shown back within the pages.
    EXPECT_EQ(contadas(12, 5, 4).Actual(), 3);
    EXPECT_EQ(contadas(12, 5, 2).Actual(), 2);
}

TEST(PaginacionGrilla, PagingButtonsStopAtBothEnds)
{
    PaginacionGrilla p = contadas(23, 5);
    EXPECT_FALSE(p.Anterior());
    EXPECT_FALSE(p.Primera());
    EXPECT_TRUE(p.Siguiente());
    EXPECT_EQ(p.Actual(), 2);
    EXPECT_EQ(p.FilasAnteriores(), 5) << "the second page's first row is number 6";
    EXPECT_TRUE(p.UltimaPagina());
    EXPECT_EQ(p.Actual(), 5);
    EXPECT_FALSE(p.Siguiente());
    EXPECT_FALSE(p.UltimaPagina());
    EXPECT_TRUE(p.Anterior());
    EXPECT_EQ(p.Actual(), 4);
    EXPECT_TRUE(p.Primera());
    EXPECT_EQ(p.Actual(), 1);
    // Nothing counted yet: the first page of one.
    PaginacionGrilla nueva;
    nueva.setActual(0);
    nueva.Normalizar();
    EXPECT_EQ(nueva.Actual(), 1);
    EXPECT_EQ(nueva.Ultima(), 1);
}

TEST(PaginacionGrilla, ATypedPageSizeStaysWithinOneAndTwoThousand)
{
    QString aviso;
    EXPECT_EQ(PaginacionGrilla::TamanoTecleado(50, &aviso), 50);
    EXPECT_TRUE(aviso.isEmpty());
    EXPECT_EQ(PaginacionGrilla::TamanoTecleado(0, &aviso), 1);
    EXPECT_EQ(aviso, QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página."));
    EXPECT_EQ(PaginacionGrilla::TamanoTecleado(2001, &aviso), 2000);
    EXPECT_EQ(aviso, QStringLiteral("El tamaño de la página en registros no puede superar los 2000 por página."));
}

TEST(PaginacionGrilla, APageIsFoundFromTheKeyOfANeighbourOrOfTheCountsSample)
{
    PaginacionGrilla p = contadas(100, 5);
    const QString firma = PaginacionGrilla::Firma(QStringLiteral("SELECT * FROM T "), {}, QStringLiteral("ID"), {});
    // The count kept the key of every 10th row.
    p.FijarMuestra({10, 20, 30, 40}, 10, firma);
    auto ubicar = [&](long pagina, const QString& f) {
        ConsultaPagina c;
        c.pagina = pagina;
        p.UbicarPagina(c, f);
        return c;
    };
    ConsultaPagina c = ubicar(6, firma);   // rows 26..30: 5 rows after the key 20
    EXPECT_EQ(c.claveBase, QVariant(20));
    EXPECT_EQ(c.saltoBase, 5);
    EXPECT_FALSE(c.claveAnterior.isValid());
    // Once page 6 was read, page 7 starts after its last key and page 5 ends before its first.
    p.RecordarPagina(6, 26, 30);
    EXPECT_EQ(ubicar(7, firma).claveAnterior, QVariant(30));
    EXPECT_EQ(ubicar(5, firma).claveSiguiente, QVariant(26));
    // Another search forgets what was learnt; a recount too.
    const QString otra = PaginacionGrilla::Firma(QStringLiteral("SELECT * FROM T "), grid::Sql(QStringLiteral("X = ?"), {1}),
                                                 QStringLiteral("ID"), {});
    c = ubicar(7, otra);
    EXPECT_FALSE(c.claveAnterior.isValid());
    EXPECT_FALSE(c.claveBase.isValid());
    p.OlvidarClaves();
    c = ubicar(6, firma);
    EXPECT_FALSE(c.claveBase.isValid());
    EXPECT_FALSE(c.claveSiguiente.isValid());
}
