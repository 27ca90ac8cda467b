#pragma once

#include <QList>
#include <QString>

#include <deque>
#include <optional>

// Input boxes and the open and save file dialogs. Like MessageService, a test
// switches it to scripted mode: nothing is shown, answers come from a queue
// (nullopt stands for Cancel) and every request is recorded.
namespace ui {

struct InputRequest {
    enum class Kind { Text, OpenFile, SaveFile };
    Kind kind = Kind::Text;
    QString prompt;        // the input box's prompt, or the dialog's title
    QString title;         // the input box's title
    QString proposed;      // default answer or proposed file name
};

class InputService {
public:
    static InputService& instance();

    // The typed text, or nullopt when cancelled.
    std::optional<QString> text(const QString& prompt, const QString& title = {}, const QString& proposed = {});
    // The chosen file's full path, or nullopt when cancelled.
    std::optional<QString> openFile(const QString& caption, const QString& filter = {});
    std::optional<QString> saveFile(const QString& caption, const QString& proposed = {}, const QString& filter = {});

    void setScripted(bool scripted) { m_scripted = scripted; }
    bool scripted() const { return m_scripted; }
    // An empty queue answers Cancel.
    void queueAnswer(std::optional<QString> answer) { m_answers.push_back(std::move(answer)); }
    void clearAnswers() { m_answers.clear(); }
    const QList<InputRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    InputService() = default;
    std::optional<QString> scriptedAnswer(InputRequest request);

    bool m_scripted = false;
    std::deque<std::optional<QString>> m_answers;
    QList<InputRequest> m_requests;
};

// The input box of the suite's programs: the typed text, or the empty text when cancelled.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& proposed = {});

} // namespace ui
