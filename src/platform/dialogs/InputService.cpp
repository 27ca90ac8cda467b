/*
 * Asks the user for a text or a file path and reports Cancel as nullopt. Each request either opens
 * a modal Qt dialog or, when scripted or without a QApplication, is recorded and answered from the
 * queue. Requests answered by a real dialog are not recorded.
 */
#include "platform/dialogs/InputService.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>

namespace ui {

InputService& InputService::instance()
{
    static InputService service;
    return service;
}

std::optional<QString> InputService::scriptedAnswer(InputRequest request)
{
    // Recorded before the queue is looked at, so a request that finds no answer still shows up in
    // requests().
    m_requests.append(std::move(request));
    if (m_answers.empty()) { return std::nullopt; }
    const bool given = m_answers.front().has_value();
    const QString answer = m_answers.front().value_or(QString());
    m_answers.pop_front();
    return given ? std::optional<QString>(answer) : std::nullopt;
}

namespace {

// A console program has a QCoreApplication but no QApplication, and widgets cannot be shown there,
// so it takes the scripted route too.
bool interactive(bool scripted) { return !scripted && qobject_cast<QApplication*>(QCoreApplication::instance()); }

} // namespace

std::optional<QString> InputService::text(const QString& prompt, const QString& title, const QString& proposed)
{
    const QString caption = title.isEmpty() ? QCoreApplication::applicationName() : title;
    if (!interactive(m_scripted)) { return scriptedAnswer({InputRequest::Kind::Text, prompt, caption, proposed}); }
    bool ok = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, proposed, &ok);
    // The flag tells Cancel apart from an empty text confirmed with OK, which is returned as an
    // empty string.
    if (!ok) { return std::nullopt; }
    return answer;
}

std::optional<QString> InputService::openFile(const QString& caption, const QString& filter)
{
    if (!interactive(m_scripted)) { return scriptedAnswer({InputRequest::Kind::OpenFile, caption, {}, {}}); }
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, {}, filter);
    if (path.isEmpty()) { return std::nullopt; }
    return path;
}

std::optional<QString> InputService::saveFile(const QString& caption, const QString& proposed, const QString& filter)
{
    if (!interactive(m_scripted)) { return scriptedAnswer({InputRequest::Kind::SaveFile, caption, {}, proposed}); }
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, proposed, filter);
    if (path.isEmpty()) { return std::nullopt; }
    return path;
}

QString InputBox(const QString& prompt, const QString& title, const QString& proposed)
{
    // Here Cancel and a confirmed empty text look the same to the caller.
    return InputService::instance().text(prompt, title, proposed).value_or(QString());
}

} // namespace ui
