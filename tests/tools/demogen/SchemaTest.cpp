// db/schema.sql: it loads on a connection with the collation CIRT, the program's statements
// compile against it (every column exists, no join column is ambiguous) and its few pieces of
// behaviour hold: case- and trailing-blank-insensitive keys, generated voucher identities,
// writable "V_" tables and the CONCILIADO default.

#include "SqliteTestDb.h"

#include <gtest/gtest.h>

namespace {

// Fixture for every test below. GoogleTest builds a new fixture object for each TEST_F, so each
// test gets its own db member and loads the schema again. The tests rely on this: several count or
// list a whole table without a WHERE and expect only the rows they inserted themselves, so rows
// seeded into those tables by the schema would also upset them.
class SchemaTest : public ::testing::Test {
protected:
    // exec hands back an error text, and the empty string means success; the tests compare against
    // "" throughout. The assertion is the fatal kind, and GoogleTest does not run a test body
    // after a fatal failure in SetUp, so a broken schema is reported here with SQLite's message
    // instead of as a string of missing-table errors.
    void SetUp() override { ASSERT_EQ(db.exec(schemaText()), ""); }
    // SetUp registers nothing on the connection, so the collation CIRT has to be in place once
    // this member is constructed. SQLite refuses a column that names a collation the connection
    // does not know.
    SqliteTestDb db;
};

// Statements of the differences control and the detail windows as the SQLite dialect receives
// them: lock hints and the administrative prefix removed, ISNULL written ifnull. Values are
// examples; what matters is that each statement compiles.
const char* const kProgramStatements[] = {
    // differences list, period dates, entry numbering
    "Select fecha,tc_origen,Cpte_Origen,cabcuenta,cabnombre, importe, tc,sucursal,numero,letra, ifnull(Estado,0)AS ESTADO "
    "from mv_Asientos  where mv_asientos.tc='NCPE' AND mv_asientos.SECUENCIA=1 and (conciliado = 0) AND "
    "((mv_asientos.cabCUENTA between '2110100000' and '2110199999') OR (mv_asientos.CUENTA between '2110100000' and "
    "'2110199999')) AND mv_asientos.cabnombre LIKE 'DISTRIB%' AND mv_asientos.tc_origen = 'FCC' AND "
    "substr(mv_asientos.cpte_origen,1,4) = '0003' AND ( mv_asientos.estado=0 OR  mv_asientos.estado=3) order by FECHA desc",
    "select [FECHA DESDE] as FECHADESDE, [FECHA HASTA] as FECHAHASTA from MV_EJERCICIOS where periodo='2026'",
    "Select * from MV_EJERCICIOS WHERE [FECHA DESDE] <= '2026-03-01 00:00:00' AND [FECHA HASTA] >= '2026-03-01 00:00:00'",
    "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM MV_ASIENTOS WHERE MES_OPERATIVO = 3 AND PERIODO = 2026 AND "
    "(TIPO_REG = 'ÿRS' OR TIPO_REG = '')",
    "SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM MV_ASIENTOSCCOSTO WHERE MES_OPERATIVO = 3 AND PERIODO = 2026 AND "
    "TIPO_REG = 'CPRA' AND [NUMERO ASIENTO] = 42",
    "SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  WHERE TC = 'NCPE'",
    "SELECT * FROM MA_SUBDIARIOS  WHERE CODIGO = 'CPRA'",
    "SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS WHERE TC = 'NCPE' AND SUCURSAL = '0001' AND LETRA = 'A'",
    "SELECT MAX(idcomprobante) AS ULTIMO From V_MV_STOCK WHERE TC = 'IR' AND substr(IDCOMPROBANTE,1,4) = '0001'",
    "SELECT MAX(idcomprobante) AS ULTIMO From MV_VIAJES WHERE TC = 'VJ' AND substr(IDCOMPROBANTE,13,1) = 'X'",
    "SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  WHERE TC = 'OC' AND SUCURSAL = '0001' AND NUMERO < '99999999' AND LETRA = 'X'",
    "DELETE FROM V_MV_CTROL_CPTE WHERE TC = 'NCPE' AND SUCURSAL = '0001' AND NUMERO = '00000123' AND LETRA = 'A'",
    // booklets, users, settings, access log, errors
    "SELECT * FROM V_TA_CPTE WHERE CODIGO = 'NCPE' AND (UNEGOCIO = '   1' OR UNEGOCIO = '' OR UNEGOCIO IS NULL) AND "
    "A_SUC_DEFAULT = '0001' ORDER BY TALONARIO",
    "Select * from v_ta_cpte  WHERE codigo = 'NCPE' AND X_SUC_DEFAULT = 1 AND VenceX >= '2026-01-01 00:00:00' AND "
    "Modificanumeracion = 'SI' AND EXTERNO = 'NO' AND LETRAS LIKE '%X%' AND M_NRO_HASTA > M_ULTIMO_NRO",
    "SELECT * FROM TA_Usuarios   WHERE LTRIM(RTRIM(Nombre)) = 'demo' AND sucot <> '0000' AND letot <> '' AND verproforma = 1",
    "SELECT GRUPO, email_usuario, UNegocio FROM TA_USUARIOS WHERE NOMBRE = 'ana'",
    "SELECT * FROM MA_CUENTAS_USUARIOS WHERE CUENTA = '5110100003' AND GRUPOUSER = 'CONTAB'",
    "SELECT VALOR, valoraux FROM ta_configuracion WHERE CLAVE = 'MostrarStockenConsultas'",
    "INSERT INTO ta_configuracion (Grupo, Clave, Valor, ValorAux, PoliticaNegocio) VALUES ('DATOS', 'NCPE_3', '', NULL, 0)",
    "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre FROM TA_TAREAS INNER JOIN TA_MENU ON "
    "TA_TAREAS.TAREA = TA_MENU.Clave WHERE TA_TAREAS.USUARIO = 'ana' AND TA_MENU.Proceso LIKE '%lupario%'",
    "INSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario) VALUES "
    "('PC-ADM01','ANA','LUPARIO','','2026-03-05 14:07:00','ana')",
    "UPDATE CONTROL_ACCESO SET EGRESO = '2026-03-05 18:30:00' WHERE ID = 4711 AND EGRESO IS NULL",
    "select  * from AUX_ERR LIMIT 1",
    "INSERT INTO AUX_ERR (Proceso, Fecha, Error, Descripcion, SQL, PC, Usuario) VALUES ('x', NULL, 2627, 'd', 's', 'pc', 'u')",
    "INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('3   ', 'CAJA 3')",
    "SELECT Descripcion FROM V_TA_Cajas WHERE IdCajas = '3'",
    "select formulario from ta_config_form where formulario like '%@frmAnalisisComprobantes@%' group by formulario",
    // accounts and their rules
    "SELECT * FROM MA_CUENTAS WHERE CodigoOpcional = '11' AND MedioDePago = 'EF' AND TipoVista = 'BC'",
    "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '5110100003' AND TITULO = 0 ",
    "SELECT * FROM ma_cuentas WHERE (( tipovista = '' or tipovista  is null) and titulo = 0) ",
    "SELECT * FROM V_TA_INPUT_COMPRAS    WHERE IDMOTIVOCPRA = '0007' AND CONDIVA = '1   '",
    "SELECT CFI_IVARI, CFI_IVARI1, CFI_IVARI2, CFI_IVARI3, C_CFI_PERCIVA, C_CFI_PERCIB, C_CFI_PERCGAN, C_CFI_IMPINT, "
    "C_CFI_DESCUENTO, CB_RETIVA, CB_RETGAN, CB_RETIB, CB_DESCUENTO, PG_RETIVA, PG_RETGAN, PG_RETIB, PG_DESCUENTO, "
    "CFI_RETPERC, CFI_RETIGAN, CFI_RETIBTOS FROM TA_CUENTASIVA ",
    "SELECT * FROM V_TA_MOTIVOCPRA WHERE IDMOTIVOCPRA = '12  ' AND HABILITADOPARA <> ''",
    // lookups
    "select Descripcion,Codigo from VT_TA_Cpte ",
    "select DESCRIPCION,IDBanco from V_TA_Bancos ",
    "SELECT Nombre_y_Apellido,Domicilio,Localidad,Telefono, idContacto FROM MA_CONTACTOS WHERE Nombre_y_Apellido LIKE '%gomez%'",
    "SELECT RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE (RAZON_SOCIAL LIKE '%perez%' OR NUMERO_DOCUMENTO LIKE "
    "'%perez%') AND IdVendedor = '3' and Dada_De_Baja = 0 LIMIT 1000",
    "SELECT * FROM VT_CLIENTESvs WHERE Dada_De_Baja = 0",
    "SELECT RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES WHERE Dada_De_Baja = 0",
    "SELECT STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido,STK_MA_ARTICULOS.RutaImagen, "
    "V_MA_PRECIOS.PRECIO FROM STK_MA_ARTICULOS LEFT OUTER JOIN V_MA_Precios ON STK_MA_ARTICULOS.IdArticulo = "
    "V_MA_Precios.IdArticulo WHERE STK_MA_ARTICULOS.DESCRIPCION LIKE '%tornillo%12%' AND idlista = '1'",
    "SELECT V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO,RutaImagen FROM V_MA_ARTICULOS WHERE IdArticulo LIKE "
    "'TOR%' AND SUSPENDIDO = 0",
    "SELECT Nombre, Domicilio, Cliente || Codigo || Sucursal AS Id FROM ma_destinatarios WHERE Nombre LIKE '%obra%'",
    "SELECT STREET FROM VT_MAPINFO_CALLES",
    "SELECT LOCALIDAD,PARTIDO,Cod_postal FROM MAPINFO_LOCALIDADES",
    "SELECT Evento FROM V_MA_EMAIL",
    "SELECT FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor FROM v_mv_tropa WHERE DTe LIKE '%44%'",
    "SELECT idTropa,categoria,secuencia,lado,kg,comprador,fecha,idPlanilla,id FROM V_MV_TROPA_STOCK",
    "SELECT NOMBRE, IDVENDEDOR FROM V_TA_VENDEDORES", "SELECT NOMBRE, IDTECNICO FROM V_TA_TECNICOS",
    "SELECT DESCRIPCION, CODIGO FROM V_MA_MANTENIMIENTOS", "SELECT Descripcion, IdTarea FROM V_TA_Tareas",
    "SELECT Descripcion, IdDeposito FROM V_TA_DEPOSITO", "SELECT Descripcion, Codigo FROM V_TA_UnidadNegocio",
    // the entry form
    "SELECT * FROM MV_ASIENTOS    WHERE TC = 'NCPE' AND SUCURSAL ='0001' AND NUMERO ='00000123' AND LETRA='A' ORDER BY SECUENCIA",
    "INSERT INTO MV_ASIENTOS (Fecha,FechaSubDiario,UNegocio,MES_OPERATIVO,[numero asiento],Cuenta,Secuencia,CabImporte,"
    "[DEBE-HABER],Importe,Periodo,TC,Sucursal,Numero,Letra,Tipo_Reg,Detalle,Moneda,Cotizacion,IdCajas,NroCAI,Tc_Origen,"
    "Cpte_Origen,USUARIO_LOGEADO,Fechahora_Grabacion,CabCuenta,CabNombre,Estado,LIVA_ALICIVA,IdMotivo) VALUES "
    "('2026-03-01 00:00:00','2026-03-01 00:00:00','   1',3,125,'2110100015',1,254.1,'D',254.1,'2026','NCPE','0001',"
    "'00000123','A','CPRA','DIFERENCIA DE PRECIO','1   ',1,'3   ','ESIVA','FCC','000300004567A','ana',"
    "'2026-03-05 14:07:33','2110100015','DISTRIBUIDORA SUR SA',1,21,'0007')",
    "INSERT INTO MV_APLICACION (Cuenta,TC,Sucursal,Numero,Letra,Tco_Origen,Sucursal_Origen,numero_Origen,Letra_Origen,"
    "Importe) VALUES ('2110100015','NCPE','0001','00000123','A','FCC','0003','00004567','A',254.1)",
    "UPDATE MV_ASIENTOS SET ESTADO = 3, IDMOTIVO = '0007' WHERE tc = 'NCPE' AND sucursal = '0001' AND numero = "
    "'00000123' AND letra = 'A'",
    "UPDATE MV_ASIENTOS SET ESTADO = 1 WHERE TC = 'FCC' AND Sucursal = '0003' AND Numero = '00004567' AND Letra = 'A' "
    "AND CUENTA = '2110100015'",
    "DELETE FROM MV_APLICACION WHERE TC = 'NCPE' AND IDCOMPROBANTE = '000100000123A' AND TCO_ORIGEN = '' AND "
    "IDCOMPROBANTE_ORIGEN = ''",
    "INSERT INTO MV_ASIENTOSCCOSTO (PERIODO,[NUMERO ASIENTO],[DEBE-HABER],Tipo_Reg,Moneda,Fecha,MES_OPERATIVO,CUENTA,"
    "SECUENCIA,CCosto,Porcentaje,Importe) VALUES ('2024',9999,'D','VTAS','   1','2024-03-15 00:00:00',3,'1101',1,'AD01',"
    "60.00,600.00)",
    // detail pages: history, entry page, voucher page, receipt page, stock page
    "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES   WHERE TC='FC  ' and "
    "IDCOMPROBANTE='000100001234A' AND IDCOMPLEMENTO='1'",
    "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC,SYSTEMUSER from V_MV_CPTEACCIONES   WHERE TC='NCPE' and "
    "IDCOMPROBANTE='000100000123A'  and Tipo_Reg = 'CPRA' and Mes_Operativo = 3 and NumeroAsiento = 125",
    "SELECT DESCRIPCION FROM TA_COMPROBANTES   WHERE CODIGO='NCPE'",
    "SELECT DESCRIPCION FROM V_TA_CPTE   WHERE CODIGO='FC'",
    "SELECT fecha,detalle,[NUMERO ASIENTO], mes_operativo, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion "
    "from mv_asientos  left outer join V_TA_UnidadNegocio on mv_asientos.unegocio= V_TA_UnidadNegocio.codigo WHERE  "
    "TC='NCPE' and sucursal='0001' and numero='00000123' and letra='A' and Tipo_Reg = 'CPRA' and Mes_Operativo = 3 and "
    "[Numero Asiento] = 125",
    "SELECT * from mv_asientos  left outer join V_TA_UnidadNegocio on mv_asientos.unegocio= V_TA_UnidadNegocio.codigo "
    "WHERE  TC='NCPE' and sucursal='0001' and numero='00000123' and letra='A' and Cuenta = '2110100015'",
    "SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO, V_TA_BANCOS.IDBANCO, tj_cuotas, V_TA_BANCOS.DESCRIPCION "
    "AS DESCRIPCIONBANCO,VENCIMIENTO,[DEBE-HABER],IMPORTE  from MV_ASIENTOS  left join MA_CUENTAS on MA_CUENTAS.Codigo = "
    "MV_ASIENTOS.Cuenta left join V_TA_BANCOS on V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco Where TC='NCPE' and "
    "SUCURSAL='0001' and NUMERO='00000123' and LETRA='A   ' and Tipo_Reg = 'CPRA' and Mes_Operativo = 3 and "
    "[Numero Asiento] = 125",
    "SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO,V_TA_BANCOS.IDBANCO,tj_cuotas, V_TA_BANCOS.DESCRIPCION "
    "AS DESCRIPCIONBANCO, VENCIMIENTO,[DEBE-HABER],IMPORTE  from MV_ASIENTOS  left join MA_CUENTAS on MA_CUENTAS.Codigo = "
    "MV_ASIENTOS.Cuenta left join V_TA_BANCOS on V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco Where TC='CB  ' and "
    "SUCURSAL='0001' and NUMERO='00000077' and LETRA='X   'and cuenta <> '1120100044'",
    "SELECT NOMBRE, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
    "v_mv_cpte.observaciones,v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, FECHAESTINICIO,FECHAESTFIN, "
    "ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion,ANULADA,v_mv_cpte.IdVendedor, "
    "v_mv_cpte.IDCOND_CPRA_VTA, importe,v_mv_cpte.cotizacion, V_MV_Cpte.importe_s_iva, V_MV_Cpte.porcdescuento1, "
    "V_MV_Cpte.impdescuento1 , V_MV_Cpte.porcdescuento2, V_MV_Cpte.impdescuento2 , V_MV_Cpte.porcdescuento3, "
    "V_MV_Cpte.impdescuento3, V_MV_Cpte.porcdescuento4, V_MV_Cpte.impdescuento4, V_MV_Cpte.ImporteImpuestosInternos,     "
    "V_MV_Cpte.AlicIva,V_MV_Cpte.AlicIva2,V_MV_Cpte.AlicIva3,V_MV_Cpte.AlicIva4, V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, "
    "V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4,v_mv_cpte.MONEDA,RETIVA_IMPORTE,"
    "RETGAN_IMPORTE,RETIBR_IMPORTE FROM V_MV_Cpte  LEFT OUTER JOIN MA_CUENTASADIC ON V_MV_Cpte.CUENTA = "
    "MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE "
    "V_MV_Cpte.TC='FC  ' and V_MV_Cpte.idcomprobante='000100001234A'",
    "SELECT NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, c_mv_cpte.comentarios, "
    "c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, "
    "importe, c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, "
    "c_mv_Cpte.impdescuento2 , c_mv_Cpte.porcdescuento3, c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, "
    "c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos, C_MV_Cpte.AlicIva,C_MV_Cpte.AlicIva2,   "
    "c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2 FROM C_MV_Cpte  LEFT OUTER "
    "JOIN MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON "
    "C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE  C_MV_Cpte.TC='FCC ' and C_MV_Cpte.idcomprobante='000300004567A' "
    "AND Cuenta = '2110100015'",
    "SELECT NOMBRE,COMENTARIOS, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
    "v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, FECHAESTINICIO,FECHAESTFIN, "
    "ma_cuentasadic.contacto,unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, ifnull(importe,0) as importe, "
    "ifnull(RETGAN_Importe,0) as RETGAN_Importe ,ifnull(RETIBR_Importe,0) as RETIBR_Importe,ifnull(RETIVA_Importe,0) as "
    "RETIVA_Importe,  (V_MV_Cpte.impdescuento1 + V_MV_Cpte.impdescuento2 + V_MV_Cpte.impdescuento3 + "
    "V_MV_Cpte.impdescuento4) AS DESCUENTOS ,   V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, "
    "V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4 FROM V_MV_Cpte  LEFT OUTER JOIN "
    "MA_CUENTASADIC ON V_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = "
    "V_TA_UnidadNegocio.Codigo WHERE V_MV_Cpte.TC='CB  ' and V_MV_Cpte.idcomprobante='000100000077X'",
    "SELECT NOMBRE,COMENTARIOS, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, "
    "c_mv_cpte.comentarios, c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto,unegocio, V_TA_UnidadNegocio.descripcion as "
    "unegociodescripcion, ifnull(importe,0) as importe, c_mv_Cpte.importe_s_iva FROM C_MV_Cpte  LEFT OUTER JOIN "
    "MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON C_MV_Cpte.UNEGOCIO = "
    "V_TA_UnidadNegocio.Codigo WHERE  C_MV_Cpte.TC='OPG ' and C_MV_Cpte.idcomprobante='000200000915X'",
    "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO from V_MV_CPTEInsumos   WHERE TC='FC  ' and "
    "idcomprobante='000100001234A' and idcomplemento=1",
    "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL from C_mv_CPTEInsumos   WHERE TC='FCC ' and "
    "idcomprobante='000300004567A' and cuenta = '2110100015'",
    "SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from V_MV_CPTETareas   WHERE TC='FC  ' and "
    "idcomprobante='000100001234A' and idcomplemento=1",
    "SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from C_mv_CPTETareas   WHERE TC='FCC ' and "
    "idcomprobante='000300004567A' and cuenta = '2110100015'",
    "SELECT TIPO_OBS,OBSERVACION,IMPORTE from V_MV_CPTE_Observ   WHERE TC='FC  ' and idcomprobante='000100001234A' and "
    "idcomplemento=1",
    "SELECT TIPO_OBS,OBSERVACION,IMPORTE from C_mv_CPTE_Observ   WHERE TC='FCC ' and idcomprobante='000300004567A' and "
    "cuenta = '2110100015'",
    "SELECT Nombre FROM v_ta_vendedores WHERE IdVendedor = '3'",
    "SELECT Descripcion FROM v_ta_cpra_vta WHERE IdCond_Cpra_Vta = '1'",
    "SELECT V_MV_CPTE.FECHA,V_MV_CPTE.IMPORTE, MV_APLICACION.TCO_ORIGEN,MV_APLICACION.SUCURSAL_ORIGEN,"
    "MV_APLICACION.NUMERO_ORIGEN,MV_APLICACION.LETRA_ORIGEN,MV_APLICACION.IDCOMPROBANTE_ORIGEN, MV_APLICACION.IMPORTE AS "
    "APLICADO from MV_APLICACION, V_MV_CPTE WHERE MV_APLICACION.TCO_ORIGEN=V_MV_CPTE.TC AND "
    "MV_APLICACION.IDCOMPROBANTE_ORIGEN=V_MV_CPTE.IDCOMPROBANTE AND MV_APLICACION.TC='CB  ' and "
    "MV_APLICACION.SUCURSAL='0001' and MV_APLICACION.NUMERO='00000077' and MV_APLICACION.LETRA='X   '",
    "SELECT C_MV_CPTE.FECHA,C_MV_CPTE.IMPORTE, MV_APLICACION.TCO_ORIGEN,MV_APLICACION.IDCOMPROBANTE_ORIGEN, "
    "MV_APLICACION.IMPORTE AS APLICADO from MV_APLICACION, C_MV_CPTE WHERE MV_APLICACION.TCO_ORIGEN=C_MV_CPTE.TC AND "
    "MV_APLICACION.IDCOMPROBANTE_ORIGEN=C_MV_CPTE.IDCOMPROBANTE AND MV_APLICACION.TC='OPG '",
    "SELECT TC, IDCOMPROBANTE, FECHA,CUENTAPROVEEDOR,IDCOMPLEMENTO, CONTROLADOPOR, UNEGOCIO, V_TA_UnidadNegocio.descripcion "
    "as unegociodescripcion,V_MV_STOCK.IDDEPOSITO,V_TA_DEPOSITO.DESCRIPCION AS DESCDEP FROM V_MV_STOCK  LEFT OUTER JOIN "
    "V_TA_DEPOSITO ON V_MV_STOCK.IDDEPOSITO = V_TA_DEPOSITO.IDDEPOSITO LEFT OUTER JOIN V_TA_UnidadNegocio ON "
    "V_MV_STOCK.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE TC='IR  ' and idcomprobante='000100000055R'",
    "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,COSTO,PRECIOVENTA, ANULADO  from V_MV_STOCK   WHERE TC='IR  ' and "
    "idcomprobante='000100000055R'",
    "SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE from MV_APLICACION   WHERE "
    "TC='FCC ' and SUCURSAL='0003' and NUMERO='00004567' and LETRA='A   ' and cuenta = '2110100015'",
    "SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE from MV_Aplicacion   WHERE TCo_origen='FCC ' and "
    "idcomprobante_origen='000300004567A' and cuenta = '2110100015'",
    "SELECT V_MV_STOCK.FECHA, V_MV_STOCK.TC,V_MV_STOCK.IDCOMPROBANTE from V_MV_STOCK   WHERE V_MV_STOCK.TC_ORIGEN='OC  ' "
    "and V_MV_STOCK.IDCOMPROBANTE_ORIGEN='000100000321X   ' AND SECUENCIA = 1",
    "SELECT * FROM MA_CUENTAS WHERE codigo = ?",
};

// Compiling makes SQLite resolve every table and column name, which is enough to catch a renamed
// column or a join that has become ambiguous. For example, the entry page selects a bare unegocio
// while joining V_TA_UnidadNegocio; if that table gained a column UNEGOCIO of its own, the
// statement would stop compiling. The INSERT, UPDATE and DELETE texts are covered in the same way,
// including whether their target can be written at all.
TEST_F(SchemaTest, ProgramStatementsCompile)
{
    // The loop takes its bounds from the array, so a new statement needs only a new entry there.
    // Each entry is one SQL statement split over adjacent string literals, which the compiler
    // joins: a missing comma between two entries would silently fuse them into one text. The
    // example values need no matching rows, and the parameter in the last entry can stay unbound.
    for (const char* statement : kProgramStatements) {
        // A non-fatal check, so one run goes through the whole list and reports each statement
        // that fails. The statement text is added to the message because the line number is the
        // same for all of them.
        EXPECT_EQ(db.prepare(statement), "") << statement;
    }
}

// The program pads some codes with blanks and leaves others bare, and it mixes upper and lower
// case, so equality has to come from the columns' collation and not from the way a value was
// stored. The test covers lookups first and then the key constraint.
TEST_F(SchemaTest, CodesCompareIgnoringCaseAndTrailingBlanks)
{
    // Both values are stored without padding, so the blanks in the lookups below exist on one side
    // of the comparison only. The inserts run as a single script, and the assertion is fatal
    // because the counts mean nothing without these rows.
    ASSERT_EQ(db.exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('G', 'DIGITOS_CAPITULO', '1');"
                      "INSERT INTO V_TA_MOTIVOCPRA (IDMOTIVOCPRA, DESCRIPCION, HABILITADOPARA) VALUES ('12', 'Ñandú', 'NCPE');"),
              "");
    // The searched key differs from the stored one in case and by two trailing blanks. Under
    // SQLite's default binary comparison the count would be 0.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE = 'Digitos_Capitulo  '"), 1);
    // The description checks letters outside ASCII: Ñ has to equal ñ, and ú has to equal Ú.
    // SQLite's built-in NOCASE folds only the 26 ASCII letters, so replacing the collation with it
    // would break this line even though plain codes would still match.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM V_TA_MOTIVOCPRA WHERE IDMOTIVOCPRA = '12  ' AND DESCRIPCION = 'ñANDÚ'"), 1);
    // Blanks in front still count, so ' 12' and '12' are different codes. The program's statements
    // also use codes with leading blanks, such as the business unit '   1', and a collation that
    // trimmed both ends would make that equal to '1'.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM V_TA_MOTIVOCPRA WHERE IDMOTIVOCPRA = ' 12'"), 0);
    // A key is unique under the same comparison.
    EXPECT_NE(db.exec("INSERT INTO V_TA_MOTIVOCPRA (IDMOTIVOCPRA) VALUES ('12 ')"), "");
}

// Whether 1 equals '0001' in SQLite depends on the declared type of the column, so this test pins
// down column types as much as values. The insert into MV_EJERCICIOS names no columns and
// therefore also fixes their number and order: period, description, start and end. Adding an
// ordinary column to that table makes the insert fail.
TEST_F(SchemaTest, NumbersMatchWhetherWrittenAsNumbersOrAsText)
{
    // The statements compare booklet branches, complements and periods both ways.
    ASSERT_EQ(db.exec("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, A_SUC_DEFAULT, A_ULTIMO_NRO) VALUES ('FC', 1, 1, 42);"
                      "INSERT INTO V_MV_CPTEACCIONES (TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES ('FC', '000100000042A', 1);"
                      "INSERT INTO MV_EJERCICIOS VALUES (2026, 'Ejercicio 2026', '2026-01-01 00:00:00', '2026-12-31 00:00:00');"),
              "");
    // The strictest of the three checks. The row holds 1, and '0001' matches only if SQLite
    // converts the literal to a number, which it does when the column has numeric affinity. In a
    // text column the stored value would be '1', which differs from '0001'. The AND requires both
    // spellings to find the same row.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM V_TA_CPTE WHERE A_SUC_DEFAULT = '0001' AND A_SUC_DEFAULT = 1"), 1);
    // With no leading zeros this passes for a numeric column and for a text column alike, because
    // SQLite converts the literal to suit either one. It would fail for a column declared without
    // a type, where the number 1 and the text '1' stay different.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM V_MV_CPTEACCIONES WHERE IDCOMPLEMENTO = '1' AND IDCOMPLEMENTO = 1"), 1);
    // The period is inserted as the number 2026 and looked up as text, the way the period dates
    // statement in the list does it.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_EJERCICIOS WHERE periodo = '2026'"), 1);
}

// In MV_APLICACION the voucher parts are stored and the two identities are derived from them:
// branch, then number, then letter. The entry form's insert writes only the parts, while the
// detail pages and the DELETE search by identity, so both sides agree only as long as the schema
// keeps the identities in step.
TEST_F(SchemaTest, ApplicationIdentitiesFollowTheirParts)
{
    // Neither identity is supplied. The voucher's letter is padded to four characters and the
    // origin's letter is not, so the result shows whether padding leaks into the derived value.
    ASSERT_EQ(db.exec("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, "
                      "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE) VALUES ('2110100015', 'NCPE', '0001', '00000123', 'A   ', "
                      "'FCC', '0003', '00004567', 'A', 254.1)"),
              "");
    // '0001' + '00000123' + 'A   ' has to give 000100000123A, with the blanks after the letter
    // gone. The result is compared as C++ strings, where the collation offers no leniency: a
    // leftover blank before the bar would fail the test.
    EXPECT_EQ(db.column("SELECT IDCOMPROBANTE || '|' || IDCOMPROBANTE_ORIGEN FROM MV_APLICACION"),
              std::vector<std::string>{"000100000123A|000300004567A"});
    // The reception-report query compares a 16-character padded id.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_APLICACION WHERE TCO_ORIGEN = 'fcc ' AND "
                        "IDCOMPROBANTE_ORIGEN = '000300004567a   '"),
              1);
    // Changes a single part of the origin and leaves the identity alone. No WHERE is needed
    // because the table holds one row.
    ASSERT_EQ(db.exec("UPDATE MV_APLICACION SET NUMERO_ORIGEN = '00004568'"), "");
    // The derived value has to move from 000300004567A to 000300004568A. An identity filled in
    // once at insert time, for instance by a column default or an insert trigger, would still show
    // the old number here.
    EXPECT_EQ(db.column("SELECT IDCOMPROBANTE_ORIGEN FROM MV_APLICACION"), std::vector<std::string>{"000300004568A"});
    // The identity is never written directly.
    EXPECT_NE(db.exec("INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE) VALUES ('NCPE', '000100000001X')"), "");
}

// C_MV_Cpte works the other way round from MV_APLICACION: the identity is what gets written, and
// branch, number and letter are read out of it. The statement that looks for the highest purchase
// order number filters on those parts, so it depends on this split.
TEST_F(SchemaTest, PurchaseVoucherPartsComeFromItsIdentity)
{
    // The two rows share type and identity and differ only in the account, and both must be
    // accepted. The account is therefore part of the key, since the same voucher number can occur
    // under two accounts; this is also why the purchase voucher page adds Cuenta to its WHERE.
    ASSERT_EQ(db.exec("INSERT INTO C_MV_Cpte (TC, IDCOMPROBANTE, CUENTA) VALUES ('OC', '000100000321X', '2110100015');"
                      "INSERT INTO C_MV_Cpte (TC, IDCOMPROBANTE, CUENTA) VALUES ('OC', '000100000321X', '2110100016')"),
              "");
    // The identity 000100000321X is cut by position: four characters of branch (0001), eight of
    // number (00000321), and the letter X after them. Leading zeros must survive, so the parts
    // have to remain text. The filter on CUENTA picks one of the two rows, as column would
    // otherwise return two strings.
    EXPECT_EQ(db.column("SELECT SUCURSAL || '|' || NUMERO || '|' || LETRA FROM C_MV_Cpte WHERE CUENTA = '2110100015'"),
              std::vector<std::string>{"0001|00000321|X"});
    // The same voucher and account as the first row, disguised by a lower-case type and a trailing
    // blank on the account. It has to be refused, which shows that the key uses the lenient
    // comparison and not a byte-by-byte one.
    EXPECT_NE(db.exec("INSERT INTO C_MV_Cpte (TC, IDCOMPROBANTE, CUENTA) VALUES ('oc', '000100000321X', '2110100015 ')"), "");
}

// In SQL, NULL = 0 is not true, so a line stored with a NULL in CONCILIADO would drop out of the
// differences list without any error. The column default is what prevents this.
TEST_F(SchemaTest, NewEntryLinesAreNotReconciled)
{
    // The entry form writes no CONCILIADO; the differences list keeps only CONCILIADO = 0.
    ASSERT_EQ(db.exec("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA) VALUES ('NCPE', '0001', '00000001', 'X', 1)"),
              "");
    // Both conditions must hold for the one inserted row. CONCILIADO falls back to 0, whereas
    // ESTADO has no default and stays NULL when it is not written; giving ESTADO a default would
    // fail this check.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE CONCILIADO = 0 AND ESTADO IS NULL"), 1);
}

// SQLite rejects writes to a plain view unless it has INSTEAD OF triggers, so names the program
// inserts into or deletes from cannot simply become views in the schema, whatever their prefix
// suggests.
TEST_F(SchemaTest, SuiteViewsThatTheProgramWritesAreWritable)
{
    // Inserts a row under each name, then deletes the control row again using a lower-case type,
    // so the DELETE depends on the collation as well. The check is non-fatal, and the counts below
    // are still evaluated if the script fails.
    EXPECT_EQ(db.exec("INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('3', 'CAJA 3');"
                      "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('NCPE', '0001', '00000002', 'X');"
                      "DELETE FROM V_MV_CTROL_CPTE WHERE TC = 'ncpe' AND NUMERO = '00000002';"),
              "");
    // A DELETE that matches no row also succeeds, so the empty error text above proves little. The
    // count of 0 shows that 'ncpe' really found the row stored as 'NCPE'.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM V_MV_CTROL_CPTE"), 0);
    // Stored as '3' and searched with padding. The statement list has the opposite case, an insert
    // of '3   ' and a lookup of '3', and both directions have to work.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM V_TA_Cajas WHERE IDCAJAS = '3   '"), 1);
}

// Rows are inserted under one name and read under another, so the test fails if a lookup name is a
// separate table or filters out an ordinary row.
TEST_F(SchemaTest, LookupViewsShowTheirTables)
{
    // The first insert names no columns, so TA_COMPROBANTES must keep exactly two insertable ones,
    // code before description. The second leaves out Dada_De_Baja, which matters for the last
    // check.
    ASSERT_EQ(db.exec("INSERT INTO TA_COMPROBANTES VALUES ('NCPE', 'Nota de Crédito Pendiente');"
                      "INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL) VALUES ('1120100001', 'Consumidor Final');"),
              "");
    // The lower-case code shows that the lenient comparison still applies when the column is
    // reached through VT_TA_Cpte. The description is compared exactly, so its accent must come
    // back unchanged.
    EXPECT_EQ(db.column("SELECT Descripcion FROM VT_TA_Cpte WHERE Codigo = 'ncpe'"),
              std::vector<std::string>{"Nota de Crédito Pendiente"});
    // The client was inserted without Dada_De_Baja, so the row is found only if the missing value
    // reads as 0 and not as NULL. The client lookups in the statement list use the same filter,
    // and without that value a new client would be missing from them.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM VT_CLIENTESvs WHERE Dada_De_Baja = 0"), 1);
}

} // namespace
