// Hostile rows on the differences page, driven by real clicks in the web view:
// each row's "Cambiar Estado" and "Modificar" act on exactly that row, or are
// refused with the reason, whatever its values hold (marker words, blanks,
// markup, percent signs, quotes, very long text, characters outside Windows-1252).
#include "differences/frmCambioEstado.h"
#include "differences/frmControlDiferencias.h"

#include "DatosPrueba.h"
#include "platform/ado/Ado.h"
#include "platform/base/Servicio.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "support/EnlaceEnPagina.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Actua requires the change on the row's own entry; the other two require that no line of
// MV_ASIENTOS changes.
enum class Resultado {
    Actua,          // acts on exactly this row
    Rechaza,        // refused with the reason
    NoEncontrado,   // modify: the entry of its origin voucher is not found (the "Registraciones Directas" notice)
};

// The two links have separate outcomes because they can differ for one row: with markers in the
// origin type, the state change works but the modification finds no origin entry.
struct Fila {
    const char* nombre;
    // Called on a line that already has valid values and replaces just the fields under test. It
    // must leave fecha alone, since listar and identidad find the row by its day.
    std::function<void(pruebas::Linea&)> hostil;   // values as SQL literals
    Resultado cambioEstado;
    Resultado modificar;
};

// Linea's text fields go into the INSERT as they are, so each value has to arrive as a complete
// literal with its quotes doubled.
QString lit(const QString& valor) { return ado::QuoteText(valor); }

// 59 characters repeated 60 times, 3540 in all, each repetition naming the victim entry 00000848.
const QString kNombreLargo = QStringLiteral("_Modificar_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000848_LETRA_X ").repeated(60);
// Mixes Chinese characters, an emoji that takes two UTF-16 units in a QString, and Hebrew between
// right-to-left marks.
const QString kNoWindows1252 = QStringLiteral("漢字 😀 \u200Fשלום\u200F");

// The position in this list is the row's identity throughout: datos derives its number and day
// from it, and the tests use the same index to list it. The list is built once, on first use.
const QList<Fila>& filas()
{
    static const QList<Fila> f = {
        {"number holding markers", [](pruebas::Linea& l) { l.numero = lit(QStringLiteral("00000848_LETRA_X_TIPOORIGEN_FPC")); },
         Resultado::Rechaza, Resultado::Rechaza},
        {"branch holding markers", [](pruebas::Linea& l) { l.sucursal = lit(QStringLiteral("0001_NUMERO_00000848")); },
         Resultado::Rechaza, Resultado::Rechaza},
        {"letter holding markers",
         [](pruebas::Linea& l) { l.letra = lit(QStringLiteral("X_TIPOORIGEN_FPC_CPTE-ORIGEN_000100000999A")); },
         Resultado::Rechaza, Resultado::Rechaza},
        {"origin voucher holding markers",
         [](pruebas::Linea& l) {
             l.tcOrigen = lit(QStringLiteral("FPC"));
             // Begins with the victim's real origin voucher, so a reader that stopped at the next
             // marker would find an existing entry instead of refusing.
             l.cpteOrigen = lit(QStringLiteral("000100000999A_Cabcuenta_2110101"));
         },
         Resultado::Rechaza, Resultado::Rechaza},
        {"origin type holding markers",
         [](pruebas::Linea& l) { l.tcOrigen = lit(QStringLiteral("FPC_CPTE-ORIGEN_000100000999A")); }, Resultado::Actua,
         Resultado::NoEncontrado},
        {"account holding markers",
         [](pruebas::Linea& l) { l.cabCuenta = lit(QStringLiteral("_TC_NCPE_SUCURSAL_0001_NUMERO_00000848")); },
         Resultado::Actua, Resultado::Actua},
        {"name holding markers",
         [](pruebas::Linea& l) { l.cabNombre = lit(QStringLiteral("_CambioEstado_3_TC_NCPE_SUCURSAL_0001_NUMERO_00000848_LETRA_X")); },
         Resultado::Actua, Resultado::Actua},
        {"blanks",
         [](pruebas::Linea& l) {
             l.cabNombre = lit(QStringLiteral("   "));
             l.cabCuenta = lit(QStringLiteral("21 10 101"));
         },
         Resultado::Actua, Resultado::Actua},
        {"markup, percent signs and quotes",
         [](pruebas::Linea& l) {
             l.cabNombre = lit(QStringLiteral("a>b <i>100%</i> \"q\" 'x' &amp; %5F"));
             // %5F is the URL encoding of an underscore, the character that separates the markers;
             // decoding it at the wrong moment would add a separator.
             l.cabCuenta = lit(QStringLiteral("O'B>%5F"));
         },
         Resultado::Actua, Resultado::Actua},
        {"very long text", [](pruebas::Linea& l) { l.cabNombre = lit(kNombreLargo); }, Resultado::Actua, Resultado::Actua},
        {"a marker's word alone", [](pruebas::Linea& l) { l.cabCuenta = lit(QStringLiteral("CabNombre")); }, Resultado::Actua,
         Resultado::Actua},
        {"text outside Windows-1252", [](pruebas::Linea& l) { l.cabNombre = lit(kNoWindows1252); }, Resultado::Actua,
         Resultado::Actua},
    };
    return f;
}

// The day of a row: two days apart, so a filter of two days lists it alone.
QDate dia(int i) { return QDate(2024, 2, 1).addDays(2 * i); }

// Row i as an entry of two lines; the victim that a misread link would hit is
// NCPE 0001-00000848 X, with its origin voucher FPC 0001-00000999 A.
QString datos()
{
    QString sql = QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'PERIODO', '2024')\n"
        "INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA]) VALUES (2024, "
        "'Ejercicio 2024', '2024-01-01 00:00:00', '2024-12-31 00:00:00')\n");
    // Takes the line by value, so turning it into the second line leaves the caller's copy
    // unchanged. Both lines share type, branch, number and letter.
    auto entrada = [&sql](pruebas::Linea l) {
        sql += pruebas::insertar(l);
        l.secuencia = 2;
        l.cuenta = QStringLiteral("'5110001'");
        sql += pruebas::insertar(l);
    };
    pruebas::Linea victima;
    victima.numero = QStringLiteral("'00000848'");
    // Earlier than the first row's day, 1 February, so no listing in these tests shows the victim
    // or its origin.
    victima.fecha = QStringLiteral("'2024-01-10 00:00:00'");
    victima.tcOrigen = QStringLiteral("'FPC'");
    victima.cpteOrigen = QStringLiteral("'000100000999A'");
    entrada(victima);
    // Keeps the victim's branch 0001; with number 00000999 and letter A it is the entry that
    // 000100000999A refers to.
    pruebas::Linea origen = victima;
    origen.tc = QStringLiteral("'FPC'");
    origen.numero = QStringLiteral("'00000999'");
    origen.letra = QStringLiteral("'A'");
    origen.estado = QStringLiteral("NULL");
    origen.tcOrigen = origen.cpteOrigen = QStringLiteral("NULL");
    entrada(origen);
    for (int i = 0; i < filas().size(); ++i) {
        pruebas::Linea l;
        l.sucursal = QStringLiteral("'0002'");
        // Padded to eight digits: row 0 becomes 00000001 and row 11 becomes 00000012. With branch
        // 0002, none of these defaults can coincide with the victim.
        l.numero = lit(QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')));
        l.fecha = lit(dia(i).toString(Qt::ISODate) + QStringLiteral(" 00:00:00"));
        // An empty origin makes "Modificar" ask for the entry itself; the cases about origins
        // overwrite these values.
        l.tcOrigen = l.cpteOrigen = QStringLiteral("''");
        // Runs before entrada, so the altered values reach both lines of the entry.
        filas()[i].hostil(l);
        entrada(l);
    }
    return sql;
}

// What the entry form hands back: the entry of the request again, one line, marked.
class FormularioFalso : public ServiciosAsientoPendiente {
public:
    ResultadoAsientoPendiente ModificarAsiento(const PedidoAsientoPendiente& p) override
    {
        pedidos << p;
        ResultadoAsientoPendiente r;
        // IdCpte is cut by position: four characters of branch, one of letter at the end and the
        // number between them. 000200000008X gives 0002, 00000008 and X. DETALLE receives the mark
        // that the modification test looks for afterwards.
        r.SqlTemp = QStringLiteral("\rINSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, ESTADO, CONCILIADO, "
                                   "CABCUENTA, DETALLE) VALUES (%1, %2, %3, %4, 1, 0, 0, '2110101', 'modificado')")
                        .arg(lit(p.TComp), lit(p.IdCpte.left(4)), lit(p.IdCpte.mid(4, p.IdCpte.size() - 5)),
                             lit(p.IdCpte.right(1)));
        return r;
    }
    QList<PedidoAsientoPendiente> pedidos;
};

// Starts the program's session on a database of its own and shows the real window. For each row a
// test calls listar, keeps lineas and identidad, clicks through clic and then lets comprobar
// compare. The snapshot has to be taken before the click, or there would be nothing to compare
// with.
class EnlacesHostiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Session, shared instances and recorded messages outlive a single test, so leftovers are
        // cleared before anything is set up.
        startup::reiniciarSesion();
        suite::LiberarInstancias();
        ui::MessageService::instance().clearShown();
        ui::MessageService::instance().clearAnswers();
        startup::setCarpetaDelPrograma(programa.path());
        suite::ArchivoIni().setCarpetaPrograma(programa.path());
        // An empty handler takes the place of the program's end while the test runs; TearDown
        // removes it again.
        startup::setFinPrograma([](int) {});
        QFile::setPermissions(temporal.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Set before the window is created, so that whatever it looks up under TEMP falls in this
        // test's folder.
        qputenv("TEMP", temporal.path().toUtf8());

        const QString base = testdb::freshDatabaseFile();
        {
            // The inner block ends this connection before the program opens the same file through
            // its command line.
            ado::Connection c;
            ado::ConnectionOptions o;
            o.database = base;
            c.Open(o);
            testdb::run(c, datos());
        }
        startup::setLineaComandos(QStringLiteral("@server=sqlite; @dbname=") + base +
                                  QStringLiteral("; @usuario=demo; @Password=; @UsuarioLogeado=demo; @Caja=1;"));
        ventana = std::make_unique<frmControlDiferencias>();
        ventana->setFinPrograma([] {});
        // A failed assertion here skips the test body, but TearDown still runs and cleans up.
        ASSERT_TRUE(ventana->Cargar());
        ventana->resize(1200, 700);
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));

        // The state dialog, whenever it opens: the row it was opened for, then state 2 accepted.
        QObject::connect(&dialogo, &QTimer::timeout, &dialogo, [this] {
            // The dialog is modal, so the test cannot simply continue and operate it; the timer
            // still ticks in the dialog's event loop. Ticks that find another window, or a dialog
            // not yet visible, do nothing. The row is noted before accepting, while the dialog's
            // fields can still be read.
            auto* f = qobject_cast<frmCambioEstado*>(QApplication::activeModalWidget());
            if (!f || !f->isVisible()) { return; }
            dialogos << (QStringList{f->TC, f->Suc, f->Numero, f->letra});
            f->dpdEstadoNuevo->setCurrentIndex(2);
            f->CmdAceptar->click();
        });
        dialogo.start(10);
    }
    void TearDown() override
    {
        // The timer stops before the window goes, and the window goes before the shared instances
        // are released.
        dialogo.stop();
        ventana.reset();
        qunsetenv("TEMP");
        startup::setFinPrograma({});
        startup::setCarpetaDelPrograma(QString());
        suite::LiberarInstancias();
        startup::reiniciarSesion();
    }

    ado::Connection& ado() { return suite::Conexion().ConexionAdo(); }
    const QList<ui::ShownMessage>& mensajes() { return ui::MessageService::instance().shown(); }

    // Every line of MV_ASIENTOS: its identity and what an action may change.
    std::map<qlonglong, QStringList> lineas()
    {
        // Keyed by rowid, so a line can be followed even if its values change. In each list 0 to 3
        // are the identity, 5 is ESTADO and 6 is DETALLE; comprobar receives such an index. NULL
        // reads as empty text.
        std::map<qlonglong, QStringList> l;
        for (ado::Recordset rs = ado().OpenRecordset(QStringLiteral(
                 "SELECT rowid, TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, ESTADO, DETALLE FROM MV_ASIENTOS"));
             !rs.Eof(); rs.MoveNext()) {
            QStringList v;
            for (int i = 1; i < 8; ++i) { v << rs.Fields(i).Value().toString(); }
            l[rs.Fields(0).Value().toLongLong()] = v;
        }
        return l;
    }

    // The identity of row i as stored.
    QStringList identidad(int i)
    {
        // Searches by day because number, branch and letter may be the very values a case has
        // altered.
        ado::Recordset rs = ado().OpenRecordset(
            QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS WHERE FECHA = ? AND SECUENCIA = 1"),
            {dia(i).toString(Qt::ISODate) + QStringLiteral(" 00:00:00")});
        QStringList v;
        for (int k = 0; k < 4; ++k) { v << rs.Fields(k).Value().toString(); }
        return v;
    }

    // Lists row i alone and shows it.
    QString listar(int i)
    {
        // Row 0 is listed from 01/02/2024 to 02/02/2024, and row 1 only comes on 03/02/2024.
        ventana->Caja(QStringLiteral("Fecha_Desde"))->setText(dia(i).toString(QStringLiteral("dd/MM/yyyy")));
        ventana->Caja(QStringLiteral("Fecha_Hasta"))->setText(dia(i).addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
        ventana->Actualizar();
        EXPECT_TRUE(ventana->wbExplorer->waitForLoad());
        QFile f(ventana->ArchivoReporte());
        // Latin-1 turns each byte into one character, so reading cannot fail on the content. A
        // file that does not open gives an empty text, in which the state test's count of links
        // fails.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Clicks the row's link until something answers (a view busy with its first paint can miss a click).
    bool clic(const QString& marcador, const QString& texto, const std::function<bool()>& respondio)
    {
        // The link is located again on each attempt, in case the page has moved. A missing link
        // ends the search at once, while an unanswered click is repeated after five seconds.
        for (int intento = 0; intento < 3; ++intento) {
            const auto punto = testweb::centroDeEnlace(ventana->wbExplorer, marcador, texto);
            if (!punto) { return false; }
            // QWebEngineView receives its mouse input in this inner widget, so events sent to the
            // view itself would not reach the page.
            QWidget* superficie = ventana->wbExplorer->view()->focusProxy();
            QTest::mouseMove(superficie, *punto);
            QTest::mouseClick(superficie, Qt::LeftButton, {}, *punto);
            // Waiting keeps the event loop running, which both the page and the dialog timer need
            // in order to answer.
            if (QTest::qWaitFor(respondio, 5000)) { return true; }
        }
        return false;
    }

    // Checks that only the lines of the entry id changed, as the action says, and
    // that a refused link said why.
    void comprobar(const QStringList& id, Resultado esperado, const std::map<qlonglong, QStringList>& antes,
                   int columna, const QString& valor)
    {
        const std::map<qlonglong, QStringList> despues = lineas();
        for (const auto& [rowid, v] : antes) {
            // Lines of the entry itself are left out here because a modification may replace them
            // under new rowids; they are looked up by identity further down.
            if (v.mid(0, 4) == id) { continue; }
            const auto it = despues.find(rowid);
            EXPECT_TRUE(it != despues.end() && it->second == v) << "another line changed: " << v.join(QLatin1Char('|')).toStdString();
        }
        if (esperado != Resultado::Actua) {
            // Compares the whole table, so an added or deleted line counts as a change too.
            EXPECT_EQ(antes, despues);
        } else {
            // Counts the entry's lines, because the loop would also pass if the action had deleted
            // them all. A state change leaves two lines, a modification the single one that the
            // fake form returns.
            int delEntrada = 0;
            for (const auto& [rowid, v] : despues) {
                if (v.mid(0, 4) != id) { continue; }
                ++delEntrada;
                EXPECT_EQ(v[columna], valor) << v.join(QLatin1Char('|')).toStdString();
            }
            EXPECT_GT(delEntrada, 0);
        }
        if (esperado == Resultado::Rechaza) {
            ASSERT_EQ(mensajes().size(), 1);
            EXPECT_TRUE(mensajes()[0].text.startsWith(QStringLiteral("No se puede seguir el enlace: "))) << mensajes()[0].text.toStdString();
        }
    }

    // The first folder acts as the program's own and the second as TEMP. Both are deleted with the
    // fixture, after TearDown has destroyed the window.
    QTemporaryDir programa;
    QTemporaryDir temporal;
    std::unique_ptr<frmControlDiferencias> ventana;
    QTimer dialogo;
    // Each element is type, branch, number and letter, the same order as identidad returns, so the
    // two can be compared directly.
    QList<QStringList> dialogos;
    FormularioFalso formulario;
};

} // namespace

// All rows go through one window and one database, so changes made for earlier rows remain; each
// check therefore compares with a snapshot of its own row's turn.
TEST_F(EnlacesHostiles, EachRowsStateChangeActsOnThatRowOrIsRefused)
{
    for (int i = 0; i < filas().size(); ++i) {
        const Fila& fila = filas()[i];
        SCOPED_TRACE(fila.nombre);
        ui::MessageService::instance().clearShown();
        dialogos.clear();
        const QString pagina = listar(i);
        // A single link on the page means that the click cannot land on another row.
        ASSERT_EQ(pagina.count(QStringLiteral("Cambiar Estado")), 1);
        const auto antes = lineas();
        const QStringList id = identidad(i);
        ASSERT_TRUE(clic(QStringLiteral("_CambioEstado_"), QStringLiteral("Cambiar Estado"),
                         [&] { return !dialogos.isEmpty() || !mensajes().isEmpty(); }));
        if (fila.cambioEstado == Resultado::Actua) {
            ASSERT_EQ(dialogos.size(), 1);
            EXPECT_EQ(dialogos[0], id);
            // The dialog is noted before it is accepted, so the answer to the click does not yet
            // prove that the state was written.
            ASSERT_TRUE(QTest::qWaitFor([&] { return lineas() != antes; }, 10000));
            ventana->wbExplorer->waitForLoad();   // the list reloads; the next row is listed anew
        } else {
            EXPECT_TRUE(dialogos.isEmpty());
        }
        comprobar(id, fila.cambioEstado, antes, 5, QStringLiteral("2"));
        // References carry decimal code points: 漢 is 28450, and the emoji is the single number
        // 128512 rather than two surrogates. The report is checked first, then the text that the
        // browser makes of it.
        if (QString::fromLatin1(fila.nombre) == QLatin1String("text outside Windows-1252")) {
            // The name shows as stored, written as character references.
            EXPECT_TRUE(pagina.contains(QStringLiteral("&#28450;&#23383; &#128512; &#8207;")));
            QString texto;
            bool listo = false;
            // The text arrives later through the callback, so the flag is awaited with the event
            // loop running.
            ventana->wbExplorer->page()->toPlainText([&](const QString& t) {
                texto = t;
                listo = true;
            });
            ASSERT_TRUE(QTest::qWaitFor([&] { return listo; }, 10000));
            EXPECT_TRUE(texto.contains(kNoWindows1252)) << texto.toStdString();
        }
    }
}

TEST_F(EnlacesHostiles, EachRowsModificationActsOnThatRowOrIsRefused)
{
    // Has to be in place before the first click, so that requests reach formulario and are
    // recorded there.
    Servicio<ServiciosAsientoPendiente>::Instalacion instalado(&formulario);
    for (int i = 0; i < filas().size(); ++i) {
        const Fila& fila = filas()[i];
        SCOPED_TRACE(fila.nombre);
        ui::MessageService::instance().clearShown();
        formulario.pedidos.clear();
        listar(i);
        const auto antes = lineas();
        const QStringList id = identidad(i);
        ASSERT_TRUE(clic(QStringLiteral("_Modificar_"), QStringLiteral("Modificar"),
                         [&] { return !formulario.pedidos.isEmpty() || !mensajes().isEmpty(); }));
        if (fila.modificar == Resultado::Actua) {
            ASSERT_EQ(formulario.pedidos.size(), 1);
            EXPECT_EQ(formulario.pedidos[0].TComp, id[0]);
            // Branch, number and letter joined without separators: the row "blanks" must ask for
            // 000200000008X.
            EXPECT_EQ(formulario.pedidos[0].IdCpte, id[1] + id[2] + id[3]);
            ASSERT_TRUE(QTest::qWaitFor([&] { return lineas() != antes; }, 10000));
            ventana->wbExplorer->waitForLoad();   // the list reloads; the next row is listed anew
            EXPECT_TRUE(mensajes().isEmpty());
        } else {
            EXPECT_TRUE(formulario.pedidos.isEmpty());
        }
        // This row's origin type contains the text of the victim's origin voucher. The notice,
        // together with the absence of a request, shows that FPC 0001-00000999 A was not opened in
        // its place.
        if (fila.modificar == Resultado::NoEncontrado) {
            ASSERT_EQ(mensajes().size(), 1);
            EXPECT_TRUE(mensajes()[0].text.startsWith(QStringLiteral("Este comprobante fue cargado originariamente")));
        }
        // Index 6 is DETALLE, which the fake form fills with this word.
        comprobar(id, fila.modificar, antes, 6, QStringLiteral("modificado"));
    }
}
