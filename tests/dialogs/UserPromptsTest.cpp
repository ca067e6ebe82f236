#include "dialogs/UserPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the real message box of the save question and lets answer work it once it is open.
QMessageBox::StandardButton AskAndAnswer(const std::function<void(QMessageBox&)>& answer)
{
    // Set up before the blocking call below; a zero timer fires only when events are processed,
    // which is once the box runs its loop.
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        answer(*box);
    });
    return CUserPrompts::Instance().Message(nullptr, QStringLiteral("Wollen Sie die Änderungen speichern"),
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                            QMessageBox::Yes);
}

TEST(UserPrompts, TheSaveQuestionSaysJaNeinAbbrechenWithJaAsTheDefault)
{
    QStringList texts;
    QAbstractButton* defaultButton = nullptr;
    const auto answer = AskAndAnswer([&](QMessageBox& box) {
        for (QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            texts << box.button(button)->text();
        defaultButton = box.defaultButton();
        EXPECT_EQ(box.windowTitle(), QStringLiteral("QuorvelMobile"));
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(texts, (QStringList{"&Ja", "&Nein", "&Abbrechen"}));
    EXPECT_NE(defaultButton, nullptr);
    EXPECT_EQ(answer, QMessageBox::Yes);
}

TEST(UserPrompts, AltAndTheUnderlinedLetterAnswersTheQuestion)
{
    const std::pair<Qt::Key, QMessageBox::StandardButton> cases[] = {
        {Qt::Key_J, QMessageBox::Yes}, {Qt::Key_N, QMessageBox::No}, {Qt::Key_A, QMessageBox::Cancel}};
    for (const auto& [key, answer] : cases) {
        const QMessageBox::StandardButton heard = AskAndAnswer([key = key](QMessageBox& box) {
            box.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
            QTest::keyClick(&box, key, Qt::AltModifier);
            // The button clicks itself a moment later, as a pressed button shows; a key that did
            // nothing must not leave the test waiting on the question.
            if (!QTest::qWaitFor([&box] { return !box.isVisible(); }, 2000))
                box.done(-1);
        });
        EXPECT_EQ(heard, answer) << char(key);
    }
}

TEST(UserPrompts, EscapeAndClosingTheQuestionAnswerAbbrechen)
{
    EXPECT_EQ(AskAndAnswer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }),
              QMessageBox::Cancel);
    EXPECT_EQ(AskAndAnswer([](QMessageBox& box) { box.close(); }), QMessageBox::Cancel);
}

} // namespace
