-- Lupario: SQLite schema of the suite's tables and views that the program reads and writes.
--
-- Load it on a connection that has registered the collation CIRT (lupario_register_sqlite();
-- in the sqlite3 shell: .load build/bin/lupario_sqlite). CIRT compares as SQL Server's default
-- collation does: letter case and trailing blanks ignored. Every code and name column uses it.
--
-- Storage: codes unpadded ('FC', 'X'); zero-padded where the suite pads with zeros (branch
-- '0001', number '00000042'); business units padded with leading blanks as the suite keeps them
-- ('   1'). Dates DATETIME as ISO text 'YYYY-MM-DD HH:MM:SS'. Amounts MONEY, other decimals
-- DECIMAL(18,4), flags BIT (0/1).
--
-- The suite's read-only "V_" views are plain tables here. Queries join several of these tables
-- with unqualified column names, so a table joined to another must not repeat the other's
-- unqualified columns: keep that in mind before adding a column to MA_CUENTAS, MA_CUENTASADIC,
-- V_TA_UnidadNegocio, V_TA_BANCOS or V_TA_DEPOSITO.
--
-- Ordered by area, each table followed by its indexes.


-- ============================================================================================
-- Settings, users and session
-- ============================================================================================

-- Settings read by key (Cfg) and written by key (GrabaDfg, which stores the key trimmed and in
-- capitals). The suite sets no unique key: a key with several rows yields the first one.
CREATE TABLE TA_CONFIGURACION (
    GRUPO               VARCHAR(30)  COLLATE CIRT,
    CLAVE               VARCHAR(50)  COLLATE CIRT NOT NULL,
    VALOR               VARCHAR(255) COLLATE CIRT,
    VALORAUX            VARCHAR(255) COLLATE CIRT,
    POLITICANEGOCIO     BIT          NOT NULL DEFAULT 0
);
CREATE INDEX IX_TA_CONFIGURACION_CLAVE ON TA_CONFIGURACION (CLAVE);

-- Users: business unit, default branch and letter for the booklets, group for the account locks.
CREATE TABLE ta_usuarios (
    NOMBRE              VARCHAR(30)  COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    GRUPO               VARCHAR(20)  COLLATE CIRT,
    UNEGOCIO            VARCHAR(4)   COLLATE CIRT,
    SUCOT               VARCHAR(4)   COLLATE CIRT,
    LETOT               VARCHAR(1)   COLLATE CIRT,
    VERPROFORMA         BIT          NOT NULL DEFAULT 0,
    EMAIL_USUARIO       VARCHAR(100) COLLATE CIRT,
    -- The user's own sending account: provider ("Hotmail", "Gmail", "Otro"), its password
    -- (kept by the suite as it stands; never shown or logged), the server of "Otro", the sender.
    EMAIL_SERVER        VARCHAR(20)  COLLATE CIRT,
    EMAIL_PASSWORD      VARCHAR(100) COLLATE CIRT,
    EMAIL_SERVEROTRO    VARCHAR(100) COLLATE CIRT,
    EMAIL_DE            VARCHAR(100) COLLATE CIRT
);

-- Menu entries of the suite and the tasks granted to each user (access log's task name).
CREATE TABLE TA_MENU (
    CLAVE               VARCHAR(10)  COLLATE CIRT NOT NULL PRIMARY KEY,
    PROCESO             VARCHAR(100) COLLATE CIRT,
    NOMBRE              VARCHAR(60)  COLLATE CIRT
);

CREATE TABLE TA_TAREAS (
    USUARIO             VARCHAR(30)  COLLATE CIRT NOT NULL,
    TAREA               VARCHAR(10)  COLLATE CIRT NOT NULL,
    PRIMARY KEY (USUARIO, TAREA)
);

-- One row per program start; EGRESO stays Null while the program runs.
CREATE TABLE Control_Acceso (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    MAQUINA             VARCHAR(50)  COLLATE CIRT,
    USUARIO             VARCHAR(30)  COLLATE CIRT,
    FORMULARIO          VARCHAR(50)  COLLATE CIRT,
    TAREA               VARCHAR(60)  COLLATE CIRT,
    INGRESO             DATETIME,
    NOMBREUSUARIO       VARCHAR(30)  COLLATE CIRT,
    EGRESO              DATETIME
);

-- Failed statement batches.
CREATE TABLE AUX_ERR (
    PROCESO             VARCHAR(50)  COLLATE CIRT,
    FECHA               DATETIME,
    ERROR               INTEGER,
    DESCRIPCION         VARCHAR(250) COLLATE CIRT,
    SQL                 TEXT,
    PC                  VARCHAR(50)  COLLATE CIRT,
    USUARIO             VARCHAR(30)  COLLATE CIRT
);

-- Cash registers. The status bar inserts an unknown register, so this is a table.
CREATE TABLE V_TA_Cajas (
    IDCAJAS             VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);

-- Saved window layouts, "@<window>@<layout>" in FORMULARIO.
CREATE TABLE TA_CONFIG_FORM (
    FORMULARIO          VARCHAR(200) COLLATE CIRT NOT NULL,
    CONFIGURACION       TEXT
);
CREATE INDEX IX_TA_CONFIG_FORM_FORMULARIO ON TA_CONFIG_FORM (FORMULARIO);


-- ============================================================================================
-- Fiscal periods, voucher types, booklets and numbering
-- ============================================================================================

CREATE TABLE MV_EJERCICIOS (
    PERIODO             INTEGER      NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    [FECHA DESDE]       DATETIME     NOT NULL,
    [FECHA HASTA]       DATETIME     NOT NULL
);

-- Voucher types and their descriptions.
CREATE TABLE TA_COMPROBANTES (
    CODIGO              VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);

-- The lookup's name for the voucher types.
CREATE VIEW VT_TA_Cpte AS
    SELECT CODIGO AS Codigo, DESCRIPCION AS Descripcion FROM TA_COMPROBANTES;

-- Booklets: one row per numbering range of a voucher type, with five columns per letter
-- (branch, first, last and last issued number, expiry date).
CREATE TABLE V_TA_CPTE (
    CODIGO              VARCHAR(4)   COLLATE CIRT NOT NULL,
    TALONARIO           SMALLINT     NOT NULL,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    EXTERNO             VARCHAR(2)   COLLATE CIRT,
    UNEGOCIO            VARCHAR(4)   COLLATE CIRT,
    LETRAS              VARCHAR(7)   COLLATE CIRT,
    MODIFICANUMERACION  VARCHAR(2)   COLLATE CIRT,
    A_SUC_DEFAULT INTEGER, A_NRO_DESDE INTEGER, A_NRO_HASTA INTEGER, A_ULTIMO_NRO INTEGER, VENCEA DATETIME,
    B_SUC_DEFAULT INTEGER, B_NRO_DESDE INTEGER, B_NRO_HASTA INTEGER, B_ULTIMO_NRO INTEGER, VENCEB DATETIME,
    C_SUC_DEFAULT INTEGER, C_NRO_DESDE INTEGER, C_NRO_HASTA INTEGER, C_ULTIMO_NRO INTEGER, VENCEC DATETIME,
    E_SUC_DEFAULT INTEGER, E_NRO_DESDE INTEGER, E_NRO_HASTA INTEGER, E_ULTIMO_NRO INTEGER, VENCEE DATETIME,
    R_SUC_DEFAULT INTEGER, R_NRO_DESDE INTEGER, R_NRO_HASTA INTEGER, R_ULTIMO_NRO INTEGER, VENCER DATETIME,
    X_SUC_DEFAULT INTEGER, X_NRO_DESDE INTEGER, X_NRO_HASTA INTEGER, X_ULTIMO_NRO INTEGER, VENCEX DATETIME,
    M_SUC_DEFAULT INTEGER, M_NRO_DESDE INTEGER, M_NRO_HASTA INTEGER, M_ULTIMO_NRO INTEGER, VENCEM DATETIME,
    PRIMARY KEY (CODIGO, TALONARIO)
);

-- Numbers in use by a voucher being entered; numbering deletes the row of a number it hands out.
CREATE TABLE V_MV_CTROL_CPTE (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    SUCURSAL            VARCHAR(4)   COLLATE CIRT NOT NULL,
    NUMERO              VARCHAR(8)   COLLATE CIRT NOT NULL,
    LETRA               VARCHAR(1)   COLLATE CIRT NOT NULL,
    USUARIO             VARCHAR(30)  COLLATE CIRT,
    FECHAHORA           DATETIME
);
CREATE INDEX IX_V_MV_CTROL_CPTE ON V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA);

-- Register types (subdiaries) and the register type of each voucher type.
CREATE TABLE MA_SUBDIARIOS (
    CODIGO              VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);

CREATE TABLE MA_SUBDIARIOSCOMPROBANTES (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    SUBDIARIO           VARCHAR(4)   COLLATE CIRT
);


-- ============================================================================================
-- Account plan and accounting rules
-- ============================================================================================

-- Chart of accounts. TITULO marks heading accounts (not postable); MEDIODEPAGO the payment
-- medium (EF, RI, RG, RB, RO cash; CH cheques; DB debit; TJ cards); TIPOVISTA 'BC' banks.
CREATE TABLE MA_CUENTAS (
    CODIGO              VARCHAR(15)  COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    TITULO              BIT          NOT NULL DEFAULT 0,
    CODIGOOPCIONAL      VARCHAR(15)  COLLATE CIRT,
    MEDIODEPAGO         VARCHAR(2)   COLLATE CIRT,
    TIPOVISTA           VARCHAR(2)   COLLATE CIRT
);
CREATE INDEX IX_MA_CUENTAS_CODIGOOPCIONAL ON MA_CUENTAS (CODIGOOPCIONAL);

-- Contact and mail of an account (customers and suppliers).
CREATE TABLE MA_CUENTASADIC (
    CODIGO              VARCHAR(15)  COLLATE CIRT NOT NULL PRIMARY KEY,
    CONTACTO            VARCHAR(60)  COLLATE CIRT,
    MAIL                VARCHAR(100) COLLATE CIRT
);

-- Accounts reserved to user groups (an account without rows is open to everyone).
CREATE TABLE MA_CUENTAS_USUARIOS (
    CUENTA              VARCHAR(15)  COLLATE CIRT NOT NULL,
    GRUPOUSER           VARCHAR(20)  COLLATE CIRT NOT NULL,
    PRIMARY KEY (CUENTA, GRUPOUSER)
);

-- VAT, perception, withholding and discount accounts; only the first row is read.
CREATE TABLE TA_CUENTASIVA (
    CFI_IVARI           VARCHAR(15)  COLLATE CIRT,
    CFI_IVARI1          VARCHAR(15)  COLLATE CIRT,
    CFI_IVARI2          VARCHAR(15)  COLLATE CIRT,
    CFI_IVARI3          VARCHAR(15)  COLLATE CIRT,
    C_CFI_PERCIVA       VARCHAR(15)  COLLATE CIRT,
    C_CFI_PERCIB        VARCHAR(15)  COLLATE CIRT,
    C_CFI_PERCGAN       VARCHAR(15)  COLLATE CIRT,
    C_CFI_IMPINT        VARCHAR(15)  COLLATE CIRT,
    C_CFI_DESCUENTO     VARCHAR(15)  COLLATE CIRT,
    CB_RETIVA           VARCHAR(15)  COLLATE CIRT,
    CB_RETGAN           VARCHAR(15)  COLLATE CIRT,
    CB_RETIB            VARCHAR(15)  COLLATE CIRT,
    CB_DESCUENTO        VARCHAR(15)  COLLATE CIRT,
    PG_RETIVA           VARCHAR(15)  COLLATE CIRT,
    PG_RETGAN           VARCHAR(15)  COLLATE CIRT,
    PG_RETIB            VARCHAR(15)  COLLATE CIRT,
    PG_DESCUENTO        VARCHAR(15)  COLLATE CIRT,
    CFI_RETPERC         VARCHAR(15)  COLLATE CIRT,
    CFI_RETIGAN         VARCHAR(15)  COLLATE CIRT,
    CFI_RETIBTOS        VARCHAR(15)  COLLATE CIRT
);

-- Purchase VAT accounts by purchase reason and VAT condition.
CREATE TABLE V_TA_INPUT_COMPRAS (
    IDMOTIVOCPRA        VARCHAR(4)   COLLATE CIRT NOT NULL,
    CONDIVA             VARCHAR(4)   COLLATE CIRT NOT NULL,
    CFI_IVARI           VARCHAR(15)  COLLATE CIRT,
    CFI_IVARNI          VARCHAR(15)  COLLATE CIRT,
    C_CFI_PERCIVA       VARCHAR(15)  COLLATE CIRT,
    C_CFI_PERCIB        VARCHAR(15)  COLLATE CIRT,
    C_CFI_PERCGAN       VARCHAR(15)  COLLATE CIRT,
    C_CFI_IMPINT        VARCHAR(15)  COLLATE CIRT,
    C_CFI_IMPITC        VARCHAR(15)  COLLATE CIRT,
    C_CFI_DESCUENTO     VARCHAR(15)  COLLATE CIRT,
    PRIMARY KEY (IDMOTIVOCPRA, CONDIVA)
);

-- Purchase reasons. HABILITADOPARA is the voucher-type text a reason serves; the differences
-- accept a reason whose text occurs within 'NCPE'.
CREATE TABLE V_TA_MOTIVOCPRA (
    IDMOTIVOCPRA        VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    HABILITADOPARA      VARCHAR(20)  COLLATE CIRT
);


-- ============================================================================================
-- Master data and lookup catalogues
-- ============================================================================================

-- Business units, '   1' form (leading blanks), as the suite pads them.
CREATE TABLE V_TA_UnidadNegocio (
    CODIGO              VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);

CREATE TABLE V_TA_BANCOS (
    IDBANCO             VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);

-- Warehouses.
CREATE TABLE V_TA_DEPOSITO (
    IDDEPOSITO          VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);

CREATE TABLE v_ta_vendedores (
    IDVENDEDOR          VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    NOMBRE              VARCHAR(60)  COLLATE CIRT
);

-- Sales and purchase conditions.
CREATE TABLE v_ta_cpra_vta (
    IDCOND_CPRA_VTA     VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);

CREATE TABLE V_TA_Tecnicos (
    IDTECNICO           VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    NOMBRE              VARCHAR(60)  COLLATE CIRT
);

-- Tasks that vouchers charge (hours of work).
CREATE TABLE V_TA_Tareas (
    IDTAREA             VARCHAR(10)  COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);

-- Customers and suppliers: CODIGO is their account in MA_CUENTAS.
CREATE TABLE VT_CLIENTES (
    CODIGO              VARCHAR(15)  COLLATE CIRT NOT NULL PRIMARY KEY,
    RAZON_SOCIAL        VARCHAR(60)  COLLATE CIRT,
    CONTACTO            VARCHAR(60)  COLLATE CIRT,
    NUMERO_DOCUMENTO    VARCHAR(13)  COLLATE CIRT,
    CONDIVA             VARCHAR(4)   COLLATE CIRT,
    IDVENDEDOR          VARCHAR(4)   COLLATE CIRT,
    DADA_DE_BAJA        BIT          NOT NULL DEFAULT 0,
    FAX                 VARCHAR(30)  COLLATE CIRT   -- the customer's WhatsApp number
);

CREATE VIEW VT_CLIENTESvs AS SELECT * FROM VT_CLIENTES;

-- The customers' mail addresses, for the send window's contact lookup.
CREATE VIEW VT_E_MAIL AS
    SELECT c.CODIGO AS CODIGO, c.RAZON_SOCIAL AS RAZONSOCIAL, a.MAIL AS EMAIL
    FROM VT_CLIENTES c JOIN MA_CUENTASADIC a ON a.CODIGO = c.CODIGO
    WHERE a.MAIL IS NOT NULL AND a.MAIL <> '';

CREATE TABLE VT_PROVEEDORES (
    CODIGO              VARCHAR(15)  COLLATE CIRT NOT NULL PRIMARY KEY,
    RAZON_SOCIAL        VARCHAR(60)  COLLATE CIRT,
    NUMERO_DOCUMENTO    VARCHAR(13)  COLLATE CIRT,
    CONDIVA             VARCHAR(4)   COLLATE CIRT,
    DADA_DE_BAJA        BIT          NOT NULL DEFAULT 0
);

CREATE TABLE MA_CONTACTOS (
    IDCONTACTO          VARCHAR(10)  COLLATE CIRT NOT NULL PRIMARY KEY,
    NOMBRE_Y_APELLIDO   VARCHAR(60)  COLLATE CIRT,
    DOMICILIO           VARCHAR(60)  COLLATE CIRT,
    LOCALIDAD           VARCHAR(60)  COLLATE CIRT,
    TELEFONO            VARCHAR(30)  COLLATE CIRT,
    -- The account the contact belongs to, the contact's mail and the vouchers it receives:
    -- payments and collections, work orders, purchase orders.
    CUENTAREL           VARCHAR(15)  COLLATE CIRT,
    EMAIL               VARCHAR(100) COLLATE CIRT,
    MAILPGCB            BIT          NOT NULL DEFAULT 0,
    MAILOT              BIT          NOT NULL DEFAULT 0,
    MAILOC              BIT          NOT NULL DEFAULT 0
);
CREATE INDEX IX_MA_CONTACTOS_CUENTAREL ON MA_CONTACTOS (CUENTAREL);

CREATE TABLE V_MA_MANTENIMIENTOS (
    CODIGO              VARCHAR(10)  COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);

-- Articles, their stock per warehouse and their price lists.
CREATE TABLE V_MA_ARTICULOS (
    IDARTICULO          VARCHAR(25)  COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    IDUNIDAD            VARCHAR(4)   COLLATE CIRT,
    PRECIO              MONEY,
    SUSPENDIDO          BIT          NOT NULL DEFAULT 0,
    RUTAIMAGEN          VARCHAR(255) COLLATE CIRT
);

CREATE TABLE STK_MA_ARTICULOS (
    IDARTICULO          VARCHAR(25)  COLLATE CIRT NOT NULL,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    IDUNIDAD            VARCHAR(4)   COLLATE CIRT,
    PRECIO              MONEY,
    SUSPENDIDO          BIT          NOT NULL DEFAULT 0,
    RUTAIMAGEN          VARCHAR(255) COLLATE CIRT,
    DEPOSITO            VARCHAR(4)   COLLATE CIRT NOT NULL,
    STOCK               DECIMAL(18,4),
    PUNTOPEDIDO         DECIMAL(18,4),
    PRIMARY KEY (IDARTICULO, DEPOSITO)
);

CREATE TABLE V_MA_Precios (
    IDARTICULO          VARCHAR(25)  COLLATE CIRT NOT NULL,
    IDLISTA             VARCHAR(4)   COLLATE CIRT NOT NULL,
    PRECIO              MONEY,
    PRIMARY KEY (IDARTICULO, IDLISTA)
);

-- Delivery recipients. The lookup joins Cliente + Codigo + Sucursal and cuts the result at fixed
-- widths (4, 16, 6), so these three keep their blank fill as the suite's CHAR columns do.
CREATE TABLE MA_DESTINATARIOS (
    CLIENTE             CHAR(4)      COLLATE CIRT NOT NULL,
    CODIGO              CHAR(16)     COLLATE CIRT NOT NULL,
    SUCURSAL            CHAR(6)      COLLATE CIRT NOT NULL,
    NOMBRE              VARCHAR(60)  COLLATE CIRT,
    DOMICILIO           VARCHAR(60)  COLLATE CIRT,
    PRIMARY KEY (CLIENTE, CODIGO, SUCURSAL)
);

CREATE TABLE VT_MAPINFO_CALLES (
    STREET              VARCHAR(60)  COLLATE CIRT NOT NULL
);

CREATE TABLE MAPINFO_LOCALIDADES (
    LOCALIDAD           VARCHAR(60)  COLLATE CIRT NOT NULL,
    PARTIDO             VARCHAR(60)  COLLATE CIRT,
    COD_POSTAL          VARCHAR(8)   COLLATE CIRT
);

-- Mail events: the voucher types whose vouchers are mailed (CODIGOACTIVADOR, a list of codes),
-- with the sender, fallback recipients, subject and text; SINCONFIRMACION sends without showing.
CREATE TABLE V_MA_EMAIL (
    EVENTO              VARCHAR(60)  COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(100) COLLATE CIRT,
    CODIGOACTIVADOR     VARCHAR(100) COLLATE CIRT,
    BAJA                BIT          NOT NULL DEFAULT 0,
    SINCONFIRMACION     BIT,
    DE                  VARCHAR(100) COLLATE CIRT,
    PARA                VARCHAR(255) COLLATE CIRT,
    ASUNTO              VARCHAR(255) COLLATE CIRT,
    MENSAJE             TEXT         COLLATE CIRT
);

-- Mail sent (and received) by the suite's programs: one row per message or WhatsApp link.
CREATE TABLE V_MA_EMAILMOV (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    DE                  VARCHAR(100) COLLATE CIRT,
    PARA                VARCHAR(255) COLLATE CIRT,
    ASUNTO              VARCHAR(255) COLLATE CIRT,
    MENSAJE             TEXT         COLLATE CIRT,
    ADJUNTO             VARCHAR(255) COLLATE CIRT,
    CODIGOACTIVADOR     VARCHAR(60)  COLLATE CIRT,
    FECHAHORA           DATETIME,
    USUARIO             VARCHAR(30)  COLLATE CIRT,
    TC                  VARCHAR(10)  COLLATE CIRT,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT,
    STATUS              VARCHAR(255) COLLATE CIRT,
    CUENTA              VARCHAR(15)  COLLATE CIRT,
    CUENTAEMAIL         VARCHAR(100) COLLATE CIRT,
    TIPO                VARCHAR(1)   COLLATE CIRT,
    UIDL                VARCHAR(100) COLLATE CIRT,
    CONTESTADOPOR       VARCHAR(30)  COLLATE CIRT
);

-- Classifications of the report pages, with their row colour (a Windows colour number).
CREATE TABLE TA_CLASIFICACIONES (
    CODIGO              VARCHAR(10)  COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    COLOR               INTEGER
);

-- Cattle lots and their stock (lookups of the suite's livestock module).
CREATE TABLE V_MV_TROPA (
    IDTROPA             VARCHAR(10)  COLLATE CIRT NOT NULL PRIMARY KEY,
    FECHADTE            DATETIME,
    DTE                 VARCHAR(20)  COLLATE CIRT,
    PATENTE             VARCHAR(10)  COLLATE CIRT,
    CHOFER              VARCHAR(60)  COLLATE CIRT,
    NROGUIA             VARCHAR(20)  COLLATE CIRT,
    CUITVENDEDOR        VARCHAR(13)  COLLATE CIRT
);

CREATE TABLE V_MV_TROPA_STOCK (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    IDTROPA             VARCHAR(10)  COLLATE CIRT,
    CATEGORIA           VARCHAR(20)  COLLATE CIRT,
    SECUENCIA           INTEGER,
    LADO                VARCHAR(1)   COLLATE CIRT,
    KG                  DECIMAL(18,4),
    COMPRADOR           VARCHAR(60)  COLLATE CIRT,
    FECHA               DATETIME,
    IDPLANILLA          VARCHAR(10)  COLLATE CIRT
);


-- ============================================================================================
-- Accounting entries and applications
-- ============================================================================================

-- Entry lines. An entry is the voucher (TC, SUCURSAL, NUMERO, LETRA) plus its register
-- (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO]); a voucher may carry several entries.
-- Pending supplier differences are entries of TC 'NCPE': their first line (SECUENCIA 1) carries
-- the head account and name, and every line the origin voucher, the state (0..4, Null counts as
-- 0) and the head amount. CONCILIADO <> 0 takes a line out of the differences list; it defaults
-- to 0 because the entry form does not write it and a Null would hide the new entry.
CREATE TABLE MV_ASIENTOS (
    TC                      VARCHAR(4)   COLLATE CIRT,
    SUCURSAL                VARCHAR(4)   COLLATE CIRT,
    NUMERO                  VARCHAR(8)   COLLATE CIRT,
    LETRA                   VARCHAR(1)   COLLATE CIRT,
    SECUENCIA               SMALLINT,
    FECHA                   DATETIME,
    FECHASUBDIARIO          DATETIME,
    UNEGOCIO                VARCHAR(4)   COLLATE CIRT,
    PERIODO                 INTEGER,
    MES_OPERATIVO           SMALLINT,
    [NUMERO ASIENTO]        INTEGER,
    TIPO_REG                VARCHAR(4)   COLLATE CIRT,
    CUENTA                  VARCHAR(15)  COLLATE CIRT,
    [DEBE-HABER]            VARCHAR(1)   COLLATE CIRT,
    IMPORTE                 MONEY,
    CABIMPORTE              MONEY,
    DETALLE                 VARCHAR(100) COLLATE CIRT,
    MONEDA                  VARCHAR(4)   COLLATE CIRT,
    COTIZACION              DECIMAL(18,4),
    IDCAJAS                 VARCHAR(4)   COLLATE CIRT,
    NROCAI                  VARCHAR(20)  COLLATE CIRT,
    TC_ORIGEN               VARCHAR(4)   COLLATE CIRT,
    CPTE_ORIGEN             VARCHAR(13)  COLLATE CIRT,
    USUARIO_LOGEADO         VARCHAR(30)  COLLATE CIRT,
    FECHAHORA_GRABACION     DATETIME,
    CABCUENTA               VARCHAR(15)  COLLATE CIRT,
    CABNOMBRE               VARCHAR(60)  COLLATE CIRT,
    ESTADO                  SMALLINT,
    IDMOTIVO                VARCHAR(4)   COLLATE CIRT,
    LIVA_ALICIVA            DECIMAL(18,4),
    NROCOMPROBANTEBANCARIO  VARCHAR(20)  COLLATE CIRT,
    IDBANCO                 VARCHAR(4)   COLLATE CIRT,
    TJ_CUOTAS               SMALLINT,
    VENCIMIENTO             DATETIME,
    CONCILIADO              SMALLINT     NOT NULL DEFAULT 0
);
-- The lines of a voucher (entry pages, deletes and state changes).
CREATE INDEX IX_MV_ASIENTOS_CPTE ON MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA);
-- The differences list: TC 'NCPE', first line, not reconciled, newest first. It carries every
-- column the list shows, so the list is read from the index alone, without a row lookup each.
CREATE INDEX IX_MV_ASIENTOS_DIFERENCIAS ON MV_ASIENTOS (TC, SECUENCIA, CONCILIADO, FECHA, ESTADO, TC_ORIGEN,
    CPTE_ORIGEN, CABCUENTA, CABNOMBRE, IMPORTE, SUCURSAL, NUMERO, LETRA);
-- Entries found by their origin voucher.
CREATE INDEX IX_MV_ASIENTOS_ORIGEN ON MV_ASIENTOS (TC_ORIGEN, CPTE_ORIGEN);
-- The next entry number of a register and month.
CREATE INDEX IX_MV_ASIENTOS_REGISTRO ON MV_ASIENTOS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO]);

-- A voucher (TC, SUCURSAL, NUMERO, LETRA) applied to an origin voucher (TCO_ORIGEN, ...) for an
-- account. The two identities are generated from their parts, as the suite computes them: the
-- statements that write this table never name them, and a generated column cannot drift from
-- the parts that a later UPDATE changes.
CREATE TABLE MV_APLICACION (
    CUENTA                  VARCHAR(15)  COLLATE CIRT,
    TC                      VARCHAR(4)   COLLATE CIRT,
    SUCURSAL                VARCHAR(4)   COLLATE CIRT,
    NUMERO                  VARCHAR(8)   COLLATE CIRT,
    LETRA                   VARCHAR(1)   COLLATE CIRT,
    TCO_ORIGEN              VARCHAR(4)   COLLATE CIRT,
    SUCURSAL_ORIGEN         VARCHAR(4)   COLLATE CIRT,
    NUMERO_ORIGEN           VARCHAR(8)   COLLATE CIRT,
    LETRA_ORIGEN            VARCHAR(1)   COLLATE CIRT,
    IMPORTE                 MONEY,
    IDCOMPROBANTE           VARCHAR(13)  COLLATE CIRT
        GENERATED ALWAYS AS (rtrim(SUCURSAL) || rtrim(NUMERO) || rtrim(LETRA)) VIRTUAL,
    IDCOMPROBANTE_ORIGEN    VARCHAR(13)  COLLATE CIRT
        GENERATED ALWAYS AS (rtrim(SUCURSAL_ORIGEN) || rtrim(NUMERO_ORIGEN) || rtrim(LETRA_ORIGEN)) VIRTUAL
);
CREATE INDEX IX_MV_APLICACION_CPTE ON MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA);
CREATE INDEX IX_MV_APLICACION_ORIGEN ON MV_APLICACION (TCO_ORIGEN, IDCOMPROBANTE_ORIGEN);

-- Entry lines distributed over cost centres.
CREATE TABLE MV_ASIENTOSCCOSTO (
    PERIODO                 INTEGER,
    MES_OPERATIVO           SMALLINT,
    [NUMERO ASIENTO]        INTEGER,
    TIPO_REG                VARCHAR(4)   COLLATE CIRT,
    [DEBE-HABER]            VARCHAR(1)   COLLATE CIRT,
    MONEDA                  VARCHAR(4)   COLLATE CIRT,
    FECHA                   DATETIME,
    CUENTA                  VARCHAR(15)  COLLATE CIRT,
    SECUENCIA               SMALLINT,
    CCOSTO                  VARCHAR(4)   COLLATE CIRT,
    PORCENTAJE              DECIMAL(18,4),
    IMPORTE                 MONEY
);
CREATE INDEX IX_MV_ASIENTOSCCOSTO_REGISTRO ON MV_ASIENTOSCCOSTO (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO]);


-- ============================================================================================
-- Vouchers: sales (V_), purchases (C_), history, stock and trips
-- ============================================================================================

-- Sales vouchers, receipts and payments as the sales side reads them. One head row per
-- IDCOMPLEMENTO; IDCOMPROBANTE is branch (4) + number (8) + letter (1).
CREATE TABLE V_MV_Cpte (
    TC                          VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE               VARCHAR(13)  COLLATE CIRT NOT NULL,
    IDCOMPLEMENTO               INTEGER      NOT NULL DEFAULT 1,
    FECHA                       DATETIME,
    CUENTA                      VARCHAR(15)  COLLATE CIRT,
    NOMBRE                      VARCHAR(60)  COLLATE CIRT,
    DOMICILIO                   VARCHAR(60)  COLLATE CIRT,
    LOCALIDAD                   VARCHAR(60)  COLLATE CIRT,
    CODIGOPOSTAL                VARCHAR(8)   COLLATE CIRT,
    TELEFONO                    VARCHAR(30)  COLLATE CIRT,
    OBSERVACIONES               VARCHAR(255) COLLATE CIRT,
    COMENTARIOS                 VARCHAR(255) COLLATE CIRT,
    MATRICULA                   VARCHAR(20)  COLLATE CIRT,
    MODELO                      VARCHAR(40)  COLLATE CIRT,
    SERIE                       VARCHAR(40)  COLLATE CIRT,
    FECHAESTINICIO              DATETIME,
    FECHAESTFIN                 DATETIME,
    UNEGOCIO                    VARCHAR(4)   COLLATE CIRT,
    ANULADA                     BIT          NOT NULL DEFAULT 0,
    IDVENDEDOR                  VARCHAR(4)   COLLATE CIRT,
    IDCOND_CPRA_VTA             VARCHAR(4)   COLLATE CIRT,
    MONEDA                      VARCHAR(4)   COLLATE CIRT,
    COTIZACION                  DECIMAL(18,4),
    IMPORTE                     MONEY,
    IMPORTE_S_IVA               MONEY,
    PORCDESCUENTO1              DECIMAL(18,4),
    IMPDESCUENTO1               MONEY,
    PORCDESCUENTO2              DECIMAL(18,4),
    IMPDESCUENTO2               MONEY,
    PORCDESCUENTO3              DECIMAL(18,4),
    IMPDESCUENTO3               MONEY,
    PORCDESCUENTO4              DECIMAL(18,4),
    IMPDESCUENTO4               MONEY,
    IMPORTEIMPUESTOSINTERNOS    MONEY,
    ALICIVA                     DECIMAL(18,4),
    IMPORTEIVA                  MONEY,
    ALICIVA2                    DECIMAL(18,4),
    IMPORTEIVA2                 MONEY,
    ALICIVA3                    DECIMAL(18,4),
    IMPIVA3                     MONEY,
    ALICIVA4                    DECIMAL(18,4),
    IMPIVA4                     MONEY,
    ALICIVAREC                  DECIMAL(18,4),
    IMPORTEIVAREC               MONEY,
    RETIVA_IMPORTE              MONEY,
    RETGAN_IMPORTE              MONEY,
    RETIBR_IMPORTE              MONEY,
    PRIMARY KEY (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
);

CREATE TABLE V_MV_CPTEInsumos (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    IDCOMPLEMENTO       INTEGER      NOT NULL DEFAULT 1,
    IDARTICULO          VARCHAR(25)  COLLATE CIRT,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    IDUNIDAD            VARCHAR(4)   COLLATE CIRT,
    CANTIDAD            DECIMAL(18,4),
    IMPORTE             MONEY,
    IMPORTEDTO          MONEY,
    TOTAL               MONEY
);
CREATE INDEX IX_V_MV_CPTEINSUMOS ON V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO);

-- Tasks: HORAS holds minutes.
CREATE TABLE V_MV_CPTETareas (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    IDCOMPLEMENTO       INTEGER      NOT NULL DEFAULT 1,
    IDTAREA             VARCHAR(10)  COLLATE CIRT,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    HORAS               INTEGER,
    VALORHORA           MONEY,
    TOTAL               MONEY
);
CREATE INDEX IX_V_MV_CPTETAREAS ON V_MV_CPTETareas (TC, IDCOMPROBANTE, IDCOMPLEMENTO);

CREATE TABLE V_MV_CPTE_Observ (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    IDCOMPLEMENTO       INTEGER      NOT NULL DEFAULT 1,
    TIPO_OBS            VARCHAR(10)  COLLATE CIRT,
    OBSERVACION         VARCHAR(255) COLLATE CIRT,
    IMPORTE             MONEY
);
CREATE INDEX IX_V_MV_CPTE_OBSERV ON V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO);

-- Purchase vouchers and payments. A supplier's voucher number is the supplier's own, so two
-- suppliers may share one: CUENTA (the supplier's account) is part of the key.
CREATE TABLE C_MV_Cpte (
    TC                          VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE               VARCHAR(13)  COLLATE CIRT NOT NULL,
    CUENTA                      VARCHAR(15)  COLLATE CIRT NOT NULL,
    SUCURSAL                    VARCHAR(4)   COLLATE CIRT GENERATED ALWAYS AS (substr(IDCOMPROBANTE, 1, 4)) VIRTUAL,
    NUMERO                      VARCHAR(8)   COLLATE CIRT GENERATED ALWAYS AS (substr(IDCOMPROBANTE, 5, 8)) VIRTUAL,
    LETRA                       VARCHAR(1)   COLLATE CIRT GENERATED ALWAYS AS (substr(IDCOMPROBANTE, 13, 1)) VIRTUAL,
    FECHA                       DATETIME,
    NOMBRE                      VARCHAR(60)  COLLATE CIRT,
    DOMICILIO                   VARCHAR(60)  COLLATE CIRT,
    LOCALIDAD                   VARCHAR(60)  COLLATE CIRT,
    CODIGOPOSTAL                VARCHAR(8)   COLLATE CIRT,
    TELEFONO                    VARCHAR(30)  COLLATE CIRT,
    COMENTARIOS                 VARCHAR(255) COLLATE CIRT,
    UNEGOCIO                    VARCHAR(4)   COLLATE CIRT,
    ANULADA                     BIT          NOT NULL DEFAULT 0,
    MONEDA                      VARCHAR(4)   COLLATE CIRT,
    COTIZACION                  DECIMAL(18,4),
    IMPORTE                     MONEY,
    IMPORTE_S_IVA               MONEY,
    PORCDESCUENTO1              DECIMAL(18,4),
    IMPDESCUENTO1               MONEY,
    PORCDESCUENTO2              DECIMAL(18,4),
    IMPDESCUENTO2               MONEY,
    PORCDESCUENTO3              DECIMAL(18,4),
    IMPDESCUENTO3               MONEY,
    PORCDESCUENTO4              DECIMAL(18,4),
    IMPDESCUENTO4               MONEY,
    IMPORTEIMPUESTOSINTERNOS    MONEY,
    ALICIVA                     DECIMAL(18,4),
    IMPORTEIVA                  MONEY,
    ALICIVA2                    DECIMAL(18,4),
    IMPORTEIVA2                 MONEY,
    ALICIVAREC                  DECIMAL(18,4),
    IMPORTEIVAREC               MONEY,
    RETIVA_IMPORTE              MONEY,
    RETGAN_IMPORTE              MONEY,
    RETIBR_IMPORTE              MONEY,
    PRIMARY KEY (TC, IDCOMPROBANTE, CUENTA)
);

CREATE TABLE C_mv_CPTEInsumos (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    CUENTA              VARCHAR(15)  COLLATE CIRT NOT NULL,
    IDARTICULO          VARCHAR(25)  COLLATE CIRT,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    IDUNIDAD            VARCHAR(4)   COLLATE CIRT,
    CANTIDAD            DECIMAL(18,4),
    IMPORTE             MONEY,
    TOTAL               MONEY
);
CREATE INDEX IX_C_MV_CPTEINSUMOS ON C_mv_CPTEInsumos (TC, IDCOMPROBANTE, CUENTA);

CREATE TABLE C_mv_CPTETareas (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    CUENTA              VARCHAR(15)  COLLATE CIRT NOT NULL,
    IDTAREA             VARCHAR(10)  COLLATE CIRT,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    HORAS               INTEGER,
    VALORHORA           MONEY,
    TOTAL               MONEY
);
CREATE INDEX IX_C_MV_CPTETAREAS ON C_mv_CPTETareas (TC, IDCOMPROBANTE, CUENTA);

CREATE TABLE C_mv_CPTE_Observ (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    CUENTA              VARCHAR(15)  COLLATE CIRT NOT NULL,
    TIPO_OBS            VARCHAR(10)  COLLATE CIRT,
    OBSERVACION         VARCHAR(255) COLLATE CIRT,
    IMPORTE             MONEY
);
CREATE INDEX IX_C_MV_CPTE_OBSERV ON C_mv_CPTE_Observ (TC, IDCOMPROBANTE, CUENTA);

-- History of actions on vouchers and entries: TIPO_ACCION 'A' alta, 'B' baja, 'M' modificación.
-- Rows of an entry also name its register (Tipo_Reg, Mes_Operativo, NumeroAsiento).
CREATE TABLE V_MV_CPTEACCIONES (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    IDCOMPLEMENTO       INTEGER,
    TIPO_ACCION         VARCHAR(1)   COLLATE CIRT,
    FECHAHORA           DATETIME,
    USUARIO             VARCHAR(30)  COLLATE CIRT,
    PC                  VARCHAR(50)  COLLATE CIRT,
    SYSTEMUSER          VARCHAR(50)  COLLATE CIRT,
    TIPO_REG            VARCHAR(4)   COLLATE CIRT,
    MES_OPERATIVO       SMALLINT,
    NUMEROASIENTO       INTEGER
);
CREATE INDEX IX_V_MV_CPTEACCIONES ON V_MV_CPTEACCIONES (TC, IDCOMPROBANTE);

-- Stock vouchers, one row per line (SECUENCIA 1 is the first). A reception report names the
-- purchase order it receives in TC_ORIGEN / IDCOMPROBANTE_ORIGEN.
CREATE TABLE V_MV_STOCK (
    TC                      VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE           VARCHAR(13)  COLLATE CIRT NOT NULL,
    SECUENCIA               SMALLINT     NOT NULL,
    FECHA                   DATETIME,
    CUENTAPROVEEDOR         VARCHAR(15)  COLLATE CIRT,
    IDCOMPLEMENTO           INTEGER,
    CONTROLADOPOR           VARCHAR(30)  COLLATE CIRT,
    UNEGOCIO                VARCHAR(4)   COLLATE CIRT,
    IDDEPOSITO              VARCHAR(4)   COLLATE CIRT,
    IDARTICULO              VARCHAR(25)  COLLATE CIRT,
    DESCRIPCION             VARCHAR(60)  COLLATE CIRT,
    IDUNIDAD                VARCHAR(4)   COLLATE CIRT,
    CANTIDAD                DECIMAL(18,4),
    COSTO                   MONEY,
    PRECIOVENTA             MONEY,
    ANULADO                 BIT          NOT NULL DEFAULT 0,
    TC_ORIGEN               VARCHAR(4)   COLLATE CIRT,
    IDCOMPROBANTE_ORIGEN    VARCHAR(13)  COLLATE CIRT,
    PRIMARY KEY (TC, IDCOMPROBANTE, SECUENCIA)
);
CREATE INDEX IX_V_MV_STOCK_ORIGEN ON V_MV_STOCK (TC_ORIGEN, IDCOMPROBANTE_ORIGEN);

-- Trip vouchers.
CREATE TABLE MV_VIAJES (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    FECHA               DATETIME,
    DESCRIPCION         VARCHAR(100) COLLATE CIRT,
    PRIMARY KEY (TC, IDCOMPROBANTE)
);


-- ============================================================================================
-- Print data of vouchers and receipts
-- ============================================================================================
-- The per-station print tables that the voucher and receipt report forms read, what the print
-- runs read besides the tables above (the suite's views are plain tables here), the columns
-- they read on those tables, and the tax authority's codes for the QR of an electronic invoice.

-- Columns the print runs read on the tables above. Lines are read in the order of their ID,
-- which a new row takes from its row number unless it brings one.
ALTER TABLE V_MV_Cpte ADD COLUMN ID INTEGER;
ALTER TABLE V_MV_Cpte ADD COLUMN CODCPTEAFIP INTEGER;
ALTER TABLE V_MV_Cpte ADD COLUMN DOCUMENTOTIPO VARCHAR(10) COLLATE CIRT;
ALTER TABLE V_MV_Cpte ADD COLUMN DOCUMENTONUMERO VARCHAR(20) COLLATE CIRT;
ALTER TABLE V_MV_Cpte ADD COLUMN CONDICIONIVA VARCHAR(4) COLLATE CIRT;
ALTER TABLE V_MV_Cpte ADD COLUMN TCORIGEN VARCHAR(4) COLLATE CIRT;
ALTER TABLE V_MV_Cpte ADD COLUMN COMPROBANTEORIGEN VARCHAR(13) COLLATE CIRT;
ALTER TABLE V_MV_Cpte ADD COLUMN RETSUSS_IMPORTE MONEY;
CREATE TRIGGER TR_V_MV_CPTE_ID AFTER INSERT ON V_MV_Cpte WHEN new.ID IS NULL
BEGIN
    UPDATE V_MV_Cpte SET ID = new.rowid WHERE rowid = new.rowid;
END;
CREATE INDEX IX_V_MV_CPTE_ID ON V_MV_Cpte (ID);

ALTER TABLE V_MV_CPTEInsumos ADD COLUMN ID INTEGER;
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN IMPORTE_S_IVA MONEY;
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN ALICIVA DECIMAL(18,4);
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN NRO_LOTE VARCHAR(255) COLLATE CIRT;
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN NRO_SERIE VARCHAR(255) COLLATE CIRT;
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN PORCDTO DECIMAL(18,4);
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN IMPUESTOS MONEY;
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN CONTROLADOPOR DECIMAL(18,4);
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN CANTIDADUD DECIMAL(18,4);
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN IDUNIDADBASE VARCHAR(4) COLLATE CIRT;
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN EQUIV_UDBASE DECIMAL(18,4);
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN CANTIDAD_ORIGEN DECIMAL(18,4);
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN UD_PR VARCHAR(20) COLLATE CIRT;
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN IMPORTE_UD MONEY;
CREATE TRIGGER TR_V_MV_CPTEINSUMOS_ID AFTER INSERT ON V_MV_CPTEInsumos WHEN new.ID IS NULL
BEGIN
    UPDATE V_MV_CPTEInsumos SET ID = new.rowid WHERE rowid = new.rowid;
END;

ALTER TABLE V_MV_CPTETareas ADD COLUMN ID INTEGER;
ALTER TABLE V_MV_CPTETareas ADD COLUMN DESCRIPCIONADICIONAL TEXT COLLATE CIRT;
ALTER TABLE V_MV_CPTETareas ADD COLUMN VALORHORA_S_IVA MONEY;
CREATE TRIGGER TR_V_MV_CPTETAREAS_ID AFTER INSERT ON V_MV_CPTETareas WHEN new.ID IS NULL
BEGIN
    UPDATE V_MV_CPTETareas SET ID = new.rowid WHERE rowid = new.rowid;
END;

-- Observation lines: TIPO_OBS 'EN' header, 'PP' foot of page, 'OC' other concepts (with two
-- amounts, a date and a trip number).
ALTER TABLE V_MV_CPTE_Observ ADD COLUMN ID INTEGER;
ALTER TABLE V_MV_CPTE_Observ ADD COLUMN IMPORTE_S_IVA MONEY;
ALTER TABLE V_MV_CPTE_Observ ADD COLUMN FECHAVJ DATETIME;
ALTER TABLE V_MV_CPTE_Observ ADD COLUMN NROVIAJE VARCHAR(13) COLLATE CIRT;
CREATE TRIGGER TR_V_MV_CPTE_OBSERV_ID AFTER INSERT ON V_MV_CPTE_Observ WHEN new.ID IS NULL
BEGIN
    UPDATE V_MV_CPTE_Observ SET ID = new.rowid WHERE rowid = new.rowid;
END;

-- The article's code at its supplier, printed on item rows.
ALTER TABLE V_MA_ARTICULOS ADD COLUMN CODIGOARTPROVEEDOR VARCHAR(25) COLLATE CIRT;

-- Cheque and card details of receipt lines: own cheque, observations (the drawer's tax id),
-- coupon and member numbers.
ALTER TABLE MV_ASIENTOS ADD COLUMN CHPROPIO BIT NOT NULL DEFAULT 0;
ALTER TABLE MV_ASIENTOS ADD COLUMN TJ_OBSERVACIONES VARCHAR(100) COLLATE CIRT;
ALTER TABLE MV_ASIENTOS ADD COLUMN TJ_NROCUPON VARCHAR(20) COLLATE CIRT;
ALTER TABLE MV_ASIENTOS ADD COLUMN TJ_NROSOCIO VARCHAR(30) COLLATE CIRT;

-- The receipt or payment an application is printed with: its own rows, and those of the
-- vouchers used as payment in it (a credit note given with a collection).
ALTER TABLE MV_APLICACION ADD COLUMN TC_PRINT VARCHAR(4) COLLATE CIRT;
ALTER TABLE MV_APLICACION ADD COLUMN IDCOMPROBANTE_PRINT VARCHAR(13) COLLATE CIRT;
CREATE INDEX IX_MV_APLICACION_PRINT ON MV_APLICACION (TC_PRINT, IDCOMPROBANTE_PRINT);

-- The book a voucher type belongs to ('VENTAS', 'COMPRAS', 'CAJA').
ALTER TABLE V_TA_CPTE ADD COLUMN SISTEMA VARCHAR(20) COLLATE CIRT;

-- The authorisation code (CAE) of an electronic voucher.
CREATE TABLE V_MV_CPTE_ELECTRONICOS (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    CAE                 VARCHAR(20)  COLLATE CIRT,
    VENCIMIENTOCAE      DATETIME,
    PRIMARY KEY (TC, IDCOMPROBANTE)
);

-- Currencies ('1' the local one) and their exchange rates: one column MONEDA<code> per foreign
-- currency, the highest ID of a day being that day's rate.
CREATE TABLE ta_monedas (
    CODIGO              VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);

CREATE TABLE TA_COTIZACION (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    FECHA_HORA          DATETIME     NOT NULL,
    MONEDA2             DECIMAL(18,6),
    MONEDA3             DECIMAL(18,6)
);
CREATE INDEX IX_TA_COTIZACION_FECHA ON TA_COTIZACION (FECHA_HORA);

-- Diary entries of the tasks of a work order (MINUTOS of work).
CREATE TABLE V_MV_DIARIOS (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    IDCOMPLEMENTO       INTEGER      NOT NULL DEFAULT 1,
    IDTAREA             VARCHAR(10)  COLLATE CIRT,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    OBSERVACIONES       TEXT         COLLATE CIRT,
    MINUTOS             INTEGER
);
CREATE INDEX IX_V_MV_DIARIOS ON V_MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA);

-- Articles of order notes (TC 'NP') not yet delivered in full.
CREATE TABLE VT_V_MV_Insumos_NPPendiente (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    IDARTICULO          VARCHAR(25)  COLLATE CIRT NOT NULL,
    PRIMARY KEY (TC, IDCOMPROBANTE, IDARTICULO)
);

-- Import dispatches of stock lots: who cleared them and the goods' origin.
CREATE TABLE stk_despachos (
    NROLOTE             VARCHAR(50)  COLLATE CIRT NOT NULL,
    CONTROLADOPOR       VARCHAR(30)  COLLATE CIRT,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);
CREATE INDEX IX_STK_DESPACHOS_LOTE ON stk_despachos (NROLOTE);
-- A lot is looked up by its trimmed text (padded lots in the data).
CREATE INDEX IX_STK_DESPACHOS_LOTE_RECORTADO ON stk_despachos (LTRIM(RTRIM(NROLOTE)) COLLATE CIRT);

-- Balance still open of each origin voucher, per account.
CREATE TABLE VE_SALDOAPLICACION (
    TCO_ORIGEN          VARCHAR(4)   COLLATE CIRT NOT NULL,
    SUCURSAL_ORIGEN     VARCHAR(4)   COLLATE CIRT NOT NULL,
    NUMERO_ORIGEN       VARCHAR(8)   COLLATE CIRT NOT NULL,
    LETRA_ORIGEN        VARCHAR(1)   COLLATE CIRT NOT NULL,
    CUENTA              VARCHAR(15)  COLLATE CIRT,
    SALDO               MONEY
);
CREATE INDEX IX_VE_SALDOAPLICACION ON VE_SALDOAPLICACION (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN);

-- The tax authority's codes for the QR of an electronic voucher: voucher type by type, letter
-- and credit-invoice flag; currency; receiver's document type.
CREATE TABLE TA_AFIP_COMPROBANTES (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    LETRA               VARCHAR(1)   COLLATE CIRT NOT NULL,
    CREDITO             BIT          NOT NULL DEFAULT 0,
    CODIGOAFIP          INTEGER      NOT NULL,
    PRIMARY KEY (TC, LETRA, CREDITO)
);

CREATE TABLE TA_AFIP_MONEDAS (
    MONEDA              VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    CODIGOAFIP          VARCHAR(3)   COLLATE CIRT NOT NULL
);

CREATE TABLE TA_AFIP_DOCUMENTOS (
    DOCUMENTOTIPO       VARCHAR(10)  COLLATE CIRT NOT NULL PRIMARY KEY,
    CODIGOAFIP          INTEGER      NOT NULL
);

-- The print rows of a voucher or receipt, per station (USUARIO): the report forms select the
-- station's rows and print them in the order of ID. The first nineteen columns stand in the
-- order the receipt copies name them.
CREATE TABLE AUX_MV_CPTE (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    TC                  VARCHAR(4)   COLLATE CIRT,
    USUARIO             VARCHAR(50)  COLLATE CIRT,
    TIPO                VARCHAR(2)   COLLATE CIRT,
    SECCION             TEXT         COLLATE CIRT,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT,
    IDCOMPLEMENTO       INTEGER,
    COLUMNA1            VARCHAR(255) COLLATE CIRT,
    COLUMNA2            TEXT         COLLATE CIRT,
    COLUMNA3            VARCHAR(255) COLLATE CIRT,
    COLUMNA4            VARCHAR(255) COLLATE CIRT,
    COLUMNA5            VARCHAR(255) COLLATE CIRT,
    COLUMNA6            VARCHAR(255) COLLATE CIRT,
    COLUMNA7            VARCHAR(255) COLLATE CIRT,
    COLUMNA8            VARCHAR(255) COLLATE CIRT,
    ENCABEZADO          TEXT         COLLATE CIRT,
    PIEDEPAGINA         TEXT         COLLATE CIRT,
    COLUMNA9            VARCHAR(255) COLLATE CIRT,
    COLUMNA10           VARCHAR(255) COLLATE CIRT,
    COLUMNA11           VARCHAR(255) COLLATE CIRT,
    COLUMNA12           VARCHAR(255) COLLATE CIRT,
    COLUMNA13           VARCHAR(255) COLLATE CIRT,
    COLUMNA14           VARCHAR(255) COLLATE CIRT,
    COLUMNA15           VARCHAR(255) COLLATE CIRT,
    COLUMNA16           VARCHAR(255) COLLATE CIRT,
    COLUMNA17           VARCHAR(255) COLLATE CIRT,
    IMPORTEENLETRAS     VARCHAR(400) COLLATE CIRT,
    CANTIDAD_ORIGEN     VARCHAR(30)  COLLATE CIRT,
    IDARTICULO          VARCHAR(25)  COLLATE CIRT
);
CREATE INDEX IX_AUX_MV_CPTE_ESTACION ON AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO);

-- One row per station and voucher with the pictures of its report form: the QR code of the
-- electronic voucher, the tax authority's picture and the company logo ('IZ' left, 'CE'
-- centre, 'NO' none).
CREATE TABLE AUX_MV_CPTEQR (
    USUARIO             VARCHAR(50)  COLLATE CIRT NOT NULL,
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    MUESTRA_LOGO        VARCHAR(2)   COLLATE CIRT,
    QR_AFIP             BLOB,
    IMG_AFIP            BLOB,
    LOGO_EMPRESA        BLOB
);
CREATE INDEX IX_AUX_MV_CPTEQR_ESTACION ON AUX_MV_CPTEQR (USUARIO, TC, IDCOMPROBANTE);

-- ============================================================================================
-- Voucher and entry printing: report forms, printer settings, kitchen tickets
-- ============================================================================================

-- The report forms of a report name (FC-A, LiqOPG, ...), or of one station when NOMBRE is
-- "MACHINE|USER|name": the form of the main print and copy 1, and of copies 2 to 4. A bare
-- name is a file of the program folder; a Windows path is mapped to a local folder.
CREATE TABLE TA_REPORTES (
    NOMBRE              VARCHAR(255) COLLATE CIRT NOT NULL,
    ARCHIVO             VARCHAR(255) COLLATE CIRT,
    ARCHIVO2            VARCHAR(255) COLLATE CIRT,
    ARCHIVO3            VARCHAR(255) COLLATE CIRT,
    ARCHIVO4            VARCHAR(255) COLLATE CIRT
);
CREATE INDEX IX_TA_REPORTES_NOMBRE ON TA_REPORTES (NOMBRE);

-- How a station prints a voucher type and letter (USUARIO "MACHINE|USER"), or every station
-- (USUARIO NULL): the printer ("name|port"), copies and lines (numbers, or texts that begin
-- with one) and the destination ("Pantalla", "Impresora", "E-M@ail", "Ninguno", "Selectivo",
-- "Controlador Fiscal:", or a kitchen printer's name containing "Comandera").
CREATE TABLE TA_CONFIG_IMP_CPTE (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    LETRA               VARCHAR(1)   COLLATE CIRT NOT NULL,
    USUARIO             VARCHAR(255) COLLATE CIRT,
    IMPRESORA           VARCHAR(255) COLLATE CIRT,
    CANTCOPIAS          VARCHAR(20)  COLLATE CIRT,
    CANTLINEAS          VARCHAR(20)  COLLATE CIRT,
    DESTINODEFAULT      VARCHAR(100) COLLATE CIRT
);
CREATE INDEX IX_TA_CONFIG_IMP_CPTE ON TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO);

-- VAT conditions (the company's is the setting CONDIVA).
CREATE TABLE TA_CONDIVA (
    CODIGO              VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);

-- A business unit's own company name and tax number on its vouchers, its point of sale, whether
-- it issues electronic vouchers and the folder of its own report forms.
ALTER TABLE V_TA_UnidadNegocio ADD COLUMN RAZON_SOCIAL VARCHAR(60) COLLATE CIRT;
ALTER TABLE V_TA_UnidadNegocio ADD COLUMN CUIT VARCHAR(13) COLLATE CIRT;
ALTER TABLE V_TA_UnidadNegocio ADD COLUMN PDV VARCHAR(4) COLLATE CIRT;
ALTER TABLE V_TA_UnidadNegocio ADD COLUMN USAEFC BIT NOT NULL DEFAULT 0;
ALTER TABLE V_TA_UnidadNegocio ADD COLUMN RUTA_REPORTE VARCHAR(255) COLLATE CIRT;

-- The date of an electronic voucher (its form before the QR start date has no QR).
ALTER TABLE V_MV_CPTE_ELECTRONICOS ADD COLUMN FECHA_CPTE DATETIME;

-- Restaurant orders: the table, and per item what the kitchen has prepared and the bar served;
-- the article's category, whether it is sold by weight, and where it is made ("C" kitchen,
-- "B" bar in TALLEDEFAULT).
ALTER TABLE V_MV_Cpte ADD COLUMN TRANSPORTE VARCHAR(20) COLLATE CIRT;
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN CANTIDADPREPARADA DECIMAL(18,4);
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN CANTIDADAFACTURAR DECIMAL(18,4);
ALTER TABLE V_MA_ARTICULOS ADD COLUMN IDRUBRO VARCHAR(4) COLLATE CIRT;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN PESABLE BIT NOT NULL DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN TALLEDEFAULT VARCHAR(10) COLLATE CIRT;

-- ============================================================================================
-- Paged data grid: saved column choice
-- ============================================================================================

-- One row per program text, database user and grid (NOMBRE '@QMDBGRID'): the chosen columns
-- in VALOR, bracketed names separated by '|', the key column last.
ALTER TABLE TA_CONFIG_FORM ADD COLUMN USUARIO VARCHAR(50) COLLATE CIRT;
ALTER TABLE TA_CONFIG_FORM ADD COLUMN TIPOOBJETO VARCHAR(50) COLLATE CIRT;
ALTER TABLE TA_CONFIG_FORM ADD COLUMN NOMBRE VARCHAR(50) COLLATE CIRT;
ALTER TABLE TA_CONFIG_FORM ADD COLUMN PROPIEDAD VARCHAR(50) COLLATE CIRT;
ALTER TABLE TA_CONFIG_FORM ADD COLUMN DATAFIELD VARCHAR(50) COLLATE CIRT;
ALTER TABLE TA_CONFIG_FORM ADD COLUMN VALOR TEXT;
CREATE INDEX IX_TA_CONFIG_FORM_GRILLA ON TA_CONFIG_FORM (FORMULARIO, USUARIO, NOMBRE);

-- ============================================================================================
-- Voucher analysis
-- ============================================================================================

-- What the analysis filters and shows on the sales vouchers: a work order's authorisation and
-- finishing dates, the date of the origin voucher (TCORIGEN, COMPROBANTEORIGEN), the sale
-- reason, the technician, the current state (the latest of V_MV_STATUS), the finished and
-- approved flags, the amounts of items, services and other concepts, the work order an invoice
-- or delivery note bills (ADICIONALDMD), the work order of a budget and the cost budget of a
-- work order.
ALTER TABLE V_MV_Cpte ADD COLUMN FECHA_INICIO DATETIME;
ALTER TABLE V_MV_Cpte ADD COLUMN FECHA_FIN DATETIME;
ALTER TABLE V_MV_Cpte ADD COLUMN FECHA_ORIGEN DATETIME;
ALTER TABLE V_MV_Cpte ADD COLUMN MOTIVO_VTA VARCHAR(4) COLLATE CIRT;
ALTER TABLE V_MV_Cpte ADD COLUMN IDTECNICO VARCHAR(4) COLLATE CIRT;
ALTER TABLE V_MV_Cpte ADD COLUMN IDESTADO VARCHAR(4) COLLATE CIRT;
ALTER TABLE V_MV_Cpte ADD COLUMN FINALIZADA BIT NOT NULL DEFAULT 0;
ALTER TABLE V_MV_Cpte ADD COLUMN APROBADO BIT NOT NULL DEFAULT 0;
ALTER TABLE V_MV_Cpte ADD COLUMN IMPORTEINSUMOS MONEY;
ALTER TABLE V_MV_Cpte ADD COLUMN IMPORTESERVICIOS MONEY;
ALTER TABLE V_MV_Cpte ADD COLUMN IMPORTEOTROSCONCEPTOS MONEY;
ALTER TABLE V_MV_Cpte ADD COLUMN ADICIONALDMD VARCHAR(13) COLLATE CIRT;
ALTER TABLE V_MV_Cpte ADD COLUMN NROORDENDETRABAJO VARCHAR(13) COLLATE CIRT;
ALTER TABLE V_MV_Cpte ADD COLUMN PRCOSTO VARCHAR(13) COLLATE CIRT;
CREATE INDEX IX_V_MV_CPTE_FECHA ON V_MV_Cpte (FECHA);
CREATE INDEX IX_V_MV_CPTE_ADICIONALDMD ON V_MV_Cpte (ADICIONALDMD);

-- The unit cost of an item line.
ALTER TABLE V_MV_CPTEInsumos ADD COLUMN COSTO MONEY;

-- The day of an action (a budget's approval).
ALTER TABLE V_MV_CPTEACCIONES ADD COLUMN FECHA DATETIME;

-- Sale reasons.
CREATE TABLE V_TA_MOTIVOVTA (
    IDMOTIVOVTA         VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT
);

-- Voucher states and the history of each voucher's states (the latest one is its current state).
CREATE TABLE V_TA_STATUS (
    CODIGOESTADO        VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    COLOR               VARCHAR(10)  COLLATE CIRT
);

CREATE TABLE V_MV_STATUS (
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL,
    IDESTADO            VARCHAR(4)   COLLATE CIRT NOT NULL,
    FECHAHORA           DATETIME     NOT NULL
);
CREATE INDEX IX_V_MV_STATUS ON V_MV_STATUS (TC, IDCOMPROBANTE, FECHAHORA);

-- The delivery notes an invoice bills (TC 'RM'), by the invoice (TC_ORIGEN, COMPROBANTE_ORIGEN).
CREATE TABLE V_REMITOSFACTURADOS (
    TC_ORIGEN           VARCHAR(4)   COLLATE CIRT NOT NULL,
    COMPROBANTE_ORIGEN  VARCHAR(13)  COLLATE CIRT NOT NULL,
    TC                  VARCHAR(4)   COLLATE CIRT NOT NULL,
    IDCOMPROBANTE       VARCHAR(13)  COLLATE CIRT NOT NULL
);
CREATE INDEX IX_V_REMITOSFACTURADOS ON V_REMITOSFACTURADOS (TC_ORIGEN, COMPROBANTE_ORIGEN);

-- The analysis view of the sales vouchers. Its first column is the row's number, which the
-- column choice does not offer.
CREATE VIEW VT_V_MV_CPTE AS
SELECT c.ID, c.TC, c.IDCOMPROBANTE, c.FECHA, c.FECHA_INICIO, c.FECHA_FIN, c.CUENTA, c.NOMBRE AS CLIENTE,
       c.IMPORTEINSUMOS, c.IMPORTESERVICIOS, c.IMPORTEOTROSCONCEPTOS, c.FECHAESTINICIO, c.FECHAESTFIN,
       c.TCORIGEN AS TC_ORIGEN, c.COMPROBANTEORIGEN AS CPTE_ORIGEN, c.FECHA_ORIGEN, t.NOMBRE AS TECNICO, c.IDTECNICO,
       c.MOTIVO_VTA, v.NOMBRE AS VENDEDOR, c.IDVENDEDOR, c.IDESTADO, c.FINALIZADA, c.APROBADO, c.ANULADA, c.IMPORTE,
       c.IMPORTE_S_IVA, c.ADICIONALDMD, c.NROORDENDETRABAJO, c.PRCOSTO
FROM V_MV_Cpte c
LEFT JOIN V_TA_Tecnicos t ON t.IDTECNICO = c.IDTECNICO
LEFT JOIN v_ta_vendedores v ON v.IDVENDEDOR = c.IDVENDEDOR;

-- The item lines of the sales vouchers with the columns of their voucher that the search filters.
CREATE VIEW VT_V_MV_CPTEINSUMOS AS
SELECT c.ID, c.TC, c.IDCOMPROBANTE, c.FECHA, c.FECHA_INICIO, c.FECHA_FIN, c.FECHA_ORIGEN, c.CUENTA,
       c.NOMBRE AS CLIENTE, c.MOTIVO_VTA, c.IDTECNICO, c.IDESTADO, c.FINALIZADA, c.APROBADO, c.ANULADA,
       i.IDARTICULO, i.DESCRIPCION, i.CANTIDAD, i.CANTIDADUD, i.COSTO, i.IMPORTE, i.NRO_LOTE
FROM V_MV_Cpte c
JOIN V_MV_CPTEInsumos i ON i.TC = c.TC AND i.IDCOMPROBANTE = c.IDCOMPROBANTE AND i.IDCOMPLEMENTO = c.IDCOMPLEMENTO;

-- Work orders with the invoices that bill them (one row per invoice; none: one row with empty
-- invoice columns).
CREATE VIEW VT_V_MV_CPTE_OTFC AS
SELECT o.TC, o.IDCOMPROBANTE, o.FECHA, o.FECHAESTINICIO, o.FECHAESTFIN, o.IDTECNICO, o.ANULADA, o.IMPORTE,
       f.TC AS TCFACTURA, f.IDCOMPROBANTE AS CPTEFACTURA, f.FECHA AS FECHAFACTURA, o.NOMBRE, o.CUENTA,
       o.MOTIVO_VTA AS IDMOTIVOCPRAVTA
FROM V_MV_Cpte o
LEFT JOIN V_MV_Cpte f ON f.ADICIONALDMD = o.IDCOMPROBANTE AND f.TC = 'FC' AND f.ANULADA = 0
WHERE o.TC = 'OT';

-- ============================================================================================
-- Cost-centre distribution of entry lines
-- ============================================================================================
-- An entry line whose account is distributed gets one MV_ASIENTOSCCOSTO row per cost centre
-- (see the accounting section). An account is distributed by a named distribution table
-- (MA_CUENTAS.CC_DIST) or by its own rows in MA_CUENTASCCOSTO, which may depend on the
-- business unit of the user (VARIABLEPORUD, rows in MA_CUENTASCCOSTO_UNEG). PIDECONFIRMACION
-- set means the distribution is applied without asking the user.

-- USACCOSTOS 1: the account takes cost centres even without a stored distribution.
ALTER TABLE MA_CUENTAS ADD COLUMN CC_DIST VARCHAR(4) COLLATE CIRT;
ALTER TABLE MA_CUENTAS ADD COLUMN USACCOSTOS SMALLINT NOT NULL DEFAULT 0;

-- Cost centres. TITULO marks a heading that no distribution may use.
CREATE TABLE TA_CCOSTO (
    CODIGO              VARCHAR(4)   COLLATE CIRT NOT NULL PRIMARY KEY,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    TITULO              BIT          NOT NULL DEFAULT 0
);

-- Named distribution tables: one row per table and cost centre; the name and concept repeat
-- on every row of a table.
CREATE TABLE MA_CUENTAS_CCDIST (
    CODIGO              VARCHAR(4)   COLLATE CIRT NOT NULL,
    NOMBRE              VARCHAR(60)  COLLATE CIRT,
    CONCEPTO            VARCHAR(60)  COLLATE CIRT,
    CCOSTO              VARCHAR(4)   COLLATE CIRT NOT NULL,
    PORCENTAJE          DECIMAL(18,4),
    PIDECONFIRMACION    BIT,
    PRIMARY KEY (CODIGO, CCOSTO)
);

-- The stored distribution of an account (CODIGO), one row per cost centre.
CREATE TABLE MA_CUENTASCCOSTO (
    CODIGO              VARCHAR(15)  COLLATE CIRT NOT NULL,
    CCOSTO              VARCHAR(4)   COLLATE CIRT NOT NULL,
    PORCENTAJE          DECIMAL(18,4),
    VARIABLEPORUD       BIT          NOT NULL DEFAULT 0,
    PIDECONFIRMACION    BIT,
    PRIMARY KEY (CODIGO, CCOSTO)
);

-- The stored distribution of an account for one business unit ('   1' form).
CREATE TABLE MA_CUENTASCCOSTO_UNEG (
    CODIGO              VARCHAR(15)  COLLATE CIRT NOT NULL,
    UNEGOCIO            VARCHAR(4)   COLLATE CIRT NOT NULL,
    CCOSTO              VARCHAR(4)   COLLATE CIRT NOT NULL,
    PORCENTAJE          DECIMAL(18,4),
    PRIMARY KEY (CODIGO, UNEGOCIO, CCOSTO)
);

-- ============================================================================================
-- Voucher detail consultation
-- ============================================================================================
-- What the consultation's voucher page, its request page and the sales voucher listing read
-- besides the tables above.

-- The user who recorded a sales voucher (the work order of a budget, NROORDENDETRABAJO, is
-- added with the analysis views above).
ALTER TABLE V_MV_Cpte ADD COLUMN USUARIO VARCHAR(30) COLLATE CIRT;
-- The cost of a sales item line (COSTO) is added with the analysis views above.
-- The second remark text of a purchase voucher.
ALTER TABLE C_MV_Cpte ADD COLUMN OBSERVACIONES VARCHAR(255) COLLATE CIRT;

-- Request documents of the suite's store: NROSOLICITUD is branch (4) + number (8) + letter (1),
-- FINALIZADA <> 0 once the request is done; one line per requested article.
CREATE TABLE SOLICITUDPNL (
    NROSOLICITUD        VARCHAR(13)  COLLATE CIRT NOT NULL PRIMARY KEY,
    FECHACARGA          DATETIME,
    FECHACOMPROMETIDO   DATETIME,
    USUARIO             VARCHAR(30)  COLLATE CIRT,
    COMENTARIO          VARCHAR(255) COLLATE CIRT,
    FECHAORDENCPRA      DATETIME,
    PROVEEDORSUG        VARCHAR(60)  COLLATE CIRT,
    UNEGOCIO            VARCHAR(4)   COLLATE CIRT,
    TRANSMISION         BIT          NOT NULL DEFAULT 0,
    FINALIZADA          BIT          NOT NULL DEFAULT 0,
    MODO                VARCHAR(4)   COLLATE CIRT
);

CREATE TABLE SOLICITUDPNLDET (
    NROSOLICITUD        VARCHAR(13)  COLLATE CIRT NOT NULL,
    IDARTICULO          VARCHAR(25)  COLLATE CIRT,
    DESCRIPCION         VARCHAR(60)  COLLATE CIRT,
    UNIMED              VARCHAR(4)   COLLATE CIRT,
    CANTIDAD            DECIMAL(18,4),
    PRECIO              MONEY
);
CREATE INDEX IX_SOLICITUDPNLDET ON SOLICITUDPNLDET (NROSOLICITUD);

-- The sales voucher listing reads vouchers by date (IX_V_MV_CPTE_FECHA, with the analysis views above).
