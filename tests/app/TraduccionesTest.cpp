// Qt's standard dialogs speak the user's language, Spanish when Qt has none for it.
#include "app/Traducciones.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "support/ImprimirQString.h"

#include <gtest/gtest.h>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// A caption as the user reads it: no mnemonic marker, and any space a space (a
// release's catalogue may put a no-break space before French punctuation).
QString comoSeLee(QString texto)
{
    texto.remove(QLatin1Char('&'));
    for (QChar& c : texto) {
        if (c.isSpace()) { c = QLatin1Char(' '); }
    }
    return texto;
}

QString leida(const QAbstractButton* b) { return b ? comoSeLee(b->text()) : QString(); }

TEST(Traducciones, LosDialogosEstandarHablanElIdiomaDelUsuarioOCastellano)
{
    struct Caso {
        const char* lugar;
        const char* cancelar;
        const char* si;
        const char* buscarEn;   // the file dialog's "Look in:"
    };
    const Caso casos[] = {
        {"es_AR", "Cancelar", "Sí", "Ver en:"},
        // No translation of Qt for the locale: Spanish, the program's language.
        {"C", "Cancelar", "Sí", "Ver en:"},
        {"fr_FR", "Annuler", "Oui", "Voir dans :"},
        {"en_US", "Cancel", "Yes", "Look in:"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lugar);
        EXPECT_FALSE(app::CargarTraducciones(QLocale(q(c.lugar))).isEmpty());

        QMessageBox caja(QMessageBox::Question, q("Aviso al operador"), q("¿Seguro?"), QMessageBox::Yes | QMessageBox::Cancel);
        EXPECT_EQ(leida(caja.button(QMessageBox::Cancel)), q(c.cancelar));
        EXPECT_EQ(leida(caja.button(QMessageBox::Yes)), q(c.si));

        QFileDialog archivos(nullptr, q("Adjuntar"));
        archivos.setOption(QFileDialog::DontUseNativeDialog);
        auto* botones = archivos.findChild<QDialogButtonBox*>();
        ASSERT_NE(botones, nullptr);
        EXPECT_EQ(leida(botones->button(QDialogButtonBox::Cancel)), q(c.cancelar));
        auto* buscar = archivos.findChild<QLabel*>(q("lookInLabel"));
        ASSERT_NE(buscar, nullptr);
        EXPECT_EQ(comoSeLee(buscar->text()), q(c.buscarEn));
    }
}

} // namespace
