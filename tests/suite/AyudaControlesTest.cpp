/*
 * Checks AyudaControles, which finds input boxes, moves the focus, filters typed keys and clears
 * groups of boxes. It knows a box by its dynamic properties (DataField, Tag, Numerico) and by an
 * object name made of an array name and an index, such as "txtfields_2". The fixture builds four
 * such boxes in one window, and their order in the list is both the index that the lookups return
 * and the order in which the focus travels.
 */
#include "suite/AyudaControles.h"

#include "platform/base/Regional.h"
#include "platform/base/VbError.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using suite::AyudaControles;

// The parent must already have a layout, since the box is added to it without a check. The parent
// also owns the box, so nobody else deletes it.
QLineEdit* caja(QWidget* padre, const char* nombre, const char* dataField, const char* tag = "")
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setProperty("DataField", QString::fromLatin1(dataField));
    e->setProperty("Tag", QString::fromLatin1(tag));
    padre->layout()->addWidget(e);
    return e;
}

class AyudaControlesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The regional settings are shared by the whole process and decide the decimal separator,
        // so they are put back to their defaults, which use a comma.
        base::Regional::set(base::RegionalSettings{});
        ventana.setLayout(new QVBoxLayout);
        // The Tag "FECHA" makes the first two boxes date boxes. The last one has an empty
        // DataField, so it can be found through its Tag alone.
        txtfields << caja(&ventana, "txtfields_0", "Fecha_DESDE", "FECHA") << caja(&ventana, "txtfields_1", "Fecha_HASTA", "FECHA")
                  << caja(&ventana, "txtfields_2", "CUENTA_Desde", "Ma_cuentas")
                  << caja(&ventana, "txtfields_3", "", "Mensaje");
    }
    QWidget ventana;
    QList<QLineEdit*> txtfields;
    AyudaControles ayuda;
};

TEST_F(AyudaControlesTest, IndiceControlFindsTheBoxByItsFieldIgnoringCase)
{
    EXPECT_EQ(ayuda.IndiceControl(QStringLiteral("cuenta_desde"), txtfields), 2);
    EXPECT_EQ(ayuda.IndiceControl(QStringLiteral("FECHA_hasta"), txtfields), 1);
    // No DataField of that name: the Tag counts (the send window's boxes).
    EXPECT_EQ(ayuda.IndiceControl(QStringLiteral("mensaje"), txtfields), 3);
    // A name that isn't found throws instead of returning -1. An empty name throws too, although
    // box 3 has an empty DataField that it could have matched.
    EXPECT_THROW(ayuda.IndiceControl(QStringLiteral("Nombre"), txtfields), base::RuntimeError);
    EXPECT_THROW(ayuda.IndiceControl(QString(), txtfields), base::RuntimeError);
    // A lower-case property name works the same way.
    QWidget otra;
    otra.setLayout(new QVBoxLayout);
    auto* e = new QLineEdit(&otra);
    // Qt tells property names apart by letter case, so "datafield" is a different property from
    // "DataField" and needs its own lookup.
    e->setProperty("datafield", QStringLiteral("Motivo"));
    EXPECT_EQ(ayuda.IndiceControl(QStringLiteral("MOTIVO"), QList<QWidget*>{e}), 0);
}

TEST_F(AyudaControlesTest, OnlyEnterConfirms)
{
    // 13 is the character code of a carriage return, while Qt::Key_Return and Qt::Key_Enter are
    // key codes with other values; callers may pass either kind.
    EXPECT_TRUE(ayuda.EsTeclaConfirmar(13));
    EXPECT_TRUE(ayuda.EsTeclaConfirmar(Qt::Key_Return));
    EXPECT_TRUE(ayuda.EsTeclaConfirmar(Qt::Key_Enter));
    EXPECT_FALSE(ayuda.EsTeclaConfirmar(27));
    EXPECT_FALSE(ayuda.EsTeclaConfirmar(Qt::Key_Tab));
    EXPECT_FALSE(ayuda.EsTeclaConfirmar(116));
}

TEST_F(AyudaControlesTest, PasarAlSiguienteMovesTheFocusOnEnterOnly)
{
    txtfields[1]->setEnabled(false);   // skipped
    ventana.show();
    ventana.activateWindow();
    // Qt reports a focused widget only while the window is active, so the focus checks below
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    txtfields[0]->setFocus();
    int tecla = 13;
    ayuda.PasarAlSiguiente(tecla, txtfields[0]);
    EXPECT_EQ(tecla, 13);   // left as it is
    EXPECT_EQ(QApplication::focusWidget(), txtfields[2]);
    int otra = Qt::Key_A;
    ayuda.PasarAlSiguiente(otra);
    EXPECT_EQ(QApplication::focusWidget(), txtfields[2]);
    int enter = Qt::Key_Return;
    // Without a starting box the move begins at the widget that has the focus, which is box 2, and
    // ends at box 3.
    ayuda.PasarAlSiguiente(enter);   // from the focused box
    EXPECT_EQ(QApplication::focusWidget(), txtfields[3]);
}

TEST_F(AyudaControlesTest, FiltrarTeclaByKindOfBox)
{
    auto* numero = new QLineEdit(&ventana);
    numero->setProperty("Numerico", true);
    // texto is what the box holds before the key, and quiere is the code expected afterwards,
    // where 0 means that the key was swallowed.
    struct Caso { QWidget* caja; QString texto; QChar tecla; int quiere; };
    // Date boxes turn '-' and '.' into '/'. In a number box the point becomes a comma, so "12"
    // accepts it but "12,5" refuses a second one; likewise '-' passes with "12" and is refused
    // with "-12".
    const Caso casos[] = {
        {txtfields[0], QString(), QLatin1Char('5'), '5'},
        {txtfields[0], QString(), QLatin1Char('-'), '/'},
        {txtfields[0], QString(), QLatin1Char('.'), '/'},
        {txtfields[0], QString(), QLatin1Char('a'), 0},
        {txtfields[2], QString(), QLatin1Char('a'), 'a'},       // other boxes take everything
        {txtfields[2], QString(), QLatin1Char('\''), '\''},
        {numero, QStringLiteral("12"), QLatin1Char('.'), ','},  // the regional decimal separator
        {numero, QStringLiteral("12,5"), QLatin1Char('.'), 0},  // a second one is refused
        {numero, QStringLiteral("12"), QLatin1Char('x'), 0},
        {numero, QStringLiteral("12"), QLatin1Char('-'), '-'},
        {numero, QStringLiteral("-12"), QLatin1Char('-'), 0},
        {numero, QString(), QChar(8), 8},                       // backspace passes
    };
    for (const Caso& c : casos) {
        // The text is set anew for each case because the answer for a number box depends on what
        // it already holds.
        if (auto* e = qobject_cast<QLineEdit*>(c.caja)) { e->setText(c.texto); }
        int tecla = c.tecla.unicode();
        ayuda.FiltrarTecla(c.caja, tecla);
        EXPECT_EQ(tecla, c.quiere) << c.caja->objectName().toStdString() << " '" << QString(c.tecla).toStdString() << "'";
    }
}

TEST_F(AyudaControlesTest, LimpiarControlesEmptiesTheNamedArrayOnly)
{
    for (QLineEdit* e : txtfields) { e->setText(QStringLiteral("x")); }
    auto* otra = new QLineEdit(&ventana);
    // This name starts with "txtfields" but has no "_index" after it. It keeps its text, so
    // comparing just the beginning of the name would clear too much.
    otra->setObjectName(QStringLiteral("txtfieldsOtra"));
    otra->setText(QStringLiteral("queda"));
    ayuda.LimpiarControles(&ventana, QStringLiteral("TXTFIELDS"));
    for (QLineEdit* e : txtfields) { EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString(); }
    EXPECT_EQ(otra->text(), QStringLiteral("queda"));
    EXPECT_EQ(ayuda.SeparadorDecimalTecla(), QStringLiteral(","));
}

} // namespace
