// The print data of the demo company's invoice, delivery note, collection and payment, end to
// end: the rows each run leaves for the station, read back, and the QR image decoded.

#include "printing/ComunesImpresion.h"
#include "printing/DatosImpresion.h"
#include "printing/ImagenQR.h"
#include "printing/ImporteEnLetras.h"
#include "printing/ImpresionAsientos.h"
#include "printing/ImpresionComprobante.h"

#include "DecodificarQR.h"
#include "platform/report/PdfText.h"
#include "PruebaImpresion.h"

#include "platform/dialogs/PrintDialogs.h"
#include "startup/MotorImpresion.h"
#include "startup/ParametrosInicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace printing;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The text of a PDF as pdftotext (poppler-utils) reads it (disposicion: laid out as on the page).
QString textoPdf(const QString& pdf, bool disposicion = false)
{
    QProcess p;
    p.start(q("pdftotext"), disposicion ? QStringList{q("-layout"), pdf, q("-")} : QStringList{pdf, q("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) { return q("<pdftotext failed>"); }
    return QString::fromUtf8(p.readAllStandardOutput());
}

class DemoImpresionTest : public PruebaDemo {};

// A number of the JSON object that a QR of the tax authority carries (after "?p=", in Base64),
// as it is written there.
QString numeroDelQr(const QString& texto, const QString& clave)
{
    const qsizetype p = texto.indexOf(q("?p="));
    if (p < 0) { return {}; }
    const QString objeto = QString::fromUtf8(QByteArray::fromBase64(texto.mid(p + 3).toLatin1()));
    return QRegularExpression(q("\"%1\":(-?[0-9.]+)").arg(clave)).match(objeto).captured(1);
}

TEST_F(DemoImpresionTest, TheElectronicInvoice)
{
    const ResultadoDatos r = DatosComprobante(q("FC"), q("000900000001A"));
    ASSERT_EQ(textoEstado(r.estado), q("Completos")) << motivos(r).toStdString();
    EXPECT_EQ(filas(q("TIPO")), (QStringList{q(""), q("3"), q("M"), q("3"), q("TA"), q("TA"), q("3"), q("M"), q("3"), q("IN"),
                                             q("IN"), q("XX"), q("IN"), q("IN"), q("ZZ"), q("3"), q("M"), q("3"), q("OC"), q("OC"),
                                             q("")}));
    EXPECT_EQ(filas(q("SECCION"), q("PC-CAJA|ANA"), q("TIPO IN ('XX', 'ZZ')")),
              (QStringList{q("IMP-0042 - DA-7788 Orig.CHINA"), q("L-2024-01   M1")}));
    QStringList lotes;
    for (const QString& f : filas(q("COLUMNA1,COLUMNA4,COLUMNA6,COLUMNA8"), q("PC-CAJA|ANA"), q("TIPO = 'IN'"))) {
        lotes << f.trimmed();
    }
    EXPECT_EQ(lotes, (QStringList{q("CEM-PORT-50|10|98500,00|L-2024-01 /DA-4512/Orig.BRASIL"), q("HIE-08-12|5|34000,00|IMP-0042"),
                                  q("HIE-10-12|3|31500,00|IMP-0042"), q("MAL-SIMA-15|2|62000,00|M1")}));
    const QStringList tareas = filas(q("COLUMNA2,COLUMNA4,COLUMNA6"), q("PC-CAJA|ANA"), q("TIPO = 'TA'"));
    ASSERT_EQ(tareas.size(), 2);
    EXPECT_EQ(tareas[0], q("{\\rtf1\\ansi\\deff0 Armado y regulaci\\u243?n\r\n   Revisi\\u243?n \\{modelo 2019\\} con llave "
                           "3/4\\\\ de D'Angelo}|02:00|36000,00"));
    EXPECT_TRUE(tareas[1].endsWith(q("|00:30|9000,00")));
    EXPECT_EQ(filas(q("COLUMNA2,COLUMNA6,COLUMNA7,COLUMNA12,COLUMNA13"), q("PC-CAJA|ANA"), q("TIPO = 'OC'")),
              (QStringList{q("Flete a obra|10000,00|10000,00|11/03/2025 00:00:00|000900000007X"),
                           q("Descuento {especial} de DAngelo|0,00|0,00|<null>|<null>")}));
    const QStringList comunes = filas(q("IMPORTEENLETRAS,ENCABEZADO"));
    EXPECT_EQ(QSet<QString>(comunes.begin(), comunes.end()).values(),
              QStringList{q(" trescientos veintisiete mil novecientos diez Pesos con 00/100|Obra: Barrio Jardín, lote 14 - "
                            "entrega de D'Angelo")});

    // The QR image carries the voucher's values with the tax authority's codes.
    ValoresQR v;
    v.fecha = q("2025-03-10");
    v.cuit = q("30712345679");
    v.puntoVenta = 9;
    v.tipoComprobante = 1;
    v.numero = 1;
    v.importe = q("000000032791000");
    v.moneda = q("PES");
    v.tipoDocumento = 80;
    v.numeroDocumento = escalar(q("SELECT DOCUMENTONUMERO FROM V_MV_Cpte WHERE TC = 'FC' AND IDCOMPROBANTE = '000900000001A'"))
                            .toString()
                            .remove(QLatin1Char('-'));
    v.codigoAutorizacion = q("74123456789012");
    EXPECT_EQ(DecodificarQR(escalar(q("SELECT QR_AFIP FROM AUX_MV_CPTEQR WHERE USUARIO = 'PC-CAJA|ANA'")).toByteArray()), TextoQR(v));
    EXPECT_EQ(escalar(q("SELECT MUESTRA_LOGO FROM AUX_MV_CPTEQR")).toString(), q("IZ"));
    EXPECT_FALSE(escalar(q("SELECT LOGO_EMPRESA FROM AUX_MV_CPTEQR")).isNull());

    // The invoice in dollars carries the day's last rate.
    ASSERT_EQ(DatosComprobante(q("FC"), q("000900000002A")).estado, EstadoDatos::Completos);
    v.numero = 2;
    v.importe = q("000000000121000");
    v.moneda = q("DOL");
    v.cotizacion = q("0000000001052750000");
    v.codigoAutorizacion = q("74123456789013");
    EXPECT_EQ(DecodificarQR(escalar(q("SELECT QR_AFIP FROM AUX_MV_CPTEQR")).toByteArray()), TextoQR(v));
    EXPECT_EQ(filas(q("IMPORTEENLETRAS")).first(), q(" mil doscientos diez Dólares con 00/100"));
}

TEST_F(DemoImpresionTest, TheDeliveryNoteOfAnOrderNote)
{
    const ResultadoDatos r = DatosComprobante(q("RM"), q("000900000001R"));
    ASSERT_EQ(textoEstado(r.estado), q("Completos")) << motivos(r).toStdString();
    EXPECT_EQ(filas(q("TIPO,COLUMNA1,COLUMNA4,CANTIDAD_ORIGEN")),
              (QStringList{q("|<null>|<null>|<null>"), q("3|<null>|<null>|<null>"), q("M|<null>|<null>|<null>"),
                           q("3|<null>|<null>|<null>"), q("IN|LAD-COMUN|500|<null>"), q("3|<null>|<null>|<null>"),
                           q("M|<null>|<null>|<null>"), q("3|<null>|<null>|<null>"),
                           q("IN|CEM-PORT-50|0|10"), q("IN|CAL-HID-25|0|20")}));
}

TEST_F(DemoImpresionTest, TheCollection)
{
    QStringList formulas;
    const ResultadoDatos r = DatosRecibo(q("CB"), q("000900000001X"), QString(), formulas);
    ASSERT_EQ(textoEstado(r.estado), q("Completos")) << motivos(r).toStdString();
    EXPECT_EQ(r.filas, 24) << "10 rows and 2 blank ones, in 2 copies";
    EXPECT_EQ(filas(q("TIPO"), q("PC-CAJA|ANA"), q("TIPO = '2'")).size(), 12);
    EXPECT_EQ(filas(q("COLUMNA2,COLUMNA3,COLUMNA4,COLUMNA5,COLUMNA6,COLUMNA7,COLUMNA8"), q("PC-CAJA|ANA"), q("TIPO = '1'")),
              (QStringList{q("FC-000900000001A|327910,00|Caja Central|<null>|<null>|<null>|130000,00"),
                           q("FC-000900000003A|22385,00|Valores a depositar|CH-0012345 (30712345679)|011-Banco de la Nación "
                             "Argentina|20/04/2025|80000,00"),
                           q("<null>|<null>|Banco de la Nación Argentina Cta. Cte.|TRF00001234|011-Banco de la Nación Argentina||60000,00"),
                           q("<null>|<null>|Cupones Visa a cobrar(Propio)|CUP-778|Socio: VISA-5521| Nº Cuotas 3|40000,00"),
                           q("<null>|<null>|<null>|<null>|<null>|<null>|<null>"), q("<null>|<null>|<null>|<null>|<null>|<null>|<null>"),
                           q("<null>|<null>|<null>|<null>|<null>|<null>|<null>"), q("<null>|<null>|<null>|<null>|<null>|<null>|<null>"),
                           q("<null>|<null>|<null>|<null>|<null>|<null>|<null>"),
                           q("<null>|<null>|NC|<null>|NC 000900000001A|<null>|12100,00"),
                           q("<null>|<null>|  |<null>|<null>|<null>|<null>"), q("<null>|<null>|  |<null>|<null>|<null>|<null>")}));
    EXPECT_EQ(formulas,
              (QStringList{QString(), q("Prm_ImporteCpte = '350295,00'"), q("Prm_ImporteAplicado = '350295.00'"),
                           q("Prm_ImporteSaldo = '0,00'"),
                           q("Prm_ImporteEnLetras = 'Trescientos Veintidos Mil Cien Pesos Con 00/100'"),
                           q("Prm_ImporteMP = '322100,00'"), q("Prm_RetGanancias = '2500,00'"), q("Prm_RetIVA = '3000,00'"),
                           q("Prm_RetIBrtos = '4000,00'"), q("Prm_RetSUSS = '1500,00'"), q("Prm_DescuentosOtorgados = '17195,00'"),
                           q("Prm_Concepto = 'Cobranza 0009-00000001 X - entregó D''Angelo'")}));
}

TEST_F(DemoImpresionTest, ThePayment)
{
    const QString proveedor = escalar(q("SELECT CUENTA FROM C_MV_Cpte WHERE TC = 'OPG' AND IDCOMPROBANTE = '000900000001X'")).toString();
    ASSERT_FALSE(proveedor.isEmpty());
    QStringList formulas;
    const ResultadoDatos r = DatosRecibo(q("OPG"), q("000900000001X"), proveedor, formulas);
    ASSERT_EQ(textoEstado(r.estado), q("Completos")) << motivos(r).toStdString();
    EXPECT_EQ(r.filas, 24);
    const QStringList lados = filas(q("COLUMNA2,COLUMNA4"), q("PC-CAJA|ANA"), q("TIPO = '1'"));
    ASSERT_EQ(lados.size(), 12);
    EXPECT_TRUE(lados[0].startsWith(q("FCC-")) && lados[0].endsWith(q("|Cheques diferidos a pagar(Propio)"))) << lados[0].toStdString();
    EXPECT_TRUE(lados[1].startsWith(q("FCC-")) && lados[1].endsWith(q("|Banco de Galicia Cta. Cte."))) << lados[1].toStdString();
    EXPECT_EQ(lados[2], q("<null>|<null>")) << "the withholding";
    EXPECT_EQ(lados[3], q("<null>|NCC"));
    const QString retenido = escalar(q("SELECT RETGAN_IMPORTE FROM C_MV_Cpte WHERE TC = 'OPG' AND IDCOMPROBANTE = '000900000001X'"))
                                 .toString()
                                 .replace(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_TRUE(formulas[6].startsWith(q("Prm_RetGanancias = '") + retenido)) << formulas[6].toStdString();
    // The origins come with their date and amount from their accounting entry.
    const QStringList origenes = filas(q("COLUMNA1,COLUMNA9"), q("PC-CAJA|ANA"), q("TIPO = '1' AND COLUMNA2 IS NOT NULL"));
    for (const QString& o : origenes) { EXPECT_FALSE(o.contains(q("<null>"))) << o.toStdString(); }
}

// The print data of the first voucher of every type the demo company holds on the connection
// the program runs on: each one's status and reasons, the receipts' formulas, the station's rows
// of AUX_MV_CPTE (every column but the row number) and its QR row (the QR read back, the pictures
// by their bytes).
QStringList datosDeCadaTipo()
{
    ado::Connection& c = suite::Conexion().ConexionAdo();
    QList<std::pair<QString, QString>> vales;
    {
        testdb::SinRegistro sinRegistro;
        for (ado::Recordset rs = c.OpenRecordset(q("SELECT TC, MIN(IDCOMPROBANTE) FROM V_MV_Cpte GROUP BY TC ORDER BY TC"));
             !rs.Eof(); rs.MoveNext()) {
            vales << std::pair{rs.Fields(0).toString().trimmed(), rs.Fields(1).toString()};
        }
    }
    const auto leer = [&c](const QString& sql) {
        testdb::SinRegistro sinRegistro;
        QStringList r;
        for (ado::Recordset rs = c.OpenRecordset(sql, {startup::sesion().Estacion}); !rs.Eof(); rs.MoveNext()) {
            QStringList v;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const ado::Field f = rs.Fields(i);
                if (f.Name().compare(q("ID"), Qt::CaseInsensitive) == 0) { continue; }
                if (f.IsNull()) {
                    v << q("<null>");
                } else if (f.Name().compare(q("QR_AFIP"), Qt::CaseInsensitive) == 0) {
                    v << DecodificarQR(f.Value().toByteArray());
                } else if (f.Value().metaType().id() == QMetaType::QByteArray) {
                    v << QString::fromLatin1(QCryptographicHash::hash(f.Value().toByteArray(), QCryptographicHash::Sha1).toHex());
                } else {
                    v << f.Name() + u'=' + f.toString();
                }
            }
            r << v.join(u'|');
        }
        return r;
    };
    QStringList r;
    for (const auto& [tc, id] : vales) {
        ResultadoDatos datos;
        QStringList formulas;
        if (EsTipoRecibo(tc)) {
            QString cuenta;
            {
                testdb::SinRegistro sinRegistro;
                cuenta = testdb::scalar(c, q("SELECT CUENTA FROM C_MV_Cpte WHERE TC = '%1' AND IDCOMPROBANTE = '%2'").arg(tc, id)).toString();
            }
            datos = DatosRecibo(tc, id, cuenta, formulas);
        } else {
            datos = DatosComprobante(tc, id);
        }
        r << tc + u' ' + id + u' ' + textoEstado(datos.estado) + u' ' + datos.motivos.join(u';') + u' ' + formulas.join(u';');
        r += leer(q("SELECT * FROM AUX_MV_CPTE WHERE USUARIO = ? ORDER BY ID"));
        r += leer(q("SELECT * FROM AUX_MV_CPTEQR WHERE USUARIO = ? ORDER BY TC, IDCOMPROBANTE"));
    }
    return r;
}

} // namespace

// One voucher of every type of the demo company, collections and payments among them, has its
// print data written in full; through the server's connection the rows and the QR row are the
// ones the embedded engine writes.
TEST_F(DemoImpresionTest, EveryTypeOfTheDemoCompanyHasItsPrintData)
{
    const QStringList escritos = datosDeCadaTipo();
    const QStringList vales = escritos.filter(QRegularExpression(q("^[A-Z]+ [0-9]{12}[A-Z] ")));
    EXPECT_EQ(vales.size(), 19) << vales.join(u'\n').toStdString();
    for (const QString& v : vales) { EXPECT_TRUE(v.contains(q(" Completos "))) << v.toStdString(); }
    EXPECT_GT(escritos.size(), 10 * vales.size());
    if (suite::Conexion().ConexionAdo().engine() == ado::Engine::SQLite) { return; }

    suite::Conexion().Desconectar();
    prueba::conectar(testdb::demoCompanyCopy({q("--year"), q("2025"), q("--seed"), q("7")}), q("demo"), q("sqlite"));
    const QStringList embebidos = datosDeCadaTipo();
    EXPECT_EQ(escritos, embebidos);
}

// Every voucher family of the demo company prints to a PDF with its form and the company's
// formulas, without a dialog, through the real report printer.
TEST_F(DemoImpresionTest, EveryFamilyPrintsToAPdfFile)
{
    imprimirConFormularios();
    const QString proveedor = escalar(q("SELECT CUENTA FROM C_MV_Cpte WHERE TC = 'OPG' AND IDCOMPROBANTE = '000900000001X'")).toString();
    const QString carpeta = prueba::carpetaNueva();
    struct Caso {
        const char* tc;
        QString id;
        QString cuenta;
    };
    const auto primero = [this](const char* tc) {
        return escalar(q("SELECT MIN(IDCOMPROBANTE) FROM V_MV_Cpte WHERE TC = '%1'").arg(q(tc))).toString();
    };
    for (const Caso& c : {Caso{"FC", q("000900000001A"), {}}, Caso{"NC", primero("NC"), {}}, Caso{"NP", primero("NP"), {}},
                          Caso{"RM", q("000900000001R"), {}}, Caso{"CB", q("000900000001X"), {}},
                          Caso{"OPG", q("000900000001X"), proveedor}}) {
        ASSERT_FALSE(c.id.isEmpty()) << c.tc;
        const QString pdf = carpeta + QLatin1Char('/') + q(c.tc) + q(".pdf");
        const ResultadoImpresion r = ImprimirComprobanteEnPdf(q(c.tc), c.id, pdf, c.cuenta);
        EXPECT_TRUE(r.impreso) << c.tc << " " << r.motivos.join(QLatin1Char('\n')).toStdString();
        const QString texto = textoPdf(pdf);
        EXPECT_TRUE(texto.contains(q("Distribuidora Andina S.A."))) << c.tc << texto.toStdString();
        // Every form writes the number as branch-number letter.
        const QString numero = c.id.left(4) + QLatin1Char('-') + c.id.mid(4, 8) + QLatin1Char(' ') + c.id.right(1);
        EXPECT_TRUE(texto.contains(q(c.tc) + QLatin1Char(' ') + numero)) << c.tc << texto.toStdString();
    }
    // The invoice's copy label and payment footer came with it.
    const QString factura = textoPdf(carpeta + q("/FC.pdf"));
    EXPECT_TRUE(factura.contains(q("ORIGINAL"))) << factura.toStdString();
    EXPECT_TRUE(factura.contains(q("Su pago:"))) << factura.toStdString();
}

// A machine and user of more than 50 characters together: the print rows carry the station's first 50,
// and the voucher's form selects exactly those rows.
TEST_F(DemoImpresionTest, ALongStationPrintsItsVoucher)
{
    imprimirConFormularios(q("contabilidad-sucursal-centro-01"), q("administradora.general"));
    ASSERT_EQ(startup::sesion().Estacion.size(), 50);
    const QString pdf = prueba::carpetaNueva() + q("/FC.pdf");
    const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("FC"), q("000900000001A"), pdf);
    EXPECT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
    const QString texto = textoPdf(pdf);
    for (const char* articulo : {"CEM-PORT-50", "HIE-08-12", "HIE-10-12", "MAL-SIMA-15"}) {
        EXPECT_TRUE(texto.contains(q(articulo))) << articulo << "\n" << texto.toStdString();
    }
}

// A print whose selection finds no rows writes no file and says why.
TEST_F(DemoImpresionTest, APrintThatFindsNoRowsIsNoPrint)
{
    imprimirConFormularios();
    const QString pdf = prueba::carpetaNueva() + q("/FC.pdf");
    const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("FC"), q("000900009999A"), pdf);
    EXPECT_FALSE(r.impreso);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(r.motivos.join(QLatin1Char('\n')).contains(q("no encontró filas"))) << r.motivos.join(QLatin1Char('\n')).toStdString();
}

// A voucher type no print rule gives a form (the demo's DBC vouchers) prints nothing, and the
// print says which form it did not find and where, once.
TEST_F(DemoImpresionTest, AVoucherTypeWithoutAFormSaysWhichFormAndWhere)
{
    imprimirConFormularios();
    const QString id = escalar(q("SELECT MIN(IDCOMPROBANTE) FROM V_MV_Cpte WHERE TC = 'DBC'")).toString();
    ASSERT_EQ(id.size(), 13) << "the demo has DBC vouchers";
    const QString pdf = prueba::carpetaNueva() + q("/DBC.pdf");
    const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("DBC"), id, pdf);
    EXPECT_FALSE(r.impreso);
    EXPECT_FALSE(QFile::exists(pdf));
    const QString numero = q("DBC ") + id.left(4) + QLatin1Char('-') + id.mid(4, 8) + QLatin1Char(' ') + id.right(1);
    ASSERT_EQ(r.motivos.size(), 1) << r.motivos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.motivos[0].contains(q("No se encuentra el Formulario del comprobante %1 en %2/: ninguna regla de impresión asigna uno "
                                        "al tipo DBC").arg(numero, carpetaPrograma)))
        << r.motivos[0].toStdString();
}

// A voucher of two complements prints its first one, and its QR describes that one.
TEST_F(DemoImpresionTest, TheQrDescribesTheComplementThatIsPrinted)
{
    imprimirConFormularios();
    const QString id = q("000100000001A");
    const auto importe = [&](const char* cual) {
        return escalar(q("SELECT CAST(IMPORTE AS TEXT) FROM V_MV_Cpte WHERE TC = 'FC' AND IDCOMPROBANTE = '%1' AND IDCOMPLEMENTO = "
                         "(SELECT %2(IDCOMPLEMENTO) FROM V_MV_Cpte WHERE TC = 'FC' AND IDCOMPROBANTE = '%1')")
                           .arg(id, q(cual)))
            .toString();
    };
    const QString primero = importe("MIN");
    ASSERT_NE(primero, importe("MAX")) << "the demo invoice has two complements";
    const QString pdf = prueba::carpetaNueva() + q("/FC.pdf");
    const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("FC"), id, pdf);
    ASSERT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
    const QString enLetras = ImporteEnLetras(primero, std::nullopt, q("Pesos"), q("Centavos"));
    EXPECT_TRUE(textoPdf(pdf).simplified().contains(enLetras.simplified())) << enLetras.toStdString();

    ASSERT_EQ(contar(q("AUX_MV_CPTEQR")), 1);
    const QString qr = DecodificarQR(escalar(q("SELECT QR_AFIP FROM AUX_MV_CPTEQR")).toByteArray());
    const std::optional<base::Currency> enQr = base::Currency::parse(numeroDelQr(qr, q("importe")));
    ASSERT_TRUE(enQr.has_value()) << qr.toStdString();
    EXPECT_EQ(enQr->toFixed(2), base::Currency::parse(primero)->toFixed(2));
}

// The pictures are optional: without the authority's picture and the logo the electronic
// invoice prints all the same, its picture column says "NO", and each missing file is logged
// once.
TEST_F(DemoImpresionTest, MissingPicturesLeaveTheInvoicePrinted)
{
    imprimirConFormularios();
    QFile::remove(carpetaPrograma + q("/AFIP.PNG"));
    QFile::remove(carpetaPrograma + q("/imagenes/logo.jpg"));
    const QString carpeta = prueba::carpetaNueva();
    for (const char* archivo : {"/1.pdf", "/2.pdf"}) {
        const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("FC"), q("000900000001A"), carpeta + q(archivo));
        EXPECT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(r.motivos.isEmpty()) << r.motivos.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(escalar(q("SELECT MUESTRA_LOGO FROM AUX_MV_CPTEQR")).toString(), q("NO"));
    EXPECT_TRUE(escalar(q("SELECT IMG_AFIP FROM AUX_MV_CPTEQR")).isNull());
    EXPECT_EQ(registro().filter(q("AFIP.PNG")).size(), 1) << registro().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(registro().filter(q("logo.jpg")).size(), 1) << registro().join(QLatin1Char('\n')).toStdString();
}

// Collection receipts and payments print what was collected or paid: every applied voucher and
// payment of their print rows with its amount, the total and the amount in words of their
// formulas, each copy on its page under its own label, and no value cut short.
TEST_F(DemoImpresionTest, AReceiptShowsItsRowsTotalsAndCopies)
{
    struct Caso {
        QStringList demo;   // the demo company's options
        const char* tc;
        QString id;         // empty: the first one of the type
    };
    const QString carpeta = prueba::carpetaNueva();
    // The receipt of the report, a payment order, a payment (printed as LiqOPG), and the receipt
    // that pays with every medium.
    for (const Caso& c : {Caso{{}, "CB", q("000100000002X")}, Caso{{}, "OPG", {}}, Caso{{}, "PG", {}},
                          Caso{{q("--year"), q("2025"), q("--seed"), q("7")}, "CB", q("000900000001X")}}) {
        suite::Conexion().Desconectar();
        prueba::conectar(testdb::demoCompanyCopy(c.demo));
        imprimirConFormularios();
        const QString tc = q(c.tc);
        const QString id = c.id.isEmpty() ? escalar(q("SELECT MIN(IDCOMPROBANTE) FROM C_MV_Cpte WHERE TC = '%1'").arg(tc)).toString() : c.id;
        // A payment is printed for its supplier's account.
        const QString cuenta = tc == q("CB") ? QString()
                                             : escalar(q("SELECT CUENTA FROM C_MV_Cpte WHERE TC = '%1' AND IDCOMPROBANTE = '%2'")
                                                           .arg(tc, id))
                                                   .toString();
        SCOPED_TRACE((tc + QLatin1Char(' ') + id).toStdString());
        const QString pdf = carpeta + QLatin1Char('/') + tc + id + q(".pdf");
        const ResultadoImpresion r = ImprimirComprobanteEnPdf(tc, id, pdf, cuenta);
        ASSERT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
        // What the print data gave the form: its rows and formulas.
        QStringList formulas;
        ASSERT_TRUE(DatosRecibo(tc, id, cuenta, formulas).completos());
        const auto formula = [&formulas](const QString& nombre) {
            const QStringList f = formulas.filter(QRegularExpression(q("^%1 = '").arg(nombre)));
            return f.isEmpty() ? QString() : f.first().section(QLatin1Char('\''), 1, 1);
        };
        QStringList valores;
        for (const QString& fila : filas(q("COLUMNA1,COLUMNA2,COLUMNA9,COLUMNA3,COLUMNA11,COLUMNA4,COLUMNA5,COLUMNA6,COLUMNA7,COLUMNA8"),
                                         q("PC-CAJA|ANA"), q("TIPO = '1'"))) {
            for (const QString& v : fila.split(QLatin1Char('|'))) {
                if (v != q("<null>") && !v.trimmed().isEmpty()) { valores << v.trimmed(); }
            }
        }
        ASSERT_GE(valores.size(), 6);
        const QStringList hojas = textoPdf(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(hojas.size(), 2) << "two copies, a page each";
        const char* leyendas[] = {"ORIGINAL", "DUPLICADO"};
        for (int h = 0; h < 2; ++h) {
            const QString hoja = hojas[h].simplified();
            EXPECT_TRUE(hoja.contains(q(leyendas[h]))) << hoja.toStdString();
            EXPECT_FALSE(hoja.contains(q(leyendas[1 - h]))) << hoja.toStdString();
            EXPECT_FALSE(hoja.contains(QChar(0x2026))) << "a value cut short:\n" << hoja.toStdString();
            for (const QString& v : valores) { EXPECT_TRUE(hoja.contains(v)) << v.toStdString() << "\n" << hoja.toStdString(); }
            for (const char* nombre : {"Prm_ImporteCpte", "Prm_ImporteMP", "Prm_ImporteEnLetras"}) {
                const QString valor = formula(q(nombre));
                EXPECT_FALSE(valor.isEmpty()) << nombre;
                // The totals print with their thousands grouped.
                const QString impreso = q(nombre) == q("Prm_ImporteEnLetras") ? valor.simplified() : conMiles(valor);
                EXPECT_TRUE(hoja.contains(impreso)) << nombre << " " << impreso.toStdString() << "\n" << hoja.toStdString();
            }
        }
        if (tc == q("CB") && id == q("000100000002X")) {
            // The receipt of the report: one invoice applied, two payments of half each.
            const QString hoja = hojas[0].simplified();
            EXPECT_EQ(formula(q("Prm_ImporteCpte")), q("679429,52"));
            EXPECT_EQ(hoja.count(q("339714,76")), 2) << hoja.toStdString();
            EXPECT_TRUE(hoja.contains(q("Son: Seiscientos Setenta Y Nueve Mil Cuatrocientos Veintinueve Pesos Con 52/100")))
                << hoja.toStdString();
        }
    }
}

// The other concepts of an invoice carry no quantity or price: their line shows the text and the
// amount, nothing under quantity and price, while the print rows keep what they hold there.
TEST_F(DemoImpresionTest, OtherConceptsPrintNoQuantityOrPrice)
{
    imprimirConFormularios();
    const QString pdf = prueba::carpetaNueva() + q("/FC.pdf");
    const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("FC"), q("000900000001A"), pdf);
    ASSERT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(filas(q("COLUMNA4,COLUMNA5"), q("PC-CAJA|ANA"), q("TIPO = 'OC'")), (QStringList{q("0|0"), q("0|0")}));
    const QStringList lineas = textoPdf(pdf, true).split(QLatin1Char('\n'));
    const QRegularExpression cero(q("(^|\\s)0(\\s|$)"));
    for (const auto& [concepto, importe] : {std::pair{"Flete a obra", "10000,00"}, std::pair{"Descuento {especial} de DAngelo", "0,00"}}) {
        const QStringList linea = lineas.filter(q(concepto));
        ASSERT_EQ(linea.size(), 1) << concepto;
        EXPECT_EQ(linea[0].simplified(), q(concepto) + QLatin1Char(' ') + q(importe));
        EXPECT_FALSE(linea[0].contains(cero)) << linea[0].toStdString();
    }
}

// The lines of a printed PDF as pdftotext lays them out, each with its blanks run together (and
// the "fi" ligature as two letters).
QStringList lineasPdf(const QString& pdf)
{
    QStringList lineas;
    for (const QString& l : textoPdf(pdf, true).normalized(QString::NormalizationForm_KC).split(QLatin1Char('\n'))) {
        if (!l.trimmed().isEmpty()) { lineas << l.simplified(); }
    }
    return lineas;
}

// The first line that starts with the text; -1 when there is none.
qsizetype lineaQueEmpieza(const QStringList& lineas, const QString& inicio)
{
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (lineas[i].startsWith(inicio)) { return i; }
    }
    return -1;
}

// A task's text wraps over the lines it needs, its row growing: the demo's task prints whole.
TEST_F(DemoImpresionTest, ATaskTextWrapsOverTheLinesItNeeds)
{
    imprimirConFormularios();
    const QString pdf = prueba::carpetaNueva() + q("/FC.pdf");
    const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("FC"), q("000900000001A"), pdf);
    ASSERT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.simplified().contains(q("Armado y regulación Revisión {modelo 2019} con llave 3/4\\ de D'Angelo")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QChar(0x2026))) << texto.toStdString();
    // Two lines of the page, the task's code on the first; the next task's row below them.
    const QStringList lineas = lineasPdf(pdf);
    const qsizetype primera = lineaQueEmpieza(lineas, q("ARMADO Armado y regulación "));
    ASSERT_GE(primera, 0) << lineas.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(lineas[primera].contains(q("D'Angelo"))) << lineas[primera].toStdString();
    ASSERT_LT(primera + 2, lineas.size());
    EXPECT_TRUE(lineas[primera + 1].endsWith(q("D'Angelo"))) << lineas[primera + 1].toStdString();
    EXPECT_TRUE(lineas[primera + 2].startsWith(q("FLETE "))) << lineas[primera + 2].toStdString();
}

// A code prints whole in its column: the demo's longest (12 characters) as it is, and one of the
// article code's full length (25 characters) in a smaller font, on one line.
TEST_F(DemoImpresionTest, CodesPrintWholeInTheirColumn)
{
    imprimirDemo({});
    const QString carpeta = prueba::carpetaNueva();
    for (const auto& [tc, id] : {std::pair{"ND", "000200000001A"}, std::pair{"TKFC", "000100000003A"}, std::pair{"FP", "000100000009A"}}) {
        const QString pdf = carpeta + QLatin1Char('/') + q(tc) + q(".pdf");
        const ResultadoImpresion r = ImprimirComprobanteEnPdf(q(tc), q(id), pdf);
        ASSERT_TRUE(r.impreso) << tc << " " << r.motivos.join(QLatin1Char('\n')).toStdString();
        const QString texto = textoPdf(pdf);
        EXPECT_TRUE(texto.contains(q("GRI-MONO-COC"))) << tc << "\n" << texto.toStdString();
        EXPECT_FALSE(texto.contains(QChar(0x2026))) << tc << "\n" << texto.toStdString();
    }
    const QString largo = q("MWGRI-MONO-COC-2024-XLMW9");
    ASSERT_EQ(largo.size(), 25);
    ejecutar(q("UPDATE V_MV_CPTEInsumos SET IDARTICULO = '%1' WHERE TC = 'ND' AND IDCOMPROBANTE = '000200000001A' "
               "AND IDARTICULO = 'GRI-MONO-COC'").arg(largo));
    const QString pdf = carpeta + q("/largo.pdf");
    const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("ND"), q("000200000001A"), pdf);
    ASSERT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
    const QStringList lineas = lineasPdf(pdf);
    EXPECT_EQ(lineas.filter(largo).size(), 1) << lineas.join(QLatin1Char('\n')).toStdString();
}

// Amounts print whole however large: a receipt of 12.345.678,90 shows it as origin, applied and
// paid amount and in both totals on each copy; one of 56 applied vouchers its origin total.
TEST_F(DemoImpresionTest, AReceiptsLargeAmountsPrintWhole)
{
    imprimirDemo({});
    ejecutar(q("UPDATE V_MV_Cpte SET IMPORTE = 12345678.90 WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000002A'\n"
               "UPDATE V_MV_Cpte SET IMPORTE = 12345678.90 WHERE TC = 'CB' AND IDCOMPROBANTE = '000100000004X'\n"
               "UPDATE MV_APLICACION SET IMPORTE = 12345678.90 WHERE TC = 'CB' AND SUCURSAL = '0001' AND NUMERO = '00000004'\n"
               "UPDATE MV_ASIENTOS SET IMPORTE = 12345678.90 WHERE TC = 'CB' AND SUCURSAL = '0001' AND NUMERO = '00000004'"));
    const QString carpeta = prueba::carpetaNueva();
    ResultadoImpresion r = ImprimirComprobanteEnPdf(q("CB"), q("000100000004X"), carpeta + q("/CB4.pdf"));
    ASSERT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
    const QStringList hojas = textoPdf(carpeta + q("/CB4.pdf"), true).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(hojas.size(), 2);
    for (const QString& hoja : hojas) {
        const QString texto = hoja.simplified();
        EXPECT_FALSE(texto.contains(QChar(0x2026))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QRegularExpression(q("FC-000100000002A 12345678,90 12345678,90 .*12345678,90"))))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QRegularExpression(q("Totales 12\\.345\\.678,90 "))) && texto.contains(q("Total de valores 12.345.678,90")))
            << texto.toStdString();
    }

    // CB 0001-00000099 X: 56 invoices of 526.855,66 (the last 526.855,60) paid in cash.
    QStringList lote{q("INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, IMPORTE) VALUES "
                       "('CB', '000100000099X', 1, '20/07/2025', '1120100034', 29503916.90)")};
    for (int i = 1; i <= 2; ++i) {
        lote << q("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, CUENTA, [DEBE-HABER], IMPORTE, DETALLE) "
                  "VALUES ('CB', '0001', '00000099', 'X', %1, '20/07/2025', '%2', '%3', 29503916.90, 'COBRANZA')")
                    .arg(i)
                    .arg(i == 1 ? q("1120100034") : q("1110100001"), i == 1 ? q("H") : q("D"));
    }
    for (int i = 1; i <= 56; ++i) {
        const QString numero = QString::number(i).rightJustified(8, QLatin1Char('0'));
        const QString importe = i < 56 ? q("526855.66") : q("526855.60");
        lote << q("INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, IMPORTE) VALUES "
                  "('FC', '0099%1B', 1, '01/07/2025', '1120100034', %2)")
                    .arg(numero, importe)
             << q("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                  "LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('1120100034', 'CB', '0001', '00000099', 'X', "
                  "'FC', '0099', '%1', 'B', %2, 'CB', '000100000099X')")
                    .arg(numero, importe);
    }
    ejecutar(lote.join(QLatin1Char('\n')));
    r = ImprimirComprobanteEnPdf(q("CB"), q("000100000099X"), carpeta + q("/CB99.pdf"));
    ASSERT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
    const QString texto = textoPdf(carpeta + q("/CB99.pdf"), true).simplified();
    EXPECT_EQ(texto.count(QRegularExpression(q("Totales 29\\.503\\.916,90 "))), 2) << texto.toStdString();
    EXPECT_EQ(texto.count(q("526855,66")), 2 * 2 * 55) << "origin and applied amount of each row, on each copy";
    EXPECT_FALSE(texto.contains(QChar(0x2026))) << texto.toStdString();
}

// The receipt beside the invoice it settles: its own number written as the invoice writes its
// (branch-number letter) and its totals with their thousands grouped as the invoice's total,
// while its rows keep their amounts as the print data gives them.
TEST_F(DemoImpresionTest, AReceiptShowsItsNumberAndTotalsAsItsInvoiceDoes)
{
    imprimirDemo({});
    const QString carpeta = prueba::carpetaNueva();
    ResultadoImpresion r = ImprimirComprobanteEnPdf(q("FC"), q("000100000002A"), carpeta + q("/FC.pdf"));
    ASSERT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
    r = ImprimirComprobanteEnPdf(q("CB"), q("000100000004X"), carpeta + q("/CB.pdf"));
    ASSERT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();

    const QString factura = textoPdf(carpeta + q("/FC.pdf"), true).simplified();
    EXPECT_TRUE(factura.contains(q("FC 0001-00000002 A"))) << factura.toStdString();
    EXPECT_TRUE(factura.contains(QRegularExpression(q("TOTAL .*225\\.060,00")))) << factura.toStdString();
    const QStringList hojas = textoPdf(carpeta + q("/CB.pdf"), true).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(hojas.size(), 2);
    for (const QString& hoja : hojas) {
        const QString recibo = hoja.simplified();
        EXPECT_TRUE(recibo.contains(q("CB 0001-00000004 X"))) << recibo.toStdString();
        EXPECT_FALSE(recibo.contains(q("000100000004X"))) << recibo.toStdString();
        EXPECT_TRUE(recibo.contains(q("FC-000100000002A 225060,00 225060,00"))) << "the row as it is\n" << recibo.toStdString();
        EXPECT_TRUE(recibo.contains(q("Totales 225.060,00 225.060,00 0,00"))) << recibo.toStdString();
        EXPECT_TRUE(recibo.contains(q("Total de valores 225.060,00"))) << recibo.toStdString();
    }
}

// The pages of the voucher FC 0009-00000001 A printed to a PDF file: their text (pdftotext, each
// page's blanks run together) and, drawn at 72 dpi, whatever they show outside the sheet's
// margins (15, 12, 15, 12 mm of an A4 sheet).
struct HojasImpresas {
    QStringList textos;
    QStringList fuera;
};

HojasImpresas imprimirFactura(const QString& pdf, int desde = 1, int hasta = 0)
{
    HojasImpresas h;
    const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("FC"), q("000900000001A"), pdf);
    EXPECT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
    for (const QString& t : textoPdf(pdf).split(QLatin1Char('\f'))) { h.textos << t.simplified(); }
    if (!h.textos.isEmpty() && h.textos.last().isEmpty()) { h.textos.removeLast(); }
    const QList<QImage> imagenes = pdfPageImages(pdf, 72, desde, hasta);
    EXPECT_FALSE(imagenes.isEmpty());
    for (qsizetype i = 0; i < imagenes.size(); ++i) {
        const QString tinta = inkOutside(imagenes[i], QRectF(15, 12, 180, 273), 72);
        if (!tinta.isEmpty()) { h.fuera << q("hoja %1: %2").arg(desde + i).arg(tinta); }
    }
    return h;
}

void cambiarTextoDeLaTarea(ado::Connection& conexion, const QString& adicional)
{
    conexion.ExecuteBound(q("UPDATE V_MV_CPTETareas SET DESCRIPCIONADICIONAL = ? WHERE TC = 'FC' AND "
                                "IDCOMPROBANTE = '000900000001A' AND IDTAREA = 'ARMADO'"),
                          {adicional});
}

// A text longer than a hundred pages (a task text of 8 MB) prints its beginning over those pages,
// within the margins, the last of them saying it is cut; the rest of the invoice prints after it.
TEST_F(DemoImpresionTest, ATextTooLongForAPagePrintsItsBeginningAndSaysItIsCut)
{
    imprimirConFormularios();
    QString largo = q("Inicio del texto largo.");
    while (largo.size() < 8 * 1024 * 1024) { largo += q(" palabra"); }
    cambiarTextoDeLaTarea(ado(), largo);
    const QString pdf = prueba::carpetaNueva() + q("/FC.pdf");
    const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("FC"), q("000900000001A"), pdf);
    ASSERT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
    QStringList hojas = textoPdf(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(hojas.size(), 2);
    for (QString& h : hojas) { h = h.simplified(); }
    EXPECT_TRUE(hojas[0].contains(q("Armado y regulación Inicio del texto largo. palabra palabra"))) << hojas[0].toStdString();
    const qsizetype corte = hojas.indexOf(QRegularExpression(q(".*\\[texto cortado: no cabe en una hoja\\].*")));
    ASSERT_GT(corte, 0);
    EXPECT_EQ(hojas.join(QLatin1Char(' ')).count(q("[texto cortado: no cabe en una hoja]")), 1);
    // The pages before the cut are full of it; the one that says so holds what is left of it up
    // to the cut, however much the faces' widths leave there.
    for (qsizetype i = 1; i < corte; ++i) { EXPECT_GT(hojas[i].count(q("palabra")), 200) << "page " << i + 1 << " is full of it"; }
    EXPECT_TRUE(hojas[corte].contains(q("palabra palabra [texto cortado: no cabe en una hoja]"))) << hojas[corte].toStdString();
    const QString despues = hojas.mid(corte).join(QLatin1Char(' '));
    EXPECT_TRUE(despues.contains(q("Flete y descarga"))) << despues.right(3000).toStdString();
    EXPECT_TRUE(despues.contains(q("Página %1 de %1").arg(hojas.size()))) << despues.right(3000).toStdString();
    // The page that says the text is cut, within its margins.
    const QList<QImage> hoja = pdfPageImages(pdf, 72, int(corte) + 1, int(corte) + 1);
    ASSERT_EQ(hoja.size(), 1);
    EXPECT_EQ(inkOutside(hoja[0], QRectF(15, 12, 180, 273), 72), QString());
}

// A task's text of 70 numbered guarantee clauses (5.6 KB, the terms a business prints) starts
// below the voucher's header and continues on the pages it needs, each with the voucher's
// header, its column heads and its page number: every clause once, in order, on pages one after
// the other, the rest of the invoice after them, nothing drawn in the margins. The same with a
// delivery address of 8 lines in the header's observation, which makes the header taller on
// every page.
TEST_F(DemoImpresionTest, ALongTaskTextContinuesOnTheNextPages)
{
    QStringList clausulas{q("Condiciones de la garantía:")};
    for (int i = 1; i <= 70; ++i) {
        clausulas << q("%1. Cláusula de garantía: el vendedor responde por los vicios de fabricación.").arg(i);
    }
    const QString domicilio = q("Entregar en: Depósito Norte\r\nAv. Circunvalación 2450, portón 3\r\nNave B, muelle de carga 4\r\n"
                                "Barrio Los Boulevares\r\nX5022 Córdoba\r\nRecibe: Juan Pérez o encargado\r\n"
                                "Tel. 0351 555-0199\r\nHorario: lunes a viernes de 8 a 16 h");
    ASSERT_LE(domicilio.size(), 255);
    imprimirConFormularios();
    cambiarTextoDeLaTarea(ado(), clausulas.join(q("\r\n")));
    const QString carpeta = prueba::carpetaNueva();
    for (const bool conDomicilio : {false, true}) {
        SCOPED_TRACE(conDomicilio ? "with an 8-line delivery address" : "alone");
        if (conDomicilio) {
            ado().ExecuteBound(q("UPDATE V_MV_CPTE_Observ SET OBSERVACION = ? WHERE TC = 'FC' AND IDCOMPROBANTE = '000900000001A' "
                                 "AND TIPO_OBS = 'EN'"),
                               {domicilio});
        }
        const HojasImpresas h = imprimirFactura(carpeta + (conDomicilio ? q("/domicilio.pdf") : q("/solo.pdf")));
        ASSERT_GE(h.textos.size(), 2);
        EXPECT_EQ(h.fuera, QStringList());
        QList<int> leidas;
        QList<int> hojasConClausulas;
        static const QRegularExpression clausula(q("(\\d+)\\. Cláusula de garantía"));
        for (qsizetype i = 0; i < h.textos.size(); ++i) {
            const QString& hoja = h.textos[i];
            EXPECT_TRUE(hoja.contains(q("Página %1 de %2").arg(i + 1).arg(h.textos.size()))) << hoja.toStdString();
            bool alguna = false;
            for (auto m = clausula.globalMatch(hoja); m.hasNext(); alguna = true) { leidas << m.next().captured(1).toInt(); }
            if (!alguna) { continue; }
            hojasConClausulas << int(i);
            EXPECT_TRUE(hoja.contains(q("FC 0009-00000001 A")) && hoja.contains(q("Código Descripción Cantidad Precio Importe")))
                << hoja.toStdString();
            if (conDomicilio) { EXPECT_TRUE(hoja.contains(q("Horario: lunes a viernes de 8 a 16 h"))) << hoja.toStdString(); }
        }
        QList<int> todas;
        for (int i = 1; i <= 70; ++i) { todas << i; }
        EXPECT_EQ(leidas, todas);
        EXPECT_GE(hojasConClausulas.size(), 2);
        if (hojasConClausulas.isEmpty()) { continue; }
        EXPECT_EQ(hojasConClausulas.first(), 0) << "the text starts below the header";
        EXPECT_EQ(hojasConClausulas.last() - hojasConClausulas.first() + 1, hojasConClausulas.size());
        const QString ultima = h.textos[hojasConClausulas.last()];
        EXPECT_TRUE(ultima.indexOf(q("Flete y descarga")) > ultima.indexOf(q("70. Cláusula"))) << ultima.toStdString();
        EXPECT_FALSE(h.textos.join(QLatin1Char(' ')).contains(q("texto cortado")));
    }
}

// A task's additional text prints as the text it is, whatever its shape: a rich text of its own
// (paragraphs, table rows and cells, pages, sections) as lines and cells apart, a typed line break
// as a line break; none of the rich text's words of control show.
TEST_F(DemoImpresionTest, RichTextInATaskPrintsAsText)
{
    struct Caso {
        const char* nombre;
        const char* adicional;
        QStringList lineas;   // lines of the page, in order; the first one follows the task's own words
    };
    const QList<Caso> casos = {
        {"a word processor's document",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4"
         "\\uc1\\pard\\f0\\fs20 Cambio de \\b filtro\\b0\\par\r\nRevisi\\'f3n de frenos\\par\r\n}",
         {q("Armado y regulación Cambio de filtro"), q("Revisión de frenos")}},
        {"typed line breaks", "Primera linea\r\nSegunda linea\nTercera linea",
         {q("Armado y regulación Primera linea"), q("Segunda linea"), q("Tercera linea")}},
        {"a table", "{\\rtf1{\\trowd\\cellx2000\\cellx4000 Filtro\\cell 120,00\\cell\\row}{\\trowd\\cellx2000\\cellx4000 Aceite\\cell "
                    "80,00\\cell\\row}}",
         {q("Armado y regulación Filtro 120,00"), q("Aceite 80,00")}},
        {"pages and sections", "{\\rtf1 Hoja uno\\page Hoja dos\\sect Secci\\u243?n tres\\line fin}",
         {q("Armado y regulación Hoja uno"), q("Hoja dos"), q("Sección tres"), q("fin")}},
    };
    imprimirConFormularios();
    const QString carpeta = prueba::carpetaNueva();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ado().ExecuteBound(q("UPDATE V_MV_CPTETareas SET DESCRIPCIONADICIONAL = ? WHERE TC = 'FC' AND IDCOMPROBANTE = '000900000001A' "
                             "AND IDTAREA = 'ARMADO'"),
                           {q(c.adicional)});
        const QString pdf = carpeta + QLatin1Char('/') + q(c.nombre) + q(".pdf");
        const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("FC"), q("000900000001A"), pdf);
        ASSERT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
        const QStringList lineas = lineasPdf(pdf);
        const qsizetype en = lineaQueEmpieza(lineas, q("ARMADO "));
        ASSERT_GE(en, 0) << lineas.join(QLatin1Char('\n')).toStdString();
        // The first line carries the task's time and amounts after its text.
        EXPECT_TRUE(lineas[en].startsWith(q("ARMADO ") + c.lineas[0] + q(" 02:00 "))) << lineas[en].toStdString();
        for (qsizetype i = 1; i < c.lineas.size(); ++i) {
            ASSERT_LT(en + i, lineas.size());
            EXPECT_EQ(lineas[en + i], c.lineas[i]) << lineas.join(QLatin1Char('\n')).toStdString();
        }
        const QString texto = textoPdf(pdf);
        for (const char* control : {"\\", "rtf", "fonttbl", "Arial", "cell"}) {
            EXPECT_FALSE(texto.contains(q(control))) << control << "\n" << texto.toStdString();
        }
    }
}

// The entry printed with cost centres: its lines, then each distributed line with its centres,
// their names, percentages and amounts (the demo's collection CB 0001-00000018 X, its line 2
// distributed 70/30).
class AsientoConCentros : public DemoImpresionTest {
protected:
    void SetUp() override
    {
        DemoImpresionTest::SetUp();
        imprimirDemo({});
        ejecutar(q("INSERT INTO MV_ASIENTOSCCOSTO (PERIODO, [NUMERO ASIENTO], [DEBE-HABER], TIPO_REG, MONEDA, FECHA, "
                   "MES_OPERATIVO, CUENTA, SECUENCIA, CCOSTO, PORCENTAJE, IMPORTE) VALUES "
                   "(2025, 12, 'D', 'CAJA', '   1', '31/07/2025', 7, '1110100003', 2, 'AD01', 70, 412383.88)\n"
                   "INSERT INTO MV_ASIENTOSCCOSTO (PERIODO, [NUMERO ASIENTO], [DEBE-HABER], TIPO_REG, MONEDA, FECHA, "
                   "MES_OPERATIVO, CUENTA, SECUENCIA, CCOSTO, PORCENTAJE, IMPORTE) VALUES "
                   "(2025, 12, 'D', 'CAJA', '   1', '31/07/2025', 7, '1110100003', 2, 'AD02', 30, 176735.95)"));
        pdf = prueba::carpetaNueva() + q("/asiento.pdf");
        dialogs::setPrintDialogs(dialogs::PrintDialogs::toPdf(pdf));
    }
    void TearDown() override
    {
        dialogs::setPrintDialogs(dialogs::PrintDialogs{});
        DemoImpresionTest::TearDown();
    }
    QString pdf;
};

TEST_F(AsientoConCentros, EachDistributedLineShowsItsCentres)
{
    ImprimirAsientosComprobante(q("CB"), q("000100000018X"), QString(), true);
    // Compatibility form: the "fi" ligature of the page's text as two letters.
    const QString texto = textoPdf(pdf, true).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(texto.contains(q("Distribución por centros de costo"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(q("Renglón 2: 1110100003 Valores a depositar +Debe +589.119,83"))))
        << texto.toStdString();
    for (const char* centro : {"AD01 +Administración central +70,00 %  +412.383,88", "AD02 +Contaduría y finanzas +30,00 %  +176.735,95",
                               "Total del renglón +100,00 %  +589.119,83"}) {
        EXPECT_TRUE(texto.contains(QRegularExpression(q(centro)))) << centro << "\n" << texto.toStdString();
    }
    EXPECT_FALSE(texto.contains(QChar(0x2026))) << texto.toStdString();
}

// A form whose sub-report the program folder does not hold prints nothing and says so, in the
// print's result and in QMERR.LOG.
TEST_F(AsientoConCentros, AMissingSubReportIsAnErrorAndNothingPrints)
{
    ASSERT_TRUE(QFile::remove(carpetaPrograma + q("/AsientoSueldosCC.rpt")));
    ImpresionDesatendida desatendida;
    QStringList orden{QString()};
    QString seleccion;
    std::int16_t destino = -1;
    bool contable = true;
    ImprimirComprobante(q("CB"), q("000100000018X"), q("0"), q("CB"), orden, seleccion, {}, destino, false, QString(),
                        q("Asientos con Centro de Costo"), contable, true);
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(desatendida.avisos().size(), 1) << desatendida.avisos().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(desatendida.avisos()[0].contains(q("No se encuentra el subreporte «AsientoSueldosCC» del reporte AsientoCCosto")))
        << desatendida.avisos()[0].toStdString();
    EXPECT_EQ(registro().filter(q("AsientoSueldosCC")).size(), 1) << registro().join(QLatin1Char('\n')).toStdString();
}

// The invoice's task rows hold rich text (a description with its additional text): the printed
// invoice shows the task's words, never the rich text's control words or escapes.
TEST_F(DemoImpresionTest, TheTaskOfTheInvoicePrintsItsWordsNotItsRichText)
{
    imprimirConFormularios();
    const QString pdf = prueba::carpetaNueva() + q("/FC.pdf");
    const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("FC"), q("000900000001A"), pdf);
    ASSERT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(escalar(q("SELECT COLUMNA2 FROM AUX_MV_CPTE WHERE TIPO = 'TA' AND COLUMNA1 = 'ARMADO'")).toString().startsWith(q("{\\rtf1")));
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.simplified().contains(q("Armado y regulación Revisión {modelo 2019}"))) << texto.toStdString();
    for (const char* control : {"{\\", "\\rtf", "\\ansi", "\\deff", "\\u2", "?n", "\\{"}) {
        EXPECT_FALSE(texto.contains(q(control))) << control << "\n" << texto.toStdString();
    }
}
