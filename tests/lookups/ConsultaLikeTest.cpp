/*
 * Checks the LIKE lookup at two levels. The earlier fixtures call the builder through armar and
 * compare the SQL it prepares, the key column, the warning and the search text it may rewrite in
 * place. The SubConsultaLike fixture runs the whole search over inserted rows, with a simulated
 * operator arranged beforehand to pick a row or cancel in the dialog. Both levels depend on the
 * definitions file, which the fixtures write, replace or leave out, and on options or settings, so
 * those must be in place before the call under test.
 */
#include "lookups/ConsultaLike.h"

#include "PruebaConsultas.h"
#include "lookups/ArchivoConsultas.h"
#include "lookups/EstadoConsultas.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

using lookups::ConsultaLikePreparada;
using lookups::OpcionesConsultaLike;

QString q(const char* s) { return QString::fromUtf8(s); }

// Builds one definitions record at fixed byte positions: 100 for the name, 100 for the view, 500
// for the fields and 500 for the condition, plus CR LF. That gives 1202 bytes, the unit behind the
// file size check further down. Records can be joined by plain concatenation because their length
// does not vary.
QByteArray registro(const char* nombre, const char* vista, const char* campos, const char* condicion = "")
{
    // The last argument makes leftJustified cut a value that is too long. Without it one oversized
    // field would shift everything after it in the record.
    auto fijo = [](QByteArray t, int n) { return t.leftJustified(n, ' ', true); };
    return fijo(nombre, 100) + fijo(vista, 100) + fijo(campos, 500) + fijo(condicion, 500) + QByteArray("\r\n");
}

class ArmarConsultaLike : public PruebaConsultas {
protected:
    // The base fixture goes first, then the default definitions are written. Without them the
    // builder finds no fields and answers with a warning, which is what SinDefiniciones relies on.
    void SetUp() override
    {
        PruebaConsultas::SetUp();
        lookups::CrearConsultasPredeterminadas();
    }
    // The text is a non-const reference because the builder changes it: a box caption is emptied
    // and inner blanks can turn into %. Options come from m_op, so a test has to set them before
    // calling.
    ConsultaLikePreparada armar(const char* vista, QString& texto, const char* condicion = "", bool soloActivos = false)
    {
        return lookups::ArmarConsultaLike(q(vista), texto, soloActivos, q(condicion), m_op);
    }
    // Untouched, it carries the defaults behind the expected TOP 1000. GoogleTest builds a new
    // fixture for each test, so changes last through the loops of one test but do not reach the
    // next.
    OpcionesConsultaLike m_op;
};

TEST_F(ArmarConsultaLike, ClientsByNameOrDocumentAndNotWithdrawn)
{
    struct Caso {
        const char* vista;
        const char* texto;
        const char* condicion;
        const char* sql;
    };
    // The parentheses around the two client columns matter: AND binds tighter than OR, so without
    // them the withdrawn filter would cover just the document number. An empty text adds no LIKE
    // at all, while three blanks still count as a text and give '%%'. Recipients have a statement
    // of their own, without TOP or nolock, whose Id joins three columns. Strings are compared
    // whole, so the doubled blanks around STREET and LOCALIDAD are part of the expectation.
    const Caso casos[] = {
        {"VT_CLIENTES", "perez", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock) WHERE (RAZON_SOCIAL LIKE '%perez%' OR "
         "NUMERO_DOCUMENTO LIKE '%perez%') AND Dada_De_Baja = 0"},
        {"VT_CLIENTESvs", "perez", "IdVendedor = '0003'",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTESvs with(nolock) WHERE (RAZON_SOCIAL LIKE '%perez%' OR "
         "NUMERO_DOCUMENTO LIKE '%perez%') AND IdVendedor = '0003' and Dada_De_Baja = 0"},
        {"vt_clientes", "", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM vt_clientes with(nolock) WHERE Dada_De_Baja = 0"},
        {"VT_CLIENTES", "   ", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock) WHERE (RAZON_SOCIAL LIKE '%%' OR "
         "NUMERO_DOCUMENTO LIKE '%%') AND Dada_De_Baja = 0"},
        {"VT_CLIENTES", "O'Neil", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock) WHERE (RAZON_SOCIAL LIKE '%O''Neil%' OR "
         "NUMERO_DOCUMENTO LIKE '%O''Neil%') AND Dada_De_Baja = 0"},
        {"VT_PROVEEDORES", "sur", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES with(nolock) WHERE RAZON_SOCIAL LIKE '%sur%' AND Dada_De_Baja = 0"},
        {"VT_PROVEEDORES", "", "CONDIVA = '1'",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES with(nolock) WHERE CONDIVA = '1'"},
        {"MA_CONTACTOS", "gomez", "",
         "SELECT TOP 1000 Nombre_y_Apellido,Domicilio,Localidad,Telefono FROM MA_CONTACTOS with(nolock) WHERE Nombre_y_Apellido "
         "LIKE '%gomez%'"},
        {"MA_CUENTAS", "caja", "TITULO = 0",
         "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS with(nolock) WHERE DESCRIPCION LIKE '%caja%' AND TITULO = 0"},
        {"V_TA_DEPOSITO", "", "",
         "SELECT TOP 1000 Descripcion,IdDeposito FROM V_TA_DEPOSITO with(nolock)"},
        {"VT_MAPINFO_CALLES", "san", "",
         "SELECT TOP 1000  STREET  FROM VT_MAPINFO_CALLES with(nolock) WHERE  STREET  LIKE '%san%'"},
        {"MAPINFO_LOCALIDADES", "villa", "",
         "SELECT TOP 1000  LOCALIDAD,PARTIDO,Cod_postal FROM MAPINFO_LOCALIDADES with(nolock) WHERE  LOCALIDAD  LIKE '%villa%'"},
        {"V_MA_EMAIL", "", "", "SELECT TOP 1000 Evento FROM V_MA_EMAIL with(nolock)"},
        {"V_MA_EMAIL", "fac", "", "SELECT TOP 1000 Evento FROM V_MA_EMAIL with(nolock) WHERE Evento LIKE '%fac%'"},
        {"MA_DESTINATARIOS", "obra", "CLIENTE = '1'",
         "SELECT Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id FROM ma_destinatarios WHERE Nombre LIKE '%obra%' AND "
         "CLIENTE = '1'"},
        {"MA_DESTINATARIOS", "", "CLIENTE = '1'",
         "SELECT Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id FROM ma_destinatarios WHERE CLIENTE = '1'"},
        {"MA_DESTINATARIOS", "", "", "SELECT Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id FROM ma_destinatarios"},
    };
    for (const Caso& c : casos) {
        // A new string for each case, since the builder may have rewritten the previous one.
        QString texto = q(c.texto);
        EXPECT_EQ(armar(c.vista, texto, c.condicion).Sql, q(c.sql)) << c.vista << " " << c.texto;
    }
}

TEST_F(ArmarConsultaLike, KeyColumnsAndWhatIsReadBack)
{
    // In order: view, key column, ConColumnas and Destinatario. The key need not be the first
    // column listed: clients show RAZON_SOCIAL but are identified by CODIGO, while streets use the
    // listed column itself. Recipients alone set Destinatario here, matching the joined Id that
    // has to be cut apart after the choice.
    const std::tuple<const char*, const char*, bool, bool> casos[] = {
        {"VT_CLIENTES", "CODIGO", false, false},  {"VT_PROVEEDORES", "CODIGO", false, false},
        {"V_MA_ARTICULOS", "IDARTICULO", true, false}, {"MA_CONTACTOS", "idContacto", false, false},
        {"MA_CUENTAS", "CODIGO", false, false},   {"VT_MAPINFO_CALLES", "STREET", false, false},
        {"MAPINFO_LOCALIDADES", "LOCALIDAD", false, false}, {"MA_DESTINATARIOS", "ID", true, true},
        {"V_MA_EMAIL", "EVENTO", false, false},   {"V_TA_Tareas", "Descripcion", false, false},
    };
    for (const auto& [vista, clave, columnas, destinatario] : casos) {
        QString texto = QStringLiteral("x");
        const ConsultaLikePreparada p = armar(vista, texto);
        EXPECT_EQ(p.CampoClave, q(clave)) << vista;
        EXPECT_EQ(p.ConColumnas, columnas) << vista;
        EXPECT_EQ(p.Destinatario, destinatario) << vista;
        EXPECT_TRUE(p.LeerEleccion) << vista;
        EXPECT_TRUE(p.Aviso.isEmpty()) << vista;
    }
}

// A search box may still hold its prompt when the lookup starts, and that prompt must not be
// searched for. The builder empties the caller's text as well as leaving the LIKE out of the SQL.
TEST_F(ArmarConsultaLike, ATextEqualToABoxCaptionCountsAsNone)
{
    m_op.TituloClientes = QStringLiteral("Buscar cliente...");
    m_op.TituloProveedores = QStringLiteral("Buscar proveedor...");
    // The first caption differs from the option in case, and the second belongs to suppliers
    // although the view is clients. Both are still recognised.
    for (const char* titulo : {"buscar CLIENTE...", "Buscar proveedor..."}) {
        QString texto = q(titulo);
        const ConsultaLikePreparada p = armar("VT_CLIENTES", texto);
        EXPECT_EQ(texto, QString()) << titulo;
        EXPECT_EQ(p.Sql, QStringLiteral("SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock) WHERE Dada_De_Baja = 0"));
    }
}

TEST_F(ArmarConsultaLike, ArticleSearches)
{
    struct Caso {
        const char* vista;
        const char* texto;
        const char* condicion;
        // When set, the search goes by IdArticulo instead of the description, adds SUSPENDIDO = 0
        // and drops the caller's condition: IDUNIDAD = 'UN' is passed in one case and is absent
        // from its SQL.
        bool soloActivos;
        // Off, the text must begin the value: 'tornillo 12%'. On, it may appear anywhere and inner
        // blanks become wildcards: '%tornillo%12%'.
        bool usaLike;
        bool imagen;
        const char* sql;
        // What the caller's string holds after the call. With usaLike on, "tornillo 12" comes back
        // as "tornillo%12", without the outer % signs, which exist only in the SQL.
        const char* textoFinal;
    };
    const Caso casos[] = {
        {"V_MA_ARTICULOS", "tornillo 12", "", false, false, false,
         "SELECT TOP 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS with(nolock) WHERE "
         "V_MA_ARTICULOS.DESCRIPCION LIKE 'tornillo 12%'",
         "tornillo 12"},
        {"STK_MA_ARTICULOS", "tornillo 12", "", false, true, false,
         "SELECT TOP 1000 STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito FROM STK_MA_ARTICULOS with(nolock) "
         "WHERE STK_MA_ARTICULOS.DESCRIPCION LIKE '%tornillo%12%'",
         "tornillo%12"},
        {"V_MA_ARTICULOS", "A12", "IDUNIDAD = 'UN'", true, false, false,
         "SELECT TOP 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS with(nolock) WHERE IdArticulo "
         "LIKE 'A12%' AND SUSPENDIDO = 0",
         "A12"},
        {"V_MA_ARTICULOS", "A12", "", true, true, false,
         "SELECT TOP 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS with(nolock) WHERE IdArticulo "
         "LIKE '%A12%' AND SUSPENDIDO = 0",
         "A12"},
        {"V_MA_ARTICULOS", "", "SUSPENDIDO = 0", true, false, true,
         "SELECT TOP 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO,RutaImagen  FROM V_MA_ARTICULOS with(nolock) WHERE "
         "SUSPENDIDO = 0",
         ""},
        {"STK_MA_ARTICULOS", "", "IDLISTA = '2'", false, false, true,
         // The price-list replacement trims the list: the image column's blank goes.
         "SELECT TOP 1000 STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,STK_MA_ARTICULOS.RutaImagen FROM "
         "STK_MA_ARTICULOS with(nolock) LEFT OUTER JOIN V_MA_Precios ON STK_MA_ARTICULOS.IdArticulo = V_MA_Precios.IdArticulo "
         "WHERE IDLISTA = '2'",
         ""},
    };
    for (const Caso& c : casos) {
        // Both options are assigned on each pass because m_op is shared by the loop; a case would
        // otherwise inherit the setting of the one before.
        m_op.UsaConsultaLike = c.usaLike;
        m_op.ConImagen = c.imagen;
        QString texto = q(c.texto);
        const ConsultaLikePreparada p = armar(c.vista, texto, c.condicion, c.soloActivos);
        EXPECT_EQ(p.Sql, q(c.sql)) << c.vista << " " << c.texto;
        EXPECT_EQ(texto, q(c.textoFinal)) << c.vista << " " << c.texto;
    }
}

TEST_F(ArmarConsultaLike, APriceListTakesThePriceFromTheJoinedView)
{
    // Replaces the default definitions with a single record whose field list includes Precio, so
    // there is a price column to redirect.
    prueba::escribirBytes(m_archivoConsultas, registro("ART", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|Precio|"));
    QString texto = QStringLiteral("mecha");
    const ConsultaLikePreparada p = armar("V_MA_ARTICULOS", texto, "idLista = '1'");
    // A condition that names the price list brings in the join, and the price is then taken from
    // V_MA_PRECIOS instead of the article view. The name is spelled idLista here and IDLISTA in
    // the article cases, so its case must not matter.
    EXPECT_EQ(p.Sql, QStringLiteral("SELECT TOP 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO,V_MA_PRECIOS.PRECIO FROM "
                                    "V_MA_ARTICULOS with(nolock) LEFT OUTER JOIN V_MA_Precios ON V_MA_ARTICULOS.IdArticulo = "
                                    "V_MA_Precios.IdArticulo WHERE V_MA_ARTICULOS.DESCRIPCION LIKE 'mecha%' AND idLista = '1'"));
    // Only-active articles drop the condition, so the join stays but the price column does not move.
    const ConsultaLikePreparada activos = armar("V_MA_ARTICULOS", texto, "idLista = '1'", true);
    EXPECT_TRUE(activos.Sql.contains(QLatin1String("LEFT OUTER JOIN V_MA_Precios")));
    EXPECT_TRUE(activos.Sql.contains(QLatin1String("V_MA_ARTICULOS.Precio FROM")));
    EXPECT_TRUE(activos.Sql.endsWith(QLatin1String("WHERE IdArticulo LIKE 'mecha%' AND SUSPENDIDO = 0")));
}

// With this option on, blanks count as no text, unlike the client search, where they give '%%'.
// The refusal is an empty Sql together with a notice, so a caller must look at Sql before running
// anything.
TEST_F(ArmarConsultaLike, AnArticleSearchMayRequireAText)
{
    m_op.ExigeClaveArticulos = true;
    for (const char* texto : {"", "   "}) {
        QString t = q(texto);
        const ConsultaLikePreparada p = armar("STK_MA_ARTICULOS", t);
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.Aviso, q("Atención, por la gran cantidad de Artículos existentes al consultar se debe ingresar al menos "
                             "parte de la clave..."));
        EXPECT_EQ(p.EstiloAviso, dialogs::vbOKOnly | dialogs::vbQuestion);
    }
    // One character is enough to get past the requirement.
    QString t = QStringLiteral("x");
    EXPECT_FALSE(armar("STK_MA_ARTICULOS", t).Sql.isEmpty());
}

// A missing setting, a zero and a word that is not a number all fall back to 1000. Zero must not
// get through, because SELECT TOP 0 would list nothing.
TEST_F(ArmarConsultaLike, TheRowLimitFollowsTheSetting)
{
    EXPECT_EQ(lookups::LeerOpcionesConsultaLike().Tope, 1000);
    ajuste(QStringLiteral("TopConsArt"), QStringLiteral("0"));
    EXPECT_EQ(lookups::LeerOpcionesConsultaLike().Tope, 1000);
    ajuste(QStringLiteral("TopConsArt"), QStringLiteral("todas"));
    EXPECT_EQ(lookups::LeerOpcionesConsultaLike().Tope, 1000);
    ajuste(QStringLiteral("TopConsArt"), QStringLiteral("250"));
    // The builder sees settings only through the options passed to it, so they are read again into
    // m_op after a change.
    m_op = lookups::LeerOpcionesConsultaLike();
    EXPECT_EQ(m_op.Tope, 250);
    QString texto;
    EXPECT_TRUE(armar("V_TA_DEPOSITO", texto).Sql.startsWith(QLatin1String("SELECT TOP 250 ")));
    ajuste(QStringLiteral("UsaConsultaLike"), QStringLiteral("si"));
    // The value is accepted with blanks around it, and the line above shows that lower case works
    // too.
    ajuste(QStringLiteral("ConsultaArticuloConImagen"), QStringLiteral(" SI "));
    m_op = lookups::LeerOpcionesConsultaLike();
    EXPECT_TRUE(m_op.UsaConsultaLike);
    EXPECT_TRUE(m_op.ConImagen);
}

// Calls the SetUp of PruebaConsultas directly, passing over its parent's, which would write the
// definitions.
class SinDefiniciones : public ArmarConsultaLike {
protected:
    void SetUp() override
    {
        PruebaConsultas::SetUp();   // no definitions file
    }
};

TEST_F(SinDefiniciones, KindsWithoutFieldsWarnAndEnd)
{
    // Some views have a wording of their own, such as Proveedores or Tropas. V_TA_Bancos is named
    // by the view itself, with the blanks around it trimmed.
    const std::pair<const char*, const char*> casos[] = {
        {"VT_PROVEEDORES", "No hay seleccionados campos personalizados para la consulta de Proveedores"},
        {"MA_CONTACTOS", "No hay seleccionados campos personalizados para la consulta de Contactos"},
        {"MA_CUENTAS", "No hay seleccionados campos personalizados para la consulta de Cuentas"},
        {"V_MV_TROPA", "No hay seleccionados campos personalizados para la consulta de Tropas"},
        {" V_TA_Bancos ", "No hay seleccionados campos personalizados para la consulta de V_TA_Bancos"},
    };
    for (const auto& [vista, aviso] : casos) {
        QString texto = QStringLiteral("x");
        const ConsultaLikePreparada p = armar(vista, texto);
        EXPECT_EQ(p.Aviso, q(aviso)) << vista;
        EXPECT_EQ(p.EstiloAviso, dialogs::vbOKOnly | dialogs::vbCritical) << vista;
        EXPECT_TRUE(p.Sql.isEmpty()) << vista;
    }
    // Clients: the warning, then every column of every client, and the choice is not read.
    QString texto = QStringLiteral("x");
    // Neither the text nor the seller condition passed here reaches the SQL below, since without
    // definitions the client search falls back to a plain listing.
    const ConsultaLikePreparada p = armar("VT_CLIENTES", texto, "IdVendedor = '1'");
    EXPECT_EQ(p.Aviso, QStringLiteral("No hay seleccionados campos personalizados para la consulta de Clientes"));
    EXPECT_EQ(p.Sql, QStringLiteral("SELECT TOP 1000 * FROM VT_CLIENTES with(nolock)"));
    // This flag is what keeps the caller's code unchanged in the full search without definitions,
    // even though a row is picked there.
    EXPECT_FALSE(p.LeerEleccion);
}

TEST_F(ArmarConsultaLike, TheDefinitionsConditionJoinsTheCallers)
{
    // One record with a condition and one without, to tell "nothing to add" apart from "no such
    // view".
    prueba::escribirBytes(m_archivoConsultas, registro("CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|", "TITULO = 0")
                                                  + registro("DEP", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"));
    EXPECT_EQ(lookups::CondicionConDefinicion(QStringLiteral("ma_cuentas"), QString()), QStringLiteral("TITULO = 0"));
    // The caller's condition comes first and the definition's is appended with " and ". When just
    // one of them exists it is returned alone, with no connector left over.
    EXPECT_EQ(lookups::CondicionConDefinicion(QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO LIKE '1%'")),
              QStringLiteral("CODIGO LIKE '1%' and TITULO = 0"));
    EXPECT_EQ(lookups::CondicionConDefinicion(QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("X = 1")), QStringLiteral("X = 1"));
    EXPECT_EQ(lookups::CondicionConDefinicion(QStringLiteral("V_NINGUNA"), QStringLiteral("X = 1")), QStringLiteral("X = 1"));
    // A cattle-lot view without a record gets it on the way.
    EXPECT_EQ(lookups::CondicionConDefinicion(QStringLiteral("V_MV_TROPA"), QString()), QString());
    // The call above returned an empty condition, yet it also added the missing record to the
    // file. Asking for a condition can therefore write to disk.
    EXPECT_TRUE(lookups::BuscarRegConsulta(m_archivoConsultas, QStringLiteral("V_MV_TROPA")).has_value());
    EXPECT_TRUE(QFileInfo::exists(m_carpeta + QStringLiteral("/CONSULTASLEN.QMX")));
}

TEST_F(SinDefiniciones, WithoutTheFileNoConditionIsAddedAndNothingIsCreated)
{
    // The cattle-lot view is used on purpose: it is the one that gets its record added when the
    // file exists. With no file, the caller's condition comes back unchanged and none is created.
    EXPECT_EQ(lookups::CondicionConDefinicion(QStringLiteral("V_MV_TROPA"), QStringLiteral("A = 1")), QStringLiteral("A = 1"));
    EXPECT_FALSE(QFileInfo::exists(m_archivoConsultas));
}

// --- the whole search, through the lookup dialog -------------------------------------

class SubConsultaLike : public PruebaConsultas {
protected:
    // Definitions are written before the rows are inserted. The third client is withdrawn and also
    // contains "Sur", article A2 is suspended, and the recipient's key columns are padded with
    // blanks, so filtering and trimming both show in the results.
    void SetUp() override
    {
        PruebaConsultas::SetUp();
        lookups::CrearConsultasPredeterminadas();
        ejecutar(q("INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, CONTACTO, NUMERO_DOCUMENTO, DADA_DE_BAJA) VALUES ('1120100001', 'Ferretería del Sur', 'Ana', '30-71234567-1', 0);\n"
                   "INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, CONTACTO, NUMERO_DOCUMENTO, DADA_DE_BAJA) VALUES ('1120100002', 'O''Neil Hnos', 'Luis', '30-70000000-2', 0);\n"
                   "INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, CONTACTO, NUMERO_DOCUMENTO, DADA_DE_BAJA) VALUES ('1120100003', 'Sur Maderas', 'Eva', '30-79999999-3', 1);\n"
                   "INSERT INTO MA_DESTINATARIOS (CLIENTE, CODIGO, SUCURSAL, NOMBRE, DOMICILIO) VALUES ('12  ', 'OBRA7           ', '3     ', 'Obra Norte', 'Ruta 9');\n"
                   "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, PRECIO, SUSPENDIDO) VALUES ('A1', 'TORNILLO 12 MM', 10, 0);\n"
                   "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, PRECIO, SUSPENDIDO) VALUES ('A2', 'TORNILLO 8 MM', 8, 1);\n"
                   "INSERT INTO STK_MA_ARTICULOS (IDARTICULO, DESCRIPCION, PRECIO, DEPOSITO, STOCK) VALUES ('A1', 'TORNILLO 12 MM', 10, '1', 5);\n"
                   "INSERT INTO V_MA_Precios (IDARTICULO, IDLISTA, PRECIO) VALUES ('A1', '1', 11);\n"
                   "INSERT INTO V_MV_TROPA (IDTROPA, DTE, PATENTE) VALUES ('T1', 'DTE-1', 'AB123CD');"));
    }
    // The outputs start with recognisable values, so a test can tell one left alone ("previo",
    // "s", "a", "c") from one that was emptied.
    struct Salidas {
        QString texto, codigo = QStringLiteral("previo"), sucursal = QStringLiteral("s"), adicional = QStringLiteral("a"),
                       cliente = QStringLiteral("c");
    };
    Salidas buscar(const char* vista, const char* texto, const char* condicion = "", bool soloActivos = false)
    {
        Salidas s;
        s.texto = q(texto);
        // The qualification is needed: inside this fixture the bare name means the class, not the
        // function.
        lookups::SubConsultaLike(q(vista), s.texto, s.codigo, 0, soloActivos, q(condicion), s.sucursal, s.adicional, s.cliente);
        return s;
    }
    static const QList<dialogs::ShownMessage>& cajas() { return dialogs::MessageService::instance().shown(); }
};

TEST_F(SubConsultaLike, AClientFoundByNameOrDocument)
{
    // Has to be arranged before buscar, which returns once the lookup is over. Given a column and
    // a value it picks that row; with no arguments it cancels. The object returned keeps the rows
    // and columns that were offered, to be inspected afterwards.
    auto vista = prueba::alAbrirConsulta(QStringLiteral("CODIGO"), QStringLiteral("1120100001"));
    Salidas s = buscar("VT_CLIENTES", "sur");
    EXPECT_EQ(vista->columna(QStringLiteral("CODIGO")), QStringList{QStringLiteral("1120100001")});   // the withdrawn one is not listed
    EXPECT_EQ(s.codigo, QStringLiteral("1120100001"));
    // The search leaves its row limit in the shared lookup state.
    EXPECT_EQ(lookups::estado().TopeConsulta, 1000);

    // The second search gets its own simulated operator, because it has to pick another row.
    vista = prueba::alAbrirConsulta(QStringLiteral("CODIGO"), QStringLiteral("1120100002"));
    // No client name contains these digits, so the match can only come from the document number,
    // 30-70000000-2.
    s = buscar("VT_CLIENTES", "70000000");
    EXPECT_EQ(s.codigo, QStringLiteral("1120100002"));
    // Joined in one string, the three starting values show that a client search leaves the outputs
    // meant for recipients alone.
    EXPECT_EQ(s.sucursal + s.adicional + s.cliente, QStringLiteral("sac"));
}

TEST_F(SubConsultaLike, AnApostropheIsSearchedAsText)
{
    // The typed text is in lower case and the stored name is O'Neil Hnos. The apostrophe is
    // doubled in the SQL, so the literal stays whole and no error box appears.
    auto vista = prueba::alAbrirConsulta(QStringLiteral("CODIGO"), QStringLiteral("1120100002"));
    const Salidas s = buscar("VT_CLIENTES", "o'neil");
    EXPECT_EQ(vista->filas.size(), 1);
    EXPECT_EQ(s.codigo, QStringLiteral("1120100002"));
    EXPECT_TRUE(cajas().isEmpty());
}

TEST_F(SubConsultaLike, CancellingEmptiesTheCode)
{
    auto vista = prueba::alAbrirConsulta();
    const Salidas s = buscar("VT_CLIENTES", "");
    // Three clients were inserted and one is withdrawn, so an empty text lists two.
    EXPECT_EQ(vista->filas.size(), 2);
    // Cancelling empties the code. That differs from a search that was refused or failed, where
    // "previo" stays.
    EXPECT_EQ(s.codigo, QString());
}

TEST_F(SubConsultaLike, ARecipientIsCutIntoClientCodeAndBranch)
{
    // The row is picked by name, but what is read back is its Id, the client, code and branch
    // joined with their padding.
    auto vista = prueba::alAbrirConsulta(QStringLiteral("Nombre"), QStringLiteral("Obra Norte"));
    const Salidas s = buscar("MA_DESTINATARIOS", "norte");
    ASSERT_TRUE(vista->abierta);
    EXPECT_EQ(vista->columna(QStringLiteral("Id")), QStringList{QStringLiteral("12  OBRA7           3     ")});
    // The joined Id is cut at the column widths and then trimmed: "12  " gives 12, and OBRA7 and 3
    // lose their blanks in the same way. The padding has to survive in the SQL, or the cuts would
    // fall in the wrong place.
    EXPECT_EQ(s.cliente, QStringLiteral("12"));
    EXPECT_EQ(s.codigo, QStringLiteral("OBRA7"));
    EXPECT_EQ(s.sucursal, QStringLiteral("3"));
    // A chosen recipient also clears this output, which started as "a".
    EXPECT_EQ(s.adicional, QString());
}

TEST_F(SubConsultaLike, ARecipientNotChosenLeavesTheOtherOutputs)
{
    auto vista = prueba::alAbrirConsulta();
    const Salidas s = buscar("MA_DESTINATARIOS", "");
    ASSERT_TRUE(vista->abierta) << "the lookup was never offered";
    EXPECT_EQ(vista->filas.size(), 1);
    EXPECT_EQ(s.codigo, QString());
    // Cancelling empties just the code; branch, additional and client keep their starting values.
    EXPECT_EQ(s.sucursal + s.adicional + s.cliente, QStringLiteral("sac"));
}

TEST_F(SubConsultaLike, StockArticlesWithAPriceListRunOnTheDatabase)
{
    // Spelled differently from the setting in the options test, yet it takes effect: the text
    // below comes back with its blank turned into %.
    ajuste(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("SI"));
    auto vista = prueba::alAbrirConsulta(QStringLiteral("IDARTICULO"), QStringLiteral("A1"));
    const Salidas s = buscar("STK_MA_ARTICULOS", "tornillo 12", "IDLISTA = '1'");
    ASSERT_TRUE(vista->abierta);
    // A1 has one price in list 1, so the join yields a single row.
    EXPECT_EQ(vista->filas.size(), 1);
    EXPECT_EQ(s.codigo, QStringLiteral("A1"));
    EXPECT_EQ(s.texto, QStringLiteral("tornillo%12"));
}

TEST_F(SubConsultaLike, OnlyActiveArticlesByCode)
{
    auto vista = prueba::alAbrirConsulta(QStringLiteral("IDARTICULO"), QStringLiteral("A1"));
    // Both article codes begin with A, so it is the SUSPENDIDO filter that leaves A2 out.
    const Salidas s = buscar("V_MA_ARTICULOS", "A", "", true);
    EXPECT_EQ(vista->columna(QStringLiteral("IDARTICULO")), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(s.codigo, QStringLiteral("A1"));
}

TEST_F(SubConsultaLike, TheArticleWarningShowsNoLookup)
{
    // The full search takes this requirement from the session, not from m_op, so it is set there
    // before the call.
    startup::sesion().ExigeClaveConsultaLikeArticulos = true;
    auto vista = prueba::alAbrirConsulta();
    const Salidas s = buscar("V_MA_ARTICULOS", " ");
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_EQ(cajas().first().title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(s.codigo, QStringLiteral("previo"));
    // Gives a lookup waiting in the event queue the chance to open, so that the check below means
    // it was never offered and not merely delayed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(vista->abierta);
}

TEST_F(SubConsultaLike, ACattleLotLookupWritesItsDefinitionFirst)
{
    auto vista = prueba::alAbrirConsulta(QStringLiteral("DTE"), QStringLiteral("DTE-1"));
    const Salidas s = buscar("V_MV_TROPA", "dte");
    EXPECT_EQ(s.codigo, QStringLiteral("DTE-1"));
    EXPECT_TRUE(vista->campos.contains(QStringLiteral("Patente"), Qt::CaseInsensitive));
    // A record takes 1202 bytes, so twelve make 14424. An exact multiple also shows that the added
    // record kept the fixed length.
    EXPECT_EQ(prueba::leerBytes(m_archivoConsultas).size(), 12 * 1202);
}

TEST_F(SubConsultaLike, WithoutDefinitionsTheClientsAreListedButTheChoiceIsNotRead)
{
    // SetUp has already written the definitions, so they are removed here to reach the fallback
    // listing.
    QFile::remove(m_archivoConsultas);
    auto vista = prueba::alAbrirConsulta(QStringLiteral("CODIGO"), QStringLiteral("1120100001"));
    const Salidas s = buscar("VT_CLIENTES", "sur");
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_EQ(cajas().first().text, QStringLiteral("No hay seleccionados campos personalizados para la consulta de Clientes"));
    // The fallback ignores both the text and the withdrawn filter, so three rows appear although
    // the search was for "sur". Picking one of them still leaves the code as it was.
    EXPECT_EQ(vista->filas.size(), 3);
    EXPECT_EQ(s.codigo, QStringLiteral("previo"));
}

TEST_F(SubConsultaLike, ABadDefinitionConditionGoesToTheErrorReporter)
{
    // The unknown column reaches the SQL through the definition, not through the caller, and makes
    // the statement fail when it runs.
    prueba::escribirBytes(m_archivoConsultas, registro("CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|", "NO_HAY_TAL_COLUMNA = 1"));
    // The answer is queued before the search because the error box asks for it while buscar is
    // still running.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    const Salidas s = buscar("MA_CUENTAS", "caja");
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_TRUE(cajas().first().title.contains(QLatin1String("SubConsultaLike")));
    EXPECT_EQ(s.codigo, QStringLiteral("previo"));
}

} // namespace
