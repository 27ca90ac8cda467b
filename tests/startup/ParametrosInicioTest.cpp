/*
 * Checks the text in which one program hands its start parameters to another, a run of
 * "@name=value;" pieces, together with the helpers for server names, Oracle sources and station
 * names. The reader searches for a name, takes what follows up to the next ';' and removes the '='
 * signs and outer blanks. The writers must produce text that survives those rules, so the
 * round-trip tests tie both sides together and a change to one has to be matched in the other.
 */
#include "startup/ParametrosInicio.h"

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

} // namespace

TEST(ParametrosInicio, ReadsTheTextASiblingProgramIsStartedWith)
{
    const ParametrosInicio p = LeerParametros(
        q(" ; @server=SRV01; @dbname=EMPRESA; @usuario=ana; @Password=p=w; @ParametroAdicional=CC; QMVB@ ; "
          "@UsuarioLogeado = ana; @Caja=3;"));
    EXPECT_EQ(p.Servidor, q("SRV01"));
    EXPECT_EQ(p.BaseDatos, q("EMPRESA"));
    // The name is matched as a plain prefix, so "@usuario" is read correctly because it stands
    // before "@UsuarioLogeado". The writer has to keep that order.
    EXPECT_EQ(p.Usuario, q("ana"));
    EXPECT_EQ(p.Clave, q("pw")) << "an '=' inside a value is dropped";
    EXPECT_EQ(p.ParametroAdicional, q("CC"));
    EXPECT_EQ(p.UsuarioLogeado, q("ana"));
    EXPECT_EQ(p.Caja, q("3"));
    // An absent name reads as empty text. QString() compares equal to an empty string as well as a
    // null one, so the check doesn't tell them apart.
    EXPECT_EQ(p.ParametroMenu, QString());
}

TEST(ParametrosInicio, ValuesAreCutByTheRulesOfTheSuite)
{
    struct Caso {
        const char* texto;
        const char* nombre;
        const char* valor;
    };
    // In the row with "@UsuarioLogeado=pepe", the search for "@Usuario" stops at the longer name.
    // The remainder "Logeado=pepe" is cut at the ';' and loses its '=', which gives "Logeadopepe";
    // the later "@Usuario=ana" is never reached.
    const Caso casos[] = {
        {"@SERVER=X;", "@Server", "X"},                              // names in any letter case
        {"@server  =   SRV 1   ;", "@Server", "SRV 1"},              // blanks around '=' and before ';'
        {"@Password=a;b;", "@Password", "a"},                        // a ';' inside a value ends it
        {"@Password==x=y=;", "@Password", "xy"},                     // every '=' removed
        {"@UsuarioLogeado=pepe; @Usuario=ana;", "@Usuario", "Logeadopepe"},   // first occurrence wins
        {"@Menu=7", "@Menu", "7"},                                   // no ';' after it: the rest of the text
        {"nothing here", "@Server", ""},
        {"@caja=;", "@Caja", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(LeerParametro(q(c.texto), q(c.nombre)), q(c.valor)) << c.texto;
    }
}

TEST(ParametrosInicio, CajaDefaultsToOneOnlyWhenAbsent)
{
    EXPECT_EQ(LeerParametros(q("@server=a; @usuario=b;")).Caja, q("1"));
    EXPECT_EQ(LeerParametros(q("@server=a; @CAJA=12;")).Caja, q("12"));
    // A name that is present with a blank value stays empty; the default of 1 replaces a missing
    // name, not an empty value.
    EXPECT_EQ(LeerParametros(q("@server=a; @Caja= ;")).Caja, QString());
}

TEST(ParametrosInicio, ServerNameForTheConnection)
{
    // The part up to the first '/' and the part from the ':' on are dropped: "HOST/INST:1433"
    // gives "INST". A second slash stays, so "a/b/c" gives "b/c".
    const std::pair<const char*, const char*> casos[] = {
        {"HOST/INST:1433", "INST"}, {"SRV:1433", "SRV"}, {"SRV01", "SRV01"}, {"a/b/c", "b/c"}, {"", ""},
    };
    for (const auto& [entrada, salida] : casos) { EXPECT_EQ(ObtenerNombreServidor(q(entrada)), q(salida)) << entrada; }
}

TEST(ParametrosInicio, OracleSourceAndItsConnectionText)
{
    // The '#' has to be the first character after leading blanks; at the end of the name it
    // doesn't count.
    EXPECT_TRUE(EsServidorOracle(q("  #ORCL")));
    EXPECT_FALSE(EsServidorOracle(q("ORCL#")));
    EXPECT_FALSE(EsServidorOracle(q("sqlite")));
    EXPECT_EQ(TextoConexionOracle(q("XE"), q("u"), q("p")),
              q("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=u;Password=p;"));
}

TEST(ParametrosInicio, WrittenTextReadsBackTheSameValues)
{
    // The accented name checks that text outside ASCII comes through writing and reading
    // unchanged.
    const QString texto = ArmarTextoParametros(q("SRV01"), q("/datos/empresa.db"), q("ana"), q("s3cr3t"), q("CC"),
                                               q("QMVB@"), q("Ana Pérez"), q("3"));
    EXPECT_EQ(texto, q(" ; @server=SRV01; @dbname=/datos/empresa.db; @usuario=ana; @Password=s3cr3t; "
                       "@ParametroAdicional=CC; QMVB@ ; @UsuarioLogeado = Ana Pérez; @Caja=3;"));
    const ParametrosInicio p = LeerParametros(texto);
    EXPECT_EQ(p.Servidor, q("SRV01"));
    EXPECT_EQ(p.BaseDatos, q("/datos/empresa.db"));
    EXPECT_EQ(p.Usuario, q("ana"));
    EXPECT_EQ(p.Clave, q("s3cr3t"));
    EXPECT_EQ(p.ParametroAdicional, q("CC"));
    EXPECT_EQ(p.UsuarioLogeado, q("Ana Pérez"));
    EXPECT_EQ(p.Caja, q("3"));
    EXPECT_EQ(p.ParametroMenu, QString());
}

TEST(ParametrosInicio, IniBranchText)
{
    // This form puts blanks after some '=' signs, which the reader trims, so " D" comes back as
    // "D". The box number is fixed at 1, and its ';' keeps the closing token out of the value.
    const QString texto = ArmarTextoParametrosIni(q("S"), q("D"), q("U"), q("P"), q("QMVB@"));
    EXPECT_EQ(texto, q("@server=S; @dbname= D; @usuario= U; @Password= P; @ParametroAdicional=; @Caja=1;QMVB@"));
    const ParametrosInicio p = LeerParametros(texto);
    EXPECT_EQ(p.BaseDatos, q("D"));
    EXPECT_EQ(p.Clave, q("P"));
    EXPECT_EQ(p.Caja, q("1"));
}

TEST(ParametrosInicio, StationIsMachineAndUserInCapitalsAtMostFifty)
{
    EXPECT_EQ(ArmarEstacion(q("pc-caja"), q("ana")), q("PC-CAJA|ANA"));
    // 30 letters, the '|' and 30 more make 61 characters. The cut to 50 takes them from the end,
    // leaving the whole machine name and 19 letters of the user.
    const QString largo = ArmarEstacion(QString(30, QLatin1Char('m')), QString(30, QLatin1Char('u')));
    EXPECT_EQ(largo.size(), 50);
    EXPECT_EQ(largo, QString(30, QLatin1Char('M')) + q("|") + QString(19, QLatin1Char('U')));
}
