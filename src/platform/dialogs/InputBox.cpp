/*
 * Asks for a line of text through a modal Qt dialog or, in scripted mode, from the front of the
 * answer queue. The prompt is recorded first in both modes.
 */
#include "platform/dialogs/InputBox.h"

#include <QApplication>
#include <QInputDialog>

namespace dialogs {

InputBoxService& InputBoxService::instance()
{
    static InputBoxService service;
    return service;
}

QString InputBoxService::ask(const QString& prompt, const QString& title, const QString& initial)
{
    m_prompts << prompt;
    if (m_scripted) {
        if (m_answers.empty()) { return {}; }
        const std::optional<QString> a = m_answers.front();
        m_answers.pop_front();
        // A queued nullopt, which stands for Cancel, becomes an empty text.
        return a.value_or(QString());
    }
    bool ok = false;
    const QString caption = title.isEmpty() ? QApplication::applicationName() : title;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, initial, &ok);
    return ok ? text : QString();
}

} // namespace dialogs
