// The kitchen printer: the station's record of "Comanderas.cfg", the ticket's byte stream, and
// tickets that arrive at the far end of a real pseudo-terminal pair (socat).

#include "printing/Comanderas.h"
#include "printing/ModImprimeEnComandera.h"

#include "PruebaImpresion.h"

#include "platform/base/Regional.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AjustesPrograma.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace printing;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Builds on a record made from no bytes, so only the station, the printer and the port are filled
// in and the marks for what to print stay off. COM1 is the port that mapearPuerto redirects.
RegComandera registroDe(const QString& estacion, const QString& impresora)
{
    RegComandera r = RegComandera::desdeBytes(QByteArray());
    r.NombreEstacion = estacion;
    r.NombreImpresora = impresora;
    r.Puerto = q("COM1");
    return r;
}

// The record of the full ticket of the acceptance case: header 1, voucher line and footer.
RegComandera registroParrilla()
{
    // The station is written as machine, bar, user. Each "S" turns on one part of the ticket; the
    // customer's name is left off.
    RegComandera r = registroDe(q("PC01|JUAN"), q("Comandera"));
    r.ImprimeEncabezado1 = q("S");
    r.Encabezado1 = q("LA PARRILLA");
    r.ImprimeComprobante = q("S");
    r.ImprimePie = q("S");
    r.Pie = q("GRACIAS");
    return r;
}

// ESC ! n sets the print mode, where 32 is double width, and ESC a m the alignment: 0 left, 1
// centre, 2 right. Both n and m are added as single characters, so a 0 becomes a real zero byte.
QByteArray bloque(char n, char m) { return QByteArray("\x1B\x21", 2) + n + '\r' + QByteArray("\x1B\x61", 2) + m; }
QByteArray linea(const char* texto) { return QByteArray(texto) + '\n'; }
// GS V 0, the paper cut. The length is given because the last byte is zero and would otherwise end
// the string early.
const QByteArray kCorte("\x1D\x56\x00", 3);

// The full ticket of PE 000100000012X: one pizza, table 7, waiter JUAN.
QByteArray ticketCompleto()
{
    // The item line fills 33 columns: 19 for "[2.00 X $ 1500.00] " and 9 for "$ 3000.00" leave 5
    // for the description, hence PIZZA.
    return bloque(32, 1) + linea("LA PARRILLA") + bloque(0, 2) + "\n" + linea("05/03/25 21:07") + linea("MESA:7  Mozo:JUAN") +
           bloque(0, 2) + linea("PE 000100000012X") + linea("[2.00 X $ 1500.00] PIZZA$ 3000.00") + "\n\n" + bloque(32, 2) +
           linea("TOTAL $  3000.00") + "\n" + "\n\n" + bloque(0, 1) + linea("GRACIAS") + "\n\n\n" + kCorte;
}

// The kitchen ticket of the same order: the milanesa still to prepare, wrapped at 27.
QByteArray ticketCocina()
{
    // 3 ordered less 1 prepared leaves 2.00. The second line is indented by six blanks, the width
    // of "2.00  ". There is no total, though its mode block is still sent, and the kitchen's mark
    // stands in place of the footer.
    return bloque(32, 1) + linea("LA PARRILLA") + bloque(0, 2) + "\n" + linea("05/03/25 21:07") + linea("MESA:7  Mozo:JUAN") +
           bloque(0, 2) + linea("PE 000100000012X") + linea("2.00  MILANESA NAPOLITANA CON PAP") + linea("      AS FRITAS") +
           "\n\n" + bloque(32, 2) + "\n" + "\n" + linea("** COCINA **") + "\n\n" + "\n\n\n" + kCorte;
}

// The bar ticket: what the bar has still to serve (ordered less already served), no prices.
QByteArray ticketBarra()
{
    return bloque(32, 1) + linea("LA PARRILLA") + bloque(0, 2) + "\n" + linea("05/03/25 21:07") + linea("MESA:7  Mozo:JUAN") +
           bloque(0, 2) + linea("PE 000100000012X") + linea("1.00  CERVEZA") + "\n\n" + bloque(32, 2) + "\n" + "\n" +
           linea("** BARRA **") + "\n\n" + "\n\n\n" + kCorte;
}

// Runs the whole path from the database to the device. A test stores an order with pedido and
// item, writes the station's record with escribirCfg, points COM1 at a device with mapearPuerto,
// and calls ImprimeEnComandera. The clock, the identity, the regional settings and the list of
// shown messages outlive a test, so SetUp fixes them.
class Comandera : public PruebaImpresion {
protected:
    void SetUp() override
    {
        PruebaImpresion::SetUp();
        base::RegionalSettings punto;
        punto.decimalSeparator = QLatin1Char('.');
        punto.thousandsSeparator = QLatin1Char(',');
        base::Regional::set(punto);
        // The identity is in lower case while the records say PC01|JUAN, so finding them depends
        // on a comparison that ignores case.
        suite::Sistema().setIdentidad(q("pc01"), q("juan"));
        // A fixed time makes the date line predictable; the 30 seconds must not show on the
        // ticket.
        startup::setReloj([] { return QDateTime(QDate(2025, 3, 5), QTime(21, 7, 30)); });
        dialogs::MessageService::instance().clearShown();
    }
    void TearDown() override
    {
        // Gives back the clock, the identity and the settings, so that tests which run later in
        // the same process do not inherit them.
        startup::setReloj({});
        suite::Sistema().setIdentidad(QString(), QString());
        startup::setAjustesPrograma(startup::AjustesPrograma{});
        PruebaImpresion::TearDown();
    }

    // The records follow each other with no header or separator. resto goes after them as raw
    // bytes, to leave an incomplete record at the end. The file is closed on return, so the
    // program reads it complete.
    void escribirCfg(const QList<RegComandera>& registros, const QByteArray& resto = {})
    {
        QByteArray bytes;
        for (const RegComandera& r : registros) { bytes += r.bytes(); }
        QFile f(carpetaPrograma + q("/Comanderas.cfg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes + resto);
    }

    // Replaces the program's settings as a whole, so COM1 is the only port mapped afterwards.
    void mapearPuerto(const QString& dispositivo)
    {
        startup::AjustesPrograma a;
        a.PuertosSerie.insert(q("COM1"), dispositivo);
        startup::setAjustesPrograma(a);
    }

    // The restaurant order PE 000100000012X: table 7, waiter JUAN, total 3000.
    void pedido()
    {
        // The waiter's name is reached through IDVENDEDOR and the table is stored in TRANSPORTE.
        // TALLEDEFAULT sends an article to the kitchen (C), to the bar (B) or to neither.
        ejecutar(q("INSERT INTO v_ta_vendedores (IDVENDEDOR, NOMBRE) VALUES ('0003', 'JUAN');"
                   "INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, NOMBRE, IDVENDEDOR, IMPORTE, TRANSPORTE) "
                   "VALUES ('PE', '000100000012X', 1, 'MESA SIETE', '0003', 3000, '7');"
                   "INSERT INTO V_MA_ARTICULOS (IDARTICULO, TALLEDEFAULT) VALUES ('PIZ', ''), ('MIL', 'C'), ('CER', 'B');"));
    }
    void item(int id, const char* articulo, const char* descripcion, const char* cantidad, const char* preparada,
              const char* servida, const char* precio)
    {
        // Bound parameters let a description hold quotes and control bytes, which
        // DataCannotSendCommandsToThePrinter needs. The quantity already served goes to
        // CANTIDADAFACTURAR.
        ado().ExecuteBound(q("INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, ID, IDARTICULO, DESCRIPCION, CANTIDAD, "
                             "CANTIDADPREPARADA, CANTIDADAFACTURAR, IMPORTE) VALUES ('PE', '000100000012X', 1, ?, ?, ?, ?, ?, ?, ?)"),
                           {id, q(articulo), q(descripcion), q(cantidad), q(preparada), q(servida), q(precio)});
    }
};

// The ticket's bytes, from the data alone.
DatosComanda datosParrilla()
{
    // The same values that the Comandera fixture puts in the database, clock and record, so both
    // ways must end in the same bytes. Items and the kitchen or bar flag are left to the caller.
    DatosComanda d;
    d.Registro = registroParrilla();
    d.Ahora = QDateTime(QDate(2025, 3, 5), QTime(21, 7));
    d.TC = q("PE");
    d.IdComprobante = q("000100000012X");
    d.Mesa = q("7");
    d.Mozo = q("JUAN");
    d.Total = 3000;
    return d;
}

QByteArray unido(const QList<QByteArray>& escrituras)
{
    QByteArray b;
    for (const QByteArray& e : escrituras) { b += e; }
    return b;
}

// A socat pseudo-terminal pair: "a" for the program, "b" read by the test.
class ParPty {
public:
    // Leaves listo false when socat does not start or the links do not appear within 10 seconds;
    // tests must check it before printing. The reader runs from here on, so nothing printed later
    // has to wait for it.
    explicit ParPty(const QString& carpeta) : a(carpeta + q("/a")), b(carpeta + q("/b"))
    {
        // -t: after the program closes its end, the bytes still have time to reach the reader.
        m_socat.start(q("socat"), {q("-t"), q("5"), q("pty,raw,echo=0,link=") + a, q("pty,raw,echo=0,link=") + b});
        QElapsedTimer t;
        t.start();
        // Both links must exist before either end is opened. The check on the process ends the
        // wait at once when socat has failed.
        while (!(QFileInfo::exists(a) && QFileInfo::exists(b)) && t.elapsed() < 10000 && m_socat.state() != QProcess::NotRunning) {
            QThread::msleep(10);
        }
        listo = QFileInfo::exists(a) && QFileInfo::exists(b);
        if (!listo) { return; }
        // O_NOCTTY keeps the terminal from becoming the test's controlling one, and O_NONBLOCK
        // keeps a read from hanging the thread past its stop flag.
        m_fd = ::open(QFile::encodeName(b).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        listo = m_fd >= 0;
        if (listo) { m_lector = std::thread([this] { leer(); }); }
    }
    // The thread must be gone before its descriptor is closed. It may already have been joined by
    // recibido, or never started, which joinable covers.
    ~ParPty()
    {
        m_fin = true;
        if (m_lector.joinable()) { m_lector.join(); }
        if (m_fd >= 0) { ::close(m_fd); }
        m_socat.terminate();
        m_socat.waitForFinished(5000);
    }
    // What arrived, once the ticket's cut has arrived (or after 10 s).
    QByteArray recibido()
    {
        // Ends the reader as well, so a pair serves for one ticket. After the time limit it
        // returns what there is, and the comparison fails instead of hanging. m_datos is read
        // after the join, which is why it needs no lock.
        QElapsedTimer t;
        t.start();
        while (!m_completo && t.elapsed() < 10000) { QThread::msleep(5); }
        m_fin = true;
        if (m_lector.joinable()) { m_lector.join(); }
        return m_datos;
    }

    const QString a;
    const QString b;
    bool listo = false;

private:
    void leer()
    {
        char buf[4096];
        while (!m_fin) {
            pollfd p{m_fd, POLLIN, 0};
            // The short wait lets the loop see m_fin about every 20 ms even when nothing arrives.
            if (::poll(&p, 1, 20) <= 0) { continue; }
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0) {
                m_datos.append(buf, int(n));
                // Looks at the end of all the data and not of this read, so a cut split over two
                // reads is still recognised.
                if (m_datos.endsWith(kCorte)) { m_completo = true; }
            }
        }
    }

    QProcess m_socat;
    int m_fd = -1;
    std::thread m_lector;
    // The two flags are atomic because the test's thread and the reader use them at the same time.
    std::atomic<bool> m_fin{false};
    std::atomic<bool> m_completo{false};
    QByteArray m_datos;
};

} // namespace

// The station must match in machine and user, and the printer's name in any case. Without a name
// the first record of the station that has one is chosen: COCINA, past the other machine's record
// and the one full of zero bytes.
TEST_F(Comandera, TheStationsRecordIsFoundByMachineUserAndPrinter)
{
    RegComandera sinNombre = registroDe(q("PC01|JUAN"), QString());
    RegComandera cocina = registroDe(q("PC01|JUAN"), q("COCINA"));
    cocina.ImprimePrecios = q("s");
    RegComandera barra = registroDe(q("pc01|juan"), q("Barra"));
    RegComandera otra = registroDe(q("PC02|JUAN"), q("COCINA"));
    QByteArray nulos = sinNombre.bytes();
    nulos.replace(254, 150, QByteArray(150, '\0'));   // a printer name never written
    escribirCfg({otra, RegComandera::desdeBytes(nulos), cocina, barra});

    struct Caso {
        const char* impresora;
        bool existe;
        const char* elegida;
    };
    // For "Salon" only the flag is checked, as no record was found to compare.
    for (const Caso& c : {Caso{"", true, "COCINA"}, Caso{"cocina", true, "COCINA"}, Caso{"BARRA", true, "Barra"},
                          Caso{"Salon", false, ""}}) {
        bool existe = false;
        ExisteComanderaEstacion(existe, q(c.impresora));
        EXPECT_EQ(existe, c.existe) << c.impresora;
        if (c.existe) { EXPECT_EQ(RegComandera::Texto(ComanderaEstacion().NombreImpresora), q(c.elegida)) << c.impresora; }
    }
    bool existe = false;
    ExisteComanderaEstacion(existe, q("cocina"));
    // A small "s" counts as marked, and a mark that was never set does not.
    EXPECT_TRUE(RegComandera::Marcado(ComanderaEstacion().ImprimePrecios));
    EXPECT_FALSE(RegComandera::Marcado(ComanderaEstacion().ImprimeCliente));
}

// A missing file and a file without a record for the station give the same answer, false.
TEST_F(Comandera, APartialRecordIsIgnoredAndAMissingFileHasNone)
{
    bool existe = false;
    ExisteComanderaEstacion(existe, QString());
    EXPECT_FALSE(existe);

    // 1,000 bytes: one record and 90 bytes that are no record.
    RegComandera segunda = registroDe(q("PC01|JUAN"), q("COCINA"));
    // The 90 bytes are the start of a record that names this very station and would be found if it
    // were complete.
    escribirCfg({registroDe(q("OTRA|MAQUINA"), q("X"))}, segunda.bytes().left(90));
    ExisteComanderaEstacion(existe, QString());
    EXPECT_FALSE(existe);
    // 910 bytes for a record plus the 90, which also shows that the search leaves the file as it
    // was.
    EXPECT_EQ(QFileInfo(carpetaPrograma + q("/Comanderas.cfg")).size(), 1000);
}

// These tests do without the fixture and so set the decimal point themselves and put the defaults
// back at the end.
TEST(ComandaBytes, TheFullTicketIsTheExactByteStream)
{
    base::RegionalSettings punto;
    punto.decimalSeparator = QLatin1Char('.');
    base::Regional::set(punto);
    DatosComanda d = datosParrilla();
    // After the description come the quantities ordered, prepared and served, then the price: 2 at
    // 1500 make the 3000 of the total.
    d.Items << ItemComanda{q("PIZZA MUZZARELLA"), 2, 0, 0, 1500, q(""), false, {}};
    EXPECT_EQ(unido(EscriturasComanda(d)), ticketCompleto());
    // Each mode block and each line is one write; the cut is the last.
    const QList<QByteArray> w = EscriturasComanda(d);
    EXPECT_EQ(w.first(), bloque(32, 1));
    EXPECT_EQ(w.last(), kCorte);
    base::Regional::set(base::RegionalSettings{});
}

// A ticket for the kitchen keeps articles marked C with something left to prepare, and one for the
// bar those marked B with something left to serve. FLAN drops out at 1 less 1.
TEST(ComandaBytes, KitchenAndBarTicketsKeepTheirItemsOnly)
{
    base::RegionalSettings punto;
    punto.decimalSeparator = QLatin1Char('.');
    base::Regional::set(punto);
    DatosComanda d = datosParrilla();
    d.Items << ItemComanda{q("MILANESA NAPOLITANA CON PAPAS FRITAS"), 3, 1, 0, 2000, q("C"), false, {}}
            << ItemComanda{q("CERVEZA"), 2, 0, 1, 800, q("B"), false, {}}
            << ItemComanda{q("FLAN"), 1, 1, 0, 500, q("C"), false, {}};   // all prepared already
    d.Cocina = true;
    EXPECT_EQ(unido(EscriturasComanda(d)), ticketCocina());
    d.Cocina = false;
    d.Barra = true;
    EXPECT_EQ(unido(EscriturasComanda(d)), ticketBarra());

    // A long description: three lines of 27, the rest left out.
    d.Barra = false;
    d.Cocina = true;
    // Of the 100 letters 3 times 27 are printed, 81, and 19 are left out. The mark is a small "c",
    // which counts as well.
    d.Items = {ItemComanda{QString(100, QLatin1Char('x')), 1, 0, 0, 1, q("c"), false, {}}};
    const QByteArray b = unido(EscriturasComanda(d));
    EXPECT_TRUE(b.contains("1.00  " + QByteArray(27, 'x') + "\n      " + QByteArray(27, 'x') + "\n      " + QByteArray(27, 'x') + "\n\n"));
    EXPECT_EQ(b.count('x'), 81);
    base::Regional::set(base::RegionalSettings{});
}

// The amount takes the last 9 columns, "$ " and a number padded to 7, and the text is cut or
// filled to the 24 before it. So -2,50 gets two more blanks in front.
TEST(ComandaBytes, AnAmountLineIsThirtyThreeColumns)
{
    base::Regional::set(base::RegionalSettings{});
    EXPECT_EQ(FormatearLineaImporte(q("PIZZA MUZZARELLA GRANDE CON EXTRA"), base::Currency::fromDouble(3000), 33),
              q("PIZZA MUZZARELLA GRANDE $ 3000,00"));
    EXPECT_EQ(FormatearLineaImporte(q("X"), base::Currency::fromDouble(-2.5), 33), q("X                       $   -2,50"));
}

// The whole way through database, record and port must give the same bytes as the tests on the
// data alone. Each ticket gets its own pair of terminals, since reading one ticket ends the
// reader.
TEST_F(Comandera, TicketsArriveByteForByteAtTheFarEndOfTheSerialLine)
{
    pedido();
    item(1, "PIZ", "PIZZA MUZZARELLA", "2", "0", "0", "1500");
    escribirCfg({registroParrilla()});
    {
        ParPty par(prueba::carpetaNueva());
        ASSERT_TRUE(par.listo) << "socat did not start";
        mapearPuerto(par.a);
        ImprimeEnComandera(q("PE"), q("000100000012X"), q("Comandera"), false, false);
        EXPECT_EQ(par.recibido(), ticketCompleto());
        EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
    }

    // The order now has one article for the kitchen and one for the bar. The two tickets below
    // print from the same rows, and each must leave out the other's article.
    ejecutar(q("DELETE FROM V_MV_CPTEInsumos"));
    item(1, "MIL", "MILANESA NAPOLITANA CON PAPAS FRITAS", "3", "1", "0", "2000");
    item(2, "CER", "CERVEZA", "2", "0", "1", "800");
    {
        ParPty par(prueba::carpetaNueva());
        ASSERT_TRUE(par.listo);
        mapearPuerto(par.a);
        ImprimeEnComandera(q("PE"), q("000100000012X"), q("Comandera"), true, false);
        EXPECT_EQ(par.recibido(), ticketCocina());
    }
    {
        ParPty par(prueba::carpetaNueva());
        ASSERT_TRUE(par.listo);
        mapearPuerto(par.a);
        ImprimeEnComandera(q("PE"), q("000100000012X"), q("Comandera"), false, true);
        EXPECT_EQ(par.recibido(), ticketBarra());
    }
}

// The printer's commands come from the program only: control bytes stored in the order's texts
// (a drawer kick ESC p, a cut GS V, a reset ESC @, line breaks) reach the printer as blanks.
TEST_F(Comandera, DataCannotSendCommandsToThePrinter)
{
    // Stores the head itself instead of calling pedido, because the waiter, the customer and the
    // table must hold control bytes here.
    ado().ExecuteBound(q("INSERT INTO v_ta_vendedores (IDVENDEDOR, NOMBRE) VALUES ('0003', ?)"), {q("JUAN\x1B@")});
    ado().ExecuteBound(q("INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, NOMBRE, IDVENDEDOR, IMPORTE, TRANSPORTE) "
                         "VALUES ('PE', '000100000012X', 1, ?, '0003', 3000, ?)"),
                       {q("ANA\r\nPEREZ"), q("7\x1DV0")});
    ejecutar(q("INSERT INTO V_MA_ARTICULOS (IDARTICULO, TALLEDEFAULT) VALUES ('MIL', 'C');"));
    // ESC, EM, DEL and a tab, each of which must come out as one blank. The printable "p0" stays
    // as plain text.
    item(1, "MIL", "MILANESA\x1Bp0\x19\x7F\tFRITAS", "3", "1", "0", "2000");
    // The customer's name is printed as well, so that its line break is tested on paper; the pair
    // becomes two blanks.
    RegComandera r = registroParrilla();
    r.ImprimeCliente = q("S");
    escribirCfg({r});
    ParPty par(prueba::carpetaNueva());
    ASSERT_TRUE(par.listo) << "socat did not start";
    mapearPuerto(par.a);
    ImprimeEnComandera(q("PE"), q("000100000012X"), q("Comandera"), true, false);
    EXPECT_EQ(par.recibido(), bloque(32, 1) + linea("LA PARRILLA") + bloque(0, 2) + "\n" + linea("05/03/25 21:07") +
                                  linea("MESA:7 V0  Mozo:JUAN @") + bloque(0, 2) + linea("PE 000100000012X") + bloque(0, 0) +
                                  linea("ANA  PEREZ") + "\n\n" + linea("2.00  MILANESA p0   FRITAS") + "\n\n" + bloque(32, 2) +
                                  "\n" + "\n" + linea("** COCINA **") + "\n\n" + "\n\n\n" + kCorte);
}

// Both failures end in exactly one message, and neither needs a terminal pair, as nothing gets as
// far as the port's other end.
TEST_F(Comandera, NoRecordOrAPortThatDoesNotOpenIsToldAndNothingPrints)
{
    pedido();
    escribirCfg({registroParrilla()});
    dialogs::MessageService& m = dialogs::MessageService::instance();

    // "Comandera :" alone asks for any printer of the station; another name finds none.
    ImprimeEnComandera(q("PE"), q("000100000012X"), q("Comandera : Barra"), false, false);
    ASSERT_EQ(m.shown().size(), 1);
    EXPECT_EQ(m.shown()[0].text, q("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"));
    EXPECT_EQ(m.shown()[0].title, q("Aviso al operador!!! - 7"));
    EXPECT_EQ(m.shown()[0].style, dialogs::vbCritical);

    m.clearShown();
    // A path in a new, empty folder, so opening the device must fail.
    mapearPuerto(prueba::carpetaNueva() + q("/no-existe"));
    ImprimeEnComandera(q("PE"), q("000100000012X"), q("Comandera :"), false, false);
    ASSERT_EQ(m.shown().size(), 1);
    EXPECT_EQ(m.shown()[0].text, q("Error de Comunicacion con el Puerto seleccionado (COM1 ) verifiquelo y vuelva a intentarlo. "
                                   "EL COMPROBANTE NO SE HA IMPRESO"));
    EXPECT_EQ(m.shown()[0].title, q("Aviso al operador!!"));
}

// Without a setting COMn becomes /dev/ttyS(n-1), so COM1 is ttyS0 and COM10 is ttyS9. An entry in
// PuertosSerie comes first, as for COM3, and leaves the other ports alone.
TEST(ComandaPuertos, ComPortsMapToDevicesBySetting)
{
    startup::AjustesPrograma a;
    a.PuertosSerie.insert(q("COM3"), q("/dev/ttyUSB0"));
    startup::setAjustesPrograma(a);
    EXPECT_EQ(DispositivoPuerto(1), q("/dev/ttyS0"));
    EXPECT_EQ(DispositivoPuerto(10), q("/dev/ttyS9"));
    EXPECT_EQ(DispositivoPuerto(3), q("/dev/ttyUSB0"));
    startup::setAjustesPrograma(startup::AjustesPrograma{});
}
