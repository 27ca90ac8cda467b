#pragma once

// Small data sets of differences for the tests of this folder.

#include "support/TestDb.h"

#include <QString>
#include <QStringList>

namespace pruebas {

// One line of MV_ASIENTOS; text values as SQL literals or NULL.
struct Linea {
    QString tc = QStringLiteral("'NCPE'");
    QString sucursal = QStringLiteral("'0001'");
    QString numero;
    QString letra = QStringLiteral("'X'");
    int secuencia = 1;
    QString fecha;          // ISO date literal
    QString cuenta = QStringLiteral("'2110101'");
    QString importe = QStringLiteral("100");
    QString tcOrigen = QStringLiteral("'FCC'");
    QString cpteOrigen = QStringLiteral("'000100000123A'");
    QString cabCuenta = QStringLiteral("'2110101'");
    QString cabNombre = QStringLiteral("'ACME'");
    QString estado = QStringLiteral("0");
    int conciliado = 0;
    QString idMotivo = QStringLiteral("NULL");
};

inline QString insertar(const Linea& l)
{
    return QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, CUENTA, IMPORTE, "
                          "CABIMPORTE, TC_ORIGEN, CPTE_ORIGEN, CABCUENTA, CABNOMBRE, ESTADO, CONCILIADO, IDMOTIVO, "
                          "PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], [DEBE-HABER]) VALUES (%1, %2, %3, %4, %5, %6, %7, "
                          "%8, %8, %9, %10, %11, %12, %13, %14, %15, 2024, 3, 125, 'D')\n")
        .arg(l.tc, l.sucursal, l.numero, l.letra, QString::number(l.secuencia), l.fecha, l.cuenta, l.importe,
             l.tcOrigen)
        .arg(l.cpteOrigen, l.cabCuenta, l.cabNombre, l.estado, QString::number(l.conciliado), l.idMotivo);
}

} // namespace pruebas
