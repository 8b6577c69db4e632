// ClassHelp with the program's help file in the program folder: the viewer shows the
// topics the windows ask for.
#include "platform/WindowHandle.h"
#include "platform/desktop/WinHelp.h"
#include "shell/services/ClassHelp.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QWhatsThis>
#include <QWindow>
#include <QTemporaryDir>
#include <fstream>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace gb {
namespace {

class ClassHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        help_.Path = std::string(GB_BIN_DIR) + "/Glimmerbox.HLP";
    }
    void TearDown() override {
        help_.Quit();
        QApplication::processEvents();
    }
    ClassHelp help_;
};

TEST_F(ClassHelpTest, StartShowsTheTopicOfTheNumberOrTheContents) {
    help_.Start(701);
    HelpViewerState state = CurrentHelpState();
    EXPECT_TRUE(state.viewerVisible);
    EXPECT_EQ(state.topicId, "t701");
    EXPECT_NE(state.text.find("ライブラリ"), std::string::npos);
    help_.Start(0);
    EXPECT_EQ(CurrentHelpState().topicId, "contents");
    help_.Start(4242); // a number the file lacks: a note instead of a topic
    state = CurrentHelpState();
    EXPECT_TRUE(state.viewerVisible);
    EXPECT_NE(state.text.find("4242"), std::string::npos);
}

QWidget* TopLevelOfClass(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (QString(w->metaObject()->className()).endsWith(name) || w->objectName() == name)) return w;
    return nullptr;
}

TEST_F(ClassHelpTest, PopupFinderKeywordAndHowTo) {
    help_.PopupHelp(912);
    HelpViewerState state = CurrentHelpState();
    EXPECT_TRUE(state.popupVisible);
    EXPECT_NE(state.popupText.find("フォルダ"), std::string::npos);
    EXPECT_FALSE(state.viewerVisible);

    help_.MenuDialog();
    state = CurrentHelpState();
    EXPECT_TRUE(state.finderVisible);
    EXPECT_FALSE(state.finderOnIndex);

    help_.KeywordDialog("ライブラ"); // the beginning of a keyword: the index, positioned there
    state = CurrentHelpState();
    EXPECT_TRUE(state.finderOnIndex);
    EXPECT_EQ(state.finderKeyword, "ライブラリ");
    // The person types at once into the search box; its label shows its access key, not
    // "(&W)"; Enter shows the topic of the keyword chosen.
    QWidget* finder = TopLevelOfClass("HelpFinder");
    ASSERT_NE(finder, nullptr);
    auto* typed = finder->findChild<QLineEdit*>();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(finder->focusWidget(), typed);
    for (QLabel* label : finder->findChildren<QLabel*>()) {
        if (label->text().contains("&")) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    }
    QTest::keyClick(typed, Qt::Key_Return);
    EXPECT_FALSE(CurrentHelpState().topicId.empty());
    help_.KeywordDialog("サムネイル画質"); // exactly one topic: shown at once
    EXPECT_EQ(CurrentHelpState().topicId, "t802");

    help_.HowTo();
    state = CurrentHelpState();
    EXPECT_TRUE(state.topicId.empty());
    EXPECT_NE(state.text.find("ヘルプの使い方"), std::string::npos);
}

TEST_F(ClassHelpTest, PopupClosesOnEscapeOrAClickOutsideAndNeverHoldsTheInput) {
    QWidget window;
    window.resize(200, 100);
    auto* button = new QPushButton("OK", &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    help_.hOwnerWnd = HandleOf(&window);

    help_.PopupHelp(912);
    ASSERT_TRUE(CurrentHelpState().popupVisible);
    QTest::keyClick(&window, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(CurrentHelpState().popupVisible);

    help_.PopupHelp(912);
    ASSERT_TRUE(CurrentHelpState().popupVisible);
    QTest::mouseClick(button, Qt::LeftButton); // closes it, and the button still gets its click
    QApplication::processEvents();
    EXPECT_FALSE(CurrentHelpState().popupVisible);
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);

    // A topic asked for in "what's this?" mode ends the mode, so the next click is a click.
    QWhatsThis::enterWhatsThisMode();
    help_.PopupHelp(912);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
}

TEST_F(ClassHelpTest, HelpAskedForInAModalDialogBelongsToTheDialog) {
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    help_.hOwnerWnd = HandleOf(&dialog);
    help_.Start(701);
    QWidget* viewer = TopLevelOfClass("HelpViewer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowHandle()->transientParent(), dialog.windowHandle());
    help_.PopupHelp(912);
    QWidget* popup = TopLevelOfClass("HelpPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->windowHandle()->transientParent(), dialog.windowHandle());
    dialog.close();
    help_.Start(401); // without a modal dialog the viewer is a window of its own again
    EXPECT_EQ(viewer->windowHandle()->transientParent(), nullptr);
}

TEST_F(ClassHelpTest, QuitClosesAndReleasingDoesNot) {
    {
        ClassHelp other;
        other.Path = help_.Path;
        other.Start(401);
    }
    QApplication::processEvents();
    EXPECT_TRUE(CurrentHelpState().viewerVisible);
    help_.Quit();
    QApplication::processEvents();
    EXPECT_FALSE(CurrentHelpState().viewerVisible);
}

TEST_F(ClassHelpTest, MissingHelpFileIsReportedOnce) {
    QTemporaryDir dir;
    const std::string echo = dir.filePath("echo.txt").toStdString();
    qputenv("GLIMMERBOX_DIALOG_ECHO", echo.c_str());
    ClassHelp missing;
    missing.Path = dir.filePath("nowhere.HLP").toStdString();
    missing.Start(401);
    qunsetenv("GLIMMERBOX_DIALOG_ECHO");
    std::ifstream in(echo);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("nowhere.HLP"), std::string::npos);
    EXPECT_FALSE(CurrentHelpState().viewerVisible);
}

} // namespace
} // namespace gb
