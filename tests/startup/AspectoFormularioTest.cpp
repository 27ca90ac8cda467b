/*
 * Checks how a form gets its skin, icon and toolbar style, and how the panels of the status bar
 * are filled. The skin number comes from an ini file that the fixture writes in a new folder,
 * under a section named after the user and the database. The session is shared state: the tests
 * set its fields before a call and read back what the call changed. The status bar tests also use
 * the table of cash registers, to which a missing register is added.
 */
#include "startup/AspectoFormulario.h"

#include "support/PruebaBaseDatos.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QWidget>

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Same content as FrmComun, but Q_OBJECT gives each its own class name at run time; without it
// both would report themselves as QWidget.
class FRMMDI : public QWidget {
    Q_OBJECT
};
class FrmComun : public QWidget {
    Q_OBJECT
};

class Aspecto : public PruebaBaseDatos {
protected:
    // The section name needs the session user and the open database, so the base setup runs first.
    // Both parts are in capitals: the user demo gives a name that starts with "DEMO_".
    void SetUp() override
    {
        PruebaBaseDatos::SetUp();
        carpeta = prueba::carpetaNueva();
        suite::ArchivoIni().setCarpetaPrograma(carpeta);
        seccion = suite::Sistema().UsuarioSesion().toUpper() + q("_") + suite::Conexion().BaseDatos().toUpper() + q("Styles");
    }
    // Replaces the whole file, so each case starts without the keys of the one before.
    void ini(const QString& texto)
    {
        QFile f(carpeta + q("/TQ812VB.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    }
    // Finds the label by its object name. The bar must have that panel, since the result is used
    // without a check for null.
    QString panel(QStatusBar& b, const char* clave) { return b.findChild<QLabel*>(q(clave))->text(); }

    QString carpeta;
    QString seccion;
};

} // namespace

TEST_F(Aspecto, SkinNumberFromTheIniOfTheUserAndDatabase)
{
    struct Caso {
        const char* valor;   // null: no key
        int estilo;
        const char* skin;
    };
    // Without the key the style is 4. Otherwise the leading number counts: "2abc" and "2.5" give
    // 2, "x" gives 0. A number with no skin of its own, such as 7, stays in the session as 7 but
    // looks like Office2007.
    const Caso casos[] = {
        {nullptr, 4, "iTunes"}, {"2abc", 2, "WinXP.Luna"}, {" 1", 1, "Vista"}, {"3", 3, "WinXP.Royale"},
        {"0", 0, "Office2007"}, {"7", 7, "Office2007"}, {"x", 0, "Office2007"}, {"2.5", 2, "WinXP.Luna"},
    };
    for (const Caso& c : casos) {
        // The case without a key writes Styles=1 under a foreign section, so a result of 1 would
        // show that the section was ignored.
        ini(c.valor ? q("[") + seccion + q("]\r\nStyles=") + q(c.valor) + q("\r\n") : q("[Otra]\r\nStyles=1\r\n"));
        QWidget w;
        AplicarSkin(&w);
        EXPECT_EQ(sesion().Estilo, c.estilo) << (c.valor ? c.valor : "(none)");
        EXPECT_EQ(w.property("Skin").toString(), q(c.skin));
        EXPECT_EQ(w.styleSheet(), SkinDeEstilo(c.estilo).hojaEstilo);
    }
    EXPECT_EQ(SkinDeEstilo(4).recurso, q("Styles/iTunes"));
    EXPECT_EQ(SkinDeEstilo(4).archivoIni, q("Normalitunes.ini"));
    QStringList hojas;
    for (const Skin& s : TablaSkins()) { hojas << s.hojaEstilo; }
    hojas.removeDuplicates();
    EXPECT_EQ(hojas.size(), 5) << "one look per skin";
}

TEST_F(Aspecto, AnotherDatabaseReadsAnotherSection)
{
    // The section is written for the first database. After the change of name it no longer
    // matches, so the default 4 is expected and not the 1 in the file.
    ini(q("[") + seccion + q("]\r\nStyles=1\r\n"));
    suite::Conexion().setBaseDatos(q("otra"));
    QWidget w;
    AplicarSkin(&w);
    EXPECT_EQ(sesion().Estilo, 4);
}

TEST_F(Aspecto, IconAndToolbarStyle)
{
    sesion().EstiloBarras = 2;
    FrmComun comun;
    // The toolbars are recognised by their object names; the form without them, further down,
    // still gets its icon.
    auto* tesela = new QWidget(&comun);
    tesela->setObjectName(q("Tesela1"));
    auto* util = new QWidget(&comun);
    util->setObjectName(q("Util0011"));
    ConfigurarFormulario(&comun);
    EXPECT_FALSE(comun.windowIcon().isNull());
    EXPECT_EQ(tesela->property("StyleBar").toDouble(), 2.0);
    EXPECT_EQ(util->property("StyleBar").toDouble(), 2.0);

    FRMMDI mdi;
    auto* barra = new QWidget(&mdi);
    barra->setObjectName(q("Tesela1"));
    ConfigurarFormulario(&mdi);
    EXPECT_FALSE(mdi.windowIcon().isNull());
    EXPECT_FALSE(barra->property("StyleBar").isValid()) << "the MDI frame gets no toolbar style";

    FrmComun sinBarras;
    ConfigurarFormulario(&sinBarras);
    EXPECT_FALSE(sinBarras.windowIcon().isNull());
}

TEST_F(Aspecto, StatusBarPanelsAndTheCashRegister)
{
    // Register 3 is not in the table yet. Filling the bar adds it with the description "CAJA 3",
    // hence the panel text "3 CAJA 3" and one row in the table.
    sesion().Caja = q("3");
    QStatusBar barra;
    CrearPanelesBarraEstado(&barra);
    ActualizarBarraEstado(&barra, q("Listo"));
    EXPECT_EQ(panel(barra, "MENSAJE"), q("Listo"));
    EXPECT_EQ(panel(barra, "SERVER"), q("Srv: sqlite"));
    EXPECT_EQ(panel(barra, "USUARIO"), q("Uid: demo"));
    EXPECT_EQ(panel(barra, "BASEDEDATOS"), q("Db: ") + archivo());
    EXPECT_EQ(panel(barra, "CAJA"), q("3 CAJA 3")) << "an unknown cash register is registered";
    EXPECT_EQ(panel(barra, "VERSION"), VersionPrograma());
    EXPECT_TRUE(VersionPrograma().startsWith(q("V.")));
    // One point after the V and two between three numbers, as in V.1.2.3.
    EXPECT_EQ(VersionPrograma().count(QLatin1Char('.')), 3);
    EXPECT_EQ(barra.findChild<QLabel*>(q("CAJA"))->toolTip(), q("3 CAJA 3"));
    EXPECT_EQ(contar(q("V_TA_Cajas")), 1);

    sesion().Caja = q("9");
    ActualizarBarraEstado(&barra, q("Otro"));
    EXPECT_EQ(panel(barra, "MENSAJE"), q("Otro"));
    EXPECT_EQ(panel(barra, "CAJA"), q("3 CAJA 3")) << "a filled bar only changes its message";

    // The next start finds the register it added.
    sesion().Caja = q("3");
    QStatusBar otra;
    CrearPanelesBarraEstado(&otra);
    ActualizarBarraEstado(&otra, QString());
    EXPECT_EQ(panel(otra, "CAJA"), q("3 CAJA 3"));
    EXPECT_EQ(contar(q("V_TA_Cajas")), 1);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(Aspecto, AnEmptyCashRegisterIsOneAndMissingPanelsArePassedOver)
{
    ejecutar(q("INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('1', 'Caja principal')"));
    // An empty register becomes "1" and is written back to the session. That row already exists,
    // so its description is shown and no second row is added. The bar has two labels; the other
    // panels are skipped.
    sesion().Caja = QString();
    QStatusBar barra;
    auto* mensaje = new QLabel(&barra);
    mensaje->setObjectName(q("MENSAJE"));
    auto* caja = new QLabel(&barra);
    caja->setObjectName(q("CAJA"));
    ActualizarBarraEstado(&barra, q("hola"));
    EXPECT_EQ(sesion().Caja, q("1"));
    EXPECT_EQ(mensaje->text(), q("hola"));
    EXPECT_EQ(caja->text(), q("1 Caja principal"));
    EXPECT_EQ(contar(q("V_TA_Cajas")), 1);
}

#include "AspectoFormularioTest.moc"
