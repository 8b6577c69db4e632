/*
 * Answers WinHelp-style requests from one session that lasts the whole program. HelpSession keeps
 * the help file read last and the viewer, finder and pop-up windows; each window is made on first
 * use and held by a QPointer, so a window deleted elsewhere reads as null. WinHelp and WinHelpKey
 * first load the file through Open, which skips the read when the same path is already loaded.
 * They then pick a window by command or by the number of keyword matches. HELP_QUIT needs no file
 * and closes everything; CurrentHelpState reads back what the windows show.
 */
#include "WinHelp.h"

#include "HelpFinder.h"
#include "HelpPopup.h"
#include "HelpViewer.h"
#include "platform/MessageBox.h"
#include "platform/window/WindowStyle.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>

namespace gb {
namespace {

// The page shown for help on help, both from the viewer's how-to action and from HELP_HELPONHELP.
const char* kHowTo =
    "<p>ヘルプ ビューアには、ヘルプ ファイルのトピックが 1 つずつ表示されます。</p>"
    "<ul>"
    "<li><b>目次</b>: ヘルプ ファイルの目次を表示します。</li>"
    "<li><b>キーワード</b>: [ヘルプ トピック] ダイアログを開きます。[目次] タブではトピックを一覧から選び、"
    "[キーワード] タブでは探したい語句の最初の数文字を入力して語句を選び、[表示] をクリックします。</li>"
    "<li><b>戻る</b>: 直前に表示していたトピックに戻ります。</li>"
    "<li>下線の付いた語句をクリックすると、関連するトピックに移動します。</li>"
    "</ul>"
    "<p>ウィンドウのボタンや項目のポップアップ ヘルプは、ウィンドウの外をクリックするか Esc キーを押すと閉じます。</p>";

// The windows of the help service, made on first use and kept for the session.
struct HelpSession {
    // The name last read successfully; `file` stays empty until the first read and again after
    // Quit.
    std::string path;
    std::optional<HelpFile> file;
    QPointer<HelpViewer> viewer;
    QPointer<HelpFinder> finder;
    QPointer<HelpPopup> popup;

    // Reads `path` unless it is the file already read; false (after telling the user)
    // when it cannot be read.
    bool Open(Hwnd owner, const std::string& wanted) {
        // The names are compared as text, so the same file given under another spelling is read
        // again.
        if (file && path == wanted) return true;
        auto loaded = HelpFile::Load(wanted);
        // A failed read leaves the previous file and its windows as they were.
        if (!loaded) {
            ShowMessageBox(owner, "ヘルプ ファイル '" + wanted + "' を開けません。ファイルがあるかどうかを確かめてください。",
                           "ヘルプ", MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        path = wanted;
        file = std::move(loaded);
        // Windows that already exist switch to the new file; the others take it when they are
        // made.
        if (viewer) viewer->SetFile(*file);
        if (finder) finder->SetFile(*file);
        return true;
    }

    // Dereferences `file`, so a successful Open must come first; the same holds for Finder.
    HelpViewer& Viewer() {
        if (!viewer) {
            viewer = new HelpViewer;
            viewer->SetFile(*file);
            // Capturing `this` relies on the session being a static that outlives its windows; the
            // index opens with an empty keyword.
            viewer->OpenFinder = [this] { Finder().ShowIndex(""); Raise(*finder); };
            viewer->OpenHowTo = [this] { viewer->ShowPage("ヘルプの使い方", kHowTo); };
        }
        return *viewer;
    }

    HelpFinder& Finder() {
        if (!finder) {
            finder = new HelpFinder;
            finder->SetFile(*file);
            finder->TopicChosen = [this](const HelpTopic& topic) {
                ShowTopic(topic);
                finder->close();
            };
        }
        return *finder;
    }

    static void Raise(QWidget& window) {
        // Help asked for from a modal dialog belongs to the dialog: above it, and not
        // blocked by it.
        QWidget* modal = QApplication::activeModalWidget();
        // A window that is itself the active modal widget gets no owner (0).
        SetOwnerWindow(HandleOf(&window), modal && modal != &window ? HandleOf(modal) : 0);
        window.show();
        window.raise();
        window.activateWindow();
    }

    void ShowTopic(const HelpTopic& topic) {
        Viewer().ShowTopic(topic);
        Raise(*viewer);
    }

    void ShowPopup(Hwnd owner, const HelpTopic& topic) {
        if (!popup) popup = new HelpPopup;
        // A single pop-up widget is reused and placed at the pointer's current position.
        popup->Popup(QString::fromStdString(topic.html), QCursor::pos(), WidgetOf(owner));
    }

    void Quit() {
        // Gone from the screen at once; deleted once the event that asked is handled.
        for (QWidget* window : {static_cast<QWidget*>(viewer), static_cast<QWidget*>(finder), static_cast<QWidget*>(popup)})
            if (window) {
                window->hide();
                window->deleteLater();
            }
        // Cleared at once, so a later call makes new windows instead of reaching ones that are
        // waiting to be deleted; the file is dropped, so the next Open reads it again.
        viewer = nullptr;
        finder = nullptr;
        popup = nullptr;
        file.reset();
        path.clear();
    }
};

HelpSession& Session() {
    static HelpSession session;
    return session;
}

} // namespace

bool WinHelp(Hwnd owner, const std::string& file, uint32_t command, uint32_t data) {
    HelpSession& session = Session();
    // Handled before Open, so quitting ignores `file` and works even when no file can be read.
    if (command == HELP_QUIT) {
        session.Quit();
        return true;
    }
    if (!session.Open(owner, file)) return false;
    switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
        if (const HelpTopic* topic = session.file->ByContext(static_cast<int>(data))) {
            if (command == HELP_CONTEXT) session.ShowTopic(*topic);
            else session.ShowPopup(owner, *topic);
        } else {
            // An unknown context number still shows the viewer (which makes session.viewer valid
            // here), then replaces the contents with a message: data 42 names topic 42 as missing.
            session.ShowTopic(*session.file->Contents());
            session.viewer->ShowPage("トピックが見つかりません",
                                     "<p>このヘルプ ファイルには、番号 " + std::to_string(data) +
                                         " のトピックがありません。[目次] から探してください。</p>");
        }
        return true;
    case HELP_CONTENTS:
        session.ShowTopic(*session.file->Contents());
        return true;
    case HELP_HELPONHELP:
        session.Viewer().ShowPage("ヘルプの使い方", kHowTo);
        HelpSession::Raise(*session.viewer);
        return true;
    case HELP_FINDER:
        session.Finder().ShowContents();
        HelpSession::Raise(*session.finder);
        return true;
    // An unknown command returns false, yet the file read by Open stays loaded.
    default:
        return false;
    }
}

bool WinHelpKey(Hwnd owner, const std::string& file, const std::string& keyword) {
    HelpSession& session = Session();
    if (!session.Open(owner, file)) return false;
    auto topics = session.file->ByKeyword(keyword);
    // Exactly one match opens that topic; no match, or several, opens the index with the keyword
    // already entered.
    if (topics.size() == 1) {
        session.ShowTopic(*topics.front());
        return true;
    }
    session.Finder().ShowIndex(keyword);
    HelpSession::Raise(*session.finder);
    return true;
}

HelpViewerState CurrentHelpState() {
    HelpSession& session = Session();
    HelpViewerState state;
    // Windows never made leave their fields at their defaults.
    if (session.viewer) {
        state.viewerVisible = session.viewer->isVisible();
        state.topicId = session.viewer->CurrentTopicId();
        state.text = session.viewer->CurrentText();
    }
    if (session.popup) {
        state.popupVisible = session.popup->isVisible();
        // Read as plain text, without the topic's markup.
        state.popupText = session.popup->toPlainText().toStdString();
    }
    if (session.finder) {
        state.finderVisible = session.finder->isVisible();
        state.finderOnIndex = session.finder->IndexShown();
        state.finderKeyword = session.finder->SelectedKeyword();
    }
    return state;
}

} // namespace gb
