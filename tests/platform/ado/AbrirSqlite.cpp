// lupario-abrir-sqlite: opens an SQLite database through the program's database
// layer and runs statements on it, for tests that need that done by another
// process (in a mount namespace of its own, or as another account). Arguments:
// the file, the administrative file ("" for none), then the statements. Prints
// one JSON object a line: {"aviso": the connection's notice} once opened, or
// {"error": text} when it cannot be opened (exit code 2); then for each
// statement {"filas": [its first column, row by row]} or {"error": text}. The
// statement "-" reads the next ones from standard input, one a line, until it
// ends: the connection stays open while the test changes the file meanwhile.
#include "platform/ado/Ado.h"
#include "platform/base/VbError.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

void informar(const QJsonObject& o)
{
    const QByteArray linea = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(linea.constData(), 1, size_t(linea.size()), stdout);
    std::fflush(stdout);
}

QJsonObject error(const QString& texto) { return {{QStringLiteral("error"), texto}}; }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fputs("usage: lupario-abrir-sqlite FILE ADMIN-FILE [STATEMENT...]\n", stderr);
        return 1;
    }
    ado::Connection c;
    ado::ConnectionOptions o;
    o.database = args[0];
    o.adminDatabase = args[1];
    try {
        c.Open(o);
    } catch (const std::exception& e) {
        informar(error(base::errFromException(e).Description));
        return 2;
    }
    informar({{QStringLiteral("aviso"), c.OpenNotice()}});
    const auto correr = [&c](const QString& sentencia) {
        try {
            c.errors().Clear();
            ado::Recordset rs = c.Execute(sentencia);
            if (!c.errors().isEmpty()) {
                informar(error(c.errors()[0].Description));
                return;
            }
            QJsonArray filas;
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) { filas.append(rs.Fields(0).toString()); }
            informar({{QStringLiteral("filas"), filas}});
        } catch (const std::exception& e) {
            informar(error(base::errFromException(e).Description));
        }
    };
    for (const QString& sentencia : args.mid(2)) {
        if (sentencia != QLatin1String("-")) {
            correr(sentencia);
            continue;
        }
        char linea[4096];
        while (std::fgets(linea, sizeof linea, stdin)) { correr(QString::fromUtf8(linea).trimmed()); }
    }
    return 0;
}
