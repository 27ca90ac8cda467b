// What README.md tells a newcomer to type works as written: its start example,
// typed at the repository's root, is the start scripts/run makes, on the demo
// database scripts/run writes.
#include "support/ImprimirQString.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString leer(const QString& relativa)
{
    QFile f(QStringLiteral(LUPARIO_SOURCE_DIR "/") + relativa);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relativa.toStdString();
    return QString::fromUtf8(f.readAll());
}

// The default of a shell assignment "nombre=${VARIABLE:-valor}" of the script.
QString predeterminado(const QString& guion, const QString& nombre)
{
    const QRegularExpression re(QStringLiteral("^%1=\\$\\{[A-Z_]+:-([^}]*)\\}$").arg(nombre), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(guion);
    EXPECT_TRUE(m.hasMatch()) << nombre.toStdString();
    return m.captured(1);
}

} // namespace

TEST(Leeme, TheStartExampleIsTheStartOfScriptsRunOnItsDemoDatabase)
{
    const QString guion = leer(QStringLiteral("scripts/run"));
    const QRegularExpressionMatch llamada =
        QRegularExpression(QStringLiteral("^exec \"\\$build/bin/\\$program\" \"([^\"]+)\""), QRegularExpression::MultilineOption)
            .match(guion);
    ASSERT_TRUE(llamada.hasMatch());
    // From the repository's root, $root is the current folder.
    const QString build = predeterminado(guion, QStringLiteral("build")).replace(QStringLiteral("$root/"), QString());
    const QString base = predeterminado(guion, QStringLiteral("db")).replace(QStringLiteral("$build"), build);
    const QString programa = build + QStringLiteral("/bin/") + predeterminado(guion, QStringLiteral("program"));
    EXPECT_EQ(base, QStringLiteral("build/demo/demo.db"));
    const QString esperado = programa + QStringLiteral(" \"") + QString(llamada.captured(1)).replace(QStringLiteral("$db"), base) +
                             QLatin1Char('"');

    const QString leeme = leer(QStringLiteral("README.md"));
    const qsizetype seccion = leeme.indexOf(QStringLiteral("## Starting the program"));
    ASSERT_GE(seccion, 0);
    const QRegularExpressionMatch ejemplo =
        QRegularExpression(QStringLiteral("```sh\n(build/bin/lupario [^\n]+)\n```")).match(leeme, seccion);
    ASSERT_TRUE(ejemplo.hasMatch());
    EXPECT_EQ(ejemplo.captured(1), esperado);
}
