// From the differences page of the demo company to the drill-down windows:
// its origin-voucher and accounting-entry links, followed through the
// differences router, open the shared detail windows with their vouchers' pages.
#include "DatosDetalle.h"
#include "detail/AperturaVentanas.h"
#include "detail/FormularioDetalle.h"
#include "detail/FrmControlDiferenciasCBTECTABLE.h"
#include "detail/FrmControlDiferenciasCBTEDetalle.h"
#include "detail/FrmControlDiferenciasRECIBODetalle.h"
#include "differences/ConsultaDiferencias.h"
#include "differences/EnrutadorDiferencias.h"
#include "pages/EnlacesPagina.h"
#include "pages/ServiciosDetalle.h"
#include "platform/base/Servicio.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QRegularExpression>

#include <map>

using namespace detail;

namespace {

class DiferenciasDetalle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, so that the connection and the services set up below do not meet
        // state left by an earlier test.
        prueba::reiniciarTodo();
        // The runtime directory is moved to a fresh folder before connecting, which keeps the
        // files of the test apart from those of the desktop session.
        qputenv("XDG_RUNTIME_DIR", prueba::carpetaNueva().toUtf8());
        prueba::conectar(testdb::demoCompanyCopy({"--scale", "1", "--seed", "3", "--year", "2024"}));
        detail::InstalarServicios();
    }

    void TearDown() override
    {
        // The windows are released while their service is still installed. The check covers a
        // setup that stopped before installing it.
        if (pages::ServiciosDetalle* s = base::Servicio<pages::ServiciosDetalle>::Instalado()) { s->LiberarVentanas(); }
        // No event loop runs between the tests, so pending deferred deletions are carried out
        // here, before the service is removed and the state reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        base::Servicio<pages::ServiciosDetalle>::Instalar(nullptr);
        prueba::reiniciarTodo();
    }
};

// The page of a window shows its voucher: more than the frame of a missing one.
template <class W>
bool muestra(int corta)
{
    // A window that was never created, is hidden or has a page of at most corta lines counts as
    // not showing its voucher. Callers pass 4 for the entry window and 6 for the others.
    W* w = dialogs::DefaultInstance<W>::peek();
    return w && w->isVisible() && datosdetalle::lineas(w->RutaPagina()).size() > corta;
}

} // namespace

TEST_F(DiferenciasDetalle, OriginAndEntryLinksOpenTheirWindowsWithTheirPages)
{
    const QString pagina = suite::Sistema().CarpetaTemporal() + QStringLiteral("ViviDIRI.htm");
    differences::clsViviDiri_HTM informe(&suite::Conexion().ConexionAdo());
    informe.writeHTML(pagina, QStringLiteral("Diferencias"), differences::FiltrosDiferencias{});

    static const QRegularExpression href(QStringLiteral("<A HREF=([^ >]+)"));
    // Counts links by origin type in upper case. Entry links share the lower-case key "asiento",
    // which cannot collide with a type.
    std::map<QString, int> vistos;
    int origenes = 0;
    int asientos = 0;
    differences::EnrutadorDiferencias enrutador({});
    for (const QString& linea : datosdetalle::lineas(pagina)) {
        for (auto m = href.globalMatch(linea); m.hasNext();) {
            const QString enlace = m.next().captured(1);
            const bool esOrigen = enlace.contains(QStringLiteral("_TCorigen_"), Qt::CaseInsensitive);
            const bool esAsiento = enlace.contains(QStringLiteral("_VER_ASIENTOTC_"), Qt::CaseInsensitive);
            if (!esOrigen && !esAsiento) { continue; }
            const QString tipo = esOrigen ? pages::ValorEntre(enlace, pages::Marcador::TCorigen,
                                                                    pages::Marcador::CpteOrigen).value_or(QString()).toUpper()
                                          : QStringLiteral("asiento");
            // At most three links of a kind are followed, which keeps the number of opened pages
            // small.
            if (vistos[tipo]++ >= 3) { continue; }
            SCOPED_TRACE(enlace.toStdString());
            // The router receives the link as a full path in the page's folder. If it does not
            // accept the link, the test stops, since the window checks below would mean nothing.
            ASSERT_TRUE(enrutador.AntesDeNavegar(suite::Sistema().CarpetaTemporal() + enlace));
            if (esAsiento) {
                ++asientos;
                EXPECT_TRUE(muestra<FrmControlDiferenciasCBTECTABLE>(4));
            } else if (EsTipoCompra(tipo) || EsTipoVenta(tipo)) {
                ++origenes;
                EXPECT_TRUE(muestra<FrmControlDiferenciasCBTEDetalle>(6));
            } else if (EsTipoRecibo(tipo) || EsTipoPago(tipo)) {
                ++origenes;
                EXPECT_TRUE(muestra<FrmControlDiferenciasRECIBODetalle>(6));
            } else if (!tipo.isEmpty()) {
                ++origenes;
                EXPECT_TRUE(muestra<FrmControlDiferenciasCBTECTABLE>(4));
            }
        }
    }
    // These lower bounds fail the test if the differences page holds no links, in which case the
    // loop would have checked nothing.
    EXPECT_GT(origenes, 5);
    EXPECT_GT(asientos, 0);
    // Each kind reuses its shared window.
    int abiertas = 0;
    // The links lead to three window classes, so more than three visible detail windows would mean
    // that one was opened anew instead of reused.
    for (QWidget* w : QApplication::topLevelWidgets()) { abiertas += (qobject_cast<FormularioDetalle*>(w) && w->isVisible()) ? 1 : 0; }
    EXPECT_LE(abiertas, 3);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}
