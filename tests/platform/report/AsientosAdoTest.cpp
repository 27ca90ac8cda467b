// The entry report printed from a database built from the schema, through the
// program's database layer, as the entry print does it.
#include "platform/dialogs/PrintDialogs.h"
#include "platform/report/AdoDataSource.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/report/SelectorImpresora.h"

#include "PdfText.h"
#include "support/TestDb.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Entry 7 of voucher NCPE 0002-00000456 B, stored with codes in other letter
// cases; entry 8 of the same voucher; and a line of another period.
const char* const kFixture = R"(
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('2110100020', 'Proveedora Norte SRL')
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('5110200001', 'Diferencias de cambio')
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1110100001', 'Caja')
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, [DEBE-HABER], IMPORTE, DETALLE) VALUES ('ncpe', '0002', '00000456', 'b', 1, '2025-06-30 00:00:00', 2025, 6, 7, '2110100020', 'D', 98765.43, 'Ajuste de cambio')
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, [DEBE-HABER], IMPORTE, DETALLE) VALUES ('NCPE', '0002', '00000456', 'B', 2, '2025-06-30 00:00:00', 2025, 6, 7, '5110200001', 'h', 98765.43, 'Ajuste de cambio')
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, [DEBE-HABER], IMPORTE, DETALLE) VALUES ('NCPE', '0002', '00000456', 'B', 1, '2025-06-30 00:00:00', 2025, 6, 8, '1110100001', 'D', 11.11, 'Otro asiento')
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, [DEBE-HABER], IMPORTE, DETALLE) VALUES ('NCPE', '0002', '00000456', 'B', 1, '2024-06-30 00:00:00', 2024, 6, 7, '1110100001', 'D', 22.22, 'Otro periodo')
)";

// The whole print path runs here: printer selector, selection formula, database query and PDF
// output. The dialog is answered by a lambda that turns the printer into a PDF file, so the
// printed text can be read back and compared. The fixture's first line is stored as 'ncpe' and 'b'
// while the formula asks for 'NCPE' and 'B'; both lines must still be found.
TEST(AsientosReport, PrintsAnEntryOfTheDatabaseOnTheChosenPrinter)
{
    auto conn = testdb::freshDatabase(QString::fromUtf8(kFixture));
    const QString pdf = testdb::scratchDir() + QStringLiteral("/asiento-ado.pdf");
    // A PDF left by an earlier run would let the text checks pass without a new print.
    QFile::remove(pdf);
    dialogs::PrintDialogs dialogs;
    // Returning true stands for the user's confirmation; format and file name are set on the
    // printer object the dialog is given.
    dialogs.choosePrinter = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    dialogs::setPrintDialogs(dialogs);

    report::ImpresorReportes motor;
    motor.setCarpetaReportes(QStringLiteral(LUPARIO_BINARY_DIR) + QStringLiteral("/bin"));   // the program folder
    motor.setOrigenDatos(std::make_shared<report::AdoDataSource>(*conn));
    // The print must take the printer confirmed in the selector below, without a dialog of its
    // own.
    motor.setPedirImpresora(false);
    report::SelectorImpresora selector;
    selector.Mostrar();
    ASSERT_TRUE(selector.Aceptado());
    motor.setDestino(motor.DestinoImpresora());
    // PERIODO is compared with a text although the fixture inserts a number, and MES_OPERATIVO and
    // NUMERO ASIENTO are compared with numbers.
    motor.Imprimir(QStringLiteral("Asientos"), QStringList{QString()},
                   QStringLiteral("{MV_ASIENTOS.PERIODO} = '2025' AND {MV_ASIENTOS.TC} = 'NCPE' AND "
                                  "{MV_ASIENTOS.SUCURSAL} = '0002' AND {MV_ASIENTOS.NUMERO} = '00000456' AND "
                                  "{MV_ASIENTOS.LETRA} = 'B' AND {MV_ASIENTOS.MES_OPERATIVO} = 6 AND "
                                  "{MV_ASIENTOS.NUMERO ASIENTO} = 7"),
                   QStringLiteral("DSN=EMPRESA; UID=ana; PWD=x"), QStringLiteral("EMPRESA = 'Demo SA'"),
                   QStringLiteral("ENQUEMONEDA = '1'"));
    // The lambda holds pdf by reference, so the dialogs are replaced before that local goes away.
    dialogs::setPrintDialogs(dialogs::PrintDialogs{});

    // The flag is set because the patterns below expect columns kept apart by runs of spaces.
    const QString text = pdfText(pdf, true);
    for (const QString& expected :
         {QStringLiteral("Demo SA"), QStringLiteral("30/06/2025"), QStringLiteral("2025 - Mes 6"),
          QStringLiteral("Ajuste de cambio"), QStringLiteral("Proveedora Norte SRL"), QStringLiteral("Diferencias de cambio"),
          QStringLiteral("Página 1 de 1")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n--- in:\n" << text.toStdString();
    }
    // Both lines, the debit and the credit read from "D" and "h", and the totals.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("2110100020 +Proveedora Norte SRL +98\\.765,43"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("5110200001 +Diferencias de cambio +98\\.765,43"))));
    // One debit and one credit of 98765.43 give two equal totals. If the lower case 'h' were not
    // taken as a credit, the two columns would not both show this amount.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Totales +98\\.765,43 +98\\.765,43"))));
    // 11.11 belongs to entry 8 of the same voucher and period, so the entry number alone keeps it
    // out; 22.22 has entry number 7 too, but in period 2024.
    EXPECT_FALSE(text.contains(QStringLiteral("11,11")));
    EXPECT_FALSE(text.contains(QStringLiteral("22,22")));
}

} // namespace
