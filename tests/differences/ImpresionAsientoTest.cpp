/*
 * Checks the selection formula and the printing of an accounting entry, from the printer choice to
 * the text of the resulting PDF. The formula tests compare strings. The printing tests share a
 * fixture that replaces the printer dialog with a scripted answer, then look at three traces: how
 * often the dialog was asked, what the PDF holds and which messages were shown. The print engine,
 * the dialogs and the message list are process-wide, so the fixture resets them around each test.
 */
#include "differences/ImpresionAsiento.h"

#include "DatosPrueba.h"
#include "platform/dialogs/MessageService.h"
#include "platform/dialogs/PrintDialogs.h"
#include "platform/report/PdfText.h"
#include "startup/MotorImpresion.h"
#include "startup/Sesion.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace differences;

// The month keeps its blank: " 3" after "= " gives two spaces before the 3, while " 125 " becomes
// 125. The year goes in as a number here and as text below.
TEST(ImpresionAsiento, SelectionFormulaTrimsAllButTheMonth)
{
    pruebas::BaseConectada db;
    EXPECT_EQ(FormulaSeleccionAsiento(QStringLiteral("NCPE "), QStringLiteral(" 0001"), QStringLiteral("00000042"),
                                      QStringLiteral("X "), QStringLiteral(" 3"), QStringLiteral(" 125 "), 2024),
              QStringLiteral("{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.TC} = 'NCPE' AND {MV_ASIENTOS.SUCURSAL} "
                             "= '0001' AND {MV_ASIENTOS.NUMERO} = '00000042' AND {MV_ASIENTOS.LETRA} = 'X' AND "
                             "{MV_ASIENTOS.MES_OPERATIVO} =  3 AND {MV_ASIENTOS.NUMERO ASIENTO} = 125"));
    // An apostrophe inside a value is doubled, so N'C cannot end the quoted literal early.
    EXPECT_TRUE(FormulaSeleccionAsiento(QStringLiteral("N'C"), {}, {}, {}, QStringLiteral("3"), QStringLiteral("1"),
                                        QStringLiteral("2024"))
                    .contains(QStringLiteral("{MV_ASIENTOS.TC} = 'N''C'")));
}

class ImpresionAsientoPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogs::MessageService::instance().clearShown();
        startup::reiniciarSesion();
        startup::LiberarMotorImpresion();
        // Set after the release above, so that the folder reaches the engine this test prints
        // with.
        startup::MotorImpresion().setCarpetaReportes(QStringLiteral(LUPARIO_SOURCE_DIR "/reports"));
    }
    void TearDown() override
    {
        // The scripted dialog captures this fixture, so it must be replaced before the fixture is
        // destroyed.
        dialogs::setPrintDialogs(dialogs::PrintDialogs{});
        startup::LiberarMotorImpresion();
    }

    // The printer dialog answers as the user would, choosing a PDF file.
    void dialogoImpresora(bool acepta)
    {
        dialogs::PrintDialogs d;
        d.choosePrinter = [this, acepta](QPrinter& printer, QWidget*) {
            // Counted before the answer is chosen, so a cancelled dialog counts too.
            ++dialogos;
            if (!acepta) { return false; }
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        dialogs::setPrintDialogs(d);
    }

    pruebas::BaseConectada db{pruebas::datosCambioEstado() +
                              QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('GENERAL', "
                                             "'NOMBRE', 'Distribuidora O''Brien S.A.')\n")};
    QTemporaryDir carpeta;
    // Built from carpeta, which must therefore stay declared above it.
    QString pdf = carpeta.filePath(QStringLiteral("asiento.pdf"));
    int dialogos = 0;
};

TEST_F(ImpresionAsientoPdf, CancellingThePrinterDialogPrintsNothingAndSaysNothing)
{
    dialogoImpresora(false);
    ImprimirAsiento(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000042"), QStringLiteral("X"),
                    QStringLiteral("3"), QStringLiteral("125"), QStringLiteral("2024"));
    EXPECT_EQ(dialogos, 1);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(ImpresionAsientoPdf, TheEntryPrintsOnThePrinterChosenInTheDialog)
{
    dialogoImpresora(true);
    ImprimirAsiento(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000042"), QStringLiteral("X"),
                    QStringLiteral("3"), QStringLiteral("125"), QStringLiteral("2024"));
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texto = pdfText(pdf);
    // The fixture's SQL doubles the apostrophe; the stored and printed name has one.
    EXPECT_TRUE(texto.contains(QStringLiteral("Distribuidora O'Brien S.A."))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("NCPE 0001-00000042 X"))) << texto.toStdString();
    // Both lines of the entry, and nothing of the origin voucher's entry.
    EXPECT_TRUE(texto.contains(QStringLiteral("5110001")));
    EXPECT_FALSE(texto.contains(QStringLiteral("00000123")));
    EXPECT_EQ(startup::MotorImpresion().OpcionFinal(), 10);
}

TEST_F(ImpresionAsientoPdf, AMissingReportIsShownNotThrown)
{
    // Overrides the folder from SetUp with the temporary one, which holds no report.
    startup::MotorImpresion().setCarpetaReportes(carpeta.path());
    dialogoImpresora(true);
    // Queued before the call, because the message is answered while ImprimirAsiento runs.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    ImprimirAsiento(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000042"), QStringLiteral("X"),
                    QStringLiteral("3"), QStringLiteral("125"), QStringLiteral("2024"));
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_TRUE(dialogs::MessageService::instance().shown()[0].text.contains(QStringLiteral("Asientos")));
}
