// The pages and the printed entry as the program writes them, compared byte for
// byte with the copies kept in fixtures/paginas: the differences page and the
// detail pages of the demo company (one voucher of each family), the detail pages
// of the small company of DatosDetalle.h (markup, accents, trimmed codes), and
// the consultation's pages and listing of the small company of DatosConsulta.h, and
// the printed accounting entry, as its words and their boxes on the sheet (what
// pdftotext reads of the PDF, the print date set aside). The copies stand for the
// output before any change to the page and link layer; a change that alters them
// on purpose writes them anew with LUPARIO_REESCRIBIR_FIJAS=1 and shows in review.
#include "DatosConsulta.h"
#include "detail/EscritoresPagina.h"
#include "detail/clsConsCptesVtas.h"
#include "differences/ImpresionAsiento.h"
#include "platform/dialogs/MessageService.h"
#include "platform/dialogs/PrintDialogs.h"
#include "startup/MotorImpresion.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

using namespace detail;

namespace {

// The macro has to expand to a string literal, because it is joined with the path at compile time.
// The final slash lets file names be added directly.
const QString kCarpetaFijas = QStringLiteral(LUPARIO_SOURCE_DIR "/tests/detail/fixtures/paginas/");

// Reads a file whole, as bytes. A file that cannot be opened marks the test as failed and gives an
// empty result; the fatal ASSERT macros cannot be used here, since they need a function that
// returns void.
QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << ruta.toStdString();
        return {};
    }
    return f.readAll();
}

// Compares what was written with its kept copy; on a difference the first
// differing line of each is shown and the written file is left beside the scratch files.
void comparar(const QString& nombre, const QByteArray& escrito)
{
    // The ASSERT checks in this function leave only this function, so a caller that loops over
    // pages goes on to the next page after a failure.
    const QString fija = kCarpetaFijas + nombre;
    // Only the presence of the variable counts, so even an empty value or 0 switches to rewriting.
    // Nothing is compared in that mode: the copy is replaced by what was just written.
    if (qEnvironmentVariableIsSet("LUPARIO_REESCRIBIR_FIJAS")) {
        QDir().mkpath(kCarpetaFijas);
        QFile f(fija);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << fija.toStdString();
        f.write(escrito);
        return;
    }
    // A missing copy is a failure and is not created on the fly; otherwise a new page would pass
    // without anyone having looked at it.
    ASSERT_TRUE(QFile::exists(fija)) << "no kept copy " << fija.toStdString();
    const QByteArray esperado = contenido(fija);
    if (escrito == esperado) { return; }
    const QList<QByteArray> a = escrito.split('\n');
    const QList<QByteArray> b = esperado.split('\n');
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) { ++i; }
    const QString copia = testdb::scratchDir() + QLatin1Char('/') + nombre;
    QFile f(copia);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) { f.write(escrito); }
    // When one text is the beginning of the other, i lies past the end of the shorter list;
    // value(i) then gives an empty line where a[i] would be out of range. Long lines are cut to
    // 400 bytes to keep the message readable.
    ADD_FAILURE() << nombre.toStdString() << " differs from its kept copy at line " << i + 1 << " (written: "
                  << copia.toStdString() << ")\n  written: " << a.value(i).left(400).toStdString()
                  << "\n  kept:    " << b.value(i).left(400).toStdString();
}

// The words of a PDF with their boxes, as pdftotext reads them; the print date
// of the page head is set aside.
QByteArray palabrasPdf(const QString& pdf)
{
    QProcess p;
    // The arguments go as a list and not through a shell, so a path with spaces needs no quoting.
    // The last dash sends the result to standard output, where it is read below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The wait fails after 30 seconds and also when the program could not be started, so a machine
    // without pdftotext fails here with a message instead of comparing empty text.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
        return {};
    }
    QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // The head's meta lines carry the producer and the creation date.
    static const QRegularExpression meta(QStringLiteral("\\n?<meta [^>]*>"));
    texto.remove(meta);
    static const QRegularExpression fecha(QStringLiteral(">\\d\\d/\\d\\d/\\d{4}</word>"));
    // The search for a date starts at this label, so dates printed before it are still compared.
    // If the label is missing, the text stays as it is and the comparison shows the difference.
    const int emitido = int(texto.indexOf(QStringLiteral(">Emitido</word>")));
    if (emitido >= 0) {
        const QRegularExpressionMatch m = fecha.match(texto, emitido);
        // The match starts at the > that ends the opening tag, so only the date's text is
        // replaced. The box coordinates stand inside the tag and are still compared.
        if (m.hasMatch()) { texto.replace(m.capturedStart(), m.capturedLength(), QStringLiteral(">dd/mm/aaaa</word>")); }
    }
    return texto.toUtf8();
}

// One copy of the demo database serves all the tests of the suite, while the connection, report,
// page context and error list are set up afresh for each. Errors are only collected while a test
// runs and are judged in TearDown.
class PaginasFijas : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Scale, seed and year are fixed so that the generated company is the same on every run;
        // the kept pages depend on its data.
        demo = testdb::demoCompanyCopy({"--scale", "1", "--seed", "7", "--year", "2024"});
        // Text that the pages escape, in a name of the listed supplier.
        ado::Connection c;
        ado::ConnectionOptions o;
        o.database = demo;
        c.Open(o);
        // Gives the lowest numbered NCPE voucher of this account a name with quotes, an ampersand
        // and angle brackets. It is done once, before the first test, so every test sees the
        // changed name.
        testdb::run(c, QStringLiteral("UPDATE MV_ASIENTOS SET CABNOMBRE = 'Electricidad \"Andina\" & <Hijos> S.A.' "
                                      "WHERE TC = 'NCPE' AND CABCUENTA = '2110100018' AND NUMERO IN (SELECT MIN(NUMERO) "
                                      "FROM MV_ASIENTOS WHERE TC = 'NCPE' AND CABCUENTA = '2110100018')"));
    }

    void SetUp() override
    {
        prueba::reiniciarTodo();
        prueba::conectar(demo);
        // The connection belongs to the suite and is only borrowed. TearDown releases the suite's
        // instances, so the pointer has to be taken again for each test, after connecting.
        conexion = &suite::Conexion().ConexionAdo();
        // The pages print the current date, so both the report and the page context get the same
        // fixed day; with the real date the copies would differ the next day.
        informe.setHoy([] { return QDate(2024, 3, 15); });
        contexto.conexion = conexion;
        contexto.informe = &informe;
        contexto.nombreEmpresa = QStringLiteral("Demo & Cía");
        contexto.hoy = QDate(2024, 3, 15);
        // Keeps the description and answers 3, which ends the writing without another try. The
        // lambda uses this fixture's list, so the context must not outlive the fixture.
        contexto.informarError = [this](const base::ErrObject& e) {
            errores << e.Description;
            return 3;
        };
    }

    void TearDown() override
    {
        // The printing test installs a function that refers to a local variable of the test body.
        // That variable is gone by now, so the function has to be replaced before anything could
        // call it.
        dialogs::setPrintDialogs(dialogs::PrintDialogs{});
        startup::LiberarMotorImpresion();
        suite::LiberarInstancias();
        // Checked here for every test, even one that stopped at a fatal check. Tests that write
        // with a context of their own have to check that context's list themselves.
        EXPECT_TRUE(errores.isEmpty()) << errores.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
    }

    static QString ruta(const QString& nombre) { return datosdetalle::Fixture::ruta(nombre); }

    // The first voucher of a type in a view, as type and 13-character id.
    IdentidadComprobante primero(const QString& vista, const QString& tc)
    {
        // The view's name cannot be a bound parameter and is put into the text, while the type is
        // bound. The ordering makes the first voucher the same one on every run.
        ado::Recordset rs = conexion->OpenRecordset(
            QStringLiteral("SELECT IDCOMPROBANTE FROM %1 WHERE TC = ? ORDER BY IDCOMPROBANTE").arg(vista), {tc});
        EXPECT_FALSE(rs.Eof()) << tc.toStdString();
        // The check above does not stop the function, so an empty result must not be read; the
        // parts below then come out empty too.
        const QString id = rs.Eof() ? QString() : rs.Fields(0).toString();
        // Cuts the id into 4, 8 and the rest: 000100001234A gives 0001, 00001234 and A.
        return {tc, id.mid(0, 4), id.mid(4, 8), id.mid(12)};
    }

    static QString demo;
    ado::Connection* conexion = nullptr;
    differences::clsViviDiri_HTM informe;
    ContextoPagina contexto;
    QStringList errores;
};

// A static member that is not inline needs this one definition outside the class. It is static
// because SetUpTestSuite fills it before any fixture object exists.
QString PaginasFijas::demo;

} // namespace

TEST_F(PaginasFijas, TheDifferencesPage)
{
    // This page is written by the report itself and not through the page context, so the report
    // needs its own connection and its own error function.
    informe.setConexion(conexion);
    informe.setMostrarError([this](const base::ErrObject& e, const QString&) {
        errores << e.Description;
        return 3;
    });
    differences::FiltrosDiferencias f;
    // The same account as both ends of the range limits the page to one supplier.
    f.Cuenta_Desde = f.Cuenta_Hasta = QStringLiteral("2110100018");
    f.Estados = QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    const QString archivo = ruta(QStringLiteral("ViviDIRI.htm"));
    informe.writeHTML(archivo, QStringLiteral("Devuviv uv Ozizidazari"), f);
    comparar(QStringLiteral("diferencias.htm"), contenido(archivo));

    // Takes a folder, not a file: the report chooses the name of the style sheet, and the
    // comparison reads it back under that same name.
    informe.writeStyleCSS(testdb::scratchDir());
    comparar(QStringLiteral("Style_ViviDIRI.css"),
             contenido(testdb::scratchDir() + QLatin1Char('/') + QLatin1String(differences::clsViviDiri_HTM::NombreHojaEstilo)));
}

TEST_F(PaginasFijas, TheDetailPagesOfTheDemoCompany)
{
    // The first difference of the listed supplier: its entry and its origin
    // voucher on the supplier's account, as the differences page opens them.
    ado::Recordset d = conexion->OpenRecordset(QStringLiteral(
        "SELECT SUCURSAL, NUMERO, LETRA, TC_ORIGEN, CPTE_ORIGEN, CABCUENTA FROM MV_ASIENTOS WHERE TC = 'NCPE' AND "
        "SECUENCIA = 1 AND CABCUENTA = '2110100018' AND TC_ORIGEN = 'FCC' ORDER BY NUMERO"));
    ASSERT_FALSE(d.Eof());
    const IdentidadComprobante ncpe{QStringLiteral("NCPE"), d.Fields(0).toString(), d.Fields(1).toString(), d.Fields(2).toString()};
    const QString id = d.Fields(4).toString();
    // The origin voucher is stored as type and joined id, unlike the entry, which has its parts in
    // separate columns, so the id is cut as in primero.
    const IdentidadComprobante origen{d.Fields(3).toString(), id.mid(0, 4), id.mid(4, 8), id.mid(12)};
    const QString cuenta = d.Fields(5).toString();
    d.Close();

    struct Pagina {
        QString nombre;
        std::function<void(const QString&)> escribir;
    };
    // Nothing is written yet: the functions refer to the variables above and run in the loop
    // below, which is also when primero does its queries. The last flag goes with the view, true
    // for the V_ ones and false for the C_ ones.
    const QList<Pagina> paginas = {
        {QStringLiteral("demo-asiento.htm"), [&](const QString& r) { GenerarPaginaAsiento(contexto, r, ncpe, {}); }},
        {QStringLiteral("demo-compra-cuenta.htm"),
         [&](const QString& r) { GenerarPaginaComprobante(contexto, r, origen, false, cuenta); }},
        {QStringLiteral("demo-venta-FC.htm"),
         [&](const QString& r) { GenerarPaginaComprobante(contexto, r, primero(QStringLiteral("V_MV_CPTE"), QStringLiteral("FC")), true, {}); }},
        {QStringLiteral("demo-venta-RM.htm"),
         [&](const QString& r) { GenerarPaginaComprobante(contexto, r, primero(QStringLiteral("V_MV_CPTE"), QStringLiteral("RM")), true, {}); }},
        {QStringLiteral("demo-compra-OC.htm"),
         [&](const QString& r) { GenerarPaginaComprobante(contexto, r, primero(QStringLiteral("C_MV_CPTE"), QStringLiteral("OC")), false, {}); }},
        {QStringLiteral("demo-recibo-CB.htm"),
         [&](const QString& r) { GenerarPaginaRecibo(contexto, r, primero(QStringLiteral("V_MV_CPTE"), QStringLiteral("CB")), true); }},
        {QStringLiteral("demo-pago-OPG.htm"),
         [&](const QString& r) { GenerarPaginaRecibo(contexto, r, primero(QStringLiteral("C_MV_CPTE"), QStringLiteral("OPG")), false); }},
        {QStringLiteral("demo-stock-IR.htm"),
         [&](const QString& r) { GenerarPaginaStock(contexto, r, primero(QStringLiteral("V_MV_STOCK"), QStringLiteral("IR")), true); }},
    };
    for (const Pagina& p : paginas) {
        // Adds the page's name to any failure inside the loop, including those raised in primero
        // or contenido, which do not know the page.
        SCOPED_TRACE(p.nombre.toStdString());
        const QString archivo = ruta(p.nombre);
        p.escribir(archivo);
        comparar(p.nombre, contenido(archivo));
    }
}

TEST_F(PaginasFijas, TheDetailPagesOfTheSmallCompany)
{
    // A second company with its own context and error list. The demo connection of SetUp is open
    // as well but is not used for these pages.
    datosdetalle::Fixture f;
    f.informe.setHoy([] { return QDate(2024, 3, 15); });
    struct Pagina {
        QString nombre;
        std::function<void(const QString&)> escribir;
    };
    const QList<Pagina> paginas = {
        {QStringLiteral("chica-asiento.htm"),
         [&](const QString& r) { GenerarPaginaAsiento(f.contexto, r, {"NCPE", "0001", "00001234", "A"}, {}); }},
        {QStringLiteral("chica-venta.htm"),
         [&](const QString& r) { GenerarPaginaComprobante(f.contexto, r, {"FC", "0001", "00000010", "A"}, true, {}); }},
        {QStringLiteral("chica-compra.htm"),
         [&](const QString& r) { GenerarPaginaComprobante(f.contexto, r, {"FCC", "0002", "00000020", "B"}, false, QStringLiteral("2110")); }},
        {QStringLiteral("chica-orden.htm"),
         [&](const QString& r) { GenerarPaginaComprobante(f.contexto, r, {"OC", "0001", "00000007", "X"}, false, QStringLiteral("2110")); }},
        {QStringLiteral("chica-recibo.htm"),
         [&](const QString& r) { GenerarPaginaRecibo(f.contexto, r, {"CB", "0001", "00000100", "X"}, true); }},
        {QStringLiteral("chica-pago.htm"), [&](const QString& r) { GenerarPaginaRecibo(f.contexto, r, {"PG", "0003", "00000030", "X"}, false); }},
        {QStringLiteral("chica-stock.htm"), [&](const QString& r) { GenerarPaginaStock(f.contexto, r, {"IR", "0001", "00000005", "R"}, true); }},
    };
    for (const Pagina& p : paginas) {
        SCOPED_TRACE(p.nombre.toStdString());
        const QString archivo = ruta(p.nombre);
        p.escribir(archivo);
        comparar(p.nombre, contenido(archivo));
    }
    // TearDown looks only at the demo company's list, so this one has to be checked here.
    EXPECT_TRUE(f.errores.isEmpty());
}

TEST_F(PaginasFijas, TheConsultationPagesOfTheSmallCompany)
{
    datosconsulta::Fixture f;
    f.informe.setHoy([] { return QDate(2024, 3, 15); });
    // The listing gets a bare pointer to the fixture's connection. Being declared after the
    // fixture, it is destroyed first, so the pointer stays valid for its whole life.
    clsConsCptesVtas listado(f.conexion.get());
    listado.setHoy([] { return QDate(2024, 3, 15); });
    // The listing reports through the same function as the page writers, so its errors are seen by
    // the check at the end of the test.
    listado.setInformarError(f.contexto.informarError);
    struct Pagina {
        QString nombre;
        std::function<void(const QString&)> escribir;
    };
    const QList<Pagina> paginas = {
        {QStringLiteral("consulta-venta.htm"), [&](const QString& r) { GenerarPaginaConsulta(f.contexto, r, {"FC", "0001", "00000010", "A"}, true); }},
        {QStringLiteral("consulta-compra.htm"),
         [&](const QString& r) { GenerarPaginaConsulta(f.contexto, r, {"FCC", "0002", "00000020", "B"}, false); }},
        {QStringLiteral("consulta-recibo.htm"), [&](const QString& r) { GenerarPaginaConsulta(f.contexto, r, {"CB", "0001", "00000100", "X"}, true); }},
        {QStringLiteral("consulta-presupuesto.htm"),
         [&](const QString& r) { GenerarPaginaConsulta(f.contexto, r, {"PR", "0001", "00000020", "X"}, true); }},
        {QStringLiteral("consulta-remito.htm"), [&](const QString& r) { GenerarPaginaConsulta(f.contexto, r, {"RM", "0001", "00000040", "R"}, true); }},
        {QStringLiteral("consulta-hostil.htm"), [&](const QString& r) { GenerarPaginaConsulta(f.contexto, r, {"FC", "0009", "00000001", "A"}, true); }},
        {QStringLiteral("consulta-solicitud.htm"), [&](const QString& r) { GenerarPaginaSolicitud(f.contexto, r, {"SP", "0001", "00000060", "X"}); }},
        {QStringLiteral("consulta-listado.htm"),
         [&](const QString& r) { listado.writeHTML(r, QStringLiteral("Comprobantes de venta"), FiltrosListadoVentas{}, true); }},
    };
    for (const Pagina& p : paginas) {
        SCOPED_TRACE(p.nombre.toStdString());
        const QString archivo = ruta(p.nombre);
        p.escribir(archivo);
        comparar(p.nombre, contenido(archivo));
    }
    EXPECT_TRUE(f.errores.isEmpty());
}

TEST_F(PaginasFijas, ThePrintedEntry)
{
    // Any engine left from before is dropped first, so the reports folder is set on the one that
    // this test prints with.
    startup::LiberarMotorImpresion();
    startup::MotorImpresion().setCarpetaReportes(QStringLiteral(LUPARIO_SOURCE_DIR "/reports"));
    const QString pdf = ruta(QStringLiteral("asiento.pdf"));
    dialogs::PrintDialogs dialogos;
    // Takes the place of the printer dialog: it directs the output to a PDF file and returns true,
    // as if the user had accepted, so no window waits for an answer.
    dialogos.choosePrinter = [&pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    dialogs::setPrintDialogs(dialogos);

    ado::Recordset d = conexion->OpenRecordset(QStringLiteral(
        "SELECT SUCURSAL, NUMERO, LETRA, MES_OPERATIVO, [NUMERO ASIENTO], PERIODO FROM MV_ASIENTOS WHERE TC = 'NCPE' AND "
        "SECUENCIA = 1 AND CABCUENTA = '2110100018' ORDER BY NUMERO"));
    ASSERT_FALSE(d.Eof());
    differences::ImprimirAsiento(QStringLiteral("NCPE"), d.Fields(0).toString(), d.Fields(1).toString(), d.Fields(2).toString(),
                                 d.Fields(3).toString(), d.Fields(4).toString(), d.Fields(5).Value());
    d.Close();
    // Without a file there is nothing for pdftotext to read, so the test stops here with a clearer
    // failure.
    ASSERT_TRUE(QFile::exists(pdf));
    // The words and boxes are compared and not the PDF's own bytes, because the file carries its
    // creation date and would differ on each run.
    comparar(QStringLiteral("asiento-impreso.txt"), palabrasPdf(pdf));
}
