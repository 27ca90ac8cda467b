#pragma once

#include "support/PruebaBaseDatos.h"

#include "printing/DatosImpresion.h"

#include <QString>
#include <QStringList>

// A fresh database with the program's connection open on it, the station "PC-CAJA|ANA", two
// amount decimals, the regional decimal comma, a program folder and an error-log folder of the
// test's own.
class PruebaImpresion : public PruebaBaseDatos {
protected:
    void SetUp() override;
    void TearDown() override;

    // The station's rows of AUX_MV_CPTE in the order of ID, each as the listed columns joined by
    // "|" (NULL written "<null>").
    QStringList filas(const QString& columnas, const QString& estacion = QStringLiteral("PC-CAJA|ANA"),
                      const QString& condicion = QStringLiteral("1=1"));
    // A setting of the settings table.
    void ajuste(const QString& clave, const QString& valor);
    // The lines of QMERR.LOG.
    QStringList registro() const;
    // A picture file of the given size in bytes at least.
    static void escribirImagen(const QString& ruta, qint64 tamano = 0);
    // A picture file that no image reader decodes: a JPEG cut short, a format no installed
    // reader knows (a JPEG XL codestream), a PNG whose data is damaged.
    enum class Ilegible { JpegCortado, FormatoDesconocido, PngDanado };
    static void escribirImagenIlegible(const QString& ruta, Ilegible como);

    QString carpetaPrograma;
    QString carpetaRegistro;
};

// The demo company of year 2025 (seed 7) with its printed vouchers, a picture for the tax
// authority and a logo in the program folder.
class PruebaDemo : public PruebaImpresion {
protected:
    void SetUp() override;
    void TearDown() override;
    static QString motivos(const printing::ResultadoDatos& r) { return r.motivos.join(QLatin1Char('\n')); }
    // The report printer with the forms the build puts next to the program, and this machine as
    // the station start-up makes of it.
    void imprimirConFormularios(const QString& maquina = QStringLiteral("pc-caja"), const QString& usuario = QStringLiteral("ana"));
    // A copy of the demo company of these options in place of the fixture's, printed with the
    // forms.
    void imprimirDemo(const QStringList& opciones);
};

QString textoEstado(printing::EstadoDatos estado);
// An amount written with a decimal comma and no grouping ("225060,00", as the print data's
// formulas bring it) with its thousands grouped as the forms print totals ("225.060,00").
QString conMiles(QString importe);
