#pragma once
// The fixture of the end-to-end tests: a session with the program started on a copy of
// the sample album, its main window on the screen, and helpers for what the tests read
// back (settings, the main window's jog buttons).
#include "DesktopSession.h"

#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>

namespace gb::e2e {

// At the first failure of a test, what the screen held at that moment: the window list
// and the program's control map (later steps may change it before the test ends).
class FailureReport : public ::testing::EmptyTestEventListener {
public:
    static DesktopSession*& Session() {
        static DesktopSession* session = nullptr;
        return session;
    }
    void OnTestStart(const ::testing::TestInfo&) override { reported_ = false; }
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed() || reported_ || !Session()) return;
        reported_ = true;
        std::cerr << "at the first failure (" << (result.file_name() ? result.file_name() : "") << ":"
                  << result.line_number() << "):\n"
                  << Session()->Describe() << std::flush;
    }
    // Installed once for the whole program.
    static void Install() {
        static const bool installed = [] {
            ::testing::UnitTest::GetInstance()->listeners().Append(new FailureReport);
            return true;
        }();
        (void)installed;
    }

private:
    bool reported_ = false;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<DesktopSession>();
        album = session->SampleAlbum();
        FailureReport::Install();
        FailureReport::Session() = session.get();
    }
    void TearDown() override {
        FailureReport::Session() = nullptr;
        if (HasFailure()) {
            session->SaveScreen(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                "-failed");
            std::cerr << "program output:\n" << session->ProgramOutput() << '\n';
        }
        session.reset();
    }

    // Starts the program on the album (or on `arguments`) and waits for its main window,
    // and for the splash to be gone.
    void StartProgram(std::vector<std::string> arguments = {}) {
        if (arguments.empty()) arguments = {album};
        ASSERT_TRUE(session->Start(arguments));
        ASSERT_TRUE(DesktopSession::WaitUntil([&] { return session->MainWindow().has_value(); }, 20000))
            << "the main window did not appear";
        // The splash (a 240 x 80 window titled like the program) goes after 2.5 s.
        ASSERT_TRUE(DesktopSession::WaitUntil([&] {
            return !session->FindWindow([](const TopWindow& w) {
                return w.viewable && w.client.size() == QSize(240, 80);
            });
        }, 20000));
    }

    // The main window's jog buttons, left to right: first, previous, stop, pause, play,
    // next, last.
    std::vector<Control> JogButtons() {
        std::vector<Control> jog;
        const std::optional<TopWindow> main = session->MainWindow();
        if (!main) return jog;
        for (const Control& c : session->Controls())
            if (c.kind == "QToolButton" && c.text.isEmpty() && c.rect.top() >= main->client.top() + 30 &&
                main->client.contains(c.rect.center()))
                jog.push_back(c);
        std::sort(jog.begin(), jog.end(), [](const Control& a, const Control& b) { return a.rect.x() < b.rect.x(); });
        return jog;
    }
    enum Jog { JogFirst = 0, JogPrevious, JogStop, JogPause, JogPlay, JogNext, JogLast };
    void ClickJog(Jog which) {
        // The main window may be between two native windows (after its always-on-top
        // state changed): wait until its tool bar is on the screen again.
        std::vector<Control> jog;
        DesktopSession::WaitUntil([&] { return (jog = JogButtons()).size() == 7; });
        ASSERT_EQ(jog.size(), 7u) << "the jog tool bar";
        session->Click(jog[size_t(which)].Centre());
    }

    // A key of the settings file, "" when it is not there.
    std::string Setting(const std::string& section, const std::string& key) {
        const std::string text = DesktopSession::ReadFile(session->SettingsFile());
        const std::regex sectionLine("^\\[(.*)\\]\\r?$"), keyLine("^([^=]*)=(.*?)\\r?$");
        std::string current;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_match(line, m, sectionLine)) current = m[1];
            else if (current == section && std::regex_match(line, m, keyLine) && m[1] == key) return m[2];
        }
        return {};
    }

    // Opens the album editor with the main window's properties button.
    std::optional<TopWindow> OpenEditor() {
        if (!session->ClickControl(QStringLiteral("アルバムのプロパティ"), QStringLiteral("QToolButton"))) return std::nullopt;
        return session->WaitForWindow(QStringLiteral(" - Glimmerbox"));
    }

    // Opens the drop-down menu of a tool button with a drop-down arrow (its arrow part).
    bool OpenDropDown(const QString& tip) {
        const std::optional<Control> button = session->WaitForControl(tip, QStringLiteral("QToolButton"));
        if (!button) return false;
        session->Click(QPoint(button->rect.right() - 4, button->rect.center().y()));
        return true;
    }

    bool Above(unsigned long upper, unsigned long lower) {
        const std::vector<unsigned long> stack = session->Stacking();
        const auto u = std::find(stack.begin(), stack.end(), upper), l = std::find(stack.begin(), stack.end(), lower);
        return u != stack.end() && l != stack.end() && u > l;
    }

    // The help viewer comes up above `owner` and is the active window; Alt+F4 closes it.
    void ExpectHelpViewerAboveAndClose(const TopWindow& owner, const char* what) {
        const std::optional<TopWindow> viewer = session->WaitForWindow(QStringLiteral("ヘルプ"));
        ASSERT_TRUE(viewer) << what << ": no help viewer";
        EXPECT_TRUE(DesktopSession::WaitUntil([&] { return Above(viewer->id, owner.id); }))
            << what << ": the help viewer is behind its window";
        EXPECT_TRUE(DesktopSession::WaitUntil([&] {
            return session->ActiveWindow() && session->ActiveWindow()->id == viewer->id;
        })) << what << ": the help viewer is not active";
        session->Key("F4", {"alt"});
        EXPECT_TRUE(session->WaitForNoWindow(QStringLiteral("ヘルプ"))) << what << ": the help viewer did not close";
    }

    // Whether the item `item` of the menu `menu` on a window's menu bar is checked, as a
    // person sees it: the menu is opened with the mouse and closed with Esc.
    std::optional<bool> MenuItemChecked(const QString& menu, const QString& item) {
        if (!session->ClickControl(menu, QStringLiteral("menubar"))) return std::nullopt;
        const std::optional<Control> entry = session->WaitForControl(item, QStringLiteral("menu"));
        session->Key("Escape");
        DesktopSession::WaitUntil([&] {
            for (const Control& c : session->Controls())
                if (c.kind == QStringLiteral("menu")) return false;
            return true;
        });
        if (!entry) return std::nullopt;
        return entry->checked;
    }

    // A message box of the program: a window titled like the program that is neither the
    // main window nor the splash.
    std::optional<TopWindow> WaitForMessageBox(int timeoutMs = kWait) {
        std::optional<TopWindow> box;
        DesktopSession::WaitUntil([&] {
            box = session->FindWindow([](const TopWindow& w) {
                return w.viewable && w.title == QStringLiteral("Glimmerbox") &&
                       w.client.size() != QSize(320, 60) && w.client.size() != QSize(240, 80);
            });
            return box.has_value();
        }, timeoutMs);
        return box;
    }

    // Ends the program with its own exit button, as a person does.
    void ExitWithTheButton() {
        ASSERT_TRUE(session->ClickControl(QStringLiteral("終了"), QStringLiteral("QPushButton")));
        const std::optional<int> status = session->WaitForExit();
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_EQ(*status, 0);
    }

    std::unique_ptr<DesktopSession> session;
    std::string album;
};

} // namespace gb::e2e
