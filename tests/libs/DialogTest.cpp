/*
 * Tests the dialog functions: InputBox, looked up at run time in the Dialog shared library, and
 * the program's own MsgBox and InputBox wrappers. Each dialog call blocks until its box closes, so
 * every test first queues a zero-delay timer through OnInputBox or QTimer, and that timer then
 * inspects the box and answers it. Once the call returns, the test checks the result code and the
 * answer: 1 for OK and 2 for cancel in the InputBox tests. Text going into and out of the
 * library's InputBox is converted with Cp932 and Utf8.
 */
#include "tests/common/PersonInput.h"
#include "platform/Cp932.h"
#include "platform/SharedLibrary.h"
#include "platform/WindowHandle.h"
#include "shell/CompanionLibraries.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace gb {
namespace {

using InputFunction = int32_t(intptr_t, const char*, const char*, const char*, char*);

// Runs `step` on the input box once it is shown.
void OnInputBox(std::function<void(QWidget*)> step) {
    // The zero-delay timer must be queued before the blocking call; it fires inside the modal
    // box's own event loop, once the box is the active modal widget.
    QTimer::singleShot(0, [step] {
        QWidget* box = QApplication::activeModalWidget();
        // In a void lambda, ASSERT_NE returns only from this lambda, not from the test.
        ASSERT_NE(box, nullptr);
        step(box);
    });
}

// The box is expected to hold a single QLineEdit; findChild returns the first one.
QLineEdit* EditOf(QWidget* box) { return box->findChild<QLineEdit*>(); }

TEST(Dialog, InputBoxShowsTemplateAndAnswersOnEnter) {
    auto* input = BindFunction<InputFunction>("Dialog.so", "InputBox");
    ASSERT_NE(input, nullptr);
    std::string seen;
    OnInputBox([&](QWidget* box) {
        EXPECT_EQ(box->windowTitle().toStdString(), "タイトル");
        // The default text must either be selected or absent, so that typing replaces it instead
        // of appending to it.
        EXPECT_TRUE(EditOf(box)->hasSelectedText() || EditOf(box)->text().isEmpty());
        // The prompt is taken as the last label with non-empty text.
        for (QLabel* l : box->findChildren<QLabel*>())
            if (!l->text().isEmpty()) seen = l->text().toStdString();
        QStringList captions;
        for (QPushButton* b : box->findChildren<QPushButton*>()) captions << b->text();
        // Button order is checked as well: OK first and cancel second, joined with '|'.
        EXPECT_EQ(captions.join(u'|').toStdString(), "OK|キャンセル");
        EditOf(box)->setText(QString::fromUtf8("新しいライブラリ"));
        QTest::keyClick(EditOf(box), Qt::Key_Return);
    });
    char buffer[255] = {};
    // The arguments are the owner handle (0 for none), prompt, title, default text and the output
    // buffer. The three strings are passed as Cp932 bytes.
    int result = input(0, Cp932("名前 & 題").c_str(), Cp932("タイトル").c_str(), Cp932("既定").c_str(), buffer);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Utf8(buffer), "新しいライブラリ");
    EXPECT_EQ(seen, "名前 & 題"); // "&" shows as it is
}

TEST(Dialog, EscapeCancelsAndLeavesTheBufferAlone) {
    auto* input = BindFunction<InputFunction>("Dialog.so", "InputBox");
    ASSERT_NE(input, nullptr);
    OnInputBox([](QWidget* box) {
        EditOf(box)->setText("changed");
        QTest::keyClick(EditOf(box), Qt::Key_Escape);
    });
    char buffer[255] = "untouched";
    EXPECT_EQ(input(0, "p", "c", "d", buffer), 2);
    EXPECT_STREQ(buffer, "untouched");
}

TEST(Dialog, AnswerIsCutTo254BytesWithoutSplittingACharacter) {
    auto* input = BindFunction<InputFunction>("Dialog.so", "InputBox");
    ASSERT_NE(input, nullptr);
    // 1 ASCII byte, then 200 double-byte characters: 254 bytes would end inside the
    // 127th character, so 253 bytes arrive.
    QString text = QStringLiteral("a") + QString(200, QChar(0x5199));
    OnInputBox([&](QWidget* box) {
        EditOf(box)->setText(text);
        test::PressButton(box->findChildren<QPushButton*>().front());
    });
    // The buffer is two bytes longer than the 254-byte cap and is filled with 'Z', so any byte
    // written past the terminator can be detected.
    char buffer[256];
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(input(0, "p", "c", "", buffer), 1);
    // 1 + 126 × 2 = 253 bytes, because the 127th character would need bytes 254 and 255. The
    // terminator sits at index 253.
    EXPECT_EQ(std::strlen(buffer), 253u);
    EXPECT_EQ(Utf8(buffer), "a" + QString(126, QChar(0x5199)).toStdString());
    EXPECT_EQ(buffer[254], 'Z'); // nothing written past the terminating zero
}

TEST(Dialog, InputBoxStandsInTheMiddleOfTheScreenNotOverItsOwner) {
    auto* input = BindFunction<InputFunction>("Dialog.so", "InputBox");
    ASSERT_NE(input, nullptr);
    QWidget owner;
    owner.setGeometry(10, 10, 200, 100); // far from the middle of the screen
    owner.show();
    const QRect area = owner.screen()->availableGeometry();
    QPoint centre;
    int margins = 0; // the window frame's, around the box
    OnInputBox([&](QWidget* box) {
        centre = box->geometry().center();
        // This sums the frame's extra width and height. The check allows the client centre to sit
        // that far from the screen centre (plus 2 for rounding), because the frame is not spread
        // evenly around the client area.
        margins = box->frameGeometry().width() - box->width() + box->frameGeometry().height() - box->height();
        box->close();
    });
    char buffer[255] = {};
    // Although the owner's handle is passed, the box is expected at the screen centre, not over
    // the owner.
    input(HandleOf(&owner), "p", "c", "", buffer);
    EXPECT_LE((centre - area.center()).manhattanLength(), margins + 2);
}

TEST(Dialog, MsgBoxPassesTheStyleAndReturnsTheButton) {
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle().toStdString(), "Glimmerbox");
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("再試行(&R)")) test::PressButton(b);
    });
    // The retry/cancel and stop-icon flags must give a retry button, and pressing it must make
    // MsgBox return IDRETRY.
    EXPECT_EQ(MsgBox(0, "ファイル フォルダ名が不適切です", "Glimmerbox", MB_RETRYCANCEL | MB_ICONSTOP), IDRETRY);
    QTimer::singleShot(0, [] {
        // The second box is answered with its cancel button, so the expected result is IDCANCEL.
        for (QPushButton* b : QApplication::activeModalWidget()->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("キャンセル")) test::PressButton(b);
    });
    EXPECT_EQ(MsgBox(0, "x", "Glimmerbox", MB_RETRYCANCEL | MB_ICONSTOP), IDCANCEL);
}

TEST(Dialog, InputBoxThroughTheProgramsBinding) {
    // The last button is cancel, by the order checked above.
    OnInputBox([](QWidget* box) { test::PressButton(box->findChildren<QPushButton*>().back()); });
    std::string answer = "stale";
    EXPECT_EQ(InputBox(0, "p", "c", "default", answer), 2);
    // The wrapper returns 2 for cancel and overwrites the stale answer instead of keeping it.
    EXPECT_EQ(answer, ""); // a cancelled box reads as an empty answer
}

} // namespace
} // namespace gb
