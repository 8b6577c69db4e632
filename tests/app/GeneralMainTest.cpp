#include "app/FormAbout.h"
#include "platform/desktop/WinHelp.h"
#include "app/GeneralMain.h"
#include "app/Startup.h"
#include "platform/EventLog.h"
#include "platform/KeyState.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace gb {
namespace {

// An empty text is filled from the record: the description, then the number, the source and
// LastDllError. A non-empty text is logged unchanged, and each call reaches the sink in order.
TEST(LogError, EmptyTextDescribesTheErrorAndOtherTextGoesAsItIs) {
    std::vector<std::string> events;
    // The sink captures `events` by reference, so it is cleared before the checks; left in place,
    // later tests would log into a destroyed vector.
    SetEventLogSink([&](std::string_view t) { events.emplace_back(t); });
    ErrorRecord error;
    error.Number = 53;
    error.Description = "ファイルが見つかりません";
    error.Source = "Glimmerbox";
    error.LastDllError = 2;
    std::string text;
    LogError(text, error);
    std::string given = "download failed";
    LogError(given, error);
    SetEventLogSink(nullptr);
    EXPECT_EQ(text, "ファイルが見つかりません ｴﾗｰ #53 ﾗｲﾌﾞﾗﾘ Glimmerbox #2");
    EXPECT_EQ(events, (std::vector<std::string>{text, "download failed"}));
}

TEST(SelectedOption, LastCheckedButtonOrMinusOne) {
    QWidget parent;
    QRadioButton a(&parent), b(&parent), c(&parent);
    // With auto-exclusivity on, checking c would uncheck a, and the test could not show that the
    // last checked button wins.
    for (QRadioButton* r : {&a, &b, &c}) r->setAutoExclusive(false);
    std::vector<QAbstractButton*> group{&a, &b, &c};
    EXPECT_EQ(SelectedOption(group), -1);
    a.setChecked(true);
    c.setChecked(true);
    // Both a and c are checked, and the result is 2, the index of c.
    EXPECT_EQ(SelectedOption(group), 2);
}

// A second argument of true reads the pressed-since-last-query bit, which a query uses up. False
// reads whether the key is down now.
TEST(IsKeyDown, ReadsTheDownAndThePressedBits) {
    SimulateKeyState(VK_ESCAPE, true);
    EXPECT_TRUE(IsKeyDown(VK_ESCAPE, true));   // pressed since the last query
    EXPECT_FALSE(IsKeyDown(VK_ESCAPE, true));  // ...once
    EXPECT_TRUE(IsKeyDown(VK_ESCAPE, false));  // still down
    SimulateKeyState(VK_ESCAPE, false);
    EXPECT_FALSE(IsKeyDown(VK_ESCAPE, false));
}

TEST(SendRightClick, DeliversARightButtonDownAtTheOrigin) {
    // The initial (-1,-1) and NoButton make both checks fail if no press arrives.
    struct Target : QWidget {
        QPoint at{-1, -1};
        Qt::MouseButton button = Qt::NoButton;
        void mousePressEvent(QMouseEvent* e) override { at = e->position().toPoint(), button = e->button(); }
    } target;
    // The widget is moved off the screen origin, so a press at (0,0) shows the point is in widget
    // coordinates.
    target.move(50, 60);
    target.show();
    SendRightClick(HandleOf(&target));
    EXPECT_EQ(target.button, Qt::RightButton);
    EXPECT_EQ(target.at, QPoint(0, 0));
}

TEST(ApplyControlColours, LockedTextBoxesLookLikeButtonFaces) {
    QWidget parent;
    QLineEdit locked(&parent), open(&parent), disabled(&parent);
    locked.setReadOnly(true);
    disabled.setEnabled(false);
    // A read-only box takes the system button colour as its base, an editable one keeps the system
    // base, and a disabled one gets the system's disabled text colour.
    ApplyControlColours({&locked, &open, &disabled});
    QPalette system = QGuiApplication::palette();
    EXPECT_EQ(locked.palette().color(QPalette::Base), system.color(QPalette::Button));
    EXPECT_EQ(open.palette().color(QPalette::Base), system.color(QPalette::Base));
    EXPECT_EQ(disabled.palette().color(QPalette::Text), system.color(QPalette::Disabled, QPalette::Text));
}

TEST(FormAbout, ShowsTheVersionAndGrowsOnceForTheTrademark) {
    FormAbout box;
    box.show();
    EXPECT_EQ(box.LabelVersion->text().toStdString(),
              std::to_string(FormAbout::VersionMajor()) + "." + std::to_string(FormAbout::VersionMinor()) + "," +
                  std::to_string(FormAbout::VersionRevision()) + "\n" + FormAbout::LegalCopyright());
    int height = box.height(), width = box.width();
    // Keys sent to the OK button add to the typed text. When that text equals the trademark, the
    // box grows taller and keeps its width.
    QTest::keyClicks(box.CommandOK, QString::fromUtf8(FormAbout::LegalTrademarks()));
    EXPECT_EQ(box.height(), height + 80); // 1200 twips at 15 twips a pixel
    EXPECT_EQ(box.width(), width);
    QTest::keyClicks(box.CommandOK, QString::fromUtf8(FormAbout::LegalTrademarks()));
    EXPECT_EQ(box.height(), height + 80); // the typed text no longer matches
    box.hide();

    FormAbout again; // the typed text lives as long as the program
    // Both typings are kept end to end, so a new box does not reset the text.
    EXPECT_EQ(FormAbout::TypedText(), std::string(FormAbout::LegalTrademarks()) + FormAbout::LegalTrademarks());
}

TEST(FormAbout, TheHelpButtonAndF1OpenTheHelp) {
    HelpFile = std::string(GB_BIN_DIR) + "/Glimmerbox.HLP";
    for (bool button : {true, false}) {
        // Closing any open viewer first means a visible viewer can only come from this pass's
        // button or F1.
        WinHelp(0, HelpFile, HELP_QUIT, 0);
        QApplication::processEvents();
        FormAbout box;
        box.show();
        if (button) {
            QTest::mouseClick(box.CommandHelp, Qt::LeftButton);
        } else {
            // F1 is sent to the focused OK button, so the form must act on it from a child
            // control.
            box.CommandOK->setFocus();
            QTest::keyClick(box.CommandOK, Qt::Key_F1);
        }
        HelpViewerState state = CurrentHelpState();
        EXPECT_TRUE(state.viewerVisible) << (button ? "button" : "F1");
        // Both routes open the contents topic.
        EXPECT_EQ(state.topicId, "contents");
    }
    // Closes the viewer so it does not outlast the test.
    WinHelp(0, HelpFile, HELP_QUIT, 0);
    QApplication::processEvents();
}

TEST(CommandLine, ArgumentsJoinIntoOneAbsolutePath) {
    char prog[] = "glimmerbox", a[] = "/photos/My", b[] = "Trip", rel[] = "album", quoted[] = "\"/x y\"";
    char* spaced[] = {prog, a, b};
    // The arguments after the program name are joined with single spaces.
    EXPECT_EQ(CommandLinePath(3, spaced), "/photos/My Trip");
    char* relative[] = {prog, rel};
    std::string path = CommandLinePath(2, relative);
    // A relative name is made absolute. The prefix depends on the working directory, so only the
    // two ends are checked.
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(path.substr(path.size() - 6), "/album");
    char* withQuotes[] = {prog, quoted};
    EXPECT_EQ(CommandLinePath(2, withQuotes), "/x y");
    // A relative folder in quotes, as launchers pass it, is made absolute too.
    char quotedRelative[] = "\"My Album\"";
    char* relativeInQuotes[] = {prog, quotedRelative};
    std::string unquoted = CommandLinePath(2, relativeInQuotes);
    EXPECT_EQ(unquoted.front(), '/');
    // 9 is the length of "/My Album".
    EXPECT_EQ(unquoted.substr(unquoted.size() - 9), "/My Album");
    char* none[] = {prog};
    // With no arguments, the result is an empty string.
    EXPECT_EQ(CommandLinePath(1, none), "");
}

} // namespace
} // namespace gb
