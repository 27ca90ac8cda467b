/*
 * Checks the search definitions file, made of fixed-width records, and the text file of column
 * widths that goes with it. The tests call the lookups functions or plant bytes in the fixture's
 * folder, then compare the files byte for byte, because the layout on disk is itself the contract.
 * Definitions are written as defaults or appended, and CamposConsultaArticulos later turns one
 * into a column list and a first column. Widths go through CONSULTASLEN.AUX before they reach
 * CONSULTASLEN.QMX. Failures are checked in two forms: the functions that write or read records
 * throw base::RuntimeError, while CrearConsultasTropa and GrabarAnchosConsulta show a message. The
 * session, the program folder and the installed service outlive a single call, so tests set them
 * before use.
 */
#include "lookups/ArchivoConsultas.h"

#include "PruebaConsultas.h"
#include "lookups/Servicios.h"
#include "platform/base/CarpetaPrograma.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"
#include "platform/base/Servicio.h"
#include "startup/ServiciosExternos.h"
#include "suite/Instancias.h"
#include "support/MontajePrivado.h"
#include "support/Tuberia.h"
#include "platform/base/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace {

using lookups::RegConsulta;

// A record as the format describes it, built field by field.
QByteArray registro(const char* nombre, const char* vista, const char* campos, const char* condicion = "")
{
    // Pads with spaces up to n and, through the last argument, also cuts what is longer, so a
    // field can't shift the ones after it.
    auto fijo = [](QByteArray t, int n) { return t.leftJustified(n, ' ', true); };
    // 100 + 100 + 500 + 500 + 2 bytes of line end make 1202, the record size that the offsets and
    // file sizes below are multiples of. Nombre starts at 0, Vista at 100, Campos at 200 and the
    // condition at 700.
    return fijo(nombre, 100) + fijo(vista, 100) + fijo(campos, 500) + fijo(condicion, 500) + QByteArray("\r\n");
}

// Adds nothing to its base, from which m_carpeta and m_archivoConsultas come; it gives these tests
// their suite name. Several of them count on starting with no definitions file in that folder.
class ArchivoConsultas : public PruebaConsultas {};

// The expected bytes are built here from literals instead of being read back through the lookups
// functions, so an error shared by writer and reader would still show.
TEST_F(ArchivoConsultas, AFreshProgramFolderGetsTheElevenDefaultRecordsByteForByte)
{
    // Called without a path, it must find the program folder by itself and write to the file the
    // fixture names.
    lookups::CrearConsultasPredeterminadas();
    const QByteArray esperado = registro("ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|")
        + registro("CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|")
        + registro("PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|")
        + registro("CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|")
        + registro("VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|")
        + registro("TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|")
        + registro("MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|")
        + registro("CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|")
        + registro("TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|")
        + registro("UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|")
        + registro("DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|");
    const QByteArray escrito = prueba::leerBytes(m_archivoConsultas);
    // 11 records of 1202 bytes. Checked apart from the content, so a wrong record count or width
    // shows as a plain number before the long comparison.
    EXPECT_EQ(escrito.size(), 13222);
    EXPECT_EQ(escrito, esperado);
}

// Takes the way the start-up does: through the interface found in the service registry, with the
// file name passed by the caller.
TEST_F(ArchivoConsultas, TheStartUpWritesTheDefaultsThroughTheRegisteredService)
{
    // Must come before Instalado(), which is expected to return the service this call registers.
    lookups::InstalarServicios();
    startup::ServiciosExternos* externos = base::Servicio<startup::ServiciosExternos>::Instalado();
    ASSERT_TRUE(externos);
    const QString archivo = m_carpeta + QStringLiteral("/otro.qmx");
    externos->CrearConsultasPredeterminadas(archivo);
    EXPECT_EQ(QFileInfo(archivo).size(), 13222);
    // The registry outlives the test, so the service is taken out again and later tests don't find
    // it installed.
    base::Servicio<startup::ServiciosExternos>::Instalar(nullptr);
}

// The direct call throws and leaves the telling to its caller, unlike CrearConsultasTropa, which
// shows the message itself. A folder under the file's name makes the write fail even for a user
// whom file permissions wouldn't stop.
TEST_F(ArchivoConsultas, AnUnwritableDefinitionsFileIsAnErrorForTheCaller)
{
    QDir().mkpath(m_archivoConsultas);   // a folder where the file should be
    EXPECT_THROW(lookups::CrearConsultasPredeterminadas(), base::RuntimeError);
}

TEST_F(ArchivoConsultas, ARecordGoesAfterTheLastWholeRecord)
{
    // Two records and a torn third one: the new record replaces the torn tail.
    prueba::escribirBytes(m_archivoConsultas, registro("A", "V_A", "|X|") + registro("B", "V_B", "|Y|") + QByteArray(500, 'z'));
    RegConsulta r;
    r.Nombre = QStringLiteral("C");
    r.Vista = QStringLiteral("V_C");
    r.Campos = QStringLiteral("|Z|");
    // The file holds 2 * 1202 + 500 = 2904 bytes, which is two whole records and a rest. The new
    // record must start at 2404, the last multiple of 1202, not at the end of the file.
    lookups::AgregarRegConsulta(m_archivoConsultas, r);
    const QByteArray b = prueba::leerBytes(m_archivoConsultas);
    // 3606 bytes: had the record been added after the torn tail, the size would be 4106 and the
    // third slot would start with the 500 'z'.
    ASSERT_EQ(b.size(), 3 * 1202);
    EXPECT_EQ(b.mid(2404), registro("C", "V_C", "|Z|"));
}

TEST_F(ArchivoConsultas, LongFieldsAreCutAndAccentsStoredAsOneByte)
{
    RegConsulta r;
    r.Nombre = QString(120, QLatin1Char('N'));
    r.Vista = QStringLiteral("V_AÑO");
    // No definitions file exists yet here, so this also shows that appending to a missing file
    // creates it with one record.
    lookups::AgregarRegConsulta(m_archivoConsultas, r);
    const QByteArray b = prueba::leerBytes(m_archivoConsultas);
    ASSERT_EQ(b.size(), 1202);
    // The name has 120 letters and its field holds 100. The other 20 are dropped rather than
    // spilling into Vista, which must still start at byte 100.
    EXPECT_EQ(b.left(100), QByteArray(100, 'N'));
    // Ñ is the single byte D1, as in Latin-1, so V_AÑO takes five bytes and the sixth is padding.
    // In UTF-8 it would take two bytes, and fields counted in characters would no longer have a
    // fixed width in bytes.
    EXPECT_EQ(b.mid(100, 6), QByteArray("V_A\xD1O "));
    EXPECT_EQ(lookups::RegistroDeBytes(b).Vista.trimmed(), QStringLiteral("V_AÑO"));
}

TEST_F(ArchivoConsultas, AViewIsFoundTrimmedWithoutRegardToCaseAndWithoutZerosOr255)
{
    lookups::CrearConsultasPredeterminadas();
    QByteArray sucio = registro("SUCIO", "", "|A|");
    // Overwrites the first 12 bytes of Vista: two zeros, the seven letters of V_SUCIA, one 255 and
    // two zeros. The length is given because a literal with zeros inside would otherwise end at
    // the first one. Replacing 12 bytes by 12 keeps the record at 1202.
    sucio.replace(100, 12, QByteArray("\0\0V_SUCIA\xFF\0\0", 12));
    // The slot of zeros stands between the defaults and the dirty record, so the search has to go
    // past it to find V_SUCIA.
    QByteArray contenido = prueba::leerBytes(m_archivoConsultas) + QByteArray(1202, '\0') + sucio;
    prueba::escribirBytes(m_archivoConsultas, contenido);

    for (const char* vista : {"v_ta_tareas", "  V_TA_TAREAS ", "V_TA_Tareas"}) {
        const auto r = lookups::BuscarRegConsulta(m_archivoConsultas, QString::fromLatin1(vista));
        ASSERT_TRUE(r) << vista;
        EXPECT_EQ(r->Nombre.trimmed(), QStringLiteral("TAREAS")) << vista;
    }
    // Matches only if the zeros and the 255 are removed from the stored name before comparing and
    // case is ignored.
    const auto sucia = lookups::BuscarRegConsulta(m_archivoConsultas, QStringLiteral("v_sucia"));
    ASSERT_TRUE(sucia);
    EXPECT_EQ(sucia->Nombre.trimmed(), QStringLiteral("SUCIO"));
    // A view without a record gives an empty result, not an error.
    EXPECT_FALSE(lookups::BuscarRegConsulta(m_archivoConsultas, QStringLiteral("V_NINGUNA")));
    // The slot never written reads as empty and matches nothing but an empty name.
    EXPECT_EQ(lookups::LeerRegConsultas(m_archivoConsultas).size(), 13);
}

// One call of CamposConsultaArticulos: the view, the list the caller passes in, the session's
// stock setting, and then the list and first column expected back.
struct CasoCampos {
    const char* vista;
    const char* camposEntrada;
    bool mostrarStock;
    const char* campos;
    const char* descripcion;
};

TEST_F(ArchivoConsultas, ColumnListsOfTheDefaultDefinitions)
{
    lookups::CrearConsultasPredeterminadas();
    // A definition wins over the caller's list, as the row with "X" shows. The article views get
    // their own name before each field. STK_MA_ARTICULOS has no default record, so it borrows the
    // fields of V_MA_ARTICULOS under its own prefix and adds Deposito, plus Stock and PuntoPedido
    // when the session shows stock.
    const CasoCampos casos[] = {
        {"VT_CLIENTES", "", false, "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {"vt_clientes ", "X", false, "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {"V_MA_ARTICULOS", "", false, "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO", "V_MA_ARTICULOS.DESCRIPCION"},
        {"STK_MA_ARTICULOS", "", false, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"stk_ma_articulos", "", true,
         "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"V_TA_TAREAS", "", false, "Descripcion,IdTarea", "Descripcion"},
        {"MA_CONTACTOS", "", false, "Nombre_y_Apellido,Domicilio,Localidad,Telefono", "Nombre_y_Apellido"},
        // No definition: the caller's list stays, a blank one becomes "*".
        {"V_SIN_DEFINICION", "A,B", false, "A,B", ""},
        {"V_SIN_DEFINICION", "", false, "*", ""},
        {"V_SIN_DEFINICION", "   ", false, "*", ""},
    };
    for (const CasoCampos& c : casos) {
        // Set for each row because the session is shared: the true of one row would otherwise
        // carry over to the rows after it.
        startup::sesion().MostrarStockEnConsultas = c.mostrarStock;
        QString campos = QString::fromLatin1(c.camposEntrada);
        // Starts with text in it, so the rows without a definition prove that the call empties the
        // first column instead of leaving the old value.
        QString descripcion = QStringLiteral("previa");
        lookups::CamposConsultaArticulos(QString::fromLatin1(c.vista), campos, descripcion);
        EXPECT_EQ(campos, QString::fromLatin1(c.campos)) << c.vista;
        EXPECT_EQ(descripcion, QString::fromLatin1(c.descripcion)) << c.vista;
    }
}

// With |CODIGO| there is no second field to end the first: the outer bars are dropped, no comma is
// left over, and the one name serves as both results.
TEST_F(ArchivoConsultas, ASingleFieldIsBothTheListAndTheFirstColumn)
{
    prueba::escribirBytes(m_archivoConsultas, registro("UNO", "V_UNO", "|CODIGO|"));
    QString campos;
    QString descripcion;
    lookups::CamposConsultaArticulos(QStringLiteral("V_UNO"), campos, descripcion);
    EXPECT_EQ(campos, QStringLiteral("CODIGO"));
    EXPECT_EQ(descripcion, QStringLiteral("CODIGO"));
}

// A missing file counts as having no definitions rather than as an error: the caller's list stays
// and the first column is emptied.
TEST_F(ArchivoConsultas, WithoutADefinitionsFileNoViewHasADefinition)
{
    QString campos = QStringLiteral("CODIGO");
    QString descripcion = QStringLiteral("x");
    lookups::CamposConsultaArticulos(QStringLiteral("VT_CLIENTES"), campos, descripcion);
    EXPECT_EQ(campos, QStringLiteral("CODIGO"));
    EXPECT_EQ(descripcion, QString());
}

// The order of the records in the file decides, not which one names the view exactly. The same two
// records are written in both orders to show it.
TEST_F(ArchivoConsultas, TheStockViewTakesTheFirstOfItsOwnAndTheArticlesRecord)
{
    // Articles first: their columns, prefixed, and the warehouse.
    prueba::escribirBytes(m_archivoConsultas, registro("ART", "V_MA_ARTICULOS", "|DESCRIPCION|PRECIO|")
                                                  + registro("STK", "STK_MA_ARTICULOS", "|IDARTICULO|STOCK|"));
    QString campos;
    QString descripcion;
    lookups::CamposConsultaArticulos(QStringLiteral("STK_MA_ARTICULOS"), campos, descripcion);
    EXPECT_EQ(campos, QStringLiteral("STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.PRECIO,Deposito"));

    // Its own record first: its own columns, nothing appended.
    prueba::escribirBytes(m_archivoConsultas, registro("STK", "STK_MA_ARTICULOS", "|IDARTICULO|STOCK|")
                                                  + registro("ART", "V_MA_ARTICULOS", "|DESCRIPCION|PRECIO|"));
    // The list is an input as well as an output, so the result of the first call is cleared before
    // the second.
    campos.clear();
    lookups::CamposConsultaArticulos(QStringLiteral("STK_MA_ARTICULOS"), campos, descripcion);
    EXPECT_EQ(campos, QStringLiteral("STK_MA_ARTICULOS.IDARTICULO,STK_MA_ARTICULOS.STOCK"));
    EXPECT_EQ(descripcion, QStringLiteral("STK_MA_ARTICULOS.IDARTICULO"));
}

// The file is created under an upper-case name, and CamposConsultaArticulos, which receives no
// path, must still find it on a file system that tells cases apart.
TEST_F(ArchivoConsultas, TheDefinitionsFileIsFoundWhateverTheCaseOfItsName)
{
    lookups::CrearConsultasPredeterminadas(m_carpeta + QStringLiteral("/CONSULTAS.QMX"));
    QString campos;
    QString descripcion;
    lookups::CamposConsultaArticulos(QStringLiteral("VT_PROVEEDORES"), campos, descripcion);
    EXPECT_EQ(campos, QStringLiteral("RAZON_SOCIAL,CODIGO"));
}

// Each cattle-lot view brings a record and a line of widths with one width per column: seven for
// V_MV_TROPA, nine for V_MV_Tropa_Stock. The view is recognised in any case but stored as the
// caller wrote it.
TEST_F(ArchivoConsultas, CattleLotDefinitionsAreAppendedWithTheirWidths)
{
    lookups::CrearConsultasPredeterminadas();
    lookups::CrearConsultasTropa(QStringLiteral("v_mv_tropa"));
    lookups::CrearConsultasTropa(QStringLiteral("V_MV_Tropa_Stock"));
    lookups::CrearConsultasTropa(QStringLiteral("V_OTRA"));   // not a cattle-lot view: nothing

    const QByteArray b = prueba::leerBytes(m_archivoConsultas);
    // Eleven defaults plus two. The third call, for V_OTRA, must leave both files alone, so the
    // new records are slots 11 and 12 counted from 0.
    ASSERT_EQ(b.size(), 13 * 1202);
    EXPECT_EQ(b.mid(11 * 1202, 1202),
              registro("TROPA", "v_mv_tropa", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|"));
    EXPECT_EQ(b.mid(12 * 1202, 1202),
              registro("TROPA_STOCK", "V_MV_Tropa_Stock", "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|"));
    EXPECT_EQ(prueba::leerBytes(m_carpeta + QStringLiteral("/CONSULTASLEN.QMX")),
              QByteArray("\"v_mv_tropa\",\"1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|\"\r\n"
                         "\"V_MV_Tropa_Stock\",\"1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|"
                         "419.8328|419.8328|\"\r\n"));
    // The temporary file must be gone once the widths are saved.
    EXPECT_FALSE(QFileInfo::exists(m_carpeta + QStringLiteral("/CONSULTASLEN.AUX")));
}

// The two files treat a repeat differently: the definitions gain a record per call, 2404 bytes
// after two, while the widths keep one line per view. The duplicate record must not disturb the
// column list.
TEST_F(ArchivoConsultas, TwoCattleLotCallsAppendTwoRecordsAndTheFirstIsUsed)
{
    lookups::CrearConsultasTropa(QStringLiteral("V_MV_TROPA"));
    lookups::CrearConsultasTropa(QStringLiteral("V_MV_TROPA"));
    EXPECT_EQ(prueba::leerBytes(m_archivoConsultas).size(), 2 * 1202);
    EXPECT_EQ(lookups::LeerAnchosConsulta().size(), 1);
    QString campos;
    QString descripcion;
    lookups::CamposConsultaArticulos(QStringLiteral("v_mv_tropa"), campos, descripcion);
    EXPECT_EQ(campos, QStringLiteral("FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor"));
    EXPECT_EQ(descripcion, QStringLiteral("FechaDte"));
}

// The record is written before the widths, and when it fails the widths step is skipped. Otherwise
// there would be widths for a view with no definition, and perhaps a second message.
TEST_F(ArchivoConsultas, AFailedCattleLotRecordIsToldAndWritesNoWidths)
{
    QDir().mkpath(m_archivoConsultas);
    lookups::CrearConsultasTropa(QStringLiteral("V_MV_TROPA"));
    EXPECT_FALSE(QFileInfo::exists(m_carpeta + QStringLiteral("/CONSULTASLEN.QMX")));
    const QList<dialogs::ShownMessage> avisos = dialogs::MessageService::instance().shown();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].text.contains(QStringLiteral("No se guardó la definición de la consulta V_MV_TROPA. No se escribió el archivo %1")
                                            .arg(m_archivoConsultas)))
        << avisos[0].text.toStdString();
}

// A full disk under the program folder (a small tmpfs of its own): a widths save
// and a definitions save that fail are told, in Spanish and naming the file, and
// each gets its line in QMERR.LOG, as every failure does; the files stay as they were.
TEST_F(ArchivoConsultas, ASaveThatFailsOnAFullDiskIsToldAndLogged)
{
    // The test needs a mount of its own, so it is skipped, with the reason, where the system
    // doesn't allow one.
    if (const QString no = prueba::MontajePrivado::NoDisponible(); !no.isEmpty()) { GTEST_SKIP() << no.toStdString(); }
    // The log goes to a folder outside the small disk: on the full one, the line that tells of the
    // failure couldn't be written either. Inside this test the name hides the function registro().
    const QString registro = prueba::carpetaNueva();
    qputenv("temp", "1");
    qputenv("tmp", registro.toLocal8Bit());
    prueba::MontajePrivado montaje;
    ASSERT_TRUE(montaje.Tmpfs(m_carpeta, 64)) << montaje.Error().toStdString();
    // The folder as reached through the mount. The program folder and the session are both pointed
    // at it, so the saves land on the small disk; the session's copy ends in a slash, the other
    // doesn't.
    const QString carpeta = montaje.Ruta(m_carpeta);
    startup::setCarpetaDelPrograma(carpeta);
    startup::sesion().CarpetaPrograma = carpeta + QLatin1Char('/');
    const QByteArray anchos("\"V_A\",\"1|\"\r\n");
    prueba::escribirBytes(carpeta + QStringLiteral("/CONSULTASLEN.QMX"), anchos);
    const QByteArray definiciones(4096, ' ');
    prueba::escribirBytes(carpeta + QStringLiteral("/consultas.qmx"), definiciones);
    // Must come after the two files are written, since they need room, and before the steps, which
    // need there to be none.
    ASSERT_TRUE(montaje.Llenar(m_carpeta)) << montaje.Error().toStdString();

    struct Caso {
        const char* nombre;
        std::function<void()> paso;
        QString aviso;
        QString rutina;
    };
    // The widths error names CONSULTASLEN.AUX, as that copy is written first and the real file
    // isn't reached; the definitions error names consultas.qmx itself. Each %1 in a text is
    // replaced by the same folder.
    const Caso casos[] = {
        {"widths", [] { lookups::GrabarAnchosConsulta(QStringLiteral("V_B"), QStringLiteral("2|")); },
         QStringLiteral("No se guardaron los anchos de las columnas de la consulta V_B. No se pudo escribir el archivo %1/CONSULTASLEN.AUX: "
                        "no queda espacio en el disco de la carpeta %1.")
             .arg(carpeta),
         QStringLiteral("GrabarAnchosConsulta")},
        {"definitions", [] { lookups::CrearConsultasTropa(QStringLiteral("v_mv_tropa")); },
         QStringLiteral("No se guardó la definición de la consulta v_mv_tropa. No se pudo escribir el archivo %1/consultas.qmx: "
                        "no queda espacio en el disco de la carpeta %1. El archivo anterior queda como estaba.")
             .arg(carpeta),
         QStringLiteral("CrearConsultasTropa")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The messages shown and the log are emptied before each step, so the count of one and the
        // line read below belong to that step alone.
        dialogs::MessageService::instance().clearShown();
        QFile::remove(registro + QStringLiteral("/QMERR.LOG"));
        c.paso();
        const QList<dialogs::ShownMessage> avisos = dialogs::MessageService::instance().shown();
        ASSERT_EQ(avisos.size(), 1);
        // Only the end is compared, which leaves room for text before the notice.
        EXPECT_TRUE(avisos[0].text.endsWith(c.aviso)) << avisos[0].text.toStdString();
        const QString linea = QString::fromUtf8(prueba::leerBytes(registro + QStringLiteral("/QMERR.LOG")));
        // The log line must carry the routine that failed, error number 75 and the same text the
        // user was shown.
        EXPECT_TRUE(linea.contains(QStringLiteral(" Rutina: - ") + c.rutina + QStringLiteral(" Mensaje Ha ocurrido el Siguiente Error (75) ")
                                   + c.aviso))
            << linea.toStdString();
        // Both files are compared after either step, so a failed save can't have harmed its own
        // file or the other one.
        EXPECT_EQ(prueba::leerBytes(carpeta + QStringLiteral("/CONSULTASLEN.QMX")), anchos);
        EXPECT_EQ(prueba::leerBytes(carpeta + QStringLiteral("/consultas.qmx")), definiciones);
    }
    // The variables belong to the whole process; left set, later tests would go on using this
    // test's log folder.
    qunsetenv("temp");
    qunsetenv("tmp");
}

// Saving removes the view's old line, found without regard to case, and adds the new one at the
// end. From V_A, V_B, V_C, saving v_a gives V_B, V_C, v_a, with the name as last written.
TEST_F(ArchivoConsultas, SavingWidthsReplacesTheViewsLineAndMovesItLast)
{
    const QString archivo = m_carpeta + QStringLiteral("/CONSULTASLEN.QMX");
    lookups::GrabarAnchosConsulta(QStringLiteral("V_A"), QStringLiteral("10|20|"));
    EXPECT_EQ(prueba::leerBytes(archivo), QByteArray("\"V_A\",\"10|20|\"\r\n"));
    lookups::GrabarAnchosConsulta(QStringLiteral("V_B"), QStringLiteral("1.5|"));
    lookups::GrabarAnchosConsulta(QStringLiteral("V_C"), QStringLiteral("7|"));
    lookups::GrabarAnchosConsulta(QStringLiteral("v_a"), QStringLiteral("30|40|"));
    EXPECT_EQ(prueba::leerBytes(archivo), QByteArray("\"V_B\",\"1.5|\"\r\n\"V_C\",\"7|\"\r\n\"v_a\",\"30|40|\"\r\n"));
    EXPECT_FALSE(QFileInfo::exists(m_carpeta + QStringLiteral("/CONSULTASLEN.AUX")));
}

// Installed, the first widths a user saves go into a copy of the installation's
// file: the other views keep the widths the installation gives them.
TEST_F(ArchivoConsultas, TheFirstWidthsSavedKeepTheInstallationsOtherViews)
{
    QTemporaryDir instalacion;
    ASSERT_TRUE(instalacion.isValid());
    const QByteArray compartidos("\"V_A\",\"1|\"\r\n");
    prueba::escribirBytes(instalacion.filePath(QStringLiteral("CONSULTASLEN.QMX")), compartidos);
    // A folder the test doesn't create: the first save has to work although nothing is there yet.
    const QString usuario = m_carpeta + QStringLiteral("/casa/datos/Lupario");
    startup::setCarpetaDelPrograma(usuario);
    // Gives the program both folders, the user's and the installation's, so a file the user
    // doesn't have yet can be taken from the installation.
    base::CarpetaPrograma::Fijar(usuario, instalacion.path(), m_carpeta);

    lookups::GrabarAnchosConsulta(QStringLiteral("V_B"), QStringLiteral("2|"));
    // The V_A line comes from the installation's file and V_B is added after it. Starting from an
    // empty file would have lost V_A for this user.
    EXPECT_EQ(prueba::leerBytes(usuario + QStringLiteral("/CONSULTASLEN.QMX")), QByteArray("\"V_A\",\"1|\"\r\n\"V_B\",\"2|\"\r\n"));
    EXPECT_EQ(prueba::leerBytes(instalacion.filePath(QStringLiteral("CONSULTASLEN.QMX"))), compartidos);
    // The folders set above are shared by the whole process, and the temporary installation goes
    // when the test ends, so they are cleared.
    base::CarpetaPrograma::Fijar(QString());
}

TEST_F(ArchivoConsultas, AWidthsFileWrittenByHandIsReadFieldByField)
{
    const QString archivo = m_carpeta + QStringLiteral("/consultaslen.qmx");
    // Mixes what hand editing leaves: a blank line, fields without quotes and with spaces around
    // them, and a line ended by LF alone. The next save drops the blank line, trims and quotes the
    // fields and ends each line with CRLF.
    prueba::escribirBytes(archivo, QByteArray("\"V_A\",\"1|\"\r\n\r\nV_B , 2|\n\"V_C\",\"3|\"\r\n"));
    lookups::GrabarAnchosConsulta(QStringLiteral("V_D"), QStringLiteral("4|"));
    // The file of that name in any case is the one rewritten.
    EXPECT_EQ(prueba::leerBytes(archivo),
              QByteArray("\"V_A\",\"1|\"\r\n\"V_B\",\"2|\"\r\n\"V_C\",\"3|\"\r\n\"V_D\",\"4|\"\r\n"));
}

// The save fills the temporary file before touching the real one, so blocking the temporary name
// makes it fail while V_A's line is still untouched.
TEST_F(ArchivoConsultas, AWidthsCopyThatCannotBeWrittenLeavesTheFileIntact)
{
    const QString archivo = m_carpeta + QStringLiteral("/CONSULTASLEN.QMX");
    const QString auxiliar = m_carpeta + QStringLiteral("/CONSULTASLEN.AUX");
    lookups::GrabarAnchosConsulta(QStringLiteral("V_A"), QStringLiteral("1|"));
    {
        SCOPED_TRACE("a folder in the temporary file's place");
        QDir().mkpath(auxiliar);
        lookups::GrabarAnchosConsulta(QStringLiteral("V_B"), QStringLiteral("2|"));
        EXPECT_EQ(prueba::leerBytes(archivo), QByteArray("\"V_A\",\"1|\"\r\n"));
        // Frees the name so that the pipe of the next block can take it.
        QDir().rmdir(auxiliar);
    }
    {
        // Made while the program runs: nothing waits for a reader of it, nor writes into it.
        SCOPED_TRACE("a pipe in the temporary file's place");
        Tuberia tuberia(auxiliar);
        ASSERT_TRUE(tuberia.Hecha());
        lookups::GrabarAnchosConsulta(QStringLiteral("V_B"), QStringLiteral("2|"));
        // Neither waited on nor written to: opening a pipe that has no reader could otherwise hang
        // the program, and bytes sent into it would be lost.
        EXPECT_FALSE(tuberia.Esperada());
        EXPECT_EQ(tuberia.Recibido(), QByteArray());
        EXPECT_EQ(prueba::leerBytes(archivo), QByteArray("\"V_A\",\"1|\"\r\n"));
    }
}

// The definitions file a pipe: read or appended to, it is never waited on nor
// written into; the caller gets an error that names it.
TEST_F(ArchivoConsultas, APipeAsTheDefinitionsFileIsAnErrorNotAWait)
{
    Tuberia tuberia(m_archivoConsultas);
    ASSERT_TRUE(tuberia.Hecha());
    struct Caso {
        const char* nombre;
        std::function<void()> paso;
        QString error;
    };
    // Reading and appending have different texts, since only the append requires a regular file.
    // An empty record is enough, as the error must come before any byte is written.
    const Caso casos[] = {
        {"read", [&] { lookups::LeerRegConsultas(m_archivoConsultas); },
         QStringLiteral("No se leyó el archivo %1: es una tubería con nombre.").arg(m_archivoConsultas)},
        {"appended to", [&] { lookups::AgregarRegConsulta(m_archivoConsultas, RegConsulta{}); },
         QStringLiteral("No se escribió el archivo %1: es una tubería con nombre, no un archivo común.").arg(m_archivoConsultas)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            c.paso();
            // Reached only when the step returns normally; without it, a call that raised no error
            // would pass the test.
            ADD_FAILURE() << "no error";
        } catch (const base::RuntimeError& e) {
            EXPECT_EQ(base::errFromException(e).Description, c.error);
        }
    }
    EXPECT_FALSE(tuberia.Esperada());
    EXPECT_EQ(tuberia.Recibido(), QByteArray());
}

// Two copies of the program adding definitions to one file at the same time (two
// clerks' searches on a cattle-lot view): every record of both is kept, whole.
TEST_F(ArchivoConsultas, TwoCopiesAppendingDefinitionsAtOnceKeepEveryRecord)
{
    // Many records per process, so that the two runs have time to overlap.
    constexpr int kRegistros = 150;
    QProcess a;
    QProcess b;
    // Separate processes, not threads, so the appends must be kept apart by something that works
    // between programs. Both start before either is waited for, and the letter tells their records
    // apart.
    a.start(QStringLiteral(LUPARIO_AGREGAR_CONSULTAS), {m_archivoConsultas, QString::number(kRegistros), QStringLiteral("A")});
    b.start(QStringLiteral(LUPARIO_AGREGAR_CONSULTAS), {m_archivoConsultas, QString::number(kRegistros), QStringLiteral("B")});
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const QByteArray escrito = prueba::leerBytes(m_archivoConsultas);
    // 300 records of 1202 bytes, 360600 in all. A smaller size would mean that one process wrote
    // over the other's record.
    EXPECT_EQ(escrito.size(), 2 * kRegistros * 1202);
    QStringList vistas;
    for (const RegConsulta& r : lookups::LeerRegConsultas(m_archivoConsultas)) {
        // The line end fills the last two bytes of a slot, so finding it in its place shows that
        // the record is neither torn nor shifted.
        EXPECT_EQ(r.FinLinea, QStringLiteral("\r\n"));
        vistas << lookups::LimpiarCampoConsulta(r.Vista);
    }
    vistas.sort();
    vistas.removeDuplicates();
    // The size alone would not notice one record written twice in place of another; 300 different
    // views show that none was lost.
    EXPECT_EQ(vistas.size(), 2 * kRegistros);
}

// Links planted in the program folder in place of its files, pointing at files
// elsewhere: each file is written as a new one that takes the name, the link goes
// and what it pointed at stays as it was.
TEST_F(ArchivoConsultas, LinksInPlaceOfTheFilesAreReplacedAndTheirTargetsStayAsTheyWere)
{
    QTemporaryDir fuera;
    ASSERT_TRUE(fuera.isValid());
    const QString definiciones = fuera.filePath(QStringLiteral("definiciones"));
    const QString anchos = fuera.filePath(QStringLiteral("anchos"));
    prueba::escribirBytes(definiciones, QByteArray("ajeno"));
    prueba::escribirBytes(anchos, QByteArray("ajeno"));
    ASSERT_TRUE(QFile::link(definiciones, m_archivoConsultas));
    ASSERT_TRUE(QFile::link(anchos, m_carpeta + QStringLiteral("/CONSULTASLEN.AUX")));

    // One call meets both links: the record goes to the definitions file and the widths pass
    // through CONSULTASLEN.AUX.
    lookups::CrearConsultasTropa(QStringLiteral("V_MV_TROPA"));

    EXPECT_EQ(prueba::leerBytes(definiciones), QByteArray("ajeno"));
    EXPECT_EQ(prueba::leerBytes(anchos), QByteArray("ajeno"));
    EXPECT_FALSE(QFileInfo(m_archivoConsultas).isSymLink());
    // The file holds only the new record. The five bytes of "ajeno" seen through the link are less
    // than one whole record, so nothing of them is kept.
    EXPECT_EQ(prueba::leerBytes(m_archivoConsultas),
              registro("TROPA", "V_MV_TROPA", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|"));
    EXPECT_EQ(prueba::leerBytes(m_carpeta + QStringLiteral("/CONSULTASLEN.QMX")),
              QByteArray("\"V_MV_TROPA\",\"1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|\"\r\n"));
    EXPECT_FALSE(QFileInfo::exists(m_carpeta + QStringLiteral("/CONSULTASLEN.AUX")));

    // Saving widths again, with a link planted in place of the widths file itself.
    ASSERT_TRUE(QFile::remove(m_carpeta + QStringLiteral("/CONSULTASLEN.QMX")));
    // Here the link stands at the final name, not the temporary one. Writing through it would
    // change the file outside; the save must put a regular file in its place.
    ASSERT_TRUE(QFile::link(anchos, m_carpeta + QStringLiteral("/CONSULTASLEN.QMX")));
    lookups::GrabarAnchosConsulta(QStringLiteral("V_A"), QStringLiteral("1|"));
    EXPECT_EQ(prueba::leerBytes(anchos), QByteArray("ajeno"));
    EXPECT_FALSE(QFileInfo(m_carpeta + QStringLiteral("/CONSULTASLEN.QMX")).isSymLink());
}

} // namespace
