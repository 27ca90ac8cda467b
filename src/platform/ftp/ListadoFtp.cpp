#include "platform/ftp/ListadoFtp.h"

#include "platform/base/Cp1252.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QTimeZone>

namespace ftp {

namespace {

int mesIngles(QStringView nombre)
{
    static const char* meses[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int i = 0; i < 12; ++i) {
        if (nombre.compare(QLatin1String(meses[i]), Qt::CaseInsensitive) == 0) { return i + 1; }
    }
    return 0;
}

// The name of a link ends where " -> " and its target begin.
bool cortarEnlace(QString& nombre)
{
    const qsizetype flecha = nombre.indexOf(QStringLiteral(" -> "));
    if (flecha < 0) { return false; }
    nombre.truncate(flecha);
    return true;
}

// An entry as its line gave it. Its name is open while a line break may have
// split it: a plain name always; a link's name only until its " -> ", after
// which the line holds the link's target.
struct Lectura {
    Entrada entrada;
    bool enlace = false;
    bool abierto = true;
};

std::optional<Lectura> lineaUnix(const QString& linea, const QDateTime& ahoraUtc)
{
    // type+permissions, links, owner, [group], size, month, day, time or year, one blank, name
    static const QRegularExpression re(QStringLiteral(
        R"(^([-dlbcpsD])[-rwxsStTlL]{9}[+.@]?\s+\d+\s+\S+(?:\s+\S+)?\s+(\d+)\s+([A-Za-z]{3})\s+(\d{1,2})\s+(\d{1,2}:\d{2}|\d{4}) (.*)$)"));
    const auto m = re.match(linea);
    if (!m.hasMatch()) { return std::nullopt; }
    Lectura l;
    Entrada& e = l.entrada;
    const QChar tipo = m.captured(1).at(0);
    e.carpeta = tipo == QLatin1Char('d') || tipo == QLatin1Char('D');
    e.tamano = m.captured(2).toLongLong();
    e.nombre = m.captured(6);
    if (tipo == QLatin1Char('l')) {
        l.enlace = true;
        l.abierto = !cortarEnlace(e.nombre);
    }
    const int mes = mesIngles(m.captured(3));
    const int dia = m.captured(4).toInt();
    const QString horaOAnio = m.captured(5);
    if (mes > 0) {
        if (horaOAnio.contains(QLatin1Char(':'))) {
            const QStringList hm = horaOAnio.split(QLatin1Char(':'));
            const QTime hora(hm[0].toInt(), hm[1].toInt());
            int anio = ahoraUtc.date().year();
            QDateTime fecha(QDate(anio, mes, dia), hora, QTimeZone::utc());
            // Without a year the date lies within the last months: one that would be
            // in the future belongs to the year before.
            if (fecha.isValid() && fecha > ahoraUtc.addDays(1)) {
                fecha = QDateTime(QDate(anio - 1, mes, dia), hora, QTimeZone::utc());
            }
            e.escritura = fecha;
        } else {
            e.escritura = QDateTime(QDate(horaOAnio.toInt(), mes, dia), QTime(0, 0), QTimeZone::utc());
        }
    }
    return l;
}

std::optional<Entrada> lineaDos(const QString& linea)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{1,2})-(\d{1,2})-(\d{2,4})\s+(\d{1,2}):(\d{2})\s*([AaPp][Mm])?\s+(<DIR>|\d+) +(.*)$)"));
    const auto m = re.match(linea);
    if (!m.hasMatch()) { return std::nullopt; }
    Entrada e;
    int anio = m.captured(3).toInt();
    if (m.captured(3).size() == 2) { anio += anio < 70 ? 2000 : 1900; }
    int hora = m.captured(4).toInt();
    const QString ampm = m.captured(6).toUpper();
    if (ampm == QLatin1String("PM") && hora < 12) { hora += 12; }
    if (ampm == QLatin1String("AM") && hora == 12) { hora = 0; }
    e.escritura = QDateTime(QDate(anio, m.captured(1).toInt(), m.captured(2).toInt()), QTime(hora, m.captured(5).toInt()),
                            QTimeZone::utc());
    e.carpeta = m.captured(7) == QLatin1String("<DIR>");
    if (!e.carpeta) { e.tamano = m.captured(7).toLongLong(); }
    e.nombre = m.captured(8);
    return e;
}

// A line as the listing's own lines begin (an entry of either form, or the
// "total" line of a Unix listing).
bool empiezaComoListado(const QString& linea)
{
    static const QRegularExpression re(QStringLiteral(R"(^([-dlbcpsD][-rwxsStTlL]{9}|\d{1,2}-\d{1,2}-\d{2,4}\s|total\s))"));
    return re.match(linea).hasMatch();
}

// The line without its end (LF, CR LF or CR): a CR before it belongs to the name.
QString sinFinDeLinea(const QString& linea)
{
    QString l = linea;
    if (l.endsWith(QLatin1Char('\n'))) { l.chop(1); }
    if (l.endsWith(QLatin1Char('\r'))) { l.chop(1); }
    return l;
}

std::optional<Lectura> leerLinea(const QString& linea, const QDateTime& ahoraUtc)
{
    if (std::optional<Lectura> l = lineaUnix(linea, ahoraUtc)) { return l; }
    if (std::optional<Entrada> e = lineaDos(linea)) { return Lectura{*e}; }
    return std::nullopt;
}

bool nombreUtil(const Entrada& e)
{
    return !e.nombre.isEmpty() && e.nombre != QLatin1String(".") && e.nombre != QLatin1String("..");
}

} // namespace

std::optional<Entrada> LeerLineaListado(const QString& linea, const QDateTime& ahoraUtc)
{
    const std::optional<Lectura> l = leerLinea(sinFinDeLinea(linea), ahoraUtc);
    if (!l || !nombreUtil(l->entrada)) { return std::nullopt; }
    return l->entrada;
}

QList<Entrada> LeerListado(const QByteArray& datos, const QDateTime& ahoraUtc)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(datos);
    if (utf8.hasError()) { texto = base::Cp1252::decode(datos); }
    // The text's own line ends (LF, or CR LF) end the lines; the end of the last line is no line.
    QStringList lineas = texto.split(QLatin1Char('\n'));
    if (!lineas.isEmpty() && sinFinDeLinea(lineas.last()).isEmpty()) { lineas.removeLast(); }
    QList<Entrada> entradas;
    std::optional<Lectura> actual;
    QString finAnterior;
    auto cerrar = [&] {
        if (actual && nombreUtil(actual->entrada)) { entradas.append(actual->entrada); }
        actual.reset();
    };
    for (const QString& bruta : lineas) {
        const QString linea = sinFinDeLinea(bruta);
        const QString fin = bruta.endsWith(QLatin1Char('\r')) ? QStringLiteral("\r\n") : QStringLiteral("\n");
        if (actual && !empiezaComoListado(linea)) {
            // A line break inside a name (the transfer turns a lone CR into LF too):
            // the rest of the name, never an entry of its own, and never a name cut
            // short. After a link's " -> " it is the rest of the target, or a line
            // of no entry: nothing of it goes into the name.
            if (actual->abierto) {
                actual->entrada.nombre += finAnterior + linea;
                if (actual->enlace) { actual->abierto = !cortarEnlace(actual->entrada.nombre); }
            }
            finAnterior = fin;
            continue;
        }
        cerrar();
        actual = leerLinea(linea, ahoraUtc);
        finAnterior = fin;
    }
    cerrar();
    return entradas;
}

QString ResolverRuta(const QString& actual, const QString& ruta)
{
    QStringList niveles;
    const QString completa = ruta.startsWith(QLatin1Char('/')) ? ruta : actual + QLatin1Char('/') + ruta;
    for (const QString& nivel : completa.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (nivel == QLatin1String(".")) { continue; }
        if (nivel == QLatin1String("..")) {
            if (!niveles.isEmpty()) { niveles.removeLast(); }
            continue;
        }
        niveles.append(nivel);
    }
    return QLatin1Char('/') + niveles.join(QLatin1Char('/'));
}

QString CarpetaDeRuta(const QString& absoluta)
{
    const qsizetype barra = absoluta.lastIndexOf(QLatin1Char('/'));
    return barra <= 0 ? QStringLiteral("/") : absoluta.left(barra);
}

QString NombreDeRuta(const QString& absoluta)
{
    return absoluta.mid(absoluta.lastIndexOf(QLatin1Char('/')) + 1);
}

bool CoincidePatron(const QString& nombre, const QString& patron)
{
    if (patron.isEmpty() || patron == QLatin1String("*") || patron == QLatin1String("*.*")) { return true; }
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(patron),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(nombre).hasMatch();
}

} // namespace ftp
