// The album property pages: each control writes the album records at once, the pages
// show the records again, and outside edit mode nothing can be changed.
#include "tests/common/PersonInput.h"
#include "../options/ModalSteps.h"
#include "album/AlbumRecords.h"
#include "editor/AlbumPropertyPage.h"
#include "editor/GeneralProperty.h"
#include "editor/LockableComboBox.h"
#include "editor/SlideshowPropertyPage.h"
#include "platform/KeyState.h"
#include "shell/CompanionLibraries.h"
#include "toolkit/ClassImageList.h"
#include "platform/ProgramState.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace gb {
namespace {

using test::ModalSteps;

// Turns a calendar date into the day count the records store, so expectations can be written as
// dates; a whole day lands on its start, and SetUp adds 0.5 to reach noon.
double Day(int year, int month, int day) { return DayCountOfDate(QDate(year, month, day)); }

TEST(PropertyRules, TheCaptionShowsTheTitleBeforeTheProgramTitle) {
    // An empty title yields the bare program title, with no " - " separator.
    EXPECT_EQ(AlbumCaption(""), AppTitle());
    EXPECT_EQ(AlbumCaption("夏休み"), "夏休み - " + AppTitle());
}

TEST(PropertyRules, CountsUseTheSectionOfTheirSign) {
    // Sections split at ';' are used for positive, negative and zero counts in that order, with
    // '#' replaced by the number.
    const std::string format = "全 # 点;<ｴﾗｰ>;(なし)";
    EXPECT_EQ(FormatCount(12, format), "全 12 点");
    EXPECT_EQ(FormatCount(1, format), "全 1 点");
    EXPECT_EQ(FormatCount(0, format), "(なし)");
    EXPECT_EQ(FormatCount(-1, format), "<ｴﾗｰ>");
    // With a single section, a negative count keeps its minus sign in that section.
    EXPECT_EQ(FormatCount(-5, "# 枚"), "-5 枚");
}

// The table pins down ZoomOfText. Leading spaces are skipped and the number is read up to the
// first other character, then clamped to 10..1000. Unreadable or empty text gives 10. Halves round
// to even, so 100.5 gives 100 and 101.5 gives 102. 99999 is too large for int16_t and gives no
// value, while 32767 still clamps to 1000.
TEST(PropertyRules, TheScreenSizeIsTheLeadingNumberWithinTenToAThousand) {
    const std::pair<std::string, std::optional<int16_t>> cases[] = {
        {"100%", 100}, {"2000%", 1000}, {"5", 10},      {"abc", 10},     {"", 10},        {"150%", 150},
        {" 75 %", 75}, {"-20%", 10},    {"100.5", 100}, {"101.5%", 102}, {"99999", std::nullopt},
        {"32767", 1000}, {"1000%x", 1000},
    };
    for (const auto& [text, zoom] : cases) EXPECT_EQ(ZoomOfText(text), zoom) << text;
}

// Filters 12..15 map to combo entries 1..4, and any other filter, such as 5 or 16, maps to entry
// 0.
TEST(PropertyRules, LiveFiltersAreEntriesOneToFourForTwelveToFifteen) {
    const std::pair<int16_t, int> cases[] = {{0, 0}, {12, 1}, {13, 2}, {14, 3}, {15, 4}, {5, 0}, {16, 0}};
    for (const auto& [filter, entry] : cases) {
        EXPECT_EQ(LiveFilterEntry(filter), entry) << filter;
        // Only entries 1..4 round-trip, because entry 0 stands for several filters; it is checked
        // on its own below and must give 0.
        if (entry != 0) {
            EXPECT_EQ(LiveFilterOfEntry(entry), filter);
        }
    }
    EXPECT_EQ(LiveFilterOfEntry(0), 0);
}

// Builds both property pages on a real window over a temporary album folder and a second folder
// outside it. The global Album record is filled with known values before the pages exist.
class PropertyPageTest : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the other members and destroyed after them.
    ScopedProgramState state_;
    void SetUp() override {
        album = QDir(dir.path()).filePath("アルバム").toStdString();
        elsewhere = QDir(dir.path()).filePath("音楽").toStdString();
        QDir().mkpath(QString::fromStdString(album));
        QDir().mkpath(QString::fromStdString(elsewhere));
        Album.Title = "夏休み";
        Album.Folder = album;
        Album.Stamp = Day(2024, 5, 3) + 0.5; // noon
        Album.Zoom = 100;
        Album.Interval = 3;
        // The slideshow page takes this image list when it is constructed, so the list must be
        // created and filled before that page is built below.
        commands.UseMask = true;
        commands.MaskColor = 0xFF00FF;
        commands.Create();
        for (int i = 0; i < 13; ++i) commands.Add(QImage(16, 16, QImage::Format_RGB32));
        window.resize(340, 520);
        albumPage = new AlbumPropertyPage(&window);
        albumPage->resize(340, 520);
        slideshowPage = new SlideshowPropertyPage(&window, commands);
        slideshowPage->resize(340, 520);
        window.show();
    }
    // Loads the records into both pages and only then applies the mode; tests call it again after
    // changing Album or Extra so the pages re-read them.
    void Show(bool editMode) {
        albumPage->ShowAlbumProperties();
        slideshowPage->ShowAlbumProperties();
        albumPage->ApplyEditMode(editMode);
        slideshowPage->ApplyEditMode(editMode);
    }
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed open skips the write
    // while the calling test carries on.
    void WriteFile(const std::string& path, const std::string& content) {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content.data(), qint64(content.size()));
    }

    // Members are destroyed in reverse order, so the window and its pages go before dir removes
    // the folders.
    QTemporaryDir dir;
    std::string album, elsewhere;
    ClassImageList commands;
    QWidget window;
    AlbumPropertyPage* albumPage = nullptr;
    SlideshowPropertyPage* slideshowPage = nullptr;
};

TEST_F(PropertyPageTest, ThePagesShowTheRecordsWithoutChangingThem) {
    // Each value is chosen so its control is easy to check. Count 12 uses the positive section,
    // effect 7 is an entry of the extended combo, and filter 13 is combo entry 2. Non-empty music
    // selects the second sound option and enables the choose button.
    Album.GalleryCount = 12;
    Album.Effect = 7;
    Album.Music = "bgm.mid";
    Album.SoundEffects = true;
    Extra.LiveFilter = 13;
    const AlbumInfo before = Album;
    const AlbumExtra extraBefore = Extra;
    Show(true);
    EXPECT_EQ(albumPage->TextTitle->text().toStdString(), "夏休み");
    EXPECT_EQ(albumPage->LabelGallery->text().toStdString(), "全 12 点");
    EXPECT_EQ(albumPage->TextPath->text().toStdString(), album);
    EXPECT_EQ(albumPage->CalendarStamp.SelMin(), Day(2024, 5, 3));
    EXPECT_EQ(slideshowPage->ComboZoom->currentText().toStdString(), "100%");
    EXPECT_EQ(slideshowPage->TextInterval->text().toStdString(), "3");
    EXPECT_EQ(slideshowPage->ComboBoxExEffect.ListIndex(), 7);
    EXPECT_EQ(slideshowPage->ComboBoxExEffect.List(7), "ディゾルブ");
    EXPECT_EQ(slideshowPage->ComboEffect->currentIndex(), 2);
    EXPECT_TRUE(slideshowPage->OptionSounds[1]->isChecked());
    EXPECT_EQ(slideshowPage->TextSound->text().toStdString(), "bgm.mid");
    EXPECT_TRUE(slideshowPage->CommandSound->isEnabled());
    EXPECT_TRUE(slideshowPage->CheckSound->isChecked());
    // The time of day of the album date survives the showing.
    EXPECT_EQ(Album, before);
    EXPECT_EQ(Extra, extraBefore);

    // Second pass: a zero count uses the third section, and with StampRange set the calendar
    // selection ends at StampEnd.
    Album.GalleryCount = 0;
    Extra.StampRange = true;
    Extra.StampEnd = Day(2024, 5, 5);
    Show(true);
    EXPECT_EQ(albumPage->LabelGallery->text().toStdString(), "(なし)");
    EXPECT_EQ(albumPage->CalendarStamp.SelMax(), Day(2024, 5, 5));
}

// A single day is stored with StampRange off and StampEnd equal to the stamp. First to tenth of
// July, ten days counting both ends, is accepted, but first to eleventh of August is refused. So
// the last case expects the July values left by the case before it.
TEST_F(PropertyPageTest, TheCalendarStoresADayOrARangeOfAtMostTenDays) {
    Show(true);
    struct Case {
        double first, last;
        bool accepted;
        double stamp, end;
        bool range;
    } cases[] = {
        {Day(2024, 5, 3), Day(2024, 5, 5), true, Day(2024, 5, 3), Day(2024, 5, 5), true},
        {Day(2024, 6, 1), Day(2024, 6, 1), true, Day(2024, 6, 1), Day(2024, 6, 1), false},
        {Day(2024, 7, 1), Day(2024, 7, 10), true, Day(2024, 7, 1), Day(2024, 7, 10), true},
        {Day(2024, 8, 1), Day(2024, 8, 11), false, Day(2024, 7, 1), Day(2024, 7, 10), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(albumPage->CalendarStamp.SelRange(c.first, c.last), c.accepted);
        // Fired even after a refused range, so the page must write back the calendar's unchanged
        // selection rather than the requested days.
        albumPage->CalendarStamp.Events.Change(); // as the calendar reports a choice
        EXPECT_EQ(Album.Stamp, c.stamp);
        EXPECT_EQ(Extra.StampEnd, c.end);
        EXPECT_EQ(Extra.StampRange, c.range);
    }
}

TEST_F(PropertyPageTest, TypingChangesTitleSizeAndIntervalAtOnce) {
    Show(true);
    // Typed keys reach the record through the change handlers with no separate commit; the
    // character lands after the existing title.
    QTest::keyClicks(albumPage->TextTitle, "!");
    EXPECT_EQ(Album.Title, "夏休み!");

    const std::pair<const char*, int16_t> zooms[] = {{"2000%", 1000}, {"5", 10}, {"xyz", 10}, {"75%", 75}};
    for (const auto& [text, zoom] : zooms) {
        // Cleared before each text, so the record holds the value of the whole text after its last
        // keystroke.
        slideshowPage->ComboZoom->lineEdit()->clear();
        QTest::keyClicks(slideshowPage->ComboZoom->lineEdit(), text);
        EXPECT_EQ(Album.Zoom, zoom) << text;
    }
    // ZoomOfText gives no value for 99999, so the record keeps 75 from the last loop case.
    slideshowPage->ComboZoom->setEditText("99999");
    EXPECT_EQ(Album.Zoom, 75); // too large for the record: the size stays

    QLineEdit* interval = slideshowPage->TextInterval;
    interval->setFocus();
    interval->selectAll();
    // Letters are dropped and the third digit is refused, leaving "12".
    QTest::keyClicks(interval, "a1b23");
    EXPECT_EQ(interval->text().toStdString(), "12");
    EXPECT_EQ(Album.Interval, 12);
    // The up-down control takes the typed value as its position.
    EXPECT_EQ(slideshowPage->UpDownInterval.Current(), 12);
}

TEST_F(PropertyPageTest, TheIntervalArrowsStopAtOneAndFifty) {
    Show(true);
    QLineEdit* interval = slideshowPage->TextInterval;
    interval->setText("49");
    // Three Up presses from 49 stop at 50, and three Down presses from 2 stop at 1, in both the
    // box and the record.
    for (int i = 0; i < 3; ++i) QTest::keyClick(interval, Qt::Key_Up);
    EXPECT_EQ(Album.Interval, 50);
    interval->setText("2");
    for (int i = 0; i < 3; ++i) QTest::keyClick(interval, Qt::Key_Down);
    EXPECT_EQ(Album.Interval, 1);
    EXPECT_EQ(interval->text().toStdString(), "1");
    // A number outside the range stands while it is typed; leaving the box puts the
    // up-down control's position in its place.
    interval->setText("0");
    EXPECT_EQ(Album.Interval, 0);
    // A direct FocusOut event triggers the page's leave handling without moving focus to another
    // widget.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(interval, &out);
    EXPECT_EQ(interval->text().toStdString(), "1");
    EXPECT_EQ(Album.Interval, 1);
}

TEST_F(PropertyPageTest, EffectFilterAndSoundsAreStoredAsChosen) {
    Show(true);
    // Sixteen effect entries, 0 to 15, with "none" first and "random" last.
    ASSERT_EQ(slideshowPage->ComboBoxExEffect.ListCount(), 16);
    EXPECT_EQ(slideshowPage->ComboBoxExEffect.List(0), "(なし)");
    EXPECT_EQ(slideshowPage->ComboBoxExEffect.List(15), "ランダム");
    slideshowPage->ComboBoxExEffect.SetListIndex(11);
    // SetListIndex alone does not notify the page, so the change event is fired by hand.
    slideshowPage->ComboBoxExEffect.Events.Change();
    EXPECT_EQ(Album.Effect, 11);

    slideshowPage->ComboEffect->setCurrentIndex(2);
    // setCurrentIndex does not emit activated in Qt, so the signal is emitted here as a user
    // choice would; entry 2 stores filter 13.
    emit slideshowPage->ComboEffect->activated(2);
    EXPECT_EQ(Extra.LiveFilter, 13);
    // Re-showing proves the stored filter maps back to the same entry.
    slideshowPage->ShowAlbumProperties();
    EXPECT_EQ(slideshowPage->ComboEffect->currentIndex(), 2);

    test::PressButton(slideshowPage->CheckSound);
    EXPECT_TRUE(Album.SoundEffects);
    test::PressButton(slideshowPage->CheckSound);
    EXPECT_FALSE(Album.SoundEffects);

    Album.Music = "bgm.mid";
    slideshowPage->ShowAlbumProperties();
    // The first option clears the music and its text and disables the choose button; the second
    // re-enables the button.
    test::PressButton(slideshowPage->OptionSounds[0]);
    EXPECT_EQ(Album.Music, "");
    EXPECT_TRUE(slideshowPage->TextSound->text().isEmpty());
    EXPECT_FALSE(slideshowPage->CommandSound->isEnabled());
    test::PressButton(slideshowPage->OptionSounds[1]);
    EXPECT_TRUE(slideshowPage->CommandSound->isEnabled());
}

TEST_F(PropertyPageTest, OutsideEditModeEveryEditingControlIsLocked) {
    Album.Music = "bgm.mid";
    Show(false);
    // The title is made read-only rather than disabled.
    EXPECT_TRUE(albumPage->TextTitle->isReadOnly());
    EXPECT_FALSE(albumPage->CommandTitle->isEnabled());
    EXPECT_FALSE(albumPage->CalendarStamp.Enabled());
    EXPECT_TRUE(slideshowPage->ComboZoom->Locked());
    EXPECT_FALSE(slideshowPage->TextInterval->isEnabled());
    EXPECT_FALSE(slideshowPage->UpDownInterval.Enabled());
    EXPECT_FALSE(slideshowPage->ComboBoxExEffect.Enabled());
    EXPECT_FALSE(slideshowPage->ComboEffect->isEnabled());
    EXPECT_FALSE(slideshowPage->FrameSound->isEnabled());
    EXPECT_FALSE(slideshowPage->CommandSound->isEnabled());
    EXPECT_FALSE(slideshowPage->CheckSound->isEnabled());
    // The folder can still be selected and copied.
    EXPECT_TRUE(albumPage->TextPath->isEnabled());
    albumPage->TextPath->selectAll();
    EXPECT_EQ(albumPage->TextPath->selectedText().toStdString(), album);

    // Keys sent to locked controls must leave the records unchanged.
    QTest::keyClicks(albumPage->TextTitle, "x");
    QTest::keyClicks(slideshowPage->ComboZoom->lineEdit(), "5");
    EXPECT_EQ(Album.Title, "夏休み");
    EXPECT_EQ(Album.Zoom, 100);

    // Edit mode undoes every lock, and the non-empty music enables the choose button again.
    Show(true);
    EXPECT_FALSE(albumPage->TextTitle->isReadOnly());
    EXPECT_FALSE(slideshowPage->ComboZoom->Locked());
    EXPECT_TRUE(slideshowPage->CommandSound->isEnabled());
}

// The music choice with scripted answers: Yes copies, No keeps the path, Cancel keeps
// the old music, a failed copy offers Abort, Retry and Ignore.
TEST_F(PropertyPageTest, MusicFromTheAlbumIsKeptByNameAndFromElsewhereAsAsked) {
    // answers script the message boxes in order, and copies gives the result of each copy attempt.
    // music is the expected return, where nullopt means the old music stays. asked is the number
    // of boxes expected.
    struct Case {
        const char* what;
        std::string folder;
        std::deque<int> answers;
        std::deque<MusicCopy> copies; // results of the copy attempts
        std::optional<std::string> music;
        bool quit;
        int asked;
    } cases[] = {
        {"album folder", album, {}, {}, "song.mid", false, 0},
        {"elsewhere, No", elsewhere, {IDNO}, {}, elsewhere + "/song.mid", false, 1},
        {"elsewhere, Yes", elsewhere, {IDYES}, {MusicCopy::Copied}, "song.mid", false, 1},
        {"elsewhere, Yes, copy stopped", elsewhere, {IDYES}, {MusicCopy::Stopped}, std::nullopt, false, 1},
        {"elsewhere, Cancel", elsewhere, {IDCANCEL}, {}, std::nullopt, false, 1},
        {"copy fails, Retry", elsewhere, {IDYES, IDRETRY}, {MusicCopy::Failed, MusicCopy::Copied}, "song.mid", false, 2},
        {"copy fails, Ignore", elsewhere, {IDYES, IDIGNORE}, {MusicCopy::Failed}, "song.mid", false, 2},
        {"copy fails, Abort", elsewhere, {IDYES, IDABORT}, {MusicCopy::Failed}, std::nullopt, true, 2},
    };
    for (const Case& c : cases) {
        std::deque<int> answers = c.answers;
        std::deque<MusicCopy> copies = c.copies;
        std::vector<uint32_t> styles;
        DialogPrompts prompts;
        // Records each box's style and returns the next scripted answer, so each case must script
        // an answer for every box it raises.
        prompts.Message = [&](const std::string&, uint32_t style) {
            styles.push_back(style);
            int answer = answers.front();
            answers.pop_front();
            return answer;
        };
        int copied = 0;
        // Checks that the copy goes from the chosen folder into the album under the same name,
        // then returns the next scripted result.
        auto copy = [&](const std::string& from, const std::string& to) {
            EXPECT_EQ(from, elsewhere + "/song.mid");
            EXPECT_EQ(to, album + "/song.mid");
            ++copied;
            MusicCopy ok = copies.front();
            copies.pop_front();
            return ok;
        };
        bool quit = false;
        EXPECT_EQ(MusicOfChoice(album, c.folder, "song.mid", prompts, copy, quit), c.music) << c.what;
        EXPECT_EQ(quit, c.quit) << c.what;
        EXPECT_EQ(int(styles.size()), c.asked) << c.what;
        // The question box comes first and the failure box second, and no case asks more than
        // twice, so the styles index into this pair.
        const std::vector<uint32_t> expected = {MB_YESNOCANCEL | MB_ICONQUESTION, MB_ABORTRETRYIGNORE | MB_ICONSTOP};
        for (size_t i = 0; i < styles.size(); ++i) EXPECT_EQ(styles[i], expected[i]) << c.what;
        // Every scripted result is used up, so Retry really made a second copy attempt.
        EXPECT_TRUE(copies.empty()) << c.what;
    }
}

TEST_F(PropertyPageTest, ChoosingMusicFromElsewhereAndAnsweringYesCopiesItIntoTheAlbum) {
    // Only the chosen file exists elsewhere; its bytes are checked again in the album after the
    // copy.
    WriteFile(elsewhere + "/海.mid", "MThd");
    Show(true);
    // Stands in for the file dialog by naming a file in the folder outside the album.
    slideshowPage->ChooseFile = [&](std::string& folder, std::string& name) {
        folder = elsewhere;
        name = "海.mid";
        return true;
    };
    std::string question;
    ModalSteps steps;
    // Captures the question's text before answering Yes, so the wording can be checked after the
    // box has closed.
    steps.Then([&](QWidget* box) {
        question = ModalSteps::Texts(box);
        ModalSteps::Click(box, "はい");
    });
    test::PressButton(slideshowPage->OptionSounds[1]);
    test::PressButton(slideshowPage->CommandSound);
    // No step is left over, so the box really appeared.
    EXPECT_EQ(steps.Pending(), 0u);
    EXPECT_NE(question.find("選択した音楽はアルバムとは別の場所に存在しています"), std::string::npos) << question;
    EXPECT_EQ(Album.Music, "海.mid");
    EXPECT_EQ(slideshowPage->TextSound->text().toStdString(), "海.mid");
    QFile copied(QString::fromStdString(album + "/海.mid"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll().toStdString(), "MThd");

    // A cancelled file dialog changes nothing.
    slideshowPage->ChooseFile = [](std::string&, std::string&) { return false; };
    // Returning false from the dialog raises no box and copies nothing.
    test::PressButton(slideshowPage->CommandSound);
    EXPECT_EQ(Album.Music, "海.mid");
}

TEST_F(PropertyPageTest, AMusicCopyStoppedWithEscKeepsTheOldMusicAndLeavesNoFileBehind) {
    // A 3 MiB source keeps the copy running long enough to be stopped. The album already holds a
    // file of the same name, to show that a stopped copy leaves it intact.
    WriteFile(elsewhere + "/波.wav", std::string(3 * 1024 * 1024, 'w'));
    WriteFile(album + "/波.wav", "the album's own file of that name");
    Album.Music = "前の曲.mid";
    Show(true);
    slideshowPage->ChooseFile = [&](std::string& folder, std::string& name) {
        folder = elsewhere;
        name = "波.wav";
        return true;
    };
    bool failureShown = false;
    ModalSteps steps;
    steps.Then([&](QWidget* box) {
        ModalSteps::Click(box, "はい");
        // Escape goes down right after Yes, so the copy sees it while it runs.
        SimulateKeyState(VK_ESCAPE, true); // held while the copy runs
    });
    steps.Then([&](QWidget* box) { // a failure box would come here
        failureShown = true;
        ModalSteps::Click(box, "無視");
    });
    QTest::mousePress(slideshowPage->CommandSound, Qt::LeftButton);
    QTest::mouseRelease(slideshowPage->CommandSound, Qt::LeftButton);
    // Escape is released here, after the click has finished, so it cannot affect later steps.
    SimulateKeyState(VK_ESCAPE, false);
    // One step is still pending, so no failure box appeared after the stop.
    EXPECT_EQ(steps.Pending(), 1u);
    EXPECT_FALSE(failureShown);
    EXPECT_EQ(Album.Music, "前の曲.mid");
    EXPECT_EQ(slideshowPage->TextSound->text().toStdString(), "前の曲.mid");
    // Only the album's own file remains, so the stopped copy left no partial or hidden file; its
    // content below proves it was not overwritten.
    EXPECT_EQ(QDir(QString::fromStdString(album)).entryList(QDir::Files | QDir::Hidden),
              QStringList{QString::fromUtf8("波.wav")});
    QFile kept(QString::fromStdString(album + "/波.wav"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), "the album's own file of that name");
}

} // namespace
} // namespace gb
