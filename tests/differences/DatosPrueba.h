#pragma once

// Small data sets of differences for the tests of this folder.

#include "differences/ServiciosAsientoPendiente.h"
#include "suite/Instancias.h"
#include "support/PruebaBaseDatos.h"
#include "support/TestDb.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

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

// A difference NCPE 0001-00000042 X (two lines, state 0) of supplier 2110101
// with origin FCC 000100000123A, whose entry has two lines of that supplier and
// one of another account; two application rows of the difference and one of
// another account; the reasons of NCPE and others.
inline QString datosCambioEstado()
{
    QString sql;
    Linea a;
    a.numero = QStringLiteral("'00000042'");
    a.fecha = QStringLiteral("'2024-03-05 00:00:00'");
    sql += insertar(a);
    Linea a2 = a;
    a2.secuencia = 2;
    a2.cuenta = QStringLiteral("'5110001'");
    sql += insertar(a2);
    Linea o;
    o.tc = QStringLiteral("'FCC'");
    o.numero = QStringLiteral("'00000123'");
    o.letra = QStringLiteral("'A'");
    o.fecha = QStringLiteral("'2024-03-01 00:00:00'");
    o.estado = QStringLiteral("NULL");
    o.tcOrigen = o.cpteOrigen = QStringLiteral("NULL");
    sql += insertar(o);
    Linea o2 = o;
    o2.secuencia = 2;
    sql += insertar(o2);
    Linea o3 = o;
    o3.secuencia = 3;
    o3.cabCuenta = QStringLiteral("'9999'");
    sql += insertar(o3);
    sql += QStringLiteral(
        "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
        "LETRA_ORIGEN, IMPORTE) VALUES ('2110101', 'NCPE', '0001', '00000042', 'X', 'FCC', '0001', '00000123', 'A', 100)\n"
        "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
        "LETRA_ORIGEN, IMPORTE) VALUES ('2110101', 'NCPE', '0001', '00000042', 'X', 'FCC', '0001', '00000124', 'A', 5)\n"
        "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
        "LETRA_ORIGEN, IMPORTE) VALUES ('3', 'NCPE', '0001', '00000042', 'X', 'FCC', '0001', '00000123', 'A', 1)\n"
        "INSERT INTO V_TA_MOTIVOCPRA VALUES ('12', 'Acuerdo comercial', 'NCPE')\n"
        "INSERT INTO V_TA_MOTIVOCPRA VALUES ('3', 'Mercaderia dañada', 'NC')\n"
        "INSERT INTO V_TA_MOTIVOCPRA VALUES ('5', 'Devolucion', 'FCC')\n"
        "INSERT INTO V_TA_MOTIVOCPRA VALUES ('6', 'Sin tipo', NULL)\n");
    return sql;
}

// The entry form as the router reaches it: it records each request and hands
// back what respuesta makes of it, else resultado.
class FormularioFalso : public differences::ServiciosAsientoPendiente {
public:
    differences::ResultadoAsientoPendiente ModificarAsiento(const differences::PedidoAsientoPendiente& p) override
    {
        pedidos << p;
        return respuesta ? respuesta(p) : resultado;
    }
    QList<differences::PedidoAsientoPendiente> pedidos;
    differences::ResultadoAsientoPendiente resultado;
    std::function<differences::ResultadoAsientoPendiente(const differences::PedidoAsientoPendiente&)> respuesta;
};

// A new database file from the schema with the rows of datos, and the
// program's connection (suite::Conexion) opened on it; closed at the end.
class BaseConectada {
public:
    explicit BaseConectada(const QString& datos = {}) : ruta(prueba::nuevaBaseDatos(datos))
    {
        suite::LiberarConexion();
        prueba::conectar(ruta);
    }
    ~BaseConectada() { suite::LiberarConexion(); }
    BaseConectada(const BaseConectada&) = delete;
    BaseConectada& operator=(const BaseConectada&) = delete;

    ado::Connection& ado() { return suite::Conexion().ConexionAdo(); }
    QVariant valor(const QString& sql) { return testdb::scalar(ado(), sql); }

    QString ruta;
};

} // namespace pruebas
