/*
 * Checks how a table name becomes the columns of a lookup dialog, and how that dialog hands its
 * result back. The first tests call the catalogue and the code-name rule directly, with no
 * fixture. The fixture tests seed a few rows, optionally create the query definitions, arm a
 * scripted dialog and then call ConsultarTabla, whose by-reference strings carry column names in
 * and results out. Two conditions steer them: whether the query engine is in use, which depends on
 * the definitions file and the executable name, and whether the caller forces the dialog.
 */
#include "lookups/Def_QConsulta.h"

#include "PruebaConsultas.h"
#include "lookups/ArchivoConsultas.h"
#include "startup/Sesion.h"

#include <QCoreApplication>

namespace {

// One catalogue row: the name asked for, then the table name, description column, code column and
// extra column that must come back. The rows below are filled by position, so the field order
// matters.
struct CasoCatalogo {
    const char* tabla;
    // Differs from tabla only where the catalogue redirects the name, as ta_comprobantes and
    // V_TA_CPTE both do to VT_TA_Cpte.
    const char* tablaResultante;
    // May be a whole column list and not just one name, as in the MA_VEHICULOS row.
    const char* descripcion;
    const char* codigo;
    // An empty string means the row must give no extra column.
    const char* extra;
};

TEST(CatalogoConsultas, EveryRowOfTheCatalogue)
{
    // QString equality is case sensitive, so the spelling in each row is part of the expectation.
    // Derived codes keep the caller's case: V_TA_Bancos gives IDBanco while v_ta_bancos gives
    // IDbanco. Fixed codes do not follow the input, as with v_ta_cpra_vta and IDCOND_CPRA_VTA.
    const CasoCatalogo casos[] = {
        {"ta_comprobantes", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"V_TA_CPTE", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"V_TA_PERCEPCION", "V_TA_PERCEPCION", "DESCRIPCION", "IDPERCEPCION", ""},
        {"V_TA_RETENCIONES", "V_TA_RETENCIONES", "DESCRIPCION", "IDRETENCION", ""},
        {"V_TA_UnidadNegocio", "V_TA_UnidadNegocio", "DESCRIPCION", "CODIGO", ""},
        {"V_TA_POLITICAPRECIOS", "V_TA_POLITICAPRECIOS", "Descripcion", "codigo", ""},
        {"V_TA_CATEGORIAARTICULO", "V_TA_CATEGORIAARTICULO", "DESCRIPCION", "idcategoria", ""},
        // Group A: derived codes, five characters off, and the fixed exceptions.
        {"V_TA_Cajas", "V_TA_Cajas", "DESCRIPCION", "IDCajas", ""},
        {"V_TA_Bancos", "V_TA_Bancos", "DESCRIPCION", "IDBanco", ""},
        {"v_ta_bancos", "v_ta_bancos", "DESCRIPCION", "IDbanco", ""},
        {"V_TA_MotivoVta", "V_TA_MotivoVta", "DESCRIPCION", "IDMotivoVta", ""},
        {"V_TA_MotivoCpra", "V_TA_MotivoCpra", "DESCRIPCION", "IDMotivoCpra", ""},
        {"V_TA_Deposito", "V_TA_Deposito", "DESCRIPCION", "IDDeposito", ""},
        {"V_TA_Tecnicos", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"V_TA_Tareas", "V_TA_Tareas", "DESCRIPCION", "IDTarea", ""},
        {"V_TA_Unidad", "V_TA_Unidad", "DESCRIPCION", "IDUnidad", ""},
        {"V_TA_TipoArticulo", "V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"V_TA_Rubros", "V_TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"V_TA_MotivoStock", "V_TA_MotivoStock", "DESCRIPCION", "IDMotivoStock", ""},
        {"v_ta_cpra_vta", "v_ta_cpra_vta", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"V_TA_CATEGORIA", "V_TA_CATEGORIA", "DESCRIPCION", "IDCATEGORIA", ""},
        {"V_TA_DESTINO", "V_TA_DESTINO", "DESCRIPCION", "IDDESTINO", ""},
        {"V_TA_ORIGEN", "V_TA_ORIGEN", "DESCRIPCION", "IDORIGEN", ""},
        // Group B: personnel tables.
        {"P_TA_NIVELESTUDIO", "P_TA_NIVELESTUDIO", "Descripcion", "IDNIVELESTUDIO", ""},
        {"P_TA_CONOCIMIENTOS", "P_TA_CONOCIMIENTOS", "Descripcion", "IDCONOCIMIENTO", ""},
        {"P_TA_Categorizacion", "P_TA_Categorizacion", "Descripcion", "IDCategorizacion", ""},
        {"P_TA_CentroMedico", "P_TA_CentroMedico", "Descripcion", "IDCentroMedico", ""},
        {"P_TA_FormasDePago", "P_TA_FormasDePago", "Descripcion", "IDFormasDePago", ""},
        {"P_MA_Empresas", "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"P_TA_ZONARESIDENCIA", "P_TA_ZONARESIDENCIA", "Descripcion", "IDZONARESIDENCIA", ""},
        {"P_TA_ObraSocial", "P_TA_ObraSocial", "Descripcion", "IDObraSocial", ""},
        {"P_TA_MotivoEgreso", "P_TA_MotivoEgreso", "Descripcion", "IDMotivoEgreso", ""},
        {"P_TA_Grupos", "P_TA_Grupos", "Descripcion", "IDGrupo", ""},
        {"P_TA_EstadoBusqueda", "P_TA_EstadoBusqueda", "Descripcion", "IDEstadoBusqueda", ""},
        {"P_TA_Areas", "P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_TA_IDIOMAS", "P_TA_IDIOMAS", "Descripcion", "IDIDIOMA", ""},
        {"P_TA_TITULOs", "P_TA_TITULOs", "Descripcion", "IDTITULO", ""},
        {"P_TA_ESTADOPOSTULANTE", "P_TA_ESTADOPOSTULANTE", "Descripcion", "IDESTADOPOSTULANTE", ""},
        {"P_TA_Parentesco", "P_TA_Parentesco", "Descripcion", "IDParentesco", ""},
        {"P_TA_EstadoCivil", "P_TA_EstadoCivil", "Descripcion", "IDEstadoCivil", ""},
        {"P_SINDICATOS", "P_SINDICATOS", "Descripcion", "IdSindicato", ""},
        {"P_TA_Funciones", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        // Group C: three characters off.
        {"TA_Categoria", "TA_Categoria", "DESCRIPCION", "IDCategoria", ""},
        {"TA_Deposito", "TA_Deposito", "DESCRIPCION", "IDDeposito", ""},
        {"TA_MotivoStock", "TA_MotivoStock", "DESCRIPCION", "IDMotivoStock", ""},
        {"TA_TipoArticulo", "TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"ta_rubros", "ta_rubros", "DESCRIPCION", "IDrubro", ""},
        {"P_MA_Clientes", "P_MA_Clientes", "RAZON_SOCIAL", "IDCLIENTE", ""},
        {"TA_Cpte", "TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"V_TA_VENDEDORES", "V_TA_VENDEDORES", "NOMBRE", "idvendedor", "NOMBRE"},
        {"V_MA_ARTICULOS", "V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"V_MV_COTIZAR", "V_MV_COTIZAR", "COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES"},
        {"MA_ARTICULOS", "MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"MA_MODELOS", "MA_MODELOS", "NOMBRE", "NOMBRE", "NOMBRE"},
        {"MA_CHOFERES", "MA_CHOFERES", "APELLIDO", "CODIGO", "NOMBRES"},
        {"MA_DESTINATARIOS", "MA_DESTINATARIOS", "NOMBRE", "CODIGO", "NOMBRE"},
        {"MA_VEHICULOS", "MA_VEHICULOS", "PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO", "PATENTE", "MODELO"},
        {"MV_EJERCICIOS", "MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION"},
        {"TA_USUARIOS", "TA_USUARIOS", "NOMBRE", "NOMBRE", ""},
        // The prefix rows.
        {"TA_CPRA_VTA", "TA_CPRA_VTA", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"MA_PROVEEDORES", "MA_PROVEEDORES", "Razon_Social", "Codigo", "Razon_Social"},
        {"ma_vendedores", "ma_vendedores", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_TRANSPORTES", "MA_TRANSPORTES", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CONTACTOS", "MA_CONTACTOS", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_AGENTES", "MA_AGENTES", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CLIENTES", "MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal"},
        {"MA_CUENTAS", "MA_CUENTAS", "Descripcion", "Codigo", "Descripcion"},
        {"[MA_CAMIONES]", "[MA_CAMIONES]", "nombre", "Codigo", "nombre"},
        {"MV_PROYECTOS", "MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO"},
    };
    // Each check prints the table name, since a failure inside the loop would otherwise not tell
    // which row broke.
    for (const CasoCatalogo& c : casos) {
        const lookups::FilaCatalogo f = lookups::BuscarEnCatalogo(QString::fromLatin1(c.tabla));
        EXPECT_TRUE(f.enCatalogo) << c.tabla;
        EXPECT_EQ(f.Tabla, QString::fromLatin1(c.tablaResultante)) << c.tabla;
        EXPECT_EQ(f.CampoDescripcion, QString::fromLatin1(c.descripcion)) << c.tabla;
        EXPECT_EQ(f.CampoCodigo, QString::fromLatin1(c.codigo)) << c.tabla;
        EXPECT_EQ(f.CampoExtra, QString::fromLatin1(c.extra)) << c.tabla;
    }
}

TEST(CatalogoConsultas, NamesTheCatalogueDoesNotKnow)
{
    // The list includes near misses: [MA_OTRA] has the brackets and prefix of the known
    // [MA_CAMIONES], yet must not match. The empty name must also be refused. VT_CLIENTES being
    // unknown matters further down, where the caller has to bring its own column names.
    for (const char* t : {"MV_ASIENTOS", "VT_CLIENTES", "VT_PROVEEDORES", "[MA_OTRA]", "MV_CPTE", "C_MV_CPTE", ""}) {
        EXPECT_FALSE(lookups::BuscarEnCatalogo(QString::fromLatin1(t)).enCatalogo) << t;
    }
}

// The rule cuts the given number of characters from the front, drops one final s and puts ID
// before the rest.
TEST(CatalogoConsultas, TheDerivedCodeRule)
{
    // Five characters off V_TA_Rubros leaves Rubros, and without its final s that becomes IDRubro.
    EXPECT_EQ(lookups::CodigoDerivado(QStringLiteral("V_TA_Rubros"), 5), QStringLiteral("IDRubro"));
    // A capital S is dropped as well, so the plural is recognised in either case.
    EXPECT_EQ(lookups::CodigoDerivado(QStringLiteral("V_TA_RUBROS"), 5), QStringLiteral("IDRUBRO"));
    // The third argument keeps the final s, which is how Areas stays IDAreas and does not become
    // IDArea.
    EXPECT_EQ(lookups::CodigoDerivado(QStringLiteral("P_TA_Areas"), 5, true), QStringLiteral("IDAreas"));
    // A prefix such as MA_ is only three characters long, so the caller has to pass the length
    // that fits the table.
    EXPECT_EQ(lookups::CodigoDerivado(QStringLiteral("MA_ARTICULOS"), 3), QStringLiteral("IDARTICULO"));
    // A name that is nothing but prefix leaves an empty rest; the result is the bare ID, with no
    // read past the end.
    EXPECT_EQ(lookups::CodigoDerivado(QStringLiteral("V_TA_"), 5), QStringLiteral("ID"));
}

// Seeds rows with known codes but leaves the definitions uncreated, so each test decides whether
// the engine can be in use.
class ConsultarTabla : public PruebaConsultas {
protected:
    void SetUp() override
    {
        PruebaConsultas::SetUp();
        // The tests count on exactly these rows: two vouchers, two banks and one client. Adding a
        // bank here would break the size check in the condition test and the single row expected
        // once 007 is filtered out.
        ejecutar(QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION) VALUES ('FC', 'Factura');\n"
                                "INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION) VALUES ('NC', 'Nota de Crédito');\n"
                                "INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('007', 'Banco Galicia');\n"
                                "INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('011', 'Banco Nación');\n"
                                "INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL) VALUES ('1120100001', 'Ferretería Sur');"));
    }
    // Kept out of SetUp because the tests of the engine being off need the definitions to be
    // absent.
    void conDefiniciones() { lookups::CrearConsultasPredeterminadas(); }
};

TEST_F(ConsultarTabla, WithTheEngineInUseTheDialogListsTheCatalogueColumnsAndHandsBackTheCode)
{
    conDefiniciones();
    // Recording starts after the definitions are created, so the list compared at the end holds
    // just what the lookup itself runs.
    prueba::SentenciasRegistradas sentencias;
    QString tabla = QStringLiteral("ta_comprobantes");
    QString descripcion;
    QString codigo;
    // Starts with a value to prove that a catalogue row with no extra column clears what the
    // caller passed.
    QString extra = QStringLiteral("previo");
    QString condicion;
    // The scripted choice has to be armed before the call, because ConsultarTabla returns only
    // when the choice is already in codigo.
    auto vista = prueba::alAbrirConsulta(QStringLiteral("Codigo"), QStringLiteral("NC"));
    lookups::ConsultarTabla(tabla, descripcion, codigo, extra, false, condicion);
    ASSERT_TRUE(vista->abierta);
    EXPECT_EQ(vista->columna(QStringLiteral("Codigo")), (QStringList{QStringLiteral("FC"), QStringLiteral("NC")}));
    EXPECT_EQ(codigo, QStringLiteral("NC"));
    // The table name is rewritten in the caller's variable too: ta_comprobantes went in and the
    // catalogue's VT_TA_Cpte comes out.
    EXPECT_EQ(tabla, QStringLiteral("VT_TA_Cpte"));
    EXPECT_EQ(descripcion, QStringLiteral("Descripcion"));
    EXPECT_EQ(extra, QString());
    // The space after the table name is there even with an empty condition, since the condition is
    // appended after it.
    EXPECT_EQ(sentencias.textos(), QStringList{QStringLiteral("select Descripcion,Codigo from VT_TA_Cpte ")});
}

// codigo serves both as column name and as result. After a cancelled dialog it must be empty, or a
// caller could take the column name IDBanco for a chosen bank.
TEST_F(ConsultarTabla, ClosingTheDialogWithoutAChoiceEmptiesTheCode)
{
    conDefiniciones();
    QString tabla = QStringLiteral("V_TA_Bancos");
    QString descripcion;
    QString codigo;
    QString extra;
    QString condicion;
    auto vista = prueba::alAbrirConsulta();
    lookups::ConsultarTabla(tabla, descripcion, codigo, extra, false, condicion);
    EXPECT_TRUE(vista->abierta);
    EXPECT_EQ(codigo, QString());
}

// VT_CLIENTES is not in the catalogue, so the description column comes from the caller. The code
// column does not: NADA is replaced by CODIGO before the query, while extra keeps its X.
TEST_F(ConsultarTabla, ClientsGetTheirCodeColumnWithTheEngineInUse)
{
    conDefiniciones();
    QString tabla = QStringLiteral("VT_CLIENTES");
    QString descripcion = QStringLiteral("RAZON_SOCIAL");
    QString codigo = QStringLiteral("NADA");
    QString extra = QStringLiteral("X");
    QString condicion;
    auto vista = prueba::alAbrirConsulta(QStringLiteral("CODIGO"), QStringLiteral("1120100001"));
    lookups::ConsultarTabla(tabla, descripcion, codigo, extra, false, condicion);
    EXPECT_EQ(codigo, QStringLiteral("1120100001"));
    EXPECT_EQ(extra, QStringLiteral("X"));
    EXPECT_EQ(vista->columna(QStringLiteral("RAZON_SOCIAL")), QStringList{QStringLiteral("Ferretería Sur")});
}

TEST_F(ConsultarTabla, TheConditionIsAppendedAsItStands)
{
    conDefiniciones();
    // The caller supplies the WHERE keyword and any ordering. Blanks are not trimmed, neither a
    // condition made only of them nor the run at the end of the second text.
    for (const char* texto : {"   ", "WHERE IDBANCO <> '007' ORDER BY DESCRIPCION DESC                   "}) {
        prueba::SentenciasRegistradas sentencias;
        QString tabla = QStringLiteral("V_TA_BANCOS");
        QString descripcion;
        QString codigo;
        QString extra;
        QString condicion = QString::fromLatin1(texto);
        auto vista = prueba::alAbrirConsulta();
        lookups::ConsultarTabla(tabla, descripcion, codigo, extra, false, condicion);
        EXPECT_EQ(sentencias.textos(),
                  QStringList{QStringLiteral("select DESCRIPCION,IDBANCO from V_TA_BANCOS ") + QString::fromLatin1(texto)});
        // The condition is passed by reference, so this makes sure the call leaves it unchanged.
        EXPECT_EQ(condicion, QString::fromLatin1(texto));
        // The filter on 007 leaves only bank 011; the blank condition filters nothing and both
        // seeded banks are listed.
        if (condicion.contains(QLatin1String("007"))) {
            EXPECT_EQ(vista->columna(QStringLiteral("IDBANCO")), QStringList{QStringLiteral("011")});
        } else {
            EXPECT_EQ(vista->filas.size(), 2);
        }
    }
}

// Here codigo comes back as the column name IDBanco and not as a selected value, so callers must
// tell the two outcomes apart.
TEST_F(ConsultarTabla, WithoutTheEngineAndWithoutForzarOnlyTheColumnNamesComeBack)
{
    QString tabla = QStringLiteral("V_TA_Bancos");
    QString descripcion;
    QString codigo;
    QString extra;
    QString condicion;
    auto vista = prueba::alAbrirConsulta();
    lookups::ConsultarTabla(tabla, descripcion, codigo, extra, false, condicion);
    EXPECT_EQ(codigo, QStringLiteral("IDBanco"));
    EXPECT_EQ(descripcion, QStringLiteral("DESCRIPCION"));
    // Runs pending events first, so that a dialog queued for later would have opened by the time
    // its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(vista->abierta);
}

// The executable name alone switches the engine off although the definitions exist. With forzar
// set the dialog still opens, using the catalogue's columns, and returns the chosen code.
TEST_F(ConsultarTabla, ASiblingProgramUsesTheForcedFormEvenWithTheDefinitionsFile)
{
    conDefiniciones();
    startup::setNombreEjecutable(QStringLiteral("ZOK"));
    EXPECT_FALSE(lookups::MotorConsultasEnUso());
    prueba::SentenciasRegistradas sentencias;
    QString tabla = QStringLiteral("V_TA_Bancos");
    QString descripcion;
    QString codigo;
    QString extra;
    QString condicion;
    auto vista = prueba::alAbrirConsulta(QStringLiteral("IDBanco"), QStringLiteral("011"));
    lookups::ConsultarTabla(tabla, descripcion, codigo, extra, true, condicion);
    EXPECT_EQ(codigo, QStringLiteral("011"));
    EXPECT_EQ(sentencias.textos(), QStringList{QStringLiteral("select DESCRIPCION,IDBanco from V_TA_Bancos ")});
}

// With no catalogue row and no description the column list falls back to a star with a space on
// each side. That explains the double space after select in the expected statement.
TEST_F(ConsultarTabla, TheForcedFormWithoutADescriptionListsEveryColumn)
{
    prueba::SentenciasRegistradas sentencias;
    QString tabla = QStringLiteral("VT_CLIENTES");
    QString descripcion;
    // Goes in as the column to read the result from and comes out as the value chosen in it.
    QString codigo = QStringLiteral("CODIGO");
    QString extra;
    QString condicion;
    auto vista = prueba::alAbrirConsulta(QStringLiteral("CODIGO"), QStringLiteral("1120100001"));
    lookups::ConsultarTabla(tabla, descripcion, codigo, extra, true, condicion);
    EXPECT_EQ(descripcion, QStringLiteral(" * "));
    EXPECT_EQ(sentencias.textos(), QStringList{QStringLiteral("select  * ,CODIGO from VT_CLIENTES ")});
    // RAZON_SOCIAL was never named by the caller, so its presence shows that the star reached the
    // database.
    EXPECT_TRUE(vista->campos.contains(QStringLiteral("RAZON_SOCIAL"), Qt::CaseInsensitive));
    EXPECT_EQ(codigo, QStringLiteral("1120100001"));
}

// The engine state follows the file without a restart: the same call answers false before the file
// is written and true after it.
TEST_F(ConsultarTabla, TheEngineNeedsTheDefinitionsFileInAnyCase)
{
    EXPECT_FALSE(lookups::MotorConsultasEnUso());
    // An empty file is enough, so only its presence counts here, and the mixed-case name must
    // still be found.
    prueba::escribirBytes(m_carpeta + QStringLiteral("/Consultas.QMX"), QByteArray());
    EXPECT_TRUE(lookups::MotorConsultasEnUso());
    // The file stays in place during the loop, so each false comes from the executable name. The
    // names are matched in any case: zok here and ZOK in the earlier test both turn the engine
    // off.
    for (const char* hermano : {"morvel", "Zerevud", "zok"}) {
        startup::setNombreEjecutable(QString::fromLatin1(hermano));
        EXPECT_FALSE(lookups::MotorConsultasEnUso()) << hermano;
    }
}

} // namespace
