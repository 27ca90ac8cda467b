/*
 * Looks up one INI key per call: the file name becomes a path, the whole file is read and decoded,
 * and its lines are scanned until the key turns up. Nothing is cached, so each lookup opens the
 * file again and sees its current content. Failures on the way, from a name without a file to an
 * absent key, end in the caller's default.
 */
#include "suite/LectorIni.h"

#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Cp1252.h"

#include <QDir>
#include <QFile>

namespace suite {

namespace {

QString sinComillas(const QString& valor)
{
    // A lone quote is both the first and the last character, so the length test keeps it from
    // being taken for a pair.
    if (valor.size() >= 2) {
        const QChar a = valor.front();
        if ((a == QLatin1Char('"') || a == QLatin1Char('\'')) && valor.back() == a) { return valor.mid(1, valor.size() - 2); }
    }
    return valor;
}

} // namespace

LectorIni::LectorIni() = default;

QString LectorIni::CarpetaPrograma() const { return m_carpeta.isEmpty() ? ::base::CarpetaPrograma::Usuario() : m_carpeta; }

QString LectorIni::UbicarArchivo(const QString& archivo) const
{
    QString nombre = archivo.trimmed();
    // With '/' as the one separator, the folder test below also recognises "datos\x.ini" as a name
    // with a folder.
    nombre.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (nombre.isEmpty()) { return {}; }
    return ::base::CarpetaPrograma::Buscar(nombre.contains(QLatin1Char('/')) ? nombre : QDir(CarpetaPrograma()).filePath(nombre));
}

QString LectorIni::LeerClave(const QString& archivo, const QString& seccion, const QString& clave,
                             const QString& predeterminado) const
{
    const QString ruta = UbicarArchivo(archivo);
    if (ruta.isEmpty()) { return predeterminado; }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) { return predeterminado; }
    QByteArray datos = f.readAll();
    QString texto;
    // The three mark bytes are skipped; left in, they would stick to the first line and hide a
    // "[Section]" header there.
    if (datos.startsWith("\xEF\xBB\xBF")) {
        texto = QString::fromUtf8(datos.mid(3));
    } else {
        texto = base::Cp1252::decode(datos);
    }

    const QString buscada = seccion.trimmed();
    const QString claveBuscada = clave.trimmed();
    bool dentro = false;
    bool terminada = false;   // only the first section of that name counts
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    for (QString linea : lineas) {
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char(';'))) { continue; }
        if (linea.startsWith(QLatin1Char('['))) {
            const qsizetype fin = linea.indexOf(QLatin1Char(']'));
            const QString nombre = (fin > 0 ? linea.mid(1, fin - 1) : linea.mid(1)).trimmed();
            // The next header closes the section for good, so a later section of the same name is
            // not entered.
            if (dentro) { terminada = true; }
            dentro = !terminada && nombre.compare(buscada, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!dentro) { continue; }
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0) { continue; }
        if (linea.left(igual).trimmed().compare(claveBuscada, Qt::CaseInsensitive) == 0) {
            // Only the first '=' splits, so "a=b=c" gives "b=c". Trimming comes before the quotes
            // go, so blanks inside quotes survive.
            return sinComillas(linea.mid(igual + 1).trimmed());
        }
    }
    return predeterminado;
}

} // namespace suite
