/*
 * Tests reading and writing single settings by key. Reads return the stored text and, through a
 * reference, its auxiliary value; writes add a row or change the one already held under the key.
 * Failures do not reach the caller as exceptions: they give empty text or False, and read errors
 * are also shown through the message service, whose answers the tests queue beforehand. The table
 * name comes from the session, which one test points at a table that does not exist to force an
 * error.
 */
#include "startup/Configuracion.h"

#include "support/PruebaBaseDatos.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class Configuracion : public PruebaBaseDatos {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the inserts need the database it prepares.
        PruebaBaseDatos::SetUp();
        // Each row is an edge case: blanks around the value, a Null, a value of blanks only, an
        // apostrophe in the key (doubled for SQL) and square brackets in the key.
        ejecutar(q("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX, POLITICANEGOCIO) VALUES "
                   "('DATOS', 'NOMBRE', ' Empresa Demo ', 'aux', 0),"
                   "('DATOS', 'NULO', NULL, NULL, 0),"
                   "('DATOS', 'THEME', '   ', NULL, 0),"
                   "('DATOS', 'O''CLAVE', 'con apostrofe', '', 0),"
                   "('DATOS', '[FECHA DESDE]', '01/01/2024', '', 0)"));
    }
    // Reads the table directly, so that a write is checked without going through Cfg.
    QString valor(const QString& clave)
    {
        return escalar(q("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + q("'")).toString();
    }
};

} // namespace

TEST_F(Configuracion, ReadsTheStoredValueAsItIs)
{
    QString aux = q("previo");
    EXPECT_EQ(Cfg(q("  nombre "), aux), q(" Empresa Demo ")) << "key trimmed, compared without regard to case";
    EXPECT_EQ(aux, q("aux"));
    // A missing key gives one blank and empties the auxiliary value, while a Null value gives
    // empty text, so a caller can tell the two apart.
    EXPECT_EQ(Cfg(q("NO_EXISTE"), aux), q(" "));
    EXPECT_EQ(aux, QString());
    EXPECT_EQ(Cfg(q("NULO"), aux), QString()) << "a Null value reads as empty text";
    EXPECT_EQ(Cfg(q("O'CLAVE")), q("con apostrofe"));
    // The brackets count as plain characters of the key, and case is ignored here too.
    EXPECT_EQ(Cfg(q("[fecha desde]")), q("01/01/2024"));
    EXPECT_EQ(Cfg2(q("NOMBRE"), aux), q(" Empresa Demo "));
    EXPECT_EQ(sesion().TablaConfiguracion, q("TA_CONFIGURACION")) << "a blank table name is filled in";
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(Configuracion, ThemeReadsOneWhenMissingOrBlank)
{
    // The default of 1 depends on the key exactly as passed, apart from case, whereas the row is
    // looked up by the trimmed key. That is why " THEME " returns the stored three blanks.
    EXPECT_EQ(Cfg(q("THEME")), q("1")) << "stored as blanks";
    EXPECT_EQ(Cfg(q("theme")), q("1"));
    EXPECT_EQ(Cfg(q(" THEME ")), q("   ")) << "with blanks around it the key finds its row but no default";
    ejecutar(q("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'THEME'"));
    EXPECT_EQ(Cfg(q("Theme")), q("1"));
    // No row and no default for a key with a blank in front: the result is the single blank of any
    // missing key.
    EXPECT_EQ(Cfg(q(" THEME")), q(" "));
}

TEST_F(Configuracion, ClosedConnectionGivesEmptyTextAndKeepsValorAux)
{
    // A closed connection is not treated as an error: no message appears, and the auxiliary value
    // is left alone rather than emptied as for a missing key.
    suite::Conexion().Desconectar();
    QString aux = q("previo");
    EXPECT_EQ(Cfg(q("NOMBRE"), aux), QString());
    EXPECT_EQ(aux, q("previo"));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(Configuracion, ReadErrorsGoToTheReporterAndGiveEmptyText)
{
    sesion().TablaConfiguracion = q("NO_EXISTE_TABLA");
    QString aux = q("previo");
    // The answer has to be queued before the read, because the message is raised and answered
    // inside the call.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbRetry);
    EXPECT_EQ(Cfg(q("NOMBRE"), aux), QString()) << "Retry leaves the read like Abort";
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().first().title.contains(q("- Cfg Aviso")));
    EXPECT_EQ(aux, q("previo"));

    dialogs::MessageService::instance().clearShown();
    // Two answers for two failures within one read: Ignore lets it continue to the next step,
    // which fails as well, and Abort then ends it.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    EXPECT_EQ(Cfg(q("NOMBRE"), aux), QString());
    EXPECT_EQ(dialogs::MessageService::instance().shown().size(), 2) << "Ignore goes on and the next failing step asks again";
}

TEST_F(Configuracion, GrabaDfgAddsThenChangesTheRowOfTheKey)
{
    // The key is stored trimmed and in upper case, "NUEVA", and the last argument asks for the
    // value to be trimmed; the auxiliary value is trimmed too.
    EXPECT_TRUE(GrabaDfg(q(" nueva "), q("  valor  "), q(" extra "), true, q("DATOS"), true));
    EXPECT_EQ(contar(q("TA_CONFIGURACION"), q("CLAVE = 'NUEVA'")), 1);
    ado::Recordset rs = ado().OpenRecordset(q("SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'"));
    EXPECT_EQ(rs.Fields(q("CLAVE")).toString(), q("NUEVA"));
    EXPECT_EQ(rs.Fields(q("VALOR")).toString(), q("valor"));
    EXPECT_EQ(rs.Fields(q("VALORAUX")).toString(), q("extra"));
    EXPECT_TRUE(rs.Fields(q("POLITICANEGOCIO")).toBool());
    EXPECT_EQ(rs.Fields(q("GRUPO")).toString(), q("DATOS"));
    rs.Close();

    // Written again, with blanks around the key: the same row changes.
    EXPECT_TRUE(GrabaDfg(q("nueva"), q("  otro  "), QString(), false, q("OTRO"), false));
    // The value may be a number, stored as the text "42". Key blanks and case do not matter, so
    // the row count stays at one.
    EXPECT_TRUE(GrabaDfg(q("  Nueva"), 42, QString(), false, q("OTRO"), false));
    EXPECT_EQ(contar(q("TA_CONFIGURACION"), q("CLAVE = 'NUEVA'")), 1);
    EXPECT_EQ(valor(q("NUEVA")), q("42"));
    EXPECT_EQ(escalar(q("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'")).toString(), q("extra"))
        << "an empty ValorAux keeps the stored one";
    EXPECT_TRUE(GrabaDfg(q("ESPACIOS"), q("  a  "), QString(), false, q("G"), false));
    EXPECT_EQ(valor(q("ESPACIOS")), q("  a  ")) << "RecortarValor False keeps the blanks";
    // The key is written and read back with its apostrophe, so both directions have to quote it
    // the same way.
    EXPECT_TRUE(GrabaDfg(q("O'TRA"), q("x"), QString(), false, q("G"), true));
    EXPECT_EQ(Cfg(q("O'TRA")), q("x"));
}

TEST_F(Configuracion, GrabaDfgOnAClosedConnectionDoesNothingQuietly)
{
    suite::Conexion().Desconectar();
    // False is the caller's only sign that nothing was saved, since no message is shown.
    EXPECT_FALSE(GrabaDfg(q("X"), q("1"), QString(), false, q("G"), true));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}
