// Runs every case of a GoogleTest binary in one process, for ctest: far quicker than
// a process per case, and a failing case still cannot hide the others. The binary's
// output passes through as it comes; a case that crashes the process or runs longer
// than the limit is reported as failed by name, and the cases after it run in a new
// process. The exit status is 0 only when every case passed.
//
//   lupario_case_runner [--case-timeout SECONDS] <test binary> [arguments...]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

void say(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

// The full names of the cases the binary would run, in its order.
std::optional<QStringList> listCases(const QString& binary, const QStringList& arguments)
{
    QProcess p;
    p.start(binary, arguments + QStringList{QStringLiteral("--gtest_list_tests")});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        say("lupario_case_runner: " + binary.toLocal8Bit() + " could not list its cases:\n" + p.readAllStandardOutput()
            + p.readAllStandardError());
        return std::nullopt;
    }
    QStringList cases;
    QString suite;
    for (const QByteArray& raw : p.readAllStandardOutput().split('\n')) {
        QString line = QString::fromUtf8(raw);
        const qsizetype comment = line.indexOf(QLatin1String("  #"));
        if (comment >= 0) { line.truncate(comment); }
        if (line.trimmed().isEmpty()) { continue; }
        if (line.startsWith(QLatin1String("  "))) {
            // Disabled cases do not run unless asked for, as under gtest_discover_tests.
            const QString name = suite + line.trimmed();
            static const QRegularExpression disabled(QStringLiteral("(^|[/.])DISABLED_"));
            if (!disabled.match(name).hasMatch()) { cases << name; }
        } else {
            suite = line.trimmed();   // "Suite." with its trailing dot
        }
    }
    return cases;
}

// One run of the binary over the given cases, reading its progress from its output.
class Run {
public:
    Run(const QString& binary, const QStringList& arguments, int caseTimeoutSeconds)
        : m_binary(binary), m_arguments(arguments), m_limitMs(qint64(caseTimeoutSeconds) * 1000)
    {
    }

    struct Result {
        QSet<QString> finished;          // passed, failed or skipped, as the binary said, or cut short
        QStringList failed;              // with the reason for those the binary could not report
        bool cutShort = false;           // a case crashed, ended the process or ran too long
        bool endedOutsideCase = false;   // the process crashed, or ended other than 0 or 1, between cases
    };

    // cases empty: all the binary would run, with no filter of ours.
    Result run(const QStringList& cases)
    {
        Result r;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QByteArray pending;
        QString current;
        QElapsedTimer sinceStart;
        bool timedOut = false;

        auto line = [&](const QByteArray& raw) {
            say(raw + '\n');
            const QString l = QString::fromUtf8(raw).trimmed();
            if (l.startsWith(QLatin1String("[ RUN      ] "))) {
                current = l.mid(13);
                sinceStart.start();
                return;
            }
            if (current.isEmpty()) { return; }
            for (const char* mark : {"[       OK ] ", "[  FAILED  ] ", "[  SKIPPED ] "}) {
                const QString head = QLatin1String(mark) + current;
                if (l == head || l.startsWith(head + QLatin1Char(' ')) || l.startsWith(head + QLatin1Char(','))) {
                    r.finished.insert(current);
                    if (QLatin1String(mark) == QLatin1String("[  FAILED  ] ")) { r.failed << current; }
                    current.clear();
                    return;
                }
            }
        };
        auto read = [&] {
            pending += p.readAll();
            for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
                line(pending.left(end));
                pending.remove(0, end + 1);
            }
        };

        QTimer watchdog;
        watchdog.setInterval(1000);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            if (!current.isEmpty() && sinceStart.elapsed() > m_limitMs) {
                timedOut = true;
                p.kill();
            }
        });
        QObject::connect(&p, &QProcess::readyRead, read);

        QStringList arguments = m_arguments + QStringList{QStringLiteral("--gtest_color=no")};
        if (!cases.isEmpty()) { arguments << QStringLiteral("--gtest_filter=") + cases.join(QLatin1Char(':')); }
        p.start(m_binary, arguments);
        if (!p.waitForStarted()) {
            say("lupario_case_runner: cannot start " + m_binary.toLocal8Bit() + "\n");
            return r;
        }
        watchdog.start();
        while (p.state() != QProcess::NotRunning) {
            p.waitForFinished(100);
            QCoreApplication::processEvents();
        }
        watchdog.stop();
        read();
        if (!pending.isEmpty()) { line(pending); }

        const bool normal = p.exitStatus() == QProcess::NormalExit && !timedOut;
        if (!current.isEmpty()) {
            const QString why = timedOut ? QStringLiteral("ran longer than %1 s").arg(m_limitMs / 1000)
                : normal                 ? QStringLiteral("ended the process with exit code %1").arg(p.exitCode())
                                         : QStringLiteral("crashed the process");
            say(QStringLiteral("[  FAILED  ] %1 (%2)\n").arg(current, why).toUtf8());
            r.finished.insert(current);
            r.failed << current + QStringLiteral(" (") + why + QLatin1Char(')');
            r.cutShort = true;
        } else if (!normal || (p.exitCode() != 0 && p.exitCode() != 1)) {
            r.endedOutsideCase = true;
            say(QStringLiteral("lupario_case_runner: the test process ended %1 outside any case\n")
                    .arg(normal ? QStringLiteral("with exit code %1").arg(p.exitCode()) : QStringLiteral("by a crash"))
                    .toUtf8());
        }
        return r;
    }

private:
    QString m_binary;
    QStringList m_arguments;
    qint64 m_limitMs;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int caseTimeout = 300;
    if (args.size() >= 2 && args.first() == QLatin1String("--case-timeout")) {
        caseTimeout = args.at(1).toInt();
        args = args.mid(2);
    }
    if (args.isEmpty() || caseTimeout <= 0) {
        say("usage: lupario_case_runner [--case-timeout SECONDS] <test binary> [arguments...]\n");
        return 2;
    }
    const QString binary = args.takeFirst();

    const std::optional<QStringList> all = listCases(binary, args);
    if (!all) { return 1; }
    QStringList left = *all;
    QStringList failed;
    bool endedOutsideCase = false;
    Run run(binary, args, caseTimeout);
    while (!left.isEmpty()) {
        const Run::Result r = run.run(left.size() == all->size() ? QStringList() : left);
        failed << r.failed;
        endedOutsideCase = endedOutsideCase || r.endedOutsideCase;
        QStringList next;
        for (const QString& c : left) {
            if (!r.finished.contains(c)) { next << c; }
        }
        if (next.isEmpty()) { break; }
        // The binary ended on its own yet left cases, or no run gets past them.
        if (!(r.cutShort || r.endedOutsideCase) || next.size() == left.size()) {
            for (const QString& c : next) { failed << c + QStringLiteral(" (not run)"); }
            break;
        }
        say(QStringLiteral("lupario_case_runner: going on with the %1 cases left in a new process\n").arg(next.size()).toUtf8());
        left = next;
    }

    if (!failed.isEmpty()) {
        say(QStringLiteral("\n%1 of %2 cases failed:\n").arg(failed.size()).arg(all->size()).toUtf8());
        for (const QString& f : failed) { say(("  " + f + '\n').toUtf8()); }
    }
    return failed.isEmpty() && !endedOutsideCase ? 0 : 1;
}
