#pragma once

#include <QString>

// The grid tests' customer table: rows 1..n with Codigo C0001.., Nombre in the
// opposite order of the key, a date, an amount, a group (i % 3) and a picture
// column left empty. One batch of SQLite's SQL (a line per statement), the rows
// written by one INSERT ... SELECT.
inline QString tablaClientes(const QString& tabla, int filas)
{
    return QStringLiteral(
               "CREATE TABLE %1 (ID INTEGER PRIMARY KEY, Codigo VARCHAR(10) COLLATE CIRT, Nombre VARCHAR(40) COLLATE CIRT, "
               "Alta DATETIME, Saldo MONEY, Grupo INTEGER, Foto BLOB)\n"
               "INSERT INTO %1 (ID, Codigo, Nombre, Alta, Saldo, Grupo) "
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
               "SELECT i, printf('C%04d', i), printf('Cliente %07d', %2 + 1 - i), "
               "date('2024-01-01', '+' || (i % 365) || ' days') || ' 00:00:00', i * 10.5, i % 3 FROM n")
        .arg(tabla)
        .arg(filas);
}
