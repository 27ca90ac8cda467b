#pragma once

// Small SQLite files for these tests (testdb::sqliteFile), made with only the
// tables a test needs.
#include "support/TestDb.h"

namespace testsuite {

// Accounts with codes and names that a lookup and a key search must handle.
inline const char* kCuentas = R"(
CREATE TABLE MA_CUENTAS (
  CODIGO VARCHAR(15) COLLATE CIRT PRIMARY KEY,
  DESCRIPCION VARCHAR(50) COLLATE CIRT,
  TITULO BIT,
  MEDIODEPAGO VARCHAR(4) COLLATE CIRT);
INSERT INTO MA_CUENTAS VALUES ('1', 'ACTIVO', 1, NULL);
INSERT INTO MA_CUENTAS VALUES ('1101', 'CAJA', 0, 'EF');
INSERT INTO MA_CUENTAS VALUES ('1102', 'CAJA 50%', 0, NULL);
INSERT INTO MA_CUENTAS VALUES ('1103', 'CAJA 500', 0, NULL);
INSERT INTO MA_CUENTAS VALUES ('O''NEIL', 'PROVEEDOR O''NEIL', 0, NULL);
INSERT INTO MA_CUENTAS VALUES ('2101', 'PROVEEDORES', 0, NULL);
CREATE TABLE V_TA_Cajas (IDCAJAS VARCHAR(4) COLLATE CIRT PRIMARY KEY, DESCRIPCION VARCHAR(50) COLLATE CIRT);
INSERT INTO V_TA_Cajas VALUES ('1   ', 'CAJA PRINCIPAL');
)";

} // namespace testsuite
