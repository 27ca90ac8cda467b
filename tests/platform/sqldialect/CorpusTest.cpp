// The SQL Server texts the program sends, with sample values, translated and
// run on SQLite: the rows must be the ones SQL Server gives.

#include "SqlTestDb.h"

#include "platform/base/VbError.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace sqldialect;

namespace {

// A slice of the suite's tables, declared as the storage conventions say.
const char* const kSchema = R"sql(
CREATE TABLE TA_CONFIGURACION (Grupo VARCHAR(50) COLLATE CIRT, Clave VARCHAR(100) COLLATE CIRT,
  Valor VARCHAR(255) COLLATE CIRT, ValorAux VARCHAR(255) COLLATE CIRT, PoliticaNegocio BIT);
CREATE TABLE TA_USUARIOS (Nombre VARCHAR(30) COLLATE CIRT, UNegocio VARCHAR(4) COLLATE CIRT, verproforma BIT,
  sucot VARCHAR(4) COLLATE CIRT, letot VARCHAR(1) COLLATE CIRT, GRUPO VARCHAR(20) COLLATE CIRT);
CREATE TABLE TA_TAREAS (USUARIO VARCHAR(30) COLLATE CIRT, TAREA VARCHAR(20) COLLATE CIRT);
CREATE TABLE TA_MENU (Clave VARCHAR(20) COLLATE CIRT, Proceso VARCHAR(100) COLLATE CIRT, Nombre VARCHAR(60) COLLATE CIRT);
CREATE TABLE Control_Acceso (ID INTEGER PRIMARY KEY AUTOINCREMENT, Maquina VARCHAR(50) COLLATE CIRT,
  Usuario VARCHAR(30) COLLATE CIRT, Formulario VARCHAR(50) COLLATE CIRT, Tarea VARCHAR(50) COLLATE CIRT,
  Ingreso DATETIME, NombreUsuario VARCHAR(30) COLLATE CIRT, EGRESO DATETIME);
CREATE TABLE AUX_ERR (Proceso VARCHAR(50) COLLATE CIRT, Fecha DATETIME, Error INTEGER,
  Descripcion VARCHAR(250) COLLATE CIRT, SQL TEXT COLLATE CIRT, PC VARCHAR(50) COLLATE CIRT, Usuario VARCHAR(30) COLLATE CIRT);
CREATE TABLE ta_config_form (FORMULARIO VARCHAR(100) COLLATE CIRT);
CREATE TABLE VT_CLIENTES (RAZON_SOCIAL VARCHAR(60) COLLATE CIRT, CODIGO VARCHAR(15) COLLATE CIRT,
  CONTACTO VARCHAR(60) COLLATE CIRT, NUMERO_DOCUMENTO VARCHAR(20) COLLATE CIRT, Dada_De_Baja BIT,
  IdVendedor VARCHAR(4) COLLATE CIRT);
CREATE TABLE ma_destinatarios (Nombre VARCHAR(50) COLLATE CIRT, Domicilio VARCHAR(50) COLLATE CIRT,
  Cliente VARCHAR(4) COLLATE CIRT, Codigo VARCHAR(16) COLLATE CIRT, Sucursal VARCHAR(6) COLLATE CIRT);
CREATE TABLE MA_CUENTAS (Codigo VARCHAR(15) COLLATE CIRT, CodigoOpcional VARCHAR(15) COLLATE CIRT,
  Descripcion VARCHAR(60) COLLATE CIRT, MedioDePago VARCHAR(2) COLLATE CIRT, TipoVista VARCHAR(2) COLLATE CIRT, TITULO BIT);
CREATE TABLE MV_ASIENTOS (Fecha DATETIME, FechaSubDiario DATETIME, UNegocio VARCHAR(4) COLLATE CIRT,
  MES_OPERATIVO SMALLINT, [NUMERO ASIENTO] INTEGER, Cuenta VARCHAR(15) COLLATE CIRT, Secuencia INTEGER,
  CabImporte MONEY, [DEBE-HABER] VARCHAR(1) COLLATE CIRT, Importe MONEY, Periodo INTEGER, TC VARCHAR(4) COLLATE CIRT,
  Sucursal VARCHAR(4) COLLATE CIRT, Numero VARCHAR(8) COLLATE CIRT, Letra VARCHAR(4) COLLATE CIRT,
  Tipo_Reg VARCHAR(4) COLLATE CIRT, Detalle VARCHAR(100) COLLATE CIRT, Moneda VARCHAR(4) COLLATE CIRT, Cotizacion FLOAT,
  IdCajas VARCHAR(4) COLLATE CIRT, NroCAI VARCHAR(20) COLLATE CIRT, Tc_Origen VARCHAR(4) COLLATE CIRT,
  Cpte_Origen VARCHAR(13) COLLATE CIRT, USUARIO_LOGEADO VARCHAR(30) COLLATE CIRT, Fechahora_Grabacion DATETIME,
  CabCuenta VARCHAR(15) COLLATE CIRT, CabNombre VARCHAR(50) COLLATE CIRT, Estado SMALLINT, LIVA_ALICIVA FLOAT,
  IdMotivo VARCHAR(4) COLLATE CIRT, CONCILIADO SMALLINT DEFAULT 0, NroComprobanteBancario VARCHAR(20) COLLATE CIRT,
  IdBanco VARCHAR(4) COLLATE CIRT, tj_cuotas SMALLINT, Vencimiento DATETIME);
CREATE TABLE MV_ASIENTOSCCOSTO ([NUMERO ASIENTO] INTEGER, MES_OPERATIVO SMALLINT, TIPO_REG VARCHAR(4) COLLATE CIRT,
  PERIODO INTEGER);
CREATE TABLE MV_APLICACION (Cuenta VARCHAR(15) COLLATE CIRT, TC VARCHAR(4) COLLATE CIRT, Sucursal VARCHAR(4) COLLATE CIRT,
  Numero VARCHAR(8) COLLATE CIRT, Letra VARCHAR(4) COLLATE CIRT, IDCOMPROBANTE VARCHAR(13) COLLATE CIRT,
  Tco_Origen VARCHAR(4) COLLATE CIRT, Sucursal_Origen VARCHAR(4) COLLATE CIRT, numero_Origen VARCHAR(8) COLLATE CIRT,
  Letra_Origen VARCHAR(4) COLLATE CIRT, IDCOMPROBANTE_ORIGEN VARCHAR(16) COLLATE CIRT, Importe MONEY);
CREATE TABLE MV_EJERCICIOS ([FECHA DESDE] DATETIME, [FECHA HASTA] DATETIME, PERIODO INTEGER,
  DESCRIPCION VARCHAR(50) COLLATE CIRT);
CREATE TABLE MA_SUBDIARIOSCOMPROBANTES (TC VARCHAR(4) COLLATE CIRT, Subdiario VARCHAR(4) COLLATE CIRT);
CREATE TABLE V_TA_MOTIVOCPRA (IDMOTIVOCPRA VARCHAR(4) COLLATE CIRT, DESCRIPCION VARCHAR(50) COLLATE CIRT,
  HABILITADOPARA VARCHAR(50) COLLATE CIRT);
CREATE TABLE V_TA_CPTE (CODIGO VARCHAR(4) COLLATE CIRT, DESCRIPCION VARCHAR(50) COLLATE CIRT, TALONARIO SMALLINT,
  EXTERNO VARCHAR(2) COLLATE CIRT, UNEGOCIO VARCHAR(4) COLLATE CIRT, LETRAS VARCHAR(10) COLLATE CIRT,
  A_SUC_DEFAULT VARCHAR(4) COLLATE CIRT);
CREATE TABLE MV_VIAJES (TC VARCHAR(4) COLLATE CIRT, IDCOMPROBANTE VARCHAR(13) COLLATE CIRT);
CREATE TABLE V_MV_CTROL_CPTE (TC VARCHAR(4) COLLATE CIRT, SUCURSAL VARCHAR(4) COLLATE CIRT,
  NUMERO VARCHAR(8) COLLATE CIRT, LETRA VARCHAR(4) COLLATE CIRT);
CREATE TABLE V_TA_UnidadNegocio (Codigo VARCHAR(4) COLLATE CIRT, Descripcion VARCHAR(50) COLLATE CIRT);
CREATE TABLE V_TA_BANCOS (IdBanco VARCHAR(4) COLLATE CIRT, Descripcion VARCHAR(50) COLLATE CIRT);
CREATE TABLE V_MV_CPTE (Fecha DATETIME, TC VARCHAR(4) COLLATE CIRT, IDCOMPROBANTE VARCHAR(13) COLLATE CIRT,
  IDCOMPLEMENTO INTEGER, Cuenta VARCHAR(15) COLLATE CIRT, Nombre VARCHAR(50) COLLATE CIRT,
  IdVendedor VARCHAR(4) COLLATE CIRT, Moneda VARCHAR(4) COLLATE CIRT, Importe MONEY, Usuario VARCHAR(30) COLLATE CIRT,
  Anulada BIT);
CREATE TABLE V_MV_STOCK (TC VARCHAR(4) COLLATE CIRT, IDCOMPROBANTE VARCHAR(13) COLLATE CIRT, FECHA DATETIME,
  TC_ORIGEN VARCHAR(4) COLLATE CIRT, IDCOMPROBANTE_ORIGEN VARCHAR(16) COLLATE CIRT, SECUENCIA INTEGER);
CREATE TABLE V_MV_CPTEACCIONES (TC VARCHAR(4) COLLATE CIRT, IDCOMPROBANTE VARCHAR(13) COLLATE CIRT,
  IDCOMPLEMENTO INTEGER, TIPO_ACCION VARCHAR(1) COLLATE CIRT, FECHAHORA DATETIME, USUARIO VARCHAR(30) COLLATE CIRT,
  PC VARCHAR(50) COLLATE CIRT, SYSTEMUSER VARCHAR(50) COLLATE CIRT);
CREATE TABLE AUX_MV_CPTE (ID INTEGER PRIMARY KEY AUTOINCREMENT, Usuario VARCHAR(50) COLLATE CIRT,
  TC VARCHAR(4) COLLATE CIRT, IdComprobante VARCHAR(13) COLLATE CIRT, IdComplemento INTEGER, Tipo VARCHAR(2) COLLATE CIRT,
  Encabezado TEXT COLLATE CIRT, SECCION VARCHAR(100) COLLATE CIRT);
CREATE TABLE TA_COTIZACION (ID INTEGER PRIMARY KEY AUTOINCREMENT, FECHA_HORA DATETIME, MONEDADOL MONEY);
)sql";

// The entries: NCPE 0001-00000123 A (three lines, state NULL), an older NCPE in
// state 3, a reconciled NCPE, the origin purchase FCC 0003-00004567 A and a sale.
const char* const kEntries = R"sql(
INSERT INTO MV_ASIENTOS (Fecha, UNegocio, MES_OPERATIVO, [NUMERO ASIENTO], Cuenta, Secuencia, CabImporte, [DEBE-HABER],
  Importe, Periodo, TC, Sucursal, Numero, Letra, Tipo_Reg, Detalle, Tc_Origen, Cpte_Origen, CabCuenta, CabNombre, Estado,
  CONCILIADO, tj_cuotas, NroComprobanteBancario, IdBanco) VALUES
('2026-03-01 00:00:00','   1',3,125,'2110100015',1,254.1,'D',254.1,2026,'NCPE','0001','00000123','A','CPRA','DIFERENCIA','FCC','000300004567A','2110100015','DISTRIBUIDORA SUR SA',NULL,0,0,NULL,NULL),
('2026-03-01 00:00:00','   1',3,125,'5110100003',2,254.1,'H',210,2026,'NCPE','0001','00000123','A','CPRA','DIFERENCIA','FCC','000300004567A',NULL,NULL,NULL,0,2,'BCO-77','0007'),
('2026-03-01 00:00:00','   1',3,125,'1150100001',3,254.1,'H',44.1,2026,'NCPE','0001','00000123','A','CPRA','DIFERENCIA','FCC','000300004567A',NULL,NULL,NULL,0,0,'TR-9',NULL),
('2026-02-15 00:00:00','   1',2,98,'2110100099',1,100,'D',100,2026,'NCPE','0001','00000120','A','CPRA','OTRA','FCC','000300004500A','2110100099','PROVEEDOR NORTE',3,0,0,NULL,NULL),
('2026-03-10 00:00:00','   1',3,130,'2110100015',1,50,'D',50,2026,'NCPE','0001','00000130','A','CPRA','CONCILIADA','FCC','000300004600A','2110100015','DISTRIBUIDORA SUR SA',1,1,0,NULL,NULL),
('2026-02-28 00:00:00','   1',2,90,'2110100015',1,1000,'H',1000,2026,'FCC','0003','00004567','A','CPRA','COMPRA',NULL,NULL,'2110100015','DISTRIBUIDORA SUR SA',1,0,0,NULL,NULL),
('2026-03-02 00:00:00','   1',3,126,'1120100044',1,500,'D',500,2026,'FC','0001','00001234','A','VTAS','VENTA',NULL,NULL,'1120100044','CLIENTE UNO',1,0,0,NULL,NULL);
INSERT INTO MA_CUENTAS VALUES ('2110100015','211','DISTRIBUIDORA SUR SA',NULL,'',0), ('5110100003','511','DIFERENCIAS',NULL,'  ',0),
  ('1150100001','115','IVA CREDITO FISCAL',NULL,NULL,0), ('1110100001','11','CAJA','EF','BC',0), ('1000000000','1','ACTIVO',NULL,NULL,1);
INSERT INTO V_TA_BANCOS VALUES ('0007','BANCO NACION');
INSERT INTO V_TA_UnidadNegocio VALUES ('   1','CASA CENTRAL');
)sql";

// The shared ground of the tests. GoogleTest builds a new fixture object for each test, so every
// TEST_F starts from the same tables and entries, and its own inserts and deletes do not reach the
// next one. Two kinds of text go in: exec and nativeRows take SQLite's own form, to prepare data
// and look at what was really stored, while rows, scalar and tryRun take the SQL Server text under
// test.
class Corpus : public ::testing::Test {
protected:
    // The order matters: the tables must exist before the entries can be inserted, and
    // refreshSchema comes after the CREATE statements so that it sees the tables they made. A test
    // that creates more tables has to call it again.
    void SetUp() override
    {
        db.exec(QString::fromUtf8(kSchema));
        db.exec(QString::fromUtf8(kEntries));
        db.refreshSchema();
    }

    // The first column of every row.
    QStringList firstColumn(const QString& tsql)
    {
        // Values arrive as text, and a database NULL as the word NULL, so an expected list is
        // written in strings even for numeric columns. A query without rows gives an empty list.
        QStringList values;
        for (const QStringList& row : db.rows(tsql)) { values << row.value(0); }
        return values;
    }

    // One database for the whole test. It keeps state between calls: columns() gives the names of
    // the last query run, and the identity functions answer for earlier inserts, so the order of
    // calls within a test matters.
    SqlTestDb db;
};

// The keys are stored in capitals and without trailing blanks, while the queries write them
// otherwise. The CIRT collation of the columns has to make them equal, since the stored text
// itself is not changed.
TEST_F(Corpus, SettingsAreFoundIgnoringCaseTrailingBlanksAndAccentedCapitals)
{
    // The first row leaves ValorAux NULL and the others leave it empty, so the checks below can
    // tell the two apart.
    db.exec(QString::fromUtf8("INSERT INTO TA_CONFIGURACION VALUES ('DATOS','USAMULTILESMONEDAS','SI',NULL,0),"
                              "('DATOS','NCPE_H2','5110100003','',0), ('DATOS','AÑO_FISCAL','2026','',0),"
                              "('DATOS','[FECHA DESDE]','01/01/2026','',0)"));
    // Column and table names are written in another case than their declaration, and the key in
    // mixed case. The NULL in ValorAux has to come back as NULL, not as an empty text.
    EXPECT_EQ(db.rows("SELECT VALOR, valoraux FROM ta_configuracion with(nolock) WHERE CLAVE = 'UsaMultilesMonedas'"),
              (Rows{{"SI", "NULL"}}));
    // The brackets here stand inside quotes, so they are part of the key and must reach the
    // comparison untouched. Treated as a quoted name, as [FECHA DESDE] is outside quotes in other
    // tests, the key would lose them and find nothing.
    EXPECT_EQ(db.rows("SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WITH(NOLOCK) WHERE CLAVE = '[FECHA DESDE]'"),
              (Rows{{"01/01/2026", ""}}));
    // A key written with trailing blanks finds the trimmed stored key.
    EXPECT_EQ(db.rows("SELECT * FROM ta_configuracion with(nolock) WHERE CLAVE = 'ncpe_h2   '").size(), 1u);
    // 'año' matches 'AÑO' (all letters fold, not only ASCII).
    EXPECT_EQ(db.rows(QString::fromUtf8("SELECT VALOR FROM ta_configuracion with(nolock) WHERE CLAVE = 'año_fiscal'")),
              (Rows{{"2026"}}));
}

TEST_F(Corpus, UserRowAndTaskOfTheProgram)
{
    // JUAN and his task are there to be left out: a join that ignored the user or the program name
    // would return a second row. The doubled backslashes are C++ escapes, so the stored path holds
    // single ones.
    db.exec("INSERT INTO TA_USUARIOS VALUES ('ANA','   1',0,'0001','A','CONTAB');"
            "INSERT INTO TA_TAREAS VALUES ('ANA','CTRL'), ('JUAN','OTRA');"
            "INSERT INTO TA_MENU VALUES ('CTRL','C:\\PROG\\CtrlDif.exe','Control de diferencias'),"
            "('OTRA','C:\\PROG\\Otro.exe','Otra')");
    EXPECT_EQ(db.rows("SELECT * FROM ta_usuarios with(nolock) WHERE Nombre = 'ana'").size(), 1u);
    // The pattern is in capitals and the stored path says CtrlDif, so LIKE must ignore case as
    // well. Both tables have columns used in the join, hence the qualified names, which must
    // survive the removal of the lock hint between the table and the INNER JOIN.
    EXPECT_EQ(db.rows("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre FROM TA_TAREAS with(nolock) "
                      "INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave WHERE TA_TAREAS.USUARIO = 'ana' AND "
                      "TA_MENU.Proceso LIKE '%CTRLDIF%'"),
              (Rows{{"ANA", "C:\\PROG\\CtrlDif.exe", "CTRL", "Control de diferencias"}}));
    // A function result compares with the database's collation too, as in SQL Server.
    EXPECT_EQ(db.rows("SELECT * FROM TA_Usuarios with(nolock)   WHERE LTRIM(RTRIM(Nombre)) = 'ana'").size(), 1u);
    // Here the trailing blank is in the literal and the left side is a function result. SQLite
    // drops a column's collation once the column goes through a function, so without an explicit
    // collation 'ANA' and 'ANA ' would differ and no row would come back.
    EXPECT_EQ(db.rows("SELECT sucot, letot FROM TA_Usuarios with(nolock) WHERE LTRIM(RTRIM(Nombre)) = 'ANA '"),
              (Rows{{"0001", "A"}}));
}

TEST_F(Corpus, AccessLogBatchStoresTheDateAndTheLogoutStamp)
{
    // An earlier row by another user takes ID 1. It gives TOP 1 with descending order something to
    // choose between, and shows later that the logout stamp touches one row alone.
    db.exec("INSERT INTO Control_Acceso (Maquina, Usuario, Ingreso) VALUES ('PC-OTRA','JUAN','2026-03-04 08:00:00')");
    // The statements are separated by bare carriage returns, three in a row, with no semicolon,
    // and the text ends in one more. The splitter must find the border from this and make no empty
    // statement out of the extra returns.
    const QString batch = QStringLiteral(
        "BEGIN TRANSACTION \r\r\rINSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario) "
        "VALUES ('PC-ADM01','ANA','CTRLDIF','','05/03/26 14:07','ana')\r");
    const QStringList statements = splitBatch(batch);
    // An ASSERT, not an EXPECT, because the next lines index the list: with fewer than two
    // statements they would read past its end.
    ASSERT_EQ(statements.size(), 2);
    EXPECT_EQ(transactionCommand(statements[0]), TxCommand::Begin);
    // The BEGIN is recognised but not run; just the INSERT goes to the database. An INSERT sent
    // through rows succeeds with an empty result.
    EXPECT_EQ(db.rows(statements[1]).size(), 0u);

    const Rows last = db.rows("SELECT TOP 1 * FROM Control_Acceso ORDER BY ID DESC");
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(db.column(last, "Maquina"), QStringList{"PC-ADM01"});
    // The text '05/03/26 14:07' is read day first with a two-digit year, and the missing seconds
    // become 00. Stored as it was written, it would neither sort nor compare with the other dates
    // of the column.
    EXPECT_EQ(db.column(last, "Ingreso"), QStringList{"2026-03-05 14:07:00"});
    const QString id = db.column(last, "ID").value(0);
    EXPECT_EQ(id, "2");

    // The first stamp wins. This update fills EGRESO, so the next one, with its EGRESO IS NULL
    // condition, matches no row and the time 18:30 stays. Row 1 keeps its NULL because of the ID
    // condition.
    db.rows("UPDATE CONTROL_ACCESO SET EGRESO = '05/03/26 18:30' WHERE ID = " + id + " AND EGRESO IS NULL");
    db.rows("UPDATE CONTROL_ACCESO SET EGRESO = '06/03/26 09:00' WHERE ID = " + id + " AND EGRESO IS NULL");
    EXPECT_EQ(db.nativeRows("SELECT ID, EGRESO FROM Control_Acceso ORDER BY ID"),
              (Rows{{"1", "NULL"}, {"2", "2026-03-05 18:30:00"}}));
}

TEST_F(Corpus, ErrorRowRecordsetReadsAtMostOneRow)
{
    EXPECT_TRUE(db.rows("select  top 1 * from AUX_ERR  with(nolock) ").empty());
    // Two rows, so that the limit has something to cut; with one row the next check would pass
    // even if TOP were ignored.
    db.exec("INSERT INTO AUX_ERR (Proceso, Error) VALUES ('A', 1), ('B', 2)");
    EXPECT_EQ(db.rows("select  top 1 * from AUX_ERR  with(nolock) ").size(), 1u);
    EXPECT_EQ(db.rows("SELECT top 1 * FROM Mv_asientos").size(), 1u);
}

TEST_F(Corpus, ServerClockIsLocalTimeInTheStorageForm)
{
    // The call has a capital inside, two blanks before it and no FROM. It must still be recognised
    // as the clock function and keep the alias, which the next check reads from the column names.
    const QString now = db.scalar("select  getDate() as fecha");
    EXPECT_EQ(db.columns(), QStringList{"fecha"});
    // The storage form is the one all dates of the tables use, with seconds and without fractions
    // or a T. The test stops here on a mismatch, since the parsing below would give an invalid
    // date and a confusing second failure.
    ASSERT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(now).hasMatch()) << now.toStdString();
    const QDateTime read = QDateTime::fromString(now, "yyyy-MM-dd HH:mm:ss");
    // The hour of slack absorbs a slow run. A clock answering in UTC would still be caught on a
    // machine whose local time is more than an hour away from it.
    EXPECT_LT(std::abs(read.secsTo(QDateTime::currentDateTime())), 3600);
}

TEST_F(Corpus, SavedLayoutsAreFoundWithLikeAndGroupedIgnoringCase)
{
    // Two rows are identical, one differs in the case of the form name and in its last part, and
    // one belongs to another form. Three rows match the pattern and must come back as two groups.
    db.exec("INSERT INTO ta_config_form VALUES ('CFG@frmAnalisisComprobantes@Resumen'),"
            "('CFG@frmAnalisisComprobantes@Resumen'), ('CFG@FRMANALISISCOMPROBANTES@Detalle'), ('CFG@frmOtra@X')");
    // The @ signs are inside the quoted pattern and must stay plain text, although outside quotes
    // an @ starts the administrative prefix. With case ignored both names are equal up to the last
    // part, so Detalle sorts before Resumen.
    EXPECT_EQ(firstColumn("select formulario from ta_config_form where formulario like '%@frmAnalisisComprobantes@%' "
                          "group by formulario order by formulario"),
              (QStringList{"CFG@FRMANALISISCOMPROBANTES@Detalle", "CFG@frmAnalisisComprobantes@Resumen"}));
}

TEST_F(Corpus, EntitySearchesWithTopLikeAndSets)
{
    // Each row is there for one condition: PEREZ BAJA is marked as dropped, PEREZ OTRO VENDEDOR
    // has another seller, GOMEZ perez SRL has the word in small letters in the middle, and the
    // last one needs accented letters to fold.
    db.exec(QString::fromUtf8(
        "INSERT INTO VT_CLIENTES VALUES ('PEREZ JUAN','1120100001','JUAN','20123456789',0,'0003'),"
        "('GOMEZ perez SRL','1120100002','X','30111',0,'0003'), ('PEREZ BAJA','1120100003','Y','20999',1,'0003'),"
        "('LOPEZ','1120100004','Z','27555',0,'0003'), ('PEREZ OTRO VENDEDOR','1120100005','W','2011',0,'0004'),"
        "('TRANSPORTES ÑANDÚ','1120100006','V','2012',0,'0004')"));
    // Four names contain the word; the seller and the Dada_De_Baja conditions remove one each.
    // There is no ORDER BY, so the expected order is that of insertion, in which SQLite scans this
    // table.
    EXPECT_EQ(firstColumn("SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock) WHERE "
                          "(RAZON_SOCIAL LIKE '%perez%' OR NUMERO_DOCUMENTO LIKE '%perez%') AND IdVendedor = '0003' "
                          "and Dada_De_Baja = 0"),
              (QStringList{"PEREZ JUAN", "GOMEZ perez SRL"}));
    // Five rows qualify and two are returned. Which two is not fixed without an ORDER BY, so just
    // the count is checked.
    EXPECT_EQ(db.rows("SELECT TOP 2 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock) WHERE Dada_De_Baja = 0").size(), 2u);
    // The limit must apply after the sort. Cutting to one row first would give PEREZ JUAN, the
    // first row inserted, instead of the last name in order.
    EXPECT_EQ(firstColumn("SELECT TOP 1 RAZON_SOCIAL FROM VT_CLIENTES with(nolock) WHERE Dada_De_Baja = 0 "
                          "ORDER BY RAZON_SOCIAL DESC"),
              QStringList{QString::fromUtf8("TRANSPORTES ÑANDÚ")});
    // SQLite's own LIKE knows % and _ but takes a bracket as a plain character, so a set like [GL]
    // has to be handled by the translation; otherwise no name would match.
    EXPECT_EQ(firstColumn("SELECT RAZON_SOCIAL FROM VT_CLIENTES WHERE RAZON_SOCIAL LIKE '[GL]%' ORDER BY 1"),
              (QStringList{"GOMEZ perez SRL", "LOPEZ"}));
    // The negated range is in small letters and the names in capitals, so the range must ignore
    // case too. G and L fall inside a to o and are excluded; P and T stay.
    EXPECT_EQ(firstColumn("SELECT RAZON_SOCIAL FROM VT_CLIENTES WHERE RAZON_SOCIAL LIKE '[^a-o]%' ORDER BY 1"),
              (QStringList{"PEREZ BAJA", "PEREZ JUAN", "PEREZ OTRO VENDEDOR", QString::fromUtf8("TRANSPORTES ÑANDÚ")}));
    // The underscore stands for exactly one character, so LOPEZ matches with its L, and a longer
    // name ending in the same letters would not.
    EXPECT_EQ(firstColumn("SELECT RAZON_SOCIAL FROM VT_CLIENTES WHERE RAZON_SOCIAL LIKE '_opez'"), QStringList{"LOPEZ"});
    // SQLite's own LIKE folds just the ASCII letters and would keep ñ apart from Ñ and ú apart
    // from Ú. The match shows that LIKE follows the same folding as the equality in the settings
    // test.
    EXPECT_EQ(firstColumn(QString::fromUtf8("SELECT RAZON_SOCIAL FROM VT_CLIENTES WHERE RAZON_SOCIAL LIKE '%ñandú%'")),
              QStringList{QString::fromUtf8("TRANSPORTES ÑANDÚ")});
}

TEST_F(Corpus, RecipientIdJoinsTheThreeTexts)
{
    // The second recipient has no branch at all (NULL, not empty), which is the case the joined
    // text must get right. The third does not match the search.
    db.exec(QString::fromUtf8("INSERT INTO ma_destinatarios VALUES ('TRANSPORTES ÑANDÚ','RUTA 3','C001','0000000000000044','000001'),"
                              "('TRANSPORTES SIN SUCURSAL','RUTA 5','C002','0000000000000045',NULL),"
                              "('OTRO','CALLE 1','C003','0000000000000046','000002')"));
    // With text on both sides + has to join: C001, the sixteen digits and 000001 follow each other
    // without separators. A NULL part makes the whole Id NULL, yet the row itself is still
    // returned.
    EXPECT_EQ(db.rows("SELECT Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id FROM ma_destinatarios WHERE Nombre "
                      "LIKE '%transportes%'"),
              (Rows{{QString::fromUtf8("TRANSPORTES ÑANDÚ"), "RUTA 3", "C0010000000000000044000001"},
                    {"TRANSPORTES SIN SUCURSAL", "RUTA 5", "NULL"}}));
}

TEST_F(Corpus, PlusAddsNumbersJoinsTextsAndFollowsPrecedence)
{
    // The condition picks one line of the sample entry, so every expression has known inputs:
    // entry number 125, Secuencia 2, Importe 210, CabImporte 254.1 and letter A.
    const QString where = QStringLiteral(" FROM MV_ASIENTOS WHERE TC='NCPE' AND Numero='00000123' AND Secuencia=2");
    // The operator's meaning comes from the types of its two sides. 125 + 1 is 126; 2 + '1' is 3,
    // because one numeric side is enough to make it a sum; two texts are joined; and 210 + 254.1
    // is 464.1. Joining the second pair would give 21.
    EXPECT_EQ(db.rows("SELECT [NUMERO ASIENTO] + 1 AS SIGUIENTE, Secuencia + '1', TC + '-' + Numero, Importe + CabImporte"
                      + where),
              (Rows{{"126", "3", "NCPE-00000123", "464.1"}}));
    // '00000123' + 2 * 2: the text becomes a number, the product binds first.
    EXPECT_EQ(db.rows("SELECT Numero + Secuencia * 2, 2 - Secuencia + 10, -Secuencia + 1, (Secuencia + 1) * 3,"
                      " 'L' + CASE WHEN Secuencia > 1 THEN Letra ELSE 'x' END + '.'" + where),
              (Rows{{"127", "10", "-1", "9", "LA."}}));
    // A date moves by days, as a datetime does.
    EXPECT_EQ(db.scalar("SELECT Fecha + 1 FROM MV_ASIENTOS WHERE TC = 'FCC'"), "2026-03-01 00:00:00");
    // A text that is no number cannot be added to one.
    Rows rows;
    // tryRun hands back the error message instead of letting it escape, so the test can look for a
    // word in it. SQLite by itself would count NCPE as 0 and answer 1 without complaint.
    EXPECT_TRUE(db.tryRun("SELECT TC + 1" + where, &rows).contains(QString::fromUtf8("conversión")));
}

TEST_F(Corpus, NumberRangeThroughConvertToInt)
{
    // The numbers are texts with leading zeros, and the conversion makes the bounds numeric: 120
    // and 123 are inside, while 130, 1234 and 4567 are not. DISTINCT folds the three lines of
    // voucher 123 into one.
    EXPECT_EQ(firstColumn("SELECT DISTINCT Numero FROM MV_ASIENTOS Where Convert(int,NUMERO) >= 100  AND "
                          "Convert(int,NUMERO) <= 125  ORDER BY Numero"),
              (QStringList{"00000120", "00000123"}));
}

TEST_F(Corpus, VoucherNumbering)
{
    // A voucher key has thirteen characters: four for the branch, eight for the number, one for
    // the letter. In '000100000124A' that is 0001, 00000124 and A. The rows of branch 0002 and of
    // letter B have higher numbers, so a maximum that missed either condition would pick one of
    // them.
    db.exec("INSERT INTO MV_VIAJES VALUES ('VJ','000100000123A'), ('VJ','000100000124A'), ('VJ','000200000999A'),"
            "('VJ','000100000500B');"
            "INSERT INTO V_MV_CTROL_CPTE VALUES ('NCPE','0001','00000123','A'), ('NCPE','0001','00000124','A')");
    EXPECT_EQ(db.rows("SELECT * From MV_VIAJES  with(nolock) WHERE TC = 'VJ' AND IDCOMPROBANTE = '000100000123A'").size(), 1u);
    // The letter typed in small letters still picks the booklet's vouchers.
    EXPECT_EQ(db.scalar("SELECT MAX(idcomprobante) AS ULTIMO From MV_VIAJES WHERE TC = 'VJ' AND SUBSTRING(IDCOMPROBANTE,1,4) "
                        "= '0001' AND SUBSTRING(IDCOMPROBANTE,13,1) = 'a'"),
              "000100000124A");
    // The maximum is taken over texts, and it agrees with the numeric one because every number is
    // padded with zeros to eight digits.
    EXPECT_EQ(db.scalar("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = 'NCPE' AND SUCURSAL = '0001' "
                        "AND LETRA = 'A'"),
              "00000130");
    // The upper bound is compared as text, for the same reason. Of 120, 123 and 130 the last is
    // above 125, so the answer is the previous voucher, 123.
    EXPECT_EQ(db.scalar("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS  with(nolock) WHERE TC = 'NCPE' AND SUCURSAL = "
                        "'0001' AND NUMERO < '00000125' AND LETRA = 'A'"),
              "00000123");
    // SQL Server allows DELETE without FROM, which SQLite rejects, so the word has to be added.
    // The row of voucher 124 differs in the number alone and must survive.
    db.rows("DELETE V_MV_CTROL_CPTE WHERE TC = 'NCPE' AND SUCURSAL = '0001' AND NUMERO = '00000123' AND LETRA = 'A'");
    EXPECT_EQ(db.nativeRows("SELECT NUMERO FROM V_MV_CTROL_CPTE"), (Rows{{"00000124"}}));
    // The entry of a voucher, type padded to four.
    const Rows entry = db.rows("SELECT * FROM MV_ASIENTOS  with(nolock) WHERE TC = 'FC  ' AND SUCURSAL = '0001' AND "
                               "NUMERO = '00001234' AND LETRA = 'A'");
    // The entry found is the sale, number 126. Column names are looked up without the brackets the
    // query would need for the blank in them.
    EXPECT_EQ(db.column(entry, "NUMERO ASIENTO"), QStringList{"126"});
}

TEST_F(Corpus, BookletReads)
{
    // The unit column holds the variants the program may meet: a code padded on the left, an empty
    // text, NULL, another unit, and four blanks.
    db.exec("INSERT INTO V_TA_CPTE VALUES ('FC','FACTURA',1,'NO','   1','AB','0001'), ('FC','FACTURA',2,'NO','','X','0002'),"
            "('NCPE','NOTA',3,'NO',NULL,'A','0001'), ('NCPE','NOTA',1,'NO','   2','A','0001'),"
            "('NCPE','NOTA',5,'NO','    ','A','0001')");
    EXPECT_EQ(firstColumn("SELECT TALONARIO FROM V_TA_CPTE WHERE CODIGO = 'FC  ' AND A_SUC_DEFAULT = '0001'"),
              QStringList{"1"});
    EXPECT_EQ(firstColumn("SELECT TALONARIO FROM V_TA_CPTE WHERE CODIGO = 'FC  ' AND LETRAS LIKE '%b%'"), QStringList{"1"});
    // Booklet 3 passes by its NULL. Booklet 5 passes because four blanks equal an empty text once
    // trailing blanks are ignored. Booklet 1 belongs to unit '   2' and is left out: leading
    // blanks and the digit do count.
    EXPECT_EQ(firstColumn("SELECT TALONARIO FROM V_TA_CPTE WHERE CODIGO = 'NCPE' AND (UNEGOCIO = '   1' OR UNEGOCIO = '' OR "
                          "UNEGOCIO IS NULL) ORDER BY TALONARIO"),
              (QStringList{"3", "5"}));
    // A branch written as a number matches the branch text "0001", as SQL Server converts it.
    EXPECT_EQ(firstColumn("Select TALONARIO from v_ta_cpte  with(nolock) WHERE codigo = 'FC' AND A_SUC_DEFAULT = 1"),
              QStringList{"1"});
    EXPECT_EQ(db.scalar("SELECT EXTERNO FROM V_TA_CPTE  with(nolock) WHERE CODIGO = 'NCPE' AND Talonario = 3"), "NO");
    // A letter text compared with a number is a conversion error there, not a silent match.
    EXPECT_TRUE(db.tryRun("SELECT TALONARIO FROM V_TA_CPTE WHERE LETRAS = 0").contains(QString::fromUtf8("conversión")));
}

TEST_F(Corpus, FiscalPeriodOfADateWrittenDayFirst)
{
    db.exec("INSERT INTO MV_EJERCICIOS VALUES ('2025-01-01 00:00:00','2025-12-31 00:00:00',2025,'2025'),"
            "('2026-01-01 00:00:00','2026-12-31 00:00:00',2026,'2026')");
    // The column holds texts that begin with the year, so the literal must be converted before the
    // comparison. As plain text '01/03/2026' sorts before '2025-01-01 00:00:00' and neither period
    // would satisfy the first condition.
    const Rows march = db.rows("Select * from MV_EJERCICIOS  with(nolock) WHERE [FECHA DESDE] <= '01/03/2026' AND "
                               "[FECHA HASTA] >= '01/03/2026'");
    EXPECT_EQ(db.column(march, "PERIODO"), QStringList{"2026"});
    // The last day of a period is the edge case. Both the stored end and the literal mean midnight
    // of 31 December, so they are equal and >= holds, while the period of 2026 begins a day later.
    // Read month first, 31 would be no month.
    const Rows lastDay = db.rows("Select * from MV_EJERCICIOS  with(nolock) WHERE [FECHA DESDE] <= '31/12/2025' AND "
                                 "[FECHA HASTA] >= '31/12/2025'");
    EXPECT_EQ(db.column(lastDay, "PERIODO"), QStringList{"2025"});
    // PERIODO is an integer column compared with a quoted number, and the two bracketed names with
    // a blank come back under their aliases.
    EXPECT_EQ(db.rows("select [FECHA DESDE] as FECHADESDE, [FECHA HASTA] as FECHAHASTA from MV_EJERCICIOS where "
                      "periodo='2026'"),
              (Rows{{"2026-01-01 00:00:00", "2026-12-31 00:00:00"}}));
    // A date that does not exist is an error, as SQL Server's conversion is.
    try {
        db.rows("Select * from MV_EJERCICIOS WHERE [FECHA DESDE] <= '31/02/2026'");
        // Reached when the query raises nothing. Without this line the test would pass in silence
        // if the impossible date were accepted.
        ADD_FAILURE() << "no error";
    } catch (const base::RuntimeError& e) {
        // The error must keep both its number and the text that failed, so that a caller can
        // branch on the first and show the second. Another exception type would not be caught here
        // and would fail the test.
        EXPECT_EQ(e.err().Number, 241);
        EXPECT_TRUE(e.err().Description.contains("31/02/2026"));
    }
}

TEST_F(Corpus, EntryNumbersOfTheAdministrativeTables)
{
    // Three cost-centre rows in the same month and period, told apart by their type: CPRA, a type
    // that begins with the non-ASCII letter ÿ, and an empty one.
    db.exec(QString::fromUtf8("INSERT INTO MV_ASIENTOSCCOSTO VALUES (42,3,'CPRA',2026), (7,3,'ÿRS',2026), (9,3,'',2026);"
                              "INSERT INTO MA_SUBDIARIOSCOMPROBANTES VALUES ('NCPE','CPRA')"));
    // scalar gives the first column of the first row, which for a star query is the first declared
    // column, here TC.
    EXPECT_EQ(db.scalar("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock) WHERE TC = 'NCPE'"), "NCPE");
    // The fixture sets no administrative schema, so the prefix is dropped and the name means the
    // ordinary table. In month 3 the CPRA entries are 125 and 130; number 126 is a sale and 98
    // belongs to February, so the maximum is 130.
    EXPECT_EQ(db.rows("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WITH(NOLOCK) WHERE "
                      "MES_OPERATIVO = 3 AND PERIODO = 2026 AND TIPO_REG = 'CPRA'"),
              (Rows{{"130"}}));
    EXPECT_EQ(db.columns(), QStringList{"NRO_ASIENTO"});
    EXPECT_EQ(db.scalar("SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO WITH(NOLOCK) WHERE "
                        "MES_OPERATIVO = 3 AND PERIODO = 2026 AND TIPO_REG = 'CPRA' AND [NUMERO ASIENTO] = 42"),
              "42");
    // The prefix is written in another case than before and must be recognised all the same. Both
    // accepted types have a row, 7 and 9, so the answer 9 also shows that the empty type matched.
    EXPECT_EQ(db.scalar(QString::fromUtf8("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @Admin_MV_ASIENTOSCCOSTO "
                                          "WITH(NOLOCK) WHERE MES_OPERATIVO = 3 AND PERIODO = 2026 AND (TIPO_REG = "
                                          "'ÿRS' OR TIPO_REG = '')")),
              "9");
}

TEST_F(Corpus, EntryToModifyFromTheAdministrativeTable)
{
    // The voucher's three lines are needed in the order of Secuencia, since the checks below
    // compare position by position: one debit line and then two credit lines.
    const Rows rows = db.rows("SELECT * FROM @ADMIN_MV_ASIENTOS  with(nolock)  WHERE TC = 'NCPE' AND SUCURSAL ='0001' AND "
                              "NUMERO ='00000123' AND LETRA='A' ORDER BY SECUENCIA");
    EXPECT_EQ(db.column(rows, "Secuencia"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(db.column(rows, "DEBE-HABER"), (QStringList{"D", "H", "H"}));
    // Typed in small letters, the voucher is still found as already loaded.
    EXPECT_EQ(db.rows("SELECT * FROM @ADMIN_MV_ASIENTOS  with(nolock)  WHERE TC = 'NCPE' AND SUCURSAL = '0001' AND "
                      "NUMERO = '00000123' AND LETRA ='a'").size(),
              3u);
    // SQL Server accepts a named column after the star. The count is that of all the sample
    // entries, seven, as there is no condition.
    EXPECT_EQ(db.rows("select  * ,Cuenta from MV_ASIENTOS ").size(), 7u);
}

TEST_F(Corpus, DifferencesListWithAndWithoutFilters)
{
    // Three vouchers of this type have a first line, and the reconciled one, 130, is removed by
    // conciliado = 0. The state of 123 is NULL and shows as 0 through ISNULL, while 120 keeps its
    // 3. There is no blank between the closing bracket and AS, which must not confuse the reading
    // of the text.
    EXPECT_EQ(db.rows("Select fecha,tc_origen,Cpte_Origen,cabcuenta,cabnombre, importe, tc,sucursal,numero,letra, "
                      "ISNULL(Estado,0)AS ESTADO from mv_Asientos  with(nolock)  where mv_asientos.tc='NCPE' AND "
                      "mv_asientos.SECUENCIA=1 and (conciliado = 0) order by FECHA desc"),
              (Rows{{"2026-03-01 00:00:00", "FCC", "000300004567A", "2110100015", "DISTRIBUIDORA SUR SA", "254.1", "NCPE",
                     "0001", "00000123", "A", "0"},
                    {"2026-02-15 00:00:00", "FCC", "000300004500A", "2110100099", "PROVEEDOR NORTE", "100", "NCPE", "0001",
                     "00000120", "A", "3"}}));
    // Every filter, typed as a user types them (small letters, day-first dates).
    const Rows filtered = db.rows(
        "Select fecha,tc_origen,Cpte_Origen,cabcuenta,cabnombre, importe, tc,sucursal,numero,letra, ISNULL(Estado,0)AS "
        "ESTADO from mv_Asientos  with(nolock)  where mv_asientos.tc='NCPE' AND mv_asientos.SECUENCIA=1 and (conciliado "
        "= 0) AND mv_asientos.FECHA >= '01/02/2026' AND mv_asientos.FECHA <= '28/02/2026' AND ((mv_asientos.cabCUENTA "
        "between '2110100000' and '2110199999') OR (mv_asientos.CUENTA between '2110100000' and '2110199999')) AND "
        "mv_asientos.cabnombre LIKE 'prov%' AND mv_asientos.tc_origen = 'fcc' AND SUBSTRING(mv_asientos.cpte_origen,1,4) "
        "= '0003' AND SUBSTRING(mv_asientos.cpte_origen,5,8) = '00004500' AND SUBSTRING(mv_asientos.cpte_origen,13,1) = "
        "'a' AND ( mv_asientos.estado=0 OR  mv_asientos.estado=3) order by FECHA desc");
    // Voucher 120 passes each filter: 15 February lies in the range, 2110100099 lies between the
    // accounts, and the origin key '000300004500A' is cut into 0003, 00004500 and A, counting
    // positions from 1. Voucher 123, dated 1 March, already fails on the upper date.
    EXPECT_EQ(db.column(filtered, "numero"), QStringList{"00000120"});
    // The upper date bound is midnight: the 1st of March is not before it.
    EXPECT_TRUE(db.rows("Select numero from mv_Asientos where mv_asientos.FECHA <= '28/02/2026' and tc = 'NCPE' "
                        "and mv_asientos.FECHA > '15/02/2026'").empty());
}

TEST_F(Corpus, ReasonsEnabledForTheVoucherType)
{
    // The column holds the text to look for and the voucher type is the text searched. NCPE, NC
    // and ncpe are all found at position 1, the last because case is ignored; FC is not found; and
    // NULL gives NULL, which is not greater than 0.
    db.exec("INSERT INTO V_TA_MOTIVOCPRA VALUES ('0007','PRECIO','NCPE'), ('0008','SIN USO',''),"
            "('0009','NOTAS','NC'), ('0010','FACTURAS','FC'), ('0011','MINUSCULAS','ncpe'), ('0012','NULO',NULL)");
    // An empty HABILITADOPARA is found nowhere (CHARINDEX of an empty text is 0).
    EXPECT_EQ(firstColumn("SELECT IDMOTIVOCPRA FROM V_TA_MOTIVOCPRA WHERE  CHARINDEX(HABILITADOPARA,'NCPE',1)>0 "
                          "ORDER BY IDMOTIVOCPRA"),
              (QStringList{"0007", "0009", "0011"}));
    // The same condition is used to check a single reason: 0007 is accepted for this type, and in
    // the next check 0008, with its empty text, is refused.
    EXPECT_EQ(db.rows("SELECT * FROM V_TA_MOTIVOCPRA WHERE IDMOTIVOCPRA = '0007' AND  CHARINDEX(HABILITADOPARA,'NCPE',1)>0").size(),
              1u);
    EXPECT_TRUE(db.rows("SELECT * FROM V_TA_MOTIVOCPRA WHERE IDMOTIVOCPRA = '0008' AND  CHARINDEX(HABILITADOPARA,'NCPE',1)>0")
                    .empty());
}

TEST_F(Corpus, AccountLookupFilters)
{
    // The three accounts found hold NULL, an empty text and two blanks in TipoVista, and all three
    // count as having no view. CAJA is out by its BC, and ACTIVO, although its TipoVista is NULL,
    // by being a title.
    EXPECT_EQ(firstColumn("SELECT Codigo FROM ma_cuentas WHERE (( tipovista = '' or tipovista  is null) and titulo = 0) "
                          "ORDER BY Codigo"),
              (QStringList{"1150100001", "2110100015", "5110100003"}));
    EXPECT_EQ(db.scalar("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '5110100003' AND CODIGO = '5110100003' AND "
                        "TITULO = 0 "),
              "DIFERENCIAS");
    EXPECT_EQ(db.scalar("SELECT Codigo FROM MA_CUENTAS with(nolock) WHERE CodigoOpcional = '511'"), "5110100003");
}

TEST_F(Corpus, EntryPageQueries)
{
    db.exec("INSERT INTO V_MV_CPTEACCIONES VALUES ('NCPE','000100000123A',NULL,'A','2026-03-05 14:07:33','ana','PC-ADM01','ana')");
    // The outer join brings the unit's name, matching '   1' with its leading blanks. Both the
    // line's date and the left-hand columns must keep the names and the order of the SELECT list,
    // since the first row is compared as a whole.
    const Rows head = db.rows(
        "SELECT fecha,detalle,[NUMERO ASIENTO], mes_operativo, unegocio, V_TA_UnidadNegocio.descripcion as "
        "unegociodescripcion from mv_asientos  with(nolock) left outer join V_TA_UnidadNegocio on mv_asientos.unegocio= "
        "V_TA_UnidadNegocio.codigo WHERE  TC='NCPE' and sucursal='0001' and numero='00000123' and letra='A' and Tipo_Reg "
        "= 'CPRA' and Mes_Operativo = 3 and [Numero Asiento] = 125");
    // One row per line of the entry; a unit found twice would multiply them. It is an ASSERT
    // because the next check reads the first row.
    ASSERT_EQ(head.size(), 3u);
    EXPECT_EQ(head[0], (QStringList{"2026-03-01 00:00:00", "DIFERENCIA", "125", "3", "   1", "CASA CENTRAL"}));
    const Rows lines = db.rows(
        "SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO, V_TA_BANCOS.IDBANCO, tj_cuotas, "
        "V_TA_BANCOS.DESCRIPCION AS DESCRIPCIONBANCO,VENCIMIENTO,[DEBE-HABER],IMPORTE  from MV_ASIENTOS  with(nolock) left "
        "join MA_CUENTAS on MA_CUENTAS.Codigo = MV_ASIENTOS.Cuenta left join V_TA_BANCOS on V_TA_BANCOS.IdBanco = "
        "MV_ASIENTOS.IdBanco Where TC='NCPE' and SUCURSAL='0001' and NUMERO='00000123' and LETRA='A   '");
    // Just the second line names a bank. The other two have a NULL IdBanco, which equals nothing,
    // and the left join keeps them with a NULL description; an inner join would lose them. The
    // letter 'A   ' in the query is padded and still matches.
    EXPECT_EQ(db.column(lines, "DESCRIPCIONBANCO"), (QStringList{"NULL", "BANCO NACION", "NULL"}));
    EXPECT_EQ(db.rows("SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC,SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) WHERE "
                      "TC='NCPE' and IDCOMPROBANTE='000100000123A'"),
              (Rows{{"A", "2026-03-05 14:07:33", "ana", "PC-ADM01", "ana"}}));
    // Lines of a receipt page: the instalments in words, the transfer number otherwise.
    EXPECT_EQ(firstColumn("SELECT case when tj_cuotas >= 1 then 'Cuotas: ' + cast (  a.TJ_Cuotas  as varchar(20)) Else "
                          "a.NroComprobanteBancario end As observaciones \r\nfrom mv_asientos a inner join ma_cuentas b on "
                          "a.Cuenta = b.Codigo WHERE TC='NCPE' and sucursal='0001' and numero = '00000123' and letra = "
                          "'A' and secuencia > 1  "),
              (QStringList{"Cuotas: 2", "TR-9"}));
}

TEST_F(Corpus, StockAndApplicationPagesMatchPaddedKeys)
{
    // The receipt has two lines for the same order, so the condition on SECUENCIA is what reduces
    // it to one row in the list.
    db.exec("INSERT INTO V_MV_STOCK VALUES ('IR','000100000055R','2026-03-03 00:00:00','OC','000100000321X',1),"
            "('IR','000100000055R','2026-03-03 00:00:00','OC','000100000321X',2);"
            "INSERT INTO MV_APLICACION VALUES ('2110100015','NCPE','0001','00000123','A','000100000123A','FCC','0003',"
            "'00004567','A','000300004567A',254.1)");
    // Both keys are padded with blanks to the width of their columns, while the stored values are
    // not. Ignoring trailing blanks makes them meet.
    EXPECT_EQ(db.rows("SELECT V_MV_STOCK.FECHA, V_MV_STOCK.TC,V_MV_STOCK.IDCOMPROBANTE from V_MV_STOCK  with(nolock) WHERE "
                      "V_MV_STOCK.TC_ORIGEN='OC  ' and V_MV_STOCK.IDCOMPROBANTE_ORIGEN='000100000321X   ' AND SECUENCIA = 1"),
              (Rows{{"2026-03-03 00:00:00", "IR", "000100000055R"}}));
    EXPECT_EQ(db.rows("SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE from MV_Aplicacion  with(nolock) WHERE "
                      "TCo_origen='FCC ' and idcomprobante_origen='000300004567A' and cuenta = '2110100015'"),
              (Rows{{"NCPE", "0001", "00000123", "A", "000100000123A", "254.1"}}));
}

TEST_F(Corpus, StateChangeStatements)
{
    // One update reaches the three lines of the voucher, because its condition has no line number.
    // The letter is in small letters and must match in an UPDATE as it does in a SELECT.
    db.rows("UPDATE MV_ASIENTOS SET ESTADO = 3, IDMOTIVO = '0007' WHERE tc = 'NCPE' AND sucursal = '0001' AND numero = "
            "'00000123' AND letra = 'a'");
    // The purchase line carries its CabCuenta, so this condition matches no row of it and the
    // state is set by the next statement, which names the account.
    db.rows("UPDATE MV_ASIENTOS SET ESTADO = 1 WHERE tc = 'FCC' AND sucursal = '0003' AND numero = '00004567' AND letra = "
            "'A' AND cabcuenta IS NULL");
    db.rows("UPDATE MV_ASIENTOS SET ESTADO = 0 WHERE tc = 'FCC' AND sucursal = '0003' AND numero = '00004567' AND letra = "
            "'A' AND cabcuenta = '2110100015'");
    // The purchase ends in 0 with its reason still NULL, and all three lines of the note carry
    // both the new state and the reason, which shows that the two SET parts went together.
    EXPECT_EQ(db.nativeRows("SELECT TC, Secuencia, Estado, IdMotivo FROM MV_ASIENTOS WHERE Numero IN ('00000123','00004567') "
                            "ORDER BY TC, Secuencia"),
              (Rows{{"FCC", "1", "0", "NULL"}, {"NCPE", "1", "3", "0007"}, {"NCPE", "2", "3", "0007"}, {"NCPE", "3", "3", "0007"}}));
}

TEST_F(Corpus, ModificationBatchRewritesTheEntry)
{
    // The application that the batch must replace. Without it the DELETE would have nothing to
    // remove, and the final count of one would prove less.
    db.exec("INSERT INTO MV_APLICACION (Cuenta, TC, Sucursal, Numero, Letra, Tco_Origen, Sucursal_Origen, numero_Origen, "
            "Letra_Origen, Importe) VALUES ('2110100015','NCPE','0001','00000123','A','FCC','0003','00004567','A',254.1)");
    const QString row1 = QStringLiteral(
        "INSERT INTO MV_ASIENTOS (Fecha,FechaSubDiario,UNegocio,MES_OPERATIVO,[numero asiento],Cuenta,Secuencia,CabImporte,"
        "[DEBE-HABER],Importe,Periodo,TC,Sucursal,Numero,Letra,Tipo_Reg,Detalle,Moneda,Cotizacion,IdCajas,Tc_Origen,"
        "Cpte_Origen,USUARIO_LOGEADO,Fechahora_Grabacion,CabCuenta,CabNombre,Estado,LIVA_ALICIVA,IdMotivo) VALUES "
        "('01/03/2026','01/03/2026','   1',3,125,'2110100015',1,254.1,'D',254.1,'2026','NCPE','0001','00000123','A',"
        "'CPRA','DIFERENCIA DE PRECIO FCC 0003-00004567','1   ',1,'3   ','FCC','000300004567A','ana','05/03/2026 "
        "14:07:33','2110100015','DISTRIBUIDORA SUR SA',1,0,'0007')");
    // This line differs from the first in its columns, not just in its values: it has NroCAI and
    // leaves out CabCuenta and CabNombre, so the two inserts cannot share one column list.
    const QString row12 = QStringLiteral(
        "INSERT INTO MV_ASIENTOS (Fecha,FechaSubDiario,UNegocio,MES_OPERATIVO,[numero asiento],Cuenta,Secuencia,CabImporte,"
        "[DEBE-HABER],Importe,Periodo,TC,Sucursal,Numero,Letra,Tipo_Reg,Detalle,Moneda,Cotizacion,IdCajas,NroCAI,"
        "Tc_Origen,Cpte_Origen,USUARIO_LOGEADO,Fechahora_Grabacion,Estado,LIVA_ALICIVA,IdMotivo) VALUES ('01/03/2026',"
        "'01/03/2026','   1',3,125,'1150100001',3,254.1,'H',44.1,'2026','NCPE','0001','00000123','A','CPRA','DIFERENCIA "
        "DE PRECIO FCC 0003-00004567','1   ',1,'3   ','ESIVA','FCC','000300004567A','ana','05/03/2026 14:07:33',1,0,'0007')");
    const QString application = QStringLiteral(
        "INSERT INTO MV_APLICACION (Cuenta,TC,Sucursal,Numero,Letra,Tco_Origen,Sucursal_Origen,numero_Origen,Letra_Origen,"
        "Importe) VALUES ('2110100015','NCPE','0001','00000123','A','FCC','0003','00004567','A',254.1)");
    // The parts are joined with two or three carriage returns and no semicolons, while the deletes
    // before them end in a return and a line feed. The splitter has to cope with both kinds of
    // border in one batch.
    const QString sqlTemp = "\r\r" + row1 + "\r\r" + row12 + "\r\r\r" + application
        + "\r\rUPDATE MV_ASIENTOS SET ESTADO = 0 WHERE tc = 'FCC' AND sucursal = '0003' AND numero = '00004567' AND letra "
          "= 'A' AND CabCuenta = '2110100015'";
    // The deletes come before the inserts: run in the other order, they would remove the new
    // lines, which have the same voucher key as the old ones.
    const QString batch = "BEGIN TRANSACTION\r\nDELETE FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SUCURSAL = '0001' AND NUMERO "
                          "= '00000123' AND LETRA = 'A'\r\nDELETE FROM MV_APLICACION WHERE TC = 'NCPE' AND SUCURSAL = '0001' "
                          "AND NUMERO = '00000123' AND LETRA = 'A' AND TCO_ORIGEN = 'FCC' AND SUCURSAL_ORIGEN = '0003' AND "
                          "NUMERO_ORIGEN = '00004567' AND LETRA_ORIGEN = 'A'\r\n"
        + sqlTemp + "\r\n";
    const QStringList statements = splitBatch(batch);
    // BEGIN, two deletes, two entry lines, the application and the update make seven. A literal or
    // a column list cut in two, or two statements left together, would change the count.
    ASSERT_EQ(statements.size(), 7);
    EXPECT_EQ(transactionCommand(statements[0]), TxCommand::Begin);
    // The loop starts at 1 because BEGIN is not sent to the database. The rest run one at a time,
    // in the order of the text, since each one builds on what the earlier ones left.
    for (qsizetype i = 1; i < statements.size(); ++i) {
        EXPECT_EQ(transactionCommand(statements[i]), TxCommand::None);
        db.rows(statements[i]);
    }
    EXPECT_EQ(db.nativeRows("SELECT Secuencia, Fecha, FechaSubDiario, Fechahora_Grabacion, Periodo, NroCAI, Importe FROM "
                            "MV_ASIENTOS WHERE TC = 'NCPE' AND Numero = '00000123' ORDER BY Secuencia"),
              (Rows{{"1", "2026-03-01 00:00:00", "2026-03-01 00:00:00", "2026-03-05 14:07:33", "2026", "NULL", "254.1"},
                    {"3", "2026-03-01 00:00:00", "2026-03-01 00:00:00", "2026-03-05 14:07:33", "2026", "ESIVA", "44.1"}}));
    // One application row remains: the old one was deleted and the new one inserted. A delete that
    // matched nothing would leave two.
    EXPECT_EQ(db.nativeRows("SELECT COUNT(*) FROM MV_APLICACION"), (Rows{{"1"}}));
    EXPECT_EQ(db.nativeRows("SELECT Estado FROM MV_ASIENTOS WHERE TC = 'FCC'"), (Rows{{"0"}}));
}

TEST_F(Corpus, SalesListWithSelectAliasEqualsExpression)
{
    db.exec("INSERT INTO V_MV_CPTE VALUES ('2026-03-02 00:00:00','FC','000100001234A',1,'1120100044','CLIENTE UNO','0003',"
            "'1',500,'ana',0), ('2026-03-03 00:00:00','NC','000100000077A',1,'1120100044','CLIENTE UNO','0003','1',200,"
            "'ana',1)");
    // In SQL Server a name, an equals sign and an expression in the SELECT list name a column.
    // SQLite would read a comparison and answer 0 or 1, so it must become an AS alias. The name is
    // also that of a real column, which the CASE uses: 500 stays for the FC, and 200 * -1 gives
    // -200 for the NC.
    const Rows rows = db.rows(
        "Select fecha,TC,IDCOMPROBANTE,cuenta,nombre,idvendedor,moneda, importe = CASE TC when  'NC' THEN importe * -1 ELSE "
        "IMPORTE END , USUARIO, CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA from V_MV_CPTE  with(nolock) WHERE fecha >= "
        "'01/03/2026'  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,moneda,USUARIO,V_MV_CPTE.IdVendedor,"
        "CONVERT(INT,V_MV_CPTE.ANULADA) order by FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc");
    EXPECT_EQ(db.column(rows, "importe"), (QStringList{"500", "-200"}));
    EXPECT_EQ(db.column(rows, "ANULADA"), (QStringList{"0", "1"}));
}

TEST_F(Corpus, IdentityOfTheRowJustInserted)
{
    // IdComplemento is an integer column that receives a quoted number, and the table name is
    // written in another case than its declaration.
    const QString insert = QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,Encabezado ) "
                                          "VALUES ('PC-ADM01|ANA','FC','000100001234A','1','','.')");
    db.rows(insert);
    db.rows(insert);
    // The function gives one value, but the query has a FROM, so it is repeated for every row of
    // the table: two rows, both with the last ID, 2. A caller that reads the first row gets the
    // right answer however large the table is.
    EXPECT_EQ(db.rows("SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE"), (Rows{{"2"}, {"2"}}));
    EXPECT_EQ(db.rows("SELECT * FROM AUX_MV_CPTE WHERE ID=2").size(), 1u);
    // The same number without a FROM. The reads in between have not changed it, as they insert
    // nothing.
    EXPECT_EQ(db.scalar("SELECT SCOPE_IDENTITY()"), "2");
}

TEST_F(Corpus, InsertOnlyWhenTheRowIsMissing)
{
    const QString text = QStringLiteral(
        "IF NOT EXISTS (SELECT * FROM Aux_MV_Cpte WHERE Usuario = 'PC-ADM01|ANA' AND TC = 'FC' AND IdComprobante = "
        "'000100001234A' AND IdComplemento = 1 AND Tipo = 'XX' AND SECCION = 'DESPACHO 1') INSERT INTO Aux_MV_Cpte "
        "(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES ('PC-ADM01|ANA','FC','000100001234A',1,'XX','DESPACHO 1')");
    // The first run finds no row and inserts; the second finds the row the first one made and does
    // nothing. The count after them is therefore one.
    db.rows(text);
    db.rows(text);
    EXPECT_EQ(db.nativeRows("SELECT COUNT(*) FROM AUX_MV_CPTE"), (Rows{{"1"}}));
    // The condition holds, so the update runs, and its own WHERE finds 'XX' through 'xx'.
    db.rows("IF EXISTS (SELECT * FROM Aux_MV_Cpte WHERE Tipo = 'XX') UPDATE Aux_MV_Cpte SET Encabezado = 'visto' WHERE "
            "Tipo = 'xx'");
    // This DELETE has no WHERE, so the condition is all that protects the table. There is no row
    // of type ZZ, and the row read in the last check must still be there.
    db.rows("IF EXISTS (SELECT * FROM Aux_MV_Cpte WHERE Tipo = 'ZZ') DELETE Aux_MV_Cpte");
    EXPECT_EQ(db.nativeRows("SELECT Encabezado FROM AUX_MV_CPTE"), (Rows{{"visto"}}));
}

TEST_F(Corpus, PagedQueryWithNestedTopAndOrder)
{
    QString values;
    // Builds one VALUES list, ('U1'),('U2') and so on up to U25, with the comma put before each
    // item but the first. The IDs then run from 1 to 25.
    for (int i = 1; i <= 25; ++i) { values += QStringLiteral("%1('U%2')").arg(i == 1 ? "" : ",").arg(i); }
    db.exec("INSERT INTO AUX_MV_CPTE (Usuario) VALUES " + values);
    // The second page of ten. The innermost query lists IDs 1 to 10, the middle one takes the
    // first ten of the others, which gives 11 to 20. Each TOP must become a limit on its own
    // SELECT, together with that SELECT's ORDER BY; moved to the outer query, it would return
    // another page.
    EXPECT_EQ(firstColumn("SELECT ID FROM (SELECT TOP 10 *  FROM AUX_MV_CPTE WHERE ID NOT IN (SELECT TOP 10 ID FROM "
                          "AUX_MV_CPTE  ORDER BY ID)  ORDER BY ID) AS Paginacion "),
              (QStringList{"11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}));
    // The TOP belongs to the first SELECT and the ORDER BY to the whole union. SQLite takes no
    // LIMIT on one part before a UNION, so the part needs a query of its own. It has two rows, 1
    // and 2, and the second part adds 25.
    EXPECT_EQ(firstColumn("SELECT TOP 3 ID FROM AUX_MV_CPTE WHERE ID < 3 UNION SELECT ID FROM AUX_MV_CPTE WHERE ID > 24 "
                          "ORDER BY 1"),
              (QStringList{"1", "2", "25"}));
}

TEST_F(Corpus, ExchangeRateOfTheDay)
{
    // Two rates on the same day at different hours and one on the next day; their IDs are 1, 2 and
    // 3.
    db.exec("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDADOL) VALUES ('2026-03-01 09:00:00',1000),"
            "('2026-03-01 17:00:00',1010), ('2026-03-02 09:00:00',1020)");
    // The function drops the hour, so both rows of 1 March equal the literal, which stands for
    // midnight. The inner query takes the higher ID of the two, 2, and its rate is 1010. The lock
    // hint and the function's owner prefix both have to be handled.
    EXPECT_EQ(db.scalar("SELECT top 1 MONEDADOL FROM TA_COTIZACION WITH(NOLOCK) WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = "
                        "'01/03/2026' AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION WHERE "
                        "DBO.FN_SOLO_FECHA(FECHA_HORA) = '01/03/2026' )"),
              "1010");
}

// A plain TEST, without the fixture, because the schema name has to be in the options before the
// database object is built, and the tables must exist twice under the same name.
TEST(CorpusAdmin, AdminPrefixNamesTheAttachedAdministrativeDatabase)
{
    TranslateOptions options;
    options.adminSchema = QStringLiteral("ADMIN");
    SqlTestDb db(options);
    // The two tables of the same name hold one row in the main database and two in the attached
    // one, so a count alone tells which of them a query reached.
    db.exec("ATTACH ':memory:' AS ADMIN;"
            "CREATE TABLE MV_ASIENTOS (TC VARCHAR(4) COLLATE CIRT, Secuencia INTEGER, Fecha DATETIME);"
            "CREATE TABLE ADMIN.MV_ASIENTOS (TC VARCHAR(4) COLLATE CIRT, Secuencia INTEGER, Fecha DATETIME);"
            "CREATE TABLE ADMIN.V_TA_Cajas (IDCAJAS VARCHAR(4) COLLATE CIRT, DESCRIPCION VARCHAR(50) COLLATE CIRT);"
            "INSERT INTO MV_ASIENTOS VALUES ('NCPE', 1, '2026-03-01 00:00:00');"
            "INSERT INTO ADMIN.MV_ASIENTOS VALUES ('NCPE', 1, '2026-03-01 00:00:00'), ('NCPE', 2, '2026-03-01 00:00:00')");
    // Called after the ATTACH and the CREATE statements, as in the fixture, so that the attached
    // tables are there to be seen.
    db.refreshSchema();
    EXPECT_EQ(db.rows("SELECT COUNT(*) FROM @ADMIN_MV_ASIENTOS  with(nolock)  WHERE TC = 'ncpe'"), (Rows{{"2"}}));
    // The prefix is in small letters, and the day-first date must be converted for a column of the
    // attached table as for any other: both rows have midnight of 1 March.
    EXPECT_EQ(db.rows("SELECT COUNT(*) FROM @admin_MV_ASIENTOS WHERE Fecha = '01/03/2026'"), (Rows{{"2"}}));
    // This table exists in the attached database alone, so the insert works just if the prefix is
    // resolved in an INSERT as it is in a FROM. The stored padded code is then found without its
    // blanks.
    db.rows("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('3   ', 'CAJA 3')");
    EXPECT_EQ(db.rows("SELECT Descripcion FROM @Admin_V_TA_Cajas WHERE IdCajas = '3'"), (Rows{{"CAJA 3"}}));
    // SQLite looks up an unqualified name in the main database before the attached ones, so this
    // count is of the main table, and its single row shows that the two were kept apart.
    EXPECT_EQ(db.nativeRows("SELECT COUNT(*) FROM MV_ASIENTOS"), (Rows{{"1"}}));
}

} // namespace
