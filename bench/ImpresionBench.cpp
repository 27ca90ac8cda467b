// Times the print data of one invoice of 500 item lines with lots and dispatch data, and of
// one collection receipt of 200 applications, on a new SQLite file built from the schema with
// those two vouchers and what they read. Prints, for each, the best time of the runs, the
// statements one run executes and the rows it writes. Then times the invoice printed into a
// PDF file (print data, form and file, from the call to the closed file) and an accounting
// entry of 2,000 lines printed into a PDF file, and the peak memory of the process. Then the
// invoice and the receipt printed into a PDF file as whole processes (a run of this program
// that opens the database, prints and ends: --proceso) against a plain Qt program that writes
// a PDF of the same text (bench_pdf_plano), in turns, medians of the runs: once with the text
// alone in the report's face, once with the text in the same faces and with the same pictures
// as the printed voucher, which Qt embeds at a cost of its own per face and per picture. Both
// sides start as the program does, with its allocator settings (base::PrepararAsignador).
// Last, an amount formatted with a mask (base::Format) against Qt's own formatting of a number.
//
//   bench_impresion SCHEMA.sql WORKDIR [--repeat N]
//   bench_impresion --proceso WORKDIR TC ID   (one print of a voucher, WORKDIR made by the above)

#include "BaseBench.h"

#include "printing/DatosImpresion.h"
#include "printing/ImpresionComprobante.h"
#include "printing/ImpresionAsientos.h"

#include "platform/ado/Ado.h"
#include "platform/base/Asignador.h"
#include "platform/base/Vb.h"
#include "startup/MotorImpresion.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QString n(qint64 v, int ancho) { return QString::number(v).rightJustified(ancho, QLatin1Char('0')); }

// The two vouchers and what their print data reads.
void cargarDatos(ado::Connection& c)
{
    auto sql = [&c](const char* s, const QVariantList& v = {}) { c.ExecuteBound(QString::fromUtf8(s), v); };
    c.BeginTrans();
    sql("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('X', 'CantidadDecimales', '2')");
    sql("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('X', 'CUIT', '30-71234567-9')");
    sql("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('X', 'IncluirCuitLibrador', 'SI')");
    sql("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('X', 'CobranzasCopiasPorPagina', '2')");
    sql("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('X', 'CobranzasItems', '12')");
    sql("INSERT INTO ta_monedas (CODIGO, DESCRIPCION) VALUES ('2', 'Dólares')");
    sql("INSERT INTO TA_AFIP_MONEDAS (MONEDA, CODIGOAFIP) VALUES ('2', 'DOL')");
    sql("INSERT INTO TA_AFIP_COMPROBANTES (TC, LETRA, CREDITO, CODIGOAFIP) VALUES ('FC', 'A', 0, 1)");
    sql("INSERT INTO TA_AFIP_DOCUMENTOS (DOCUMENTOTIPO, CODIGOAFIP) VALUES ('CUIT', 80)");
    sql("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('2025-03-10 16:00:00', 1052.75)");
    for (const char* cuenta : {"INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES ('1110100001', 'Caja', 'EF')",
                               "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES ('1110100003', 'Valores', 'CH')",
                               "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES ('1110300001', 'Visa', 'TJ')",
                               "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES ('1150200001', 'Ret IVA', 'RI')",
                               "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES ('1150200002', 'Ret Gan', 'RG')",
                               "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1120100001', 'Cliente')",
                               "INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('011', 'Banco Nación')"}) {
        sql(cuenta);
    }

    // FC 0099-00000001 A: 500 item lines of 40 articles over 100 lots, half of them listed by
    // their serial, half of them dispatches; tasks and remarks.
    const QString factura = QStringLiteral("009900000001A");
    sql("INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, MONEDA, IMPORTE, CODCPTEAFIP, DOCUMENTOTIPO, "
        "DOCUMENTONUMERO, CONDICIONIVA) VALUES ('FC', ?, 1, '2025-03-10 00:00:00', '1120100001', '2', 123456.78, 1, 'CUIT', "
        "'20-12345678-6', '1')",
        {factura});
    sql("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('FC', ?, '74123456789012')", {factura});
    for (int a = 0; a < 40; ++a) {
        sql("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CODIGOARTPROVEEDOR) VALUES (?, ?, ?)",
            {QStringLiteral("ART-") + n(a, 3), QStringLiteral("Artículo %1").arg(a), QStringLiteral("PRV-") + n(a, 3)});
    }
    for (int l = 0; l < 100; l += 2) {
        sql("INSERT INTO stk_despachos (NROLOTE, CONTROLADOPOR, DESCRIPCION) VALUES (?, ?, 'CHINA')",
            {QStringLiteral("LOTE-") + n(l, 3), QStringLiteral("DA-") + n(l, 4)});
    }
    for (int i = 0; i < 500; ++i) {
        sql("INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, "
            "TOTAL, IMPORTE_S_IVA, ALICIVA, NRO_LOTE, NRO_SERIE, CANTIDAD_ORIGEN) VALUES ('FC', ?, 1, ?, ?, 'UN', 2, 10.5, 21, "
            "10.5, 21, ?, ?, 2)",
            {factura, QStringLiteral("ART-") + n(i % 40, 3), QStringLiteral("Artículo de D'Angelo %1").arg(i),
             QStringLiteral("LOTE-") + n(i % 100, 3), i % 4 < 2 ? QStringLiteral("1") : QString()});
    }
    for (int t = 0; t < 3; ++t) {
        sql("INSERT INTO V_MV_CPTETareas (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION, DESCRIPCIONADICIONAL, HORAS, "
            "VALORHORA, TOTAL) VALUES ('FC', ?, 1, ?, 'Tarea', 'Detalle {1}', 90, 100, 150)",
            {factura, QStringLiteral("T%1").arg(t)});
    }
    for (const char* tipo : {"EN", "OC", "OC", "PP"}) {
        sql("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, IMPORTE, IMPORTE_S_IVA) "
            "VALUES ('FC', ?, 1, ?, 'Texto', 121, 100)",
            {factura, QString::fromLatin1(tipo)});
    }

    // CB 0099-00000001 X: 200 applications to 200 invoices, paid by five media.
    const QString recibo = QStringLiteral("009900000001X");
    for (int i = 0; i < 200; ++i) {
        const QString origen = QStringLiteral("0099") + n(1000 + i, 8) + QLatin1Char('B');
        sql("INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, IMPORTE) VALUES ('FC', ?, 1, "
            "'2025-02-10 00:00:00', '1120100001', 100)",
            {origen});
        sql("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
            "LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('1120100001', 'CB', '0099', '00000001', 'X', 'FC', "
            "'0099', ?, 'B', 100, 'CB', ?)",
            {n(1000 + i, 8), recibo});
        sql("INSERT INTO VE_SALDOAPLICACION (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, CUENTA, SALDO) VALUES "
            "('FC', '0099', ?, 'B', '1120100001', 0)",
            {n(1000 + i, 8)});
    }
    sql("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES ('FC', 1, 'VENTAS')");
    int secuencia = 0;
    for (const char* cuenta : {"1120100001", "1110100001", "1110100003", "1110300001", "1150200001", "1150200002"}) {
        sql("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, CUENTA, IMPORTE, DETALLE, IDBANCO, "
            "NROCOMPROBANTEBANCARIO, TJ_CUOTAS) VALUES ('CB', '0099', '00000001', 'X', ?, '2025-03-20 00:00:00', ?, 1000, "
            "'Cobranza', '011', '12345678', 3)",
            {++secuencia, QString::fromLatin1(cuenta)});
    }
    sql("INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, IMPORTE) VALUES ('CB', ?, 1, "
        "'2025-03-20 00:00:00', '1120100001', 20000)",
        {recibo});

    // An entry of 2,000 lines (NCPE 0099-00000001 A, entry 7 of March 2025).
    for (int i = 0; i < 2000; ++i) {
        sql("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], "
            "CUENTA, [DEBE-HABER], IMPORTE, DETALLE) VALUES ('NCPE', '0099', '00000001', 'A', ?, '2025-03-20 00:00:00', 2025, 3, "
            "7, ?, ?, 12.34, 'Renglón')",
            {i + 1, i % 2 ? QStringLiteral("1110100001") : QStringLiteral("1120100001"), i % 2 ? QStringLiteral("H") : QStringLiteral("D")});
    }
    c.CommitTrans();
}

struct Cifras {
    double mejorMs = -1;
    printing::ResultadoDatos resultado;
};

Cifras medir(int repeticiones, const std::function<printing::ResultadoDatos()>& corrida)
{
    Cifras c;
    for (int i = 0; i < repeticiones; ++i) {
        QElapsedTimer t;
        t.start();
        c.resultado = corrida();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (c.mejorMs < 0 || ms < c.mejorMs) { c.mejorMs = ms; }
    }
    return c;
}

void imprimir(const char* nombre, const Cifras& c)
{
    std::printf("%s: best %.1f ms, %ld statements, %ld rows, %s%s\n", nombre, c.mejorMs, c.resultado.sentencias,
                c.resultado.filas, c.resultado.completos() ? "complete" : "NOT complete: ",
                qPrintable(c.resultado.motivos.join(QStringLiteral("; "))));
}

// The peak resident memory of the process, in MiB (VmHWM).
double picoMemoriaMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) { return -1; }
    for (const QByteArray& l : f.readAll().split('\n')) {
        if (l.startsWith("VmHWM:")) { return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0; }
    }
    return -1;
}

// The pages of a PDF file as its page objects count them.
int paginas(const QString& pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly)) { return -1; }
    const QByteArray b = f.readAll();
    return int(b.count("/Type /Page") - b.count("/Type /Pages"));
}

double mejorMs(int repeticiones, const std::function<bool()>& corrida, bool& ok)
{
    double mejor = -1;
    ok = true;
    for (int i = 0; i < repeticiones; ++i) {
        QElapsedTimer t;
        t.start();
        ok = corrida() && ok;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (mejor < 0 || ms < mejor) { mejor = ms; }
    }
    return mejor;
}

void prepararSesion(const QString& carpeta)
{
    startup::sesion().Estacion = QStringLiteral("BENCH|IMPRESION");
    // This machine, as the station start-up makes of it.
    suite::Sistema().setIdentidad(QStringLiteral("BENCH"), QStringLiteral("IMPRESION"));
    startup::sesion().CantidadDecimales = QStringLiteral("2");
    startup::setCarpetaDelPrograma(carpeta);
}

// One print of a voucher by a process of its own, the way the automatic voucher mail prints
// it: the database opened, the print data written, the form printed into the file.
int imprimirUnaVez(const QString& carpeta, const QString& tc, const QString& id)
{
    if (!bench::conectar("bench_impresion", carpeta + QStringLiteral("/impresion.db"))) { return 1; }
    prepararSesion(carpeta);
    startup::MotorImpresion().setCarpetaReportes(carpeta);
    const printing::ResultadoImpresion r = printing::ImprimirComprobanteEnPdf(tc, id, carpeta + QStringLiteral("/proceso.pdf"));
    startup::LiberarMotorImpresion();
    suite::LiberarInstancias();
    if (!r.impreso) { std::fprintf(stderr, "bench_impresion: %s\n", qPrintable(r.motivos.join(QStringLiteral("; ")))); }
    return r.impreso ? 0 : 1;
}

struct Proceso {
    double paredMs = -1;   // from the start to the end of the process
    double cpuMs = -1;     // user and system time of the process
};

double msDe(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

Proceso correr(const QString& programa, const QStringList& argumentos)
{
    rusage antes{};
    getrusage(RUSAGE_CHILDREN, &antes);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(programa, argumentos);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) { return {}; }
    Proceso r;
    r.paredMs = double(t.nsecsElapsed()) / 1e6;
    rusage despues{};
    getrusage(RUSAGE_CHILDREN, &despues);
    r.cpuMs = msDe(despues.ru_utime) + msDe(despues.ru_stime) - msDe(antes.ru_utime) - msDe(antes.ru_stime);
    return r;
}

double mediana(QList<double> v)
{
    if (v.isEmpty()) { return -1; }
    std::sort(v.begin(), v.end());
    const qsizetype m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// What a poppler tool prints for a PDF file; empty when the tool does not run.
QString salidaDe(const QString& herramienta, const QStringList& argumentos)
{
    QProcess p;
    p.start(herramienta, argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) { return {}; }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The faces a PDF file embeds, by their PostScript names (pdffonts).
QStringList carasDe(const QString& pdf)
{
    QStringList caras;
    const QStringList lineas = salidaDe(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lineas.size(); ++i) {
        QString nombre = lineas[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (nombre.size() > 7 && nombre[6] == QLatin1Char('+')) { nombre.remove(0, 7); }   // a subset's tag
        if (!nombre.isEmpty()) { caras << nombre; }
    }
    return caras;
}

// The pictures a PDF file holds, each written to a file of its own in carpeta (pdfimages).
QStringList imagenesDe(const QString& pdf, const QString& carpeta)
{
    QDir(carpeta).removeRecursively();
    QDir().mkpath(carpeta);
    salidaDe(QStringLiteral("pdfimages"), {QStringLiteral("-all"), pdf, carpeta + QStringLiteral("/imagen")});
    QStringList archivos;
    for (const QString& f : QDir(carpeta).entryList(QDir::Files, QDir::Name)) { archivos << QDir(carpeta).filePath(f); }
    return archivos;
}

struct Medianas {
    double pared = -1;
    double cpu = -1;
};

// A voucher's whole process against the plain program's, in turns (the machine is shared:
// a burst of load falls on both alike), medians of the runs. The plain program runs twice a
// round: with the text alone in one face, and with the text in the voucher's faces and with
// its pictures, which is what Qt has to write for the voucher's page content.
void compararProcesos(const char* nombre, const QString& carpeta, const QString& tc, const QString& id, const QString& pdf,
                      int repeticiones)
{
    // The plain program writes the text that the printed voucher shows.
    const QString texto = carpeta + QStringLiteral("/texto-") + tc + QStringLiteral(".txt");
    QProcess extraer;
    extraer.start(QStringLiteral("pdftotext"), {pdf, texto});
    if (!extraer.waitForFinished(60000) || extraer.exitCode() != 0) {
        std::printf("whole process: pdftotext (poppler-utils) is needed\n");
        return;
    }
    const QStringList caras = carasDe(pdf);
    const QStringList imagenes = imagenesDe(pdf, carpeta + QStringLiteral("/imagenes-") + tc);
    const QString propio = QCoreApplication::applicationFilePath();
    const QString plano = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_pdf_plano");
    const QStringList argumentosPropios{QStringLiteral("--proceso"), carpeta, tc, id};
    // The text alone, in the report's own face: the first the voucher embeds that is neither
    // bold nor slanted.
    QStringList argumentosPlanos{texto, carpeta + QStringLiteral("/plano.pdf")};
    for (const QString& c : caras) {
        if (!c.contains(QRegularExpression(QStringLiteral("bold|oblique|italic"), QRegularExpression::CaseInsensitiveOption))) {
            argumentosPlanos << QStringLiteral("--face") << c;
            break;
        }
    }
    QStringList argumentosPaginas{texto, carpeta + QStringLiteral("/plano-caras.pdf")};
    for (const QString& c : caras) { argumentosPaginas << QStringLiteral("--face") << c; }
    for (const QString& i : imagenes) { argumentosPaginas << QStringLiteral("--picture") << i; }
    const QList<QStringList> corridas{argumentosPropios, argumentosPlanos, argumentosPaginas};
    const QStringList programas{propio, plano, plano};
    for (qsizetype k = 0; k < corridas.size(); ++k) { correr(programas[k], corridas[k]); }   // the files in the page cache
    QList<QList<double>> pared(corridas.size()), cpu(corridas.size());
    const int rondas = std::max(repeticiones, 7);
    for (int i = 0; i < rondas; ++i) {
        for (qsizetype k = 0; k < corridas.size(); ++k) {
            const Proceso r = correr(programas[k], corridas[k]);
            if (r.paredMs < 0) {
                std::printf("whole process: a run of %s failed\n", qPrintable(QFileInfo(programas[k]).fileName()));
                return;
            }
            pared[k] << r.paredMs;
            cpu[k] << r.cpuMs;
        }
    }
    QList<Medianas> m;
    for (qsizetype k = 0; k < corridas.size(); ++k) { m << Medianas{mediana(pared[k]), mediana(cpu[k])}; }
    const auto bytes = [&carpeta](const char* archivo) {
        return static_cast<long long>(QFileInfo(carpeta + QLatin1Char('/') + QLatin1String(archivo)).size());
    };
    std::printf("%s into a PDF file, whole process: %.1f ms wall %.1f ms cpu (%lld bytes) | plain Qt program, the same "
                "text in one face, the same allocator settings: %.1f ms wall %.1f ms cpu (%lld bytes), ratio wall %.2f cpu %.2f | "
                "the same text in the same %lld faces with the same %lld pictures: %.1f ms wall %.1f ms cpu (%lld bytes), "
                "ratio wall %.2f cpu %.2f (medians of %d)\n",
                nombre, m[0].pared, m[0].cpu, bytes("proceso.pdf"), m[1].pared, m[1].cpu, bytes("plano.pdf"),
                m[0].pared / m[1].pared, m[0].cpu / m[1].cpu, static_cast<long long>(caras.size()),
                static_cast<long long>(imagenes.size()), m[2].pared, m[2].cpu, bytes("plano-caras.pdf"), m[0].pared / m[2].pared,
                m[0].cpu / m[2].cpu, rondas);
}

// An amount written with a mask, as the reports and the print data write them, against Qt's
// own formatting of the same number with two decimals and the group separator.
void compararFormato()
{
    constexpr int kVeces = 200000;
    QList<double> importes;
    importes.reserve(1000);
    for (int i = 0; i < 1000; ++i) { importes << (i * 7919 % 100000000) / 100.0 * (i % 5 == 0 ? -1 : 1); }
    const QLocale local(QLocale::Spanish, QLocale::Argentina);
    qsizetype largo = 0;
    const auto medir = [&](const std::function<QString(double)>& formatear) {
        double mejor = -1;
        for (int r = 0; r < 3; ++r) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < kVeces; ++i) { largo += formatear(importes[i % importes.size()]).size(); }
            const double us = double(t.nsecsElapsed()) / 1e3 / kVeces;
            if (mejor < 0 || us < mejor) { mejor = us; }
        }
        return mejor;
    };
    const double conMascara = medir([](double v) { return base::Format(v, QStringLiteral("###,###,###,##0.00")); });
    const double sinSeparadores = medir([](double v) { return base::Format(v, QStringLiteral("############0.00")); });
    const double qt = medir([&local](double v) { return local.toString(v, 'f', 2); });
    std::printf("an amount formatted: Format \"###,###,###,##0.00\" %.3f us, \"############0.00\" %.3f us | Qt's "
                "QLocale::toString(v, 'f', 2) %.3f us | ratio %.2f and %.2f (best of 3 x %d; %lld characters)\n",
                conMascara, sinSeparadores, qt, conMascara / qt, sinSeparadores / qt, kVeces, static_cast<long long>(largo));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("TZ")) { qputenv("TZ", ":/etc/localtime"); }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    base::PrepararAsignador();   // as the program's start-up sets it
    QGuiApplication app(argc, argv);
    if (app.arguments().size() == 5 && app.arguments()[1] == QLatin1String("--proceso")) {
        return imprimirUnaVez(app.arguments()[2], app.arguments()[3], app.arguments()[4]);
    }
    const auto argumentos = bench::leerArgumentos("bench_impresion", app.arguments());
    if (!argumentos) { return 2; }
    const int repeticiones = argumentos->repeticiones;
    const QString carpeta = argumentos->carpeta;
    if (!bench::prepararBase("bench_impresion", *argumentos, QStringLiteral("impresion.db"), cargarDatos)) { return 1; }
    prepararSesion(carpeta);
    // The tax authority's picture of the program folder, which the electronic invoice carries.
    QImage afip(120, 60, QImage::Format_RGB32);
    afip.fill(Qt::white);
    afip.save(carpeta + QStringLiteral("/AFIP.PNG"), "PNG");

    const Cifras factura = medir(repeticiones, [] {
        return printing::DatosComprobante(QStringLiteral("FC"), QStringLiteral("009900000001A"));
    });
    const Cifras recibo = medir(repeticiones, [] {
        QStringList formulas;
        return printing::DatosRecibo(QStringLiteral("CB"), QStringLiteral("009900000001X"), QString(), formulas);
    });
    imprimir("invoice, 500 item lines with lots and dispatches", factura);
    imprimir("receipt, 200 applications", recibo);

    // The forms the build puts next to this program, in the program folder.
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& f : bin.entryList({QStringLiteral("*.rpt")}, QDir::Files)) {
        QFile::remove(carpeta + QLatin1Char('/') + f);
        QFile::copy(bin.filePath(f), carpeta + QLatin1Char('/') + f);
    }
    startup::MotorImpresion().setCarpetaReportes(carpeta);
    const QString pdf = carpeta + QStringLiteral("/factura.pdf");
    QStringList motivos;
    bool ok = false;
    const double facturaPdf = mejorMs(repeticiones, [&] {
        const printing::ResultadoImpresion r = printing::ImprimirComprobanteEnPdf(QStringLiteral("FC"), QStringLiteral("009900000001A"), pdf);
        motivos = r.motivos;
        return r.impreso;
    }, ok);
    std::printf("invoice of 500 item lines into a PDF file: best %.1f ms, %lld bytes, %d pages, %s%s\n", facturaPdf,
                static_cast<long long>(QFileInfo(pdf).size()), paginas(pdf), ok ? "written" : "NOT written: ",
                qPrintable(motivos.join(QStringLiteral("; "))));

    report::ImpresorReportes& motor = startup::MotorImpresion();
    const QString asiento = carpeta + QStringLiteral("/asiento.pdf");
    const double asientoPdf = mejorMs(repeticiones, [&] {
        QFile::remove(asiento);
        motor.setDestino(motor.DestinoArchivo());
        motor.OpcionExportacion(QStringLiteral("PrintFileName"), asiento);
        motor.OpcionExportacion(QStringLiteral("PrintFileType"), report::ImpresorReportes::FormatoPdf);
        printing::AsientoImpreso a{QStringLiteral("NCPE"), QStringLiteral("0099"), QStringLiteral("00000001"), QStringLiteral("A"),
                                   QStringLiteral("3"), QStringLiteral("7"), 2025};
        printing::ImprimirReporteAsiento(motor, QStringLiteral("Asientos"), printing::FormulaSeleccionAsiento(a, true));
        return QFileInfo::exists(asiento);
    }, ok);
    std::printf("entry of 2,000 lines into a PDF file: best %.1f ms, %lld bytes, %d pages, %s\n", asientoPdf,
                static_cast<long long>(QFileInfo(asiento).size()), paginas(asiento), ok ? "written" : "NOT written");
    std::printf("peak memory: %.1f MiB\n", picoMemoriaMiB());
    // The receipt's own file, whose text the plain program writes.
    const QString reciboPdf = carpeta + QStringLiteral("/recibo.pdf");
    const printing::ResultadoImpresion r = printing::ImprimirComprobanteEnPdf(QStringLiteral("CB"), QStringLiteral("009900000001X"), reciboPdf);
    if (!r.impreso) { std::printf("receipt into a PDF file: NOT written: %s\n", qPrintable(r.motivos.join(QStringLiteral("; ")))); }
    startup::LiberarMotorImpresion();
    suite::LiberarInstancias();

    compararProcesos("invoice of 500 item lines", carpeta, QStringLiteral("FC"), QStringLiteral("009900000001A"), pdf, repeticiones);
    if (r.impreso) {
        compararProcesos("receipt of 200 applications", carpeta, QStringLiteral("CB"), QStringLiteral("009900000001X"), reciboPdf,
                         repeticiones);
    }
    compararFormato();
    return 0;
}
