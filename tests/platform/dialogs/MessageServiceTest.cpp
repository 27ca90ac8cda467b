/*
 * Runs the message boxes and the error-step runner with no user at the screen. Answers are queued
 * in a process-wide service, MsgBox takes them in turn, and the service records what was shown for
 * the assertions to read. That record outlives a test, so a test that counts boxes clears it
 * first.
 */
#include "platform/dialogs/MessageService.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace dialogs;

TEST(MessageService, ScriptedAnswersAreRecorded)
{
    auto& svc = MessageService::instance();
    svc.clearShown();
    // One answer for three boxes: the later two fall back to their default button, the second (No)
    // by vbDefaultButton2 and the first (Abort) when no default is given.
    svc.queueAnswer(vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("¿Seguro?"), vbYesNo | vbQuestion, QStringLiteral("Atención")), vbNo);
    // An empty queue answers with the default button.
    EXPECT_EQ(MsgBox(QStringLiteral("x"), vbYesNo | vbDefaultButton2), vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("x"), vbAbortRetryIgnore), vbAbort);
    ASSERT_EQ(svc.shown().size(), 3);
    EXPECT_EQ(svc.shown()[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(svc.shown()[0].answer, vbNo);
}

TEST(ErrorSteps, RetryRepeatsIgnoreGoesOnAbortLeaves)
{
    std::vector<int> answers = {vbRetry, vbIgnore, vbAbort};
    size_t next = 0;
    // This handler decides in place of the dialog; at() throws if a fourth question is ever asked.
    ErrorSteps steps(QStringLiteral("Rutina"), [&](const base::ErrObject&) { return answers.at(next++); });
    int attempts = 0;
    std::vector<int> ran;
    steps([&] { if (++attempts == 1) { throw std::runtime_error("once"); } ran.push_back(1); });   // retried
    steps([&] { throw std::runtime_error("ignored"); });                                            // ignored
    steps([&] { ran.push_back(3); });
    steps([&] { throw std::runtime_error("abort"); });                                              // aborted
    // After an abort the runner skips the step and returns false, so 5 never reaches ran.
    EXPECT_FALSE(steps([&] { ran.push_back(5); }));
    EXPECT_TRUE(steps.left());
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(attempts, 2);
}

TEST(ErrorSteps, DialogShowsNumberTextAndRoutine)
{
    auto& svc = MessageService::instance();
    svc.clearShown();
    svc.queueAnswer(vbIgnore);
    ErrorSteps steps(QStringLiteral("CargarDatos"));
    steps([] { throw base::RuntimeError(base::ErrNumber::FileNotFound, QStringLiteral("Archivo no encontrado")); });
    ASSERT_EQ(svc.shown().size(), 1);
    EXPECT_TRUE(svc.shown()[0].text.contains(QStringLiteral("53")));
    EXPECT_TRUE(svc.shown()[0].text.contains(QStringLiteral("Archivo no encontrado")));
    EXPECT_TRUE(svc.shown()[0].text.contains(QStringLiteral("CargarDatos")));
    // The low three bits of the style hold the button set; masking with 7 drops the icon.
    EXPECT_EQ(svc.shown()[0].style & 7, int(vbAbortRetryIgnore));
    EXPECT_FALSE(steps.left());
}

} // namespace

namespace {

TEST(MessageService, TheObserverSeesEachBoxBeforeTheCallerGetsTheAnswer)
{
    auto& svc = dialogs::MessageService::instance();
    QStringList vistos;
    bool respondido = false;
    svc.setObserver([&](const dialogs::ShownMessage& m) {
        EXPECT_FALSE(respondido);
        vistos << m.title + QLatin1Char('|') + m.text;
    });
    dialogs::MsgBox(QStringLiteral("Primero"), dialogs::vbCritical, QStringLiteral("A"));
    respondido = true;
    // The observer captures locals by reference, so it must be removed before they go out of
    // scope; the box after it proves the removal.
    svc.setObserver({});
    dialogs::MsgBox(QStringLiteral("Segundo"));
    EXPECT_EQ(vistos, QStringList{QStringLiteral("A|Primero")});
}

} // namespace
