#pragma once

#include "platform/base/VbError.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>

// Message boxes with the button and icon codes and the answers the suite's
// routines test. Every box of the program goes through MessageService, which a
// test switches to scripted mode: nothing is shown, answers come from a queue
// and every box is recorded.
namespace dialogs {

enum MsgStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};

enum MsgAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct ShownMessage {
    QString text;
    QString title;
    int style = 0;
    int answer = 0;
};

class MessageService {
public:
    static MessageService& instance();

    // Shows a modal box; returns the answer.
    int show(const QString& text, int style = vbOKOnly, const QString& title = {});

    // Scripted mode, for tests. An empty queue answers with the box's default button.
    void setScripted(bool scripted) { m_scripted = scripted; }
    bool scripted() const { return m_scripted; }
    void queueAnswer(int answer) { m_answers.push_back(answer); }
    void clearAnswers() { m_answers.clear(); }
    const QList<ShownMessage>& shown() const { return m_shown; }
    void clearShown() { m_shown.clear(); }
    // Called with every box as it is shown, before the caller gets the answer
    // (tests check what held at that moment); empty: none.
    void setObserver(std::function<void(const ShownMessage&)> observer) { m_observer = std::move(observer); }

    // The answer the default button of a style gives.
    static int defaultAnswer(int style);

private:
    MessageService() = default;

    bool m_scripted = false;
    std::deque<int> m_answers;
    QList<ShownMessage> m_shown;
    std::function<void(const ShownMessage&)> m_observer;
};

inline int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {})
{
    return MessageService::instance().show(text, style, title);
}

// The error dialog of a routine: the error's number and text with Abort, Retry
// and Ignore; returns vbAbort, vbRetry or vbIgnore.
int ShowErrorDialog(const base::ErrObject& err, const QString& routine);

// Runs the steps of a routine under an error dialog. A step that throws shows
// the dialog (or the given reporter): Retry runs the step again, Ignore goes on
// with the next step, any other answer skips every remaining step.
class ErrorSteps {
public:
    using Reporter = std::function<int(const base::ErrObject&)>;

    explicit ErrorSteps(QString routine);
    ErrorSteps(QString routine, Reporter reporter);
    ErrorSteps(const ErrorSteps&) = delete;
    ErrorSteps& operator=(const ErrorSteps&) = delete;

    // Runs one step; false once the routine was left.
    bool operator()(const std::function<void()>& step);
    bool left() const { return m_left; }
    // Leaves the routine on a condition of its own (no dialog).
    void leave() { m_left = true; }

private:
    QString m_routine;
    Reporter m_reporter;
    bool m_left = false;
};

} // namespace dialogs
