/*
 * Asks the user for file paths through Qt's dialogs, or answers from a queue in scripted mode.
 * Each public request checks the mode first, and both ways end in the same optional result, so
 * callers need not know which one ran.
 */
#include "platform/dialogs/FileDialogService.h"

#include <QApplication>
#include <QFileDialog>

namespace dialogs {

FileDialogService& FileDialogService::instance()
{
    static FileDialogService service;
    return service;
}

std::optional<QString> FileDialogService::scriptedAnswer(FileDialogRequest request)
{
    // Recorded before the queue is looked at, so a request that ends in Cancel is listed too.
    m_requests.append(std::move(request));
    if (m_answers.empty()) { return std::nullopt; }
    // Flag and text are copied out first, because pop_front destroys the entry. A queued nullopt
    // uses up its turn like any other answer.
    const bool given = m_answers.front().has_value();
    const QString answer = m_answers.front().value_or(QString());
    m_answers.pop_front();
    return given ? std::optional<QString>(answer) : std::nullopt;
}

std::optional<QString> FileDialogService::openFile(const QString& caption, const QString& filter)
{
    if (m_scripted) { return scriptedAnswer({FileDialogRequest::Kind::Open, caption, {}}); }
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, {}, filter);
    // Qt reports Cancel as an empty path.
    if (path.isEmpty()) { return std::nullopt; }
    return path;
}

std::optional<QStringList> FileDialogService::openFiles(const QString& caption, const QString& filter)
{
    if (m_scripted) {
        const auto answer = scriptedAnswer({FileDialogRequest::Kind::OpenMultiple, caption, {}});
        if (!answer) { return std::nullopt; }
        // "/a/x\n/a/y" gives two paths; a trailing line break adds no empty one.
        return answer->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    const QStringList paths = QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, {}, filter);
    if (paths.isEmpty()) { return std::nullopt; }
    return paths;
}

std::optional<QString> FileDialogService::saveFile(const QString& caption, const QString& proposed, const QString& filter)
{
    if (m_scripted) { return scriptedAnswer({FileDialogRequest::Kind::Save, caption, proposed}); }
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, proposed, filter);
    if (path.isEmpty()) { return std::nullopt; }
    return path;
}

} // namespace dialogs
