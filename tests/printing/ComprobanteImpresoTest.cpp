// The printed voucher as a customer gets it, through the shipped forms and the automatic mail's
// call: the electronic invoice with the company, the customer, its totals, CAE, QR and pictures;
// every kind of row the print data writes; the receipt's applied total.

#include "printing/DatosImpresion.h"
#include "printing/ImpresionComprobante.h"

#include "DecodificarQR.h"
#include "PruebaImpresion.h"

#include "platform/base/Currency.h"
#include "platform/report/PdfText.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>

#include <optional>

using namespace printing;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const QColor kColorLogo(0, 160, 0);
const QColor kColorAfip(220, 0, 0);

// A picture file of one colour.
void escribirColor(const QString& ruta, const QColor& color)
{
    QImage imagen(8, 8, QImage::Format_RGB32);
    imagen.fill(color);
    ASSERT_TRUE(imagen.save(ruta, "PNG"));
}

// Where a colour shows on the page, in millimetres from the sheet's corner; empty when nowhere.
QRectF zona(const QImage& pagina, const QColor& color, int ppp)
{
    QRect r;
    for (int y = 0; y < pagina.height(); ++y) {
        const QRgb* linea = reinterpret_cast<const QRgb*>(pagina.constScanLine(y));
        for (int x = 0; x < pagina.width(); ++x) {
            const QRgb p = linea[x];
            if (std::abs(qRed(p) - color.red()) < 40 && std::abs(qGreen(p) - color.green()) < 40 &&
                std::abs(qBlue(p) - color.blue()) < 40) {
                r |= QRect(x, y, 1, 1);
            }
        }
    }
    const double mm = 25.4 / ppp;
    return r.isEmpty() ? QRectF() : QRectF(r.x() * mm, r.y() * mm, r.width() * mm, r.height() * mm);
}

QString qrDeLaPagina(const QImage& pagina)
{
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    pagina.save(&b, "PNG");
    return DecodificarQR(png);
}

// The lines of the page as pdftotext lays them out, each with its blanks collapsed.
QStringList lineas(const QString& pdf)
{
    QStringList r;
    for (const QString& l : pdfText(pdf, true).split(QLatin1Char('\n'))) {
        if (!l.trimmed().isEmpty()) { r << l.simplified(); }
    }
    return r;
}

// The index of the first line that matches; -1 when none does.
qsizetype linea(const QStringList& lineas, const QString& patron)
{
    const QRegularExpression re(patron);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (re.match(lineas[i]).hasMatch()) { return i; }
    }
    return -1;
}

class ComprobanteImpreso : public PruebaDemo {
protected:
    void SetUp() override
    {
        PruebaDemo::SetUp();
        escribirColor(carpetaPrograma + q("/AFIP.PNG"), kColorAfip);
        escribirColor(carpetaPrograma + q("/imagenes/logo.jpg"), kColorLogo);
        imprimirConFormularios();
        carpeta = prueba::carpetaNueva();
    }

    // The voucher printed to a PDF file, as the automatic mail prints it.
    QString imprimir(const QString& tc, const QString& id, const QString& cuenta = {})
    {
        const QString pdf = carpeta + QLatin1Char('/') + tc + id + QString::number(++impresos) + q(".pdf");
        const ResultadoImpresion r = ImprimirComprobanteEnPdf(tc, id, pdf, cuenta);
        EXPECT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
        return pdf;
    }
    // The first invoice of letter B of the demo, one that is not electronic.
    QString facturaB()
    {
        return escalar(q("SELECT MIN(IDCOMPROBANTE) FROM V_MV_Cpte v WHERE TC = 'FC' AND IDCOMPROBANTE LIKE '%B' AND NOT EXISTS "
                         "(SELECT 1 FROM V_MV_CPTE_ELECTRONICOS e WHERE e.TC = v.TC AND e.IDCOMPROBANTE = v.IDCOMPROBANTE)"))
            .toString();
    }
    QString cabecera(const QString& columna, const QString& tc, const QString& id)
    {
        return escalar(q("SELECT %1 FROM V_MV_Cpte WHERE TC = '%2' AND IDCOMPROBANTE = '%3'").arg(columna, tc, id)).toString().trimmed();
    }

    QString carpeta;
    int impresos = 0;
};

// The demo's two electronic invoices, each compared with its own rows: the company of the print
// formulas each in its place, the copy label once, the number, the customer, the lines' totals,
// the CAE with its due date, the QR as the print data wrote it, the tax authority's picture and
// the logo on the left, as the voucher's picture row says.
TEST_F(ComprobanteImpreso, TheElectronicInvoicePrintsWhatTheCustomerNeeds)
{
    struct Caso {
        const char* id;
        const char* numero;
        const char* neto;
        const char* iva;
        const char* total;
    };
    for (const Caso& c : {Caso{"000900000001A", "FC 0009-00000001 A", "271.000,00", "56.910,00", "327.910,00"},
                          Caso{"000900000002A", "FC 0009-00000002 A", "1.000,00", "210,00", "1.210,00"}}) {
        const QString id = q(c.id);
        SCOPED_TRACE(c.id);
        const QString pdf = imprimir(q("FC"), id);
        const QStringList l = lineas(pdf);
        const QString texto = l.join(QLatin1Char('\n'));
        SCOPED_TRACE(texto.toStdString());

        for (const char* empresa : {"Distribuidora Andina S.A.", "Av. San Martín 1450 (5500) Mendoza - Mendoza Tel:0261 429-1100",
                                    "Ingresos Brutos: 0-912345-6", "Inicio de Actividades: 01/04/2009",
                                    "IVA:Responsable Inscripto CUIT:30-71234567-9"}) {
            EXPECT_GE(linea(l, q("^%1( |$)").arg(QRegularExpression::escape(q(empresa)))), 0) << empresa;
        }
        EXPECT_EQ(texto.count(q("ORIGINAL")), 1);
        EXPECT_TRUE(texto.contains(q(c.numero)));
        EXPECT_FALSE(texto.contains(id));

        // The customer of the voucher's own row.
        EXPECT_GE(linea(l, q("^Señor\\(es\\): %1$").arg(QRegularExpression::escape(cabecera(q("NOMBRE"), q("FC"), id)))), 0);
        const QString domicilio = cabecera(q("DOMICILIO"), q("FC"), id);
        ASSERT_FALSE(domicilio.isEmpty());
        EXPECT_GE(linea(l, q("^Domicilio: %1 %2 %3$")
                               .arg(QRegularExpression::escape(domicilio), cabecera(q("CODIGOPOSTAL"), q("FC"), id),
                                    QRegularExpression::escape(cabecera(q("LOCALIDAD"), q("FC"), id)))),
                  0);
        EXPECT_GE(linea(l, q("^Condición IVA: Responsable Inscripto CUIT: %1$").arg(cabecera(q("DOCUMENTONUMERO"), q("FC"), id))), 0);

        // The totals of letter A: net, each VAT rate, internal taxes, discounts, and the total.
        EXPECT_GE(linea(l, q("Subtotal neto %1$").arg(QRegularExpression::escape(q(c.neto)))), 0);
        EXPECT_GE(linea(l, q("IVA 21 % %1$").arg(QRegularExpression::escape(q(c.iva)))), 0);
        EXPECT_GE(linea(l, q("Impuestos internos 0,00$")), 0);
        EXPECT_GE(linea(l, q("Descuentos 0,00$")), 0);
        EXPECT_GE(linea(l, q("TOTAL")), 0);
        EXPECT_GE(linea(l, q("^%1$").arg(QRegularExpression::escape(q(c.total)))), 0);

        // Its authorisation.
        const QString cae = escalar(q("SELECT CAE FROM V_MV_CPTE_ELECTRONICOS WHERE TC = 'FC' AND IDCOMPROBANTE = '%1'").arg(id)).toString();
        const QDate vence =
            escalar(q("SELECT VENCIMIENTOCAE FROM V_MV_CPTE_ELECTRONICOS WHERE TC = 'FC' AND IDCOMPROBANTE = '%1'").arg(id)).toDate();
        ASSERT_FALSE(cae.isEmpty());
        ASSERT_TRUE(vence.isValid());
        EXPECT_GE(linea(l, q("^CAE N°: %1( |$)").arg(cae)), 0);
        EXPECT_GE(linea(l, q("^Vto\\. CAE: %1( |$)").arg(vence.toString(q("dd/MM/yyyy")))), 0);

        // The pictures of the page: the QR the print data wrote, the authority's picture below
        // the lines, the logo at the top left.
        const QImage pagina = pdfPageImage(pdf, 150);
        ASSERT_FALSE(pagina.isNull());
        const QString qr = DecodificarQR(
            escalar(q("SELECT QR_AFIP FROM AUX_MV_CPTEQR WHERE USUARIO = 'PC-CAJA|ANA' AND IDCOMPROBANTE = '%1'").arg(id)).toByteArray());
        ASSERT_TRUE(qr.startsWith(q("https://www.afip.gob.ar/fe/qr/?p="))) << qr.toStdString();
        EXPECT_EQ(qrDeLaPagina(pagina), qr);
        // The QR is in the file as the black and white picture it is, one bit a pixel, not as a
        // photograph of it whose edges blur.
        const QString qrEnElArchivo = pdfImages(pdf);
        EXPECT_TRUE(QRegularExpression(q("\\n\\s*\\d+\\s+\\d+\\s+image\\s+(\\d+)\\s+\\1\\s+gray\\s+1\\s+1\\s+image\\s"))
                        .match(qrEnElArchivo)
                        .hasMatch())
            << qrEnElArchivo.toStdString();
        const QRectF logo = zona(pagina, kColorLogo, 150);
        EXPECT_TRUE(!logo.isEmpty() && logo.left() < 20 && logo.top() < 35) << logo.x() << "," << logo.y();
        const QRectF afip = zona(pagina, kColorAfip, 150);
        EXPECT_TRUE(!afip.isEmpty() && afip.top() > 100) << afip.x() << "," << afip.y();
    }
}

// A company without address, registrations or phone: its header shows what it has and no
// caption, bracket or dash stands alone.
TEST_F(ComprobanteImpreso, EmptyCompanyDataLeaveNoStrayMarks)
{
    for (const char* clave : {"CALLE", "NUMERO", "CPOSTAL", "LOCALIDAD", "PROVINCIA", "TELEFONO", "NROINGRESOSBRUTOS", "INICIOACTIVIDADES"}) {
        ejecutar(q("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(q(clave)));
    }
    // The electronic invoice and one that is not.
    for (const QString& id : {q("000900000001A"), facturaB()}) {
        SCOPED_TRACE(id.toStdString());
        const QStringList l = lineas(imprimir(q("FC"), id));
        const qsizetype cliente = linea(l, q("^Señor\\(es\\):"));
        ASSERT_GT(cliente, 0) << l.join(QLatin1Char('\n')).toStdString();
        const QString empresa = l.mid(0, cliente).join(QLatin1Char('\n'));
        for (const char* suelto : {"(", ")", " - ", "Tel:", "Telefono", "Ingresos Brutos", "Inicio de Actividades"}) {
            EXPECT_FALSE(empresa.contains(q(suelto))) << suelto << "\n" << empresa.toStdString();
        }
        EXPECT_EQ(empresa.count(q("ORIGINAL")), 1) << empresa.toStdString();
        EXPECT_TRUE(empresa.contains(q("Distribuidora Andina S.A."))) << empresa.toStdString();
        EXPECT_TRUE(empresa.contains(q("IVA:Responsable Inscripto CUIT:30-71234567-9"))) << empresa.toStdString();
    }
}

// The logo goes where the voucher's picture row says: left, centre, or nowhere.
TEST_F(ComprobanteImpreso, TheLogoGoesWhereThePictureRowSays)
{
    struct Caso {
        const char* imprime;     // PrintLogo_FC_NC_ND
        const char* izquierda;   // FORMULARIOS_LOGO_IZQUIERDA
        const char* muestra;     // MUESTRA_LOGO the print data writes
        std::optional<double> centro;   // mm from the sheet's left edge; none: no logo
    };
    for (const Caso& c : {Caso{"SI", "SI", "IZ", 24}, Caso{"SI", "NO", "CE", 105}, Caso{"NO", "SI", "NO", std::nullopt}}) {
        SCOPED_TRACE(c.muestra);
        ajuste(q("PRINTLOGO_FC_NC_ND"), q(c.imprime));
        ajuste(q("FORMULARIOS_LOGO_IZQUIERDA"), q(c.izquierda));
        const QString pdf = imprimir(q("FC"), q("000900000001A"));
        EXPECT_EQ(escalar(q("SELECT MUESTRA_LOGO FROM AUX_MV_CPTEQR")).toString(), q(c.muestra));
        const QRectF logo = zona(pdfPageImage(pdf, 150), kColorLogo, 150);
        EXPECT_EQ(logo.isEmpty(), !c.centro.has_value());
        if (c.centro) {
            EXPECT_NEAR(logo.center().x(), *c.centro, 3);
            EXPECT_LT(logo.top(), 35);
        }
    }
}

// A picture file that no image reader decodes (the logo a JPEG cut short or in a format no
// installed reader knows, the authority's picture damaged) does not stop the voucher: it prints
// without that picture, the other one and the QR in place, and the file is named once in the
// print's reasons and once in QMERR.LOG.
TEST_F(ComprobanteImpreso, AnUnreadablePicturePrintsWithoutItAndIsNamedOnce)
{
    struct Caso {
        const char* archivo;   // in the program folder
        Ilegible como;
    };
    for (const Caso& c : {Caso{"imagenes/logo.jpg", Ilegible::JpegCortado}, Caso{"imagenes/logo.jpg", Ilegible::FormatoDesconocido},
                          Caso{"AFIP.PNG", Ilegible::PngDanado}}) {
        SCOPED_TRACE(c.archivo);
        escribirColor(carpetaPrograma + q("/AFIP.PNG"), kColorAfip);
        escribirColor(carpetaPrograma + q("/imagenes/logo.jpg"), kColorLogo);
        const QString ruta = carpetaPrograma + QLatin1Char('/') + q(c.archivo);
        escribirImagenIlegible(ruta, c.como);
        QFile::remove(carpetaRegistro + q("/QMERR.LOG"));

        const QString pdf = carpeta + q("/ilegible%1.pdf").arg(++impresos);
        const ResultadoImpresion r = ImprimirComprobanteEnPdf(q("FC"), q("000900000001A"), pdf);
        EXPECT_TRUE(r.impreso) << r.motivos.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(r.motivos.size(), 1) << r.motivos.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(r.motivos[0].contains(ruta) && r.motivos[0].contains(q("no es una imagen que se pueda leer")))
            << r.motivos[0].toStdString();
        EXPECT_EQ(registro().filter(q(c.archivo).section(QLatin1Char('/'), -1)).size(), 1)
            << registro().join(QLatin1Char('\n')).toStdString();

        const QStringList l = lineas(pdf);
        EXPECT_GE(linea(l, q("FC 0009-00000001 A")), 0) << l.join(QLatin1Char('\n')).toStdString();
        const QImage pagina = pdfPageImage(pdf, 150);
        ASSERT_FALSE(pagina.isNull());
        const bool logoIlegible = q(c.archivo).endsWith(q("logo.jpg"));
        EXPECT_EQ(zona(pagina, kColorLogo, 150).isEmpty(), logoIlegible);
        EXPECT_EQ(zona(pagina, kColorAfip, 150).isEmpty(), !logoIlegible);
        const QString qr = DecodificarQR(escalar(q("SELECT QR_AFIP FROM AUX_MV_CPTEQR")).toByteArray());
        ASSERT_FALSE(qr.isEmpty());
        EXPECT_EQ(qrDeLaPagina(pagina), qr);
    }
}

// The totals come from the voucher's own row: every VAT rate it uses, its internal taxes and
// discounts for letter A; a voucher of another letter, not electronic, shows its total only,
// its own copy label and no CAE or QR.
TEST_F(ComprobanteImpreso, TheTotalsComeFromTheVouchersOwnRow)
{
    ejecutar(q("UPDATE V_MV_Cpte SET ALICIVA2 = 10.5, IMPORTEIVA2 = 1050, IMPORTEIMPUESTOSINTERNOS = 500, IMPDESCUENTO1 = 100, "
               "IMPDESCUENTO2 = 20.5 WHERE TC = 'FC' AND IDCOMPROBANTE = '000900000001A'"));
    const QStringList a = lineas(imprimir(q("FC"), q("000900000001A")));
    SCOPED_TRACE(a.join(QLatin1Char('\n')).toStdString());
    for (const char* renglon : {"Subtotal neto 271.000,00$", "Descuentos 120,50$", "Impuestos internos 500,00$", "IVA 21 % 56.910,00$",
                                "IVA 10,5 % 1.050,00$"}) {
        EXPECT_GE(linea(a, q(renglon)), 0) << renglon;
    }

    const QString b = facturaB();
    ASSERT_FALSE(b.isEmpty());
    const QString pdf = imprimir(q("FC"), b);
    const QStringList l = lineas(pdf);
    const QString texto = l.join(QLatin1Char('\n'));
    SCOPED_TRACE(texto.toStdString());
    const std::optional<base::Currency> total = base::Currency::parse(cabecera(q("CAST(IMPORTE AS TEXT)"), q("FC"), b));
    ASSERT_TRUE(total.has_value());
    const QString enTexto = QLocale(QLocale::Spanish, QLocale::Argentina).toString(total->toDouble(), 'f', 2);
    EXPECT_GE(linea(l, q("^%1$").arg(QRegularExpression::escape(enTexto))), 0) << enTexto.toStdString();
    EXPECT_GE(linea(l, q("TOTAL")), 0);
    for (const char* ausente : {"Subtotal neto [0-9]", "IVA [0-9,]+ % [0-9]", "Impuestos internos [0-9]", "Descuentos [0-9]", "CAE N°"}) {
        EXPECT_LT(linea(l, q(ausente)), 0) << ausente;
    }
    EXPECT_EQ(texto.count(q("ORIGINAL")), 1);
    EXPECT_GE(linea(l, q("^Av\\. San Martín 1450")), 0);
    EXPECT_GE(linea(l, q("^5500 Mendoza")), 0);
    EXPECT_GE(linea(l, q("^Telefono:0261 429-1100")), 0);
    EXPECT_TRUE(qrDeLaPagina(pdfPageImage(pdf, 150)).isEmpty());
    EXPECT_TRUE(zona(pdfPageImage(pdf, 150), kColorAfip, 150).isEmpty());
}

// Every kind of row the print data writes prints as what it is, where it stands: the header
// observation under the customer, each section's title above its rows, the dispatch text of a
// lot, the lot list after the items, the footer observation after the lines; a voucher without
// header observation prints no "." for it.
TEST_F(ComprobanteImpreso, EveryRowKindPrintsAsWhatItIs)
{
    const QString pdf = imprimir(q("FC"), q("000900000001A"));
    const QStringList l = lineas(pdf);
    SCOPED_TRACE(l.join(QLatin1Char('\n')).toStdString());
    const auto de = [this](const char* columna, const char* condicion) {
        QStringList r;
        for (const QString& f : filas(q(columna), q("PC-CAJA|ANA"), q(condicion))) { r << f.simplified(); }
        return r;
    };
    const auto en = [&l](const QString& texto) { return l.indexOf(texto); };

    const QStringList encabezado = de("ENCABEZADO", "ID = (SELECT MIN(ID) FROM AUX_MV_CPTE)");
    ASSERT_EQ(encabezado, QStringList{q("Obra: Barrio Jardín, lote 14 - entrega de D'Angelo")});
    const QStringList pie = de("PIEDEPAGINA", "TIPO = '' AND PIEDEPAGINA IS NOT NULL");
    ASSERT_EQ(pie, QStringList{q("Gracias por su compra. Cheques a la orden de Distribuidora Andina S.A.")});
    const QStringList titulos = de("SECCION", "TIPO = 'M'");
    ASSERT_EQ(titulos.size(), 3);
    const QStringList lotes = de("SECCION", "TIPO = 'ZZ'");
    const QStringList despachos = de("SECCION", "TIPO = 'XX'");
    ASSERT_EQ(lotes.size(), 1);
    ASSERT_EQ(despachos.size(), 1);

    const qsizetype obra = en(encabezado[0]);
    EXPECT_GT(obra, linea(l, q("^Señor\\(es\\):")));
    EXPECT_LT(obra, linea(l, q("^Código Descripción")));
    qsizetype anterior = obra;
    // Each title above the first row of its section.
    for (const auto& [titulo, primera] : {std::pair{titulos[0], q("^ARMADO ")}, std::pair{titulos[1], q("^CEM-PORT-50 ")},
                                         std::pair{titulos[2], q("^Flete a obra ")}}) {
        const qsizetype t = en(titulo);
        EXPECT_GT(t, anterior) << titulo.toStdString();
        EXPECT_EQ(linea(l, primera), t + 1) << titulo.toStdString();
        anterior = t;
    }
    const qsizetype despacho = en(q("Despacho: ") + despachos[0]);
    EXPECT_EQ(despacho, linea(l, q("^HIE-08-12 ")) + 1);
    const qsizetype listaLotes = en(q("Lotes: ") + lotes[0]);
    EXPECT_EQ(listaLotes, linea(l, q("^MAL-SIMA-15 ")) + 1);
    EXPECT_LT(listaLotes, en(titulos[2]));
    const qsizetype gracias = en(pie[0]);
    EXPECT_EQ(gracias, linea(l, q("^Descuento \\{especial\\} de DAngelo ")) + 1);
    EXPECT_LT(gracias, linea(l, q("Subtotal neto")));

    // The dollar invoice has no header observation: its rows carry ".".
    ASSERT_EQ(DatosComprobante(q("FC"), q("000900000002A")).estado, EstadoDatos::Completos);
    ASSERT_EQ(de("ENCABEZADO", "1=1").value(0), q("."));
    EXPECT_EQ(lineas(imprimir(q("FC"), q("000900000002A"))).filter(QRegularExpression(q("^\\.$"))), QStringList{});
}

// The receipt's totals row shows the applied total, which its formula brings with a decimal
// point, as an amount between the origin and the balance totals, on every copy.
TEST_F(ComprobanteImpreso, AReceiptShowsItsAppliedTotal)
{
    QStringList formulas;
    ASSERT_TRUE(DatosRecibo(q("CB"), q("000900000001X"), QString(), formulas).completos());
    const auto formula = [&formulas](const char* nombre) {
        const QStringList f = formulas.filter(QRegularExpression(q("^%1 = '").arg(q(nombre))));
        return f.isEmpty() ? QString() : f.first().section(QLatin1Char('\''), 1, 1);
    };
    const QString aplicado = formula("Prm_ImporteAplicado");
    ASSERT_TRUE(aplicado.contains(QLatin1Char('.'))) << aplicado.toStdString();
    const QStringList l = lineas(imprimir(q("CB"), q("000900000001X")));
    const QStringList totales = l.filter(QRegularExpression(q("^Totales ")));
    ASSERT_EQ(totales.size(), 2) << l.join(QLatin1Char('\n')).toStdString();
    for (const QString& t : totales) {
        EXPECT_TRUE(t.startsWith(q("Totales %1 %2 %3 ")
                                     .arg(conMiles(formula("Prm_ImporteCpte")),
                                          conMiles(QString(aplicado).replace(QLatin1Char('.'), QLatin1Char(','))),
                                          conMiles(formula("Prm_ImporteSaldo")))))
            << t.toStdString();
    }
}

} // namespace
