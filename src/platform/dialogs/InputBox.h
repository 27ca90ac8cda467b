#pragma once

#include <QList>
#include <QString>

#include <deque>
#include <optional>

// The input box: a prompt and a line of text, OK or Cancel. Every input box of
// the program goes through it, so a test can script the answers (a queued
// answer, or nullopt for Cancel) and read the prompts shown.
namespace dialogs {

class InputBoxService {
public:
    static InputBoxService& instance();

    // The text typed, or an empty text when the user cancels.
    QString ask(const QString& prompt, const QString& title = {}, const QString& initial = {});

    void setScripted(bool scripted) { m_scripted = scripted; }
    bool scripted() const { return m_scripted; }
    // An empty queue answers as Cancel.
    void queueAnswer(std::optional<QString> answer) { m_answers.push_back(std::move(answer)); }
    void clear()
    {
        m_answers.clear();
        m_prompts.clear();
    }
    const QList<QString>& prompts() const { return m_prompts; }

private:
    InputBoxService() = default;

    bool m_scripted = false;
    std::deque<std::optional<QString>> m_answers;
    QList<QString> m_prompts;
};

inline QString InputBox(const QString& prompt, const QString& title = {}, const QString& initial = {})
{
    return InputBoxService::instance().ask(prompt, title, initial);
}

} // namespace dialogs
