/*
 * Checks how a link is matched to a registered kind, read into a value and acted on. The fixture
 * registers two kinds whose actions append to a list, so a test follows links and then compares
 * that list with the messages shown. Reading and acting are separate steps: a reading may be
 * refused or incomplete, and then the action does not run.
 */
#include "pages/RegistroEnlaces.h"

#include "platform/dialogs/MessageService.h"

#include <gtest/gtest.h>

using pages::Lectura;
using pages::RegistroEnlaces;

namespace {

// Two kinds: "_A_" takes the text after it, refusing an "x" and leaving out an
// empty one; "_B_" takes its length.
class Registro : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The message service is one instance for the whole process, so messages left by an
        // earlier test would spoil the counts here.
        dialogs::MessageService::instance().clearShown();
        registro.Registrar<QString>(
            QStringLiteral("_A_"),
            [](QStringView enlace) {
                // The marker is found in either case and three characters are skipped, its length:
                // in "_b_z_a_uno" it is at 4, so the value starts at 7 and is "uno".
                const QString v = enlace.mid(enlace.indexOf(u"_A_", 0, Qt::CaseInsensitive) + 3).toString();
                if (v.isEmpty()) { return Lectura<QString>::Incompleta(); }
                if (v == QLatin1String("x")) { return Lectura<QString>::Rechazada(QStringLiteral("no sirve")); }
                return Lectura<QString>{v, {}};
            },
            [this](const QString& v) { hechos << QStringLiteral("A ") + v; });
        registro.Registrar<int>(
            QStringLiteral("_B_"), [](QStringView enlace) { return Lectura<int>{int(enlace.size()), {}}; },
            [this](int n) { hechos << QStringLiteral("B %1").arg(n); });
    }
    const QList<dialogs::ShownMessage>& mensajes() { return dialogs::MessageService::instance().shown(); }

    RegistroEnlaces registro;
    QStringList hechos;
};

} // namespace

TEST_F(Registro, TheFirstKindRegisteredWhoseMarkerTheLinkHoldsActs)
{
    EXPECT_TRUE(registro.Seguir(u"_b_z_a_uno"));   // both markers: the first registered wins
    EXPECT_TRUE(registro.Seguir(u"zz_B_"));
    EXPECT_FALSE(registro.Seguir(u"pagina.htm"));
    // "zz_B_" has five characters, hence "B 5". The unknown link added nothing.
    EXPECT_EQ(hechos, (QStringList{QStringLiteral("A uno"), QStringLiteral("B 5")}));
    EXPECT_EQ(registro.Tipo(u"x_B_"), QStringLiteral("_B_"));
    EXPECT_EQ(registro.Tipo(u"x"), QString());
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(Registro, ARefusedLinkSaysWhyAndAnIncompleteOneIsOnlyCancelled)
{
    // Both links return true because their marker is known, although no action runs. Only the
    // refusal leaves a message.
    EXPECT_TRUE(registro.Seguir(u"_A_x"));
    EXPECT_TRUE(registro.Seguir(u"_A_"));
    EXPECT_TRUE(hechos.isEmpty());
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_EQ(mensajes()[0].text, QStringLiteral("No se puede seguir el enlace: no sirve."));
    EXPECT_EQ(mensajes()[0].title, QStringLiteral("Aviso al Usuario"));
    // Leer gives the same verdict without following the link: recognised, no action to run, and
    // the bare reason without the sentence Seguir puts around it.
    const RegistroEnlaces::Resultado r = registro.Leer(u"_A_x");
    EXPECT_TRUE(r.reconocido());
    EXPECT_FALSE(r.accion);
    EXPECT_EQ(r.rechazo, QStringLiteral("no sirve"));
}

TEST_F(Registro, ActionsRunThroughTheSubsystemsHandler)
{
    int envueltas = 0;
    // The handler receives the action and must call it itself; the counter shows it was called
    // once for one link.
    RegistroEnlaces envuelto([&](const std::function<void()>& accion) {
        ++envueltas;
        accion();
    });
    envuelto.Registrar<QString>(
        QStringLiteral("_A_"), [](QStringView enlace) { return Lectura<QString>{enlace.mid(3).toString(), {}}; },
        [this](const QString& v) { hechos << QStringLiteral("A ") + v; });
    EXPECT_TRUE(envuelto.Seguir(u"_A_dos"));
    EXPECT_EQ(envueltas, 1);
    EXPECT_EQ(hechos, QStringList{QStringLiteral("A dos")});
}

// As a browser's dispatcher: the kind found once, and the same kind acted on.
TEST_F(Registro, ThePageLinkItWasAskedAboutIsActedOnAsTheKindFound)
{
    const QUrl pagina = QUrl::fromLocalFile(QStringLiteral("/tmp/x/pagina.htm"));
    const browser::PageLink b = browser::pageLink(QUrl::fromLocalFile(QStringLiteral("/tmp/x/zz_B_")), pagina);
    const int tipo = registro.linkKind(b);
    // Kinds are numbered from 0 in the order they were registered, so "_B_" is 1, and -1 means
    // none. The final "B 5" shows that the reader got the name "zz_B_" and not the whole path.
    EXPECT_EQ(tipo, 1);
    EXPECT_EQ(registro.linkKind(browser::pageLink(QUrl::fromLocalFile(QStringLiteral("/tmp/x/otra.htm")), pagina)), -1);
    registro.followLink(b, tipo);
    EXPECT_EQ(hechos, QStringList{QStringLiteral("B 5")});
}
