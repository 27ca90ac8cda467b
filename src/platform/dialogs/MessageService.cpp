/*
 * Shows message boxes and builds error handling on top of them. A box is answered by the user, or
 * from the queue when scripted or without a QApplication; either way it is recorded and passed to
 * the observer before the answer is returned. ErrorSteps runs a routine's steps one call at a time
 * and turns the answer of its reporter, by default the error dialog, into retry, go on or leave.
 */
#include "platform/dialogs/MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace dialogs {

MessageService& MessageService::instance()
{
    static MessageService service;
    return service;
}

int MessageService::defaultAnswer(int style)
{
    // The low three bits choose the button set. For example vbYesNo | vbDefaultButton2 is 260: the
    // set is 4, the button index 1, and the answer vbNo.
    const int buttons = style & 7;
    const int which = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    static const std::vector<std::vector<int>> answers = {
        {vbOK}, {vbOK, vbCancel}, {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel}, {vbYes, vbNo}, {vbRetry, vbCancel},
    };
    // Codes 6 and 7 have no button set and count as OK only; show() applies the same rule to the
    // buttons it makes.
    const auto& list = answers[buttons < 6 ? buttons : 0];
    // A default button beyond the set falls back to the last one: vbOKCancel | vbDefaultButton3
    // asks for index 2 and gets index 1, vbCancel.
    return list[std::min<size_t>(which, list.size() - 1)];
}

int MessageService::show(const QString& text, int style, const QString& title)
{
    const QString caption = title.isEmpty() ? QCoreApplication::applicationName() : title;
    int answer = 0;
    if (m_scripted || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        } else {
            answer = defaultAnswer(style);
        }
    } else {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption);
        box.setText(text);
        // The icon codes are compared as whole values, because vbExclamation (48) has the bits of
        // both vbCritical (16) and vbQuestion (32).
        switch (style & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        struct Btn { const char* label; int answer; QMessageBox::ButtonRole role; };
        static const std::vector<std::vector<Btn>> sets = {
            {{"Aceptar", vbOK, QMessageBox::AcceptRole}},
            {{"Aceptar", vbOK, QMessageBox::AcceptRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}},
            {{"&Anular", vbAbort, QMessageBox::RejectRole}, {"&Reintentar", vbRetry, QMessageBox::AcceptRole},
             {"&Omitir", vbIgnore, QMessageBox::AcceptRole}},
            {{"&Sí", vbYes, QMessageBox::YesRole}, {"&No", vbNo, QMessageBox::NoRole},
             {"Cancelar", vbCancel, QMessageBox::RejectRole}},
            {{"&Sí", vbYes, QMessageBox::YesRole}, {"&No", vbNo, QMessageBox::NoRole}},
            {{"&Reintentar", vbRetry, QMessageBox::AcceptRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}},
        };
        const int buttons = (style & 7) < 6 ? (style & 7) : 0;
        const int def = defaultAnswer(style);
        std::vector<std::pair<QAbstractButton*, int>> made;
        for (const Btn& b : sets[buttons]) {
            QPushButton* pb = box.addButton(QString::fromUtf8(b.label), b.role);
            made.emplace_back(pb, b.answer);
            if (b.answer == def) { box.setDefaultButton(pb); }
        }
        // Esc answers Cancel where there is one; a box without it cannot be escaped.
        for (const auto& [btn, ans] : made) {
            if (ans == vbCancel || (buttons == vbOKOnly && ans == vbOK)) { box.setEscapeButton(btn); }
        }
        box.exec();
        // The default answer stands if the clicked button matches none of those made above.
        answer = def;
        for (const auto& [btn, ans] : made) {
            if (box.clickedButton() == btn) { answer = ans; }
        }
    }
    // Recorded once the answer is known, so the observer sees it together with the text and style.
    m_shown.append(ShownMessage{text, caption, style, answer});
    if (m_observer) { m_observer(m_shown.last()); }
    return answer;
}

int ShowErrorDialog(const base::ErrObject& err, const QString& routine)
{
    QString text = QStringLiteral("Error %1: %2").arg(err.Number).arg(err.Description);
    if (!routine.isEmpty()) { text += QStringLiteral("\n\nRutina: ") + routine; }
    const QString title = err.Source.isEmpty() ? QCoreApplication::applicationName() : err.Source;
    return MsgBox(text, vbAbortRetryIgnore | vbCritical, title);
}

ErrorSteps::ErrorSteps(QString routine)
    : m_routine(std::move(routine))
{
    // The reporter keeps a pointer to this object, so a copy would report through the original;
    // copying is deleted in the class.
    m_reporter = [this](const base::ErrObject& e) { return ShowErrorDialog(e, m_routine); };
}

ErrorSteps::ErrorSteps(QString routine, Reporter reporter)
    : m_routine(std::move(routine)), m_reporter(std::move(reporter))
{
}

bool ErrorSteps::operator()(const std::function<void()>& step)
{
    // Retry goes round the loop again without limit. Once the routine is left, later steps are not
    // run and return false at once. Exceptions not derived from std::exception pass through to the
    // caller.
    while (!m_left) {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            const int answer = m_reporter(base::errFromException(e));
            if (answer == vbRetry) { continue; }
            if (answer == vbIgnore) { return true; }
            m_left = true;
        }
    }
    return false;
}

} // namespace dialogs
