/*
 * Sets the stage for printing tests in two layers: the base fixture fills the session, makes the
 * folders and sets the environment on top of the database fixture, and the derived one swaps the
 * connection to a copy of the demo company. Helpers read back the voucher rows and the error log,
 * and write good or unreadable pictures. Tear-down undoes the layers in reverse, the report
 * printer and the identity first.
 */
#include "PruebaImpresion.h"

#include "startup/MotorImpresion.h"
#include "startup/ParametrosInicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/TestDb.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

void PruebaImpresion::SetUp()
{
    PruebaBaseDatos::SetUp();
    startup::sesion().Estacion = QStringLiteral("PC-CAJA|ANA");
    startup::sesion().CantidadDecimales = QStringLiteral("2");
    carpetaPrograma = prueba::carpetaNueva();
    carpetaRegistro = prueba::carpetaNueva();
    startup::setCarpetaDelPrograma(carpetaPrograma);
    qputenv("temp", "1");
    // registro() reads QMERR.LOG from this same folder. The variable belongs to the whole process,
    // so TearDown has to remove it.
    qputenv("tmp", carpetaRegistro.toLocal8Bit());
}

void PruebaImpresion::TearDown()
{
    qunsetenv("temp");
    qunsetenv("tmp");
    startup::setCarpetaDelPrograma(QString());
    PruebaBaseDatos::TearDown();
}

// The column list goes into the SQL as it stands and is also split at commas to count the fields,
// so an expression with a comma of its own would ask for a field too many. A condition with OR
// needs its own brackets, or it escapes the station filter.
QStringList PruebaImpresion::filas(const QString& columnas, const QString& estacion, const QString& condicion)
{
    testdb::SinRegistro sinRegistro;
    QStringList r;
    const QStringList nombres = columnas.split(QLatin1Char(','));
    ado::Recordset rs = ado().OpenRecordset(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM AUX_MV_CPTE WHERE USUARIO = ? AND ")
                                                + condicion + QStringLiteral(" ORDER BY ID"),
                                            {estacion});
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList valores;
        for (int i = 0; i < nombres.size(); ++i) {
            valores << (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Fields(i).toString());
        }
        r << valores.join(QLatin1Char('|'));
    }
    return r;
}

void PruebaImpresion::ajuste(const QString& clave, const QString& valor)
{
    testdb::SinRegistro sinRegistro;
    ado::Connection& c = ado();
    // Deleting by key alone first leaves one row for the key, whatever group the old one had.
    c.ExecuteBound(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ?"), {clave});
    c.ExecuteBound(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('IMPRESION', ?, ?)"), {clave, valor});
}

QStringList PruebaImpresion::registro() const
{
    return QString::fromUtf8(prueba::leerBytes(carpetaRegistro + QStringLiteral("/QMERR.LOG"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The bytes are PNG whatever the extension, so logo.jpg holds PNG data too.
void PruebaImpresion::escribirImagen(const QString& ruta, qint64 tamano)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QImage imagen(8, 8, QImage::Format_RGB32);
    imagen.fill(Qt::darkBlue);
    ASSERT_TRUE(imagen.save(ruta, "PNG"));
    // Zeros are added after the end of the PNG data, so the picture still decodes: a 100-byte file
    // asked to be 1000 gets 900 of them.
    if (tamano > QFileInfo(ruta).size()) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(tamano - f.size(), '\0'));
    }
}

void PruebaImpresion::escribirImagenIlegible(const QString& ruta, Ilegible como)
{
    QImage imagen(64, 64, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer b(&bytes);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    switch (como) {
    case Ilegible::JpegCortado:
        ASSERT_TRUE(imagen.save(&b, "JPG"));
        bytes.truncate(bytes.size() / 4);
        break;
    case Ilegible::FormatoDesconocido:
        bytes = QByteArray("\xff\x0a", 2) + QByteArray(400, '\x5a');
        break;
    case Ilegible::PngDanado:
        // The 33 bytes kept below are the 8 of the PNG signature and the 25 of the header chunk
        // (length 4, type 4, data 13, checksum 4).
        ASSERT_TRUE(imagen.save(&b, "PNG"));
        // The signature and the header chunk stay; the chunks after them are noise.
        for (qsizetype i = 33; i < bytes.size(); ++i) { bytes[i] = char(0xA5 ^ i); }
        break;
    }
    // Checked before anything is written, so a reader that does decode these bytes stops the
    // helper here and leaves no file.
    ASSERT_TRUE(QImage::fromData(bytes).isNull()) << "a picture that can be read";
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    prueba::escribirBytes(ruta, bytes);
}

void PruebaDemo::SetUp()
{
    PruebaImpresion::SetUp();
    // A copy per test: the runs write.
    suite::Conexion().Desconectar();
    prueba::conectar(testdb::demoCompanyCopy({QStringLiteral("--year"), QStringLiteral("2025"), QStringLiteral("--seed"), QStringLiteral("7")}));
    escribirImagen(carpetaPrograma + QStringLiteral("/AFIP.PNG"));
    escribirImagen(carpetaPrograma + QStringLiteral("/imagenes/logo.jpg"));
}

void PruebaDemo::TearDown()
{
    startup::LiberarMotorImpresion();
    suite::Sistema().setIdentidad(QString(), QString());
    PruebaImpresion::TearDown();
}

void PruebaDemo::imprimirConFormularios(const QString& maquina, const QString& usuario)
{
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& f : bin.entryList({QStringLiteral("*.rpt")}, QDir::Files)) {
        // QFile::copy does not overwrite, so a form left by an earlier call would make it fail.
        QFile::remove(carpetaPrograma + QLatin1Char('/') + f);
        ASSERT_TRUE(QFile::copy(bin.filePath(f), carpetaPrograma + QLatin1Char('/') + f));
    }
    startup::LiberarMotorImpresion();
    startup::MotorImpresion().setCarpetaReportes(carpetaPrograma);
    suite::Sistema().setIdentidad(maquina, usuario);
    // Replaces the station set in SetUp. filas() keeps its own default, so a test with another
    // machine or user must pass that station.
    startup::sesion().Estacion = startup::ArmarEstacion(maquina, usuario);
}

void PruebaDemo::imprimirDemo(const QStringList& opciones)
{
    suite::Conexion().Desconectar();
    prueba::conectar(testdb::demoCompanyCopy(opciones));
    imprimirConFormularios();
}

QString textoEstado(printing::EstadoDatos estado)
{
    switch (estado) {
    case printing::EstadoDatos::Completos: return QStringLiteral("Completos");
    case printing::EstadoDatos::Parciales: return QStringLiteral("Parciales");
    case printing::EstadoDatos::Fallidos: return QStringLiteral("Fallidos");
    }
    return {};
}

QString conMiles(QString importe)
{
    const qsizetype coma = importe.indexOf(QLatin1Char(','));
    const qsizetype signo = importe.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Working from the right keeps the positions still to come valid. For "-1234567,50" the comma
    // is at 8, so points go in at 5 and 2, giving "-1.234.567,50"; "-123,00" stops at once,
    // because 1 is not past the sign.
    for (qsizetype i = (coma < 0 ? importe.size() : coma) - 3; i > signo; i -= 3) { importe.insert(i, QLatin1Char('.')); }
    return importe;
}
