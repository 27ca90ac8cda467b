// Times the cost-centre distribution of one entry of 500 distributed lines, outside the
// dialog: finding the lines in the entry's statements, loading each line's distribution and
// writing its statements. The accounts are distributed by tables, by their own rows and by
// business unit, all applied without asking. Prints the best time of the runs, its two parts,
// the statements written and whether every line's rows add up to its amount.
//
//   bench_ccosto SCHEMA.sql WORKDIR [--repeat N]

#include "BaseBench.h"

#include "costcentres/ClsCCosto.h"
#include "costcentres/SentenciasCCosto.h"

#include "platform/ado/Ado.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int kLineas = 500;
constexpr int kCuentas = 50;

QString n(qint64 v, int ancho) { return QString::number(v).rightJustified(ancho, QLatin1Char('0')); }
QString cuenta(int i) { return QStringLiteral("51") + n(i, 8); }
QString centro(int i) { return QStringLiteral("C") + n(i, 3); }

// Twenty cost centres; five tables of four rows; accounts 0-24 by a table, 25-39 by their own
// rows, 40-49 by business unit.
void cargarDatos(ado::Connection& c)
{
    auto sql = [&c](const char* s, const QVariantList& v = {}) { c.ExecuteBound(QString::fromUtf8(s), v); };
    const double porcentajes[] = {40, 30, 20, 10};
    const double propios[] = {45, 33.3333, 21.6667};
    c.BeginTrans();
    for (int i = 0; i < 20; ++i) {
        sql("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES (?, ?)", {centro(i), QStringLiteral("Centro %1").arg(i)});
    }
    for (int t = 0; t < 5; ++t) {
        for (int r = 0; r < 4; ++r) {
            sql("INSERT INTO MA_CUENTAS_CCDIST (CODIGO, NOMBRE, CONCEPTO, CCOSTO, PORCENTAJE, PIDECONFIRMACION) VALUES "
                "(?, ?, 'Reparto', ?, ?, 1)",
                {QStringLiteral("T") + n(t, 3), QStringLiteral("Tabla %1").arg(t), centro(t * 3 + r), porcentajes[r]});
        }
    }
    for (int i = 0; i < kCuentas; ++i) {
        const QString codigo = cuenta(i);
        if (i < 25) {
            sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CC_DIST, USACCOSTOS) VALUES (?, ?, ?, 1)",
                {codigo, QStringLiteral("Gasto %1").arg(i), QStringLiteral("T") + n(i % 5, 3)});
            continue;
        }
        sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, USACCOSTOS) VALUES (?, ?, 1)", {codigo, QStringLiteral("Gasto %1").arg(i)});
        const bool porUnidad = i >= 40;
        for (int r = 0; r < 3; ++r) {
            sql("INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO, PORCENTAJE, VARIABLEPORUD, PIDECONFIRMACION) VALUES (?, ?, ?, ?, 1)",
                {codigo, centro((i + r) % 20), propios[r], porUnidad ? 1 : 0});
            if (porUnidad) {
                sql("INSERT INTO MA_CUENTASCCOSTO_UNEG (CODIGO, UNEGOCIO, CCOSTO, PORCENTAJE) VALUES (?, '   1', ?, ?)",
                    {codigo, centro((i + r + 5) % 20), porcentajes[r] + (r == 0 ? 10 : 0)});
            }
        }
    }
    c.CommitTrans();
}

// The entry: 500 lines of the distributed accounts, as an entry's statements write them.
QStringList asiento()
{
    QStringList s;
    for (int i = 0; i < kLineas; ++i) {
        s << QStringLiteral("INSERT INTO MV_ASIENTOS (TC,Sucursal,Numero,Letra,Secuencia,Fecha,FechaSubDiario,UNegocio,Periodo,"
                            "MES_OPERATIVO,[NUMERO ASIENTO],Tipo_Reg,Cuenta,[Debe-Haber],Importe,Detalle,Moneda,Cotizacion) "
                            "VALUES ('FC','0001','00004321','A',%1,'15/03/2025','15/03/2025','   1','2025',3,@@@@9999,'VTAS',"
                            "'%2','D',%3,'Gastos del mes, sucursal ''centro''','   1',1)")
                 .arg(i + 1)
                 .arg(cuenta(i % kCuentas))
                 .arg(base::Currency::fromRaw(10000 * (i + 1) + 1234567).toSqlText());
    }
    return s;
}

// Whether the rows of every line add up to its amount, read back from the statements.
bool cuadra(const QStringList& lineas, const QString& texto)
{
    QHash<QString, base::Currency> porLinea;
    for (const QString& s : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const auto ins = costcentres::LeerInsercion(s);
        if (!ins) { return false; }
        porLinea[ins->valor(0, QStringLiteral("SECUENCIA")).texto] +=
            costcentres::NumeroSQL(ins->valor(0, QStringLiteral("Importe")).texto).value_or(base::Currency());
    }
    for (const QString& l : lineas) {
        const auto ins = costcentres::LeerInsercion(l);
        if (porLinea.value(ins->valor(0, QStringLiteral("Secuencia")).texto) !=
            costcentres::NumeroSQL(ins->valor(0, QStringLiteral("Importe")).texto)) {
            return false;
        }
    }
    return porLinea.size() == lineas.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    QApplication app(argc, argv);
    const auto argumentos = bench::leerArgumentos("bench_ccosto", app.arguments());
    if (!argumentos) { return 2; }
    const int repeticiones = argumentos->repeticiones;
    if (!bench::prepararBase("bench_ccosto", *argumentos, QStringLiteral("ccosto.db"), cargarDatos)) { return 1; }
    startup::sesion().CantidadDecimales = QStringLiteral("2");
    startup::sesion().UnidadNegocioUsuario = QStringLiteral("   1");

    // Nothing here may need the dialog: one that opens is closed and the run reported.
    bool dialogo = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&dialogo] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            dialogo = true;
            w->close();
        }
    });
    vigia.start(50);

    const QStringList lineas = asiento();
    double mejor = -1;
    double hallar = 0;
    double escribir = 0;
    QString resultado;
    try {
        for (int r = 0; r < repeticiones; ++r) {
            QElapsedTimer t;
            t.start();
            costcentres::ClsCCosto cls;
            if (!cls.HayCuentasCC(lineas) || cls.Lineas.size() != kLineas) {
                std::fprintf(stderr, "bench_ccosto: the distributed lines were not found\n");
                return 1;
            }
            const double h = double(t.nsecsElapsed()) / 1e6;
            resultado = cls.SCriptCCosto(true);
            const double total = double(t.nsecsElapsed()) / 1e6;
            if (mejor < 0 || total < mejor) {
                mejor = total;
                hallar = h;
                escribir = total - h;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_ccosto: %s\n", e.what());
        return 1;
    }
    if (dialogo) {
        std::fprintf(stderr, "bench_ccosto: a line asked for confirmation\n");
        return 1;
    }
    std::printf("entry of %d distributed lines: best %.1f ms (finding %.1f ms, loading and writing %.1f ms), "
                "%lld statements, rows add up to their lines: %s\n",
                kLineas, mejor, hallar, escribir, static_cast<long long>(resultado.count(QStringLiteral("INSERT INTO"))),
                cuadra(lineas, resultado) ? "yes" : "NO");
    suite::LiberarInstancias();
    return 0;
}
