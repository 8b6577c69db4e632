// The gallery dialog: numbering of titles with "#" and "*", renaming files and the
// album folder (collisions go through Retry / Cancel and never replace an entry), the
// facts of the album page, and the dialog itself driven through its controls.
#include "album/AlbumRecords.h"
#include "options/dialog/FormDialog.h"
#include "options/dialog/GeneralNaming.h"
#include "platform/ProgramState.h"
#include "tests/common/PersonInput.h"
#include "tests/options/ModalSteps.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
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

// Prompts answered from a script, remembering what they were asked.
struct ScriptedPrompts {
    // Buttons returned by Message in order; once the queue is empty, every Message answers
    // IDCANCEL.
    std::deque<int> buttons;
    // Texts returned by Input in order; once the queue is empty, Input returns an empty string.
    std::deque<std::string> answers;
    // Every prompt in the order it was asked: Message texts get their style in square brackets,
    // and Input prompts get their default text in angle brackets.
    std::vector<std::string> asked;

    // The callbacks capture this, so the ScriptedPrompts must outlive every use of the prompts
    // returned here.
    DialogPrompts Prompts() {
        DialogPrompts prompts;
        prompts.Message = [this](const std::string& text, uint32_t style) {
            asked.push_back(text + " [" + std::to_string(style) + "]");
            if (buttons.empty()) return int(IDCANCEL); // Cancel ends whatever loop a test did not expect
            int button = buttons.front();
            buttons.pop_front();
            return button;
        };
        prompts.Input = [this](const std::string& prompt, const std::string& defaultText) {
            asked.push_back(prompt + " <" + defaultText + ">");
            if (answers.empty()) return std::string();
            std::string answer = answers.front();
            answers.pop_front();
            return answer;
        };
        return prompts;
    }
};

class GalleryDialogTest : public ::testing::Test {
protected:
    ScopedProgramState state_;
    void SetUp() override {
        // The album folder has a non-ASCII name inside the fixture's temporary directory. The loop
        // at 406 calls SetUp again, and mkpath on an existing folder still succeeds.
        folder = QDir(dir.path()).filePath("旅行").toStdString();
        QDir().mkpath(QString::fromStdString(folder));
        Album.Title = "夏の旅";
        Album.Folder = folder;
    }

    // A gallery with a file of `bytes` bytes (none when negative).
    void AddGallery(const std::string& file, bool selected, int bytes = 10) {
        GalleryInfo gallery;
        gallery.FileName = file;
        // The title is the name up to its last dot; for "README", rfind gives npos and substr
        // keeps the whole name.
        gallery.Title = file.substr(0, file.rfind('.'));
        gallery.Selected = selected;
        Album.Galleries.push_back(gallery);
        // GalleryCount is kept equal to the vector's size after each addition.
        Album.GalleryCount = int16_t(Album.Galleries.size());
        // A negative size adds the gallery without a file, which is what the total-size test
        // counts as nothing.
        if (bytes >= 0) WriteFile(file, std::string(size_t(bytes), 'x'));
    }
    void WriteFile(const std::string& name, const std::string& content) {
        QFile f(QString::fromStdString(folder + "/" + name));
        // ASSERT_TRUE in a void helper ends only this helper, not the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content.data(), qint64(content.size()));
    }
    std::string ReadFile(const std::string& name) {
        QFile f(QString::fromStdString(folder + "/" + name));
        // Returns "<missing>" rather than an empty string, so a missing file never equals empty
        // content.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const GalleryInfo& g : Album.Galleries) titles.push_back(g.Title);
        return titles;
    }
    std::vector<std::string> Files() {
        // Sorted by name, so ASCII names come before names such as "旅 1.jpg" in every expected
        // list.
        QStringList names = QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::Name);
        std::vector<std::string> files;
        for (const QString& n : names) files.push_back(n.toStdString());
        return files;
    }

    QTemporaryDir dir;
    std::string folder;
};

TEST(Numbering, TitlesAreCutAtTheMarkersAndNumberedPlainOrPadded) {
    struct Case {
        std::string title;
        Numbering kind;
        long start;
        std::string amended; // "" when the title kept its marker
        std::vector<std::string> titles;
    } cases[] = {
        {"Day # of trip", Numbering::Plain, 9, "", {"Day 9 of trip", "Day 10 of trip", "Day 11 of trip"}},
        {"A#B#C", Numbering::Plain, 1, "", {"A1C", "A2C"}},
        {"Trip", Numbering::Padded, 1, "Trip *****", {"Trip 00001", "Trip 00002"}},
        {"Trip ***", Numbering::Padded, 1, "", {"Trip 001", "Trip 002"}},
        {"a*b**c", Numbering::Padded, 7, "", {"a007c"}},        // three stars in all: three digits
        {"写真", Numbering::Plain, 0, "写真 #", {"写真 ", "写真 1"}}, // index 0 is empty
        {"x#", Numbering::Plain, -1, "", {"x-1", "x"}},
        {"No * here", Numbering::Plain, 1, "No * here #", {"No * here 1"}},
        {"v*", Numbering::Padded, -2, "", {"v-2", "v-1", "v0"}},
    };
    // Cases show the cut: the title keeps the text before the first marker and after the last, so
    // "A#B#C" loses "B". Stars count in total for the padding width. A title with no marker of the
    // chosen kind is amended with " #" or " *****".
    for (const Case& c : cases) {
        const NumberingPlan plan = PlanNumbering(c.title, c.kind);
        EXPECT_EQ(plan.Amended, !c.amended.empty()) << c.title;
        if (plan.Amended) {
            EXPECT_EQ(plan.Title, c.amended);
        }
        long value = c.start;
        // Numbers keep rising from the start value, and index 0 prints nothing, as "写真 " shows.
        for (const std::string& expected : c.titles) EXPECT_EQ(NumberedTitle(plan, value++), expected) << c.title;
    }
}

// Cases show rounding half to even (2.5 gives 2, 3.5 gives 4), clamping to the int16 range (99999
// gives 32767), and 1 for any text that is not wholly a number.
TEST(Numbering, StartValuesAreNumbersOrOne) {
    const std::pair<std::string, int> cases[] = {
        {"1", 1}, {"9", 9}, {" 12 ", 12}, {"-3", -3}, {"2.5", 2}, {"3.5", 4}, {"1e2", 100},
        {"x", 1}, {"", 1}, {"1x", 1}, {"99999", 32767}, {"-99999", -32768},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(StartValueOf(text), value) << text;
    // A sign is accepted, but a lone dot or an exponent with no digits is not a number.
    EXPECT_TRUE(IsNumericText("+4"));
    EXPECT_FALSE(IsNumericText("."));
    EXPECT_FALSE(IsNumericText("1e"));
}

// Counts below 1000 are padded to four digits, so 123 becomes "0,123."; larger counts are grouped
// in threes.
TEST(Numbering, ByteCountsAreGroupedWithAtLeastFourDigits) {
    const std::pair<uint64_t, std::string> cases[] = {
        {0, "0,000. ﾊﾞｲﾄ"}, {123, "0,123. ﾊﾞｲﾄ"}, {1234, "1,234. ﾊﾞｲﾄ"}, {1234567, "1,234,567. ﾊﾞｲﾄ"},
        {5000000000ULL, "5,000,000,000. ﾊﾞｲﾄ"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatByteCount(bytes), text);
}

TEST_F(GalleryDialogTest, NumberingChangesOnlyTheSelectedGalleriesInOrder) {
    AddGallery("a.jpg", true);
    AddGallery("b.jpg", false);
    AddGallery("c.jpg", true);
    AddGallery("d.jpg", true);
    ScriptedPrompts script;
    // Page values: title, numbering kind, start text, and whether to rename the files. Only a, c
    // and d are numbered, 9 to 11; unselected b keeps its title, and the numbers skip it.
    EXPECT_TRUE(ApplyGalleryPage(Album, {"Day # of trip", Numbering::Plain, "9", false}, script.Prompts()));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Day 9 of trip", "b", "Day 10 of trip", "Day 11 of trip"}));
    // A title that has its marker needs no question.
    EXPECT_TRUE(script.asked.empty());
    // Renaming was off, so the files on disk keep their names.
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
}

TEST_F(GalleryDialogTest, RenamingFilesTellsHowManyAreDoneAfterEach) {
    AddGallery("a.jpg", true);
    AddGallery("b.jpg", false);
    AddGallery("c.jpg", true);
    AddGallery("d.jpg", true);
    // The first pass only retitles and reports no progress. The second pass renames the three
    // selected files.
    for (bool rename : {false, true}) {
        std::vector<std::string> steps;
        ScriptedPrompts script;
        EXPECT_TRUE(ApplyGalleryPage(Album, {"旅 #", Numbering::Plain, "1", rename}, script.Prompts(),
                                     [&](int done, int total) {
                                         // Counts the files already bearing the new prefix at each
                                         // callback, which shows the callback comes after each
                                         // rename.
                                         const std::vector<std::string> files = Files();
                                         const auto renamed = std::count_if(files.begin(), files.end(), [](auto& f) {
                                             return f.rfind("旅 ", 0) == 0;
                                         });
                                         steps.push_back(std::to_string(done) + "/" + std::to_string(total) + ", " +
                                                         std::to_string(renamed) + " renamed");
                                     }));
        // Each step comes once its file bears the new name.
        EXPECT_EQ(steps, rename ? (std::vector<std::string>{"1/3, 1 renamed", "2/3, 2 renamed", "3/3, 3 renamed"})
                                : std::vector<std::string>{})
            << rename;
    }
    // b.jpg is unselected, so it keeps its name through both passes.
    EXPECT_EQ(Files(), (std::vector<std::string>{"b.jpg", "旅 1.jpg", "旅 2.jpg", "旅 3.jpg"}));
}

TEST_F(GalleryDialogTest, AMissingMarkerIsAskedAboutAndCancelChangesNothing) {
    AddGallery("a.jpg", true);
    AddGallery("b.jpg", true);
    // The question quotes the amended title 'Trip *****'; [49] is the style the prompt was given.
    const std::string question =
        "インデックスを意味するキーワードが含まれていません\n次に示すタイトルを記述したものとして処理します"
        "\r\n\r\n\t'Trip *****' [49]";
    ScriptedPrompts cancel;
    cancel.buttons = {IDCANCEL};
    // Cancel makes the apply return false and leaves both titles and files untouched.
    EXPECT_FALSE(ApplyGalleryPage(Album, {"Trip", Numbering::Padded, "1", true}, cancel.Prompts()));
    EXPECT_EQ(cancel.asked, std::vector<std::string>{question});
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.jpg", "b.jpg"}));

    ScriptedPrompts ok;
    ok.buttons = {IDOK};
    // With OK the amended title is used, and the five stars pad the numbers to five digits.
    EXPECT_TRUE(ApplyGalleryPage(Album, {"Trip", Numbering::Padded, "1", true}, ok.Prompts()));
    EXPECT_EQ(ok.asked, std::vector<std::string>{question});
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Trip 00001", "Trip 00002"}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"Trip 00001.jpg", "Trip 00002.jpg"}));
    // Gallery is indexed from 1: Gallery(2) is the second gallery added.
    EXPECT_EQ(Album.Gallery(2).FileName, "Trip 00002.jpg");
}

TEST_F(GalleryDialogTest, OneTitleForAllAndFilesKeepTheirExtension) {
    AddGallery("IMG_0001.JPG", true);
    AddGallery("README", false);
    ScriptedPrompts script;
    EXPECT_TRUE(ApplyGalleryPage(Album, {"Beach", Numbering::Unchosen, "1", true}, script.Prompts()));
    EXPECT_EQ(Album.Gallery(1).Title, "Beach");
    // A single title is used as it stands, and the old extension is kept with its case.
    EXPECT_EQ(Album.Gallery(1).FileName, "Beach.JPG");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Beach.JPG", "README"}));

    // A file without extension takes the title alone.
    Album.Gallery(1).Selected = false;
    Album.Gallery(2).Selected = true;
    // Numbering::None behaves like Unchosen here, and the file without an extension takes the bare
    // title.
    EXPECT_TRUE(ApplyGalleryPage(Album, {"説明", Numbering::None, "1", true}, script.Prompts()));
    EXPECT_EQ(Album.Gallery(2).FileName, "説明");
    EXPECT_TRUE(script.asked.empty());
}

TEST_F(GalleryDialogTest, ATakenNameIsNeverReplacedAndRetryOrCancelDecides) {
    // The refusal names both the old name and the wanted name; [21] is the style passed with it.
    const std::string refused = "ファイル フォルダ名が不適切です\r\n\r\n\t'IMG_0002.JPG' から\r\n\t'Beach.JPG' へ [21]";
    const std::string another = "他のファイル フォルダ名をおねがいします... <Beach.JPG>";
    struct Case {
        const char* what;
        std::deque<int> buttons;
        std::deque<std::string> answers;
        std::string fileName;
        std::vector<std::string> asked;
    } cases[] = {
        {"cancel keeps the old name", {IDCANCEL}, {}, "IMG_0002.JPG", {refused}},
        {"retry with another name", {IDRETRY}, {"Sea.JPG"}, "Sea.JPG", {refused, another}},
        {"retry, then the input box cancelled", {IDRETRY}, {""}, "IMG_0002.JPG", {refused, another}},
        {"retry with a folder path, then cancel",
         {IDRETRY, IDCANCEL},
         {"sub/Sea.JPG"},
         "IMG_0002.JPG",
         {refused, another, "ファイル フォルダ名が不適切です\r\n\r\n\t'IMG_0002.JPG' から\r\n\t'sub/Sea.JPG' へ [21]"}},
    };
    for (const Case& c : cases) {
        // Each case starts again from fresh files. Earlier renames may remain in the folder but do
        // not affect these names.
        SetUp();
        WriteFile("Beach.JPG", "the beach");
        WriteFile("IMG_0002.JPG", "second");
        ScriptedPrompts script;
        script.buttons = c.buttons;
        script.answers = c.answers;
        // RenameEntry returns the name the entry ends up with, which is the old name whenever the
        // rename did not happen.
        const std::string name = RenameEntry(script.Prompts(), folder, "IMG_0002.JPG", "Beach.JPG");
        EXPECT_EQ(name, c.fileName) << c.what;
        EXPECT_EQ(script.asked, c.asked) << c.what;
        // The file that already has the wanted name is never overwritten.
        EXPECT_EQ(ReadFile("Beach.JPG"), "the beach") << c.what;
        // The original content follows whatever name was returned.
        EXPECT_EQ(ReadFile(name), "second") << c.what;
    }
}

TEST_F(GalleryDialogTest, RenamingToItsOwnNameOrAMissingEntry) {
    WriteFile("same.jpg", "x");
    ScriptedPrompts script;
    // Renaming to the same name succeeds without asking anything.
    EXPECT_EQ(RenameEntry(script.Prompts(), folder, "same.jpg", "same.jpg"), "same.jpg");
    EXPECT_TRUE(script.asked.empty());
    // A missing source is reported once; the script then answers IDCANCEL by default, and the old
    // name comes back.
    EXPECT_EQ(RenameEntry(script.Prompts(), folder, "gone.jpg", "new.jpg"), "gone.jpg");
    EXPECT_EQ(script.asked.size(), 1u);
}

TEST_F(GalleryDialogTest, TheAlbumPageRenamesTheFolderOnlyWhenChecked) {
    // The folder "旅行" does not match the title "夏の旅".
    EXPECT_FALSE(FolderBearsTitle(Album));
    ScriptedPrompts script;
    // With the box unchecked, only the title changes.
    ApplyAlbumPage(Album, {"秋の旅", false}, script.Prompts());
    EXPECT_EQ(Album.Title, "秋の旅");
    EXPECT_EQ(Album.Folder, folder);

    // With the box checked, the folder is renamed to the title inside the same parent.
    ApplyAlbumPage(Album, {"秋の旅", true}, script.Prompts());
    const std::string renamed = QDir(dir.path()).filePath("秋の旅").toStdString();
    EXPECT_EQ(Album.Folder, renamed);
    EXPECT_TRUE(QDir(QString::fromStdString(renamed)).exists());
    EXPECT_TRUE(FolderBearsTitle(Album));
    EXPECT_TRUE(script.asked.empty());

    // A sibling of that name exists: Cancel keeps the folder where it is.
    QDir().mkpath(QDir(dir.path()).filePath("冬"));
    script.buttons = {IDCANCEL};
    // The name is taken by a sibling and Cancel is answered: the title still changes, but the
    // folder stays.
    ApplyAlbumPage(Album, {"冬", true}, script.Prompts());
    EXPECT_EQ(Album.Title, "冬");
    EXPECT_EQ(Album.Folder, renamed);
}

TEST_F(GalleryDialogTest, TheTotalSizeCountsMissingFilesAsNothing) {
    AddGallery("a.jpg", false, 1000);
    AddGallery("b.jpg", false, 234);
    AddGallery("gone.jpg", false, -1);
    // 1000 + 234 + 0 for the missing file gives 1234.
    EXPECT_EQ(GalleryBytes(Album), 1234u);
}

// The dialog itself, driven through its controls.
class FormDialogTest : public GalleryDialogTest {
protected:
    FormDialog form;
    QWidget owner;
};

TEST_F(FormDialogTest, WithoutSelectionOnlyCancelCloses) {
    AddGallery("a.jpg", false);
    ModalSteps steps;
    // One step answers the only modal, the form itself; Escape closes it, so Dialog returns false.
    steps.Then([&](QWidget* window) {
        EXPECT_EQ(window, &form);
        EXPECT_EQ(form.LabelTitle->text().toStdString(), "選択したギャラリーのプロパティ");
        EXPECT_FALSE(form.CommandOK->isEnabled());
        EXPECT_FALSE(form.TextItems[2]->isEnabled());
        EXPECT_FALSE(form.CheckItems[1]->isEnabled());
        for (QRadioButton* option : form.OptionItems) EXPECT_FALSE(option->isEnabled());
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_FALSE(form.Dialog(&owner, FormDialog::PageGalleries));
    // Zero pending steps shows that the step actually ran.
    EXPECT_EQ(steps.Pending(), 0u);
    // The gallery title box lives on the galleries page frame.
    EXPECT_EQ(form.TextItems[2]->parentWidget(), form.FramePages[FormDialog::PageGalleries]);
}

TEST_F(FormDialogTest, OneSelectedGalleryTakesTheTitleAndItsFileIsRenamed) {
    AddGallery("IMG_0001.JPG", true);
    AddGallery("IMG_0002.JPG", false);
    ModalSteps steps;
    steps.Then([&](QWidget*) {
        // A single selected gallery prefills the box with that gallery's title.
        EXPECT_EQ(form.TextItems[2]->text().toStdString(), "IMG_0001");
        for (QRadioButton* option : form.OptionItems) EXPECT_FALSE(option->isEnabled());
        EXPECT_TRUE(form.CheckItems[1]->isEnabled());
        form.TextItems[2]->setText("");
        // An empty title disables OK until a title is typed again.
        EXPECT_FALSE(form.CommandOK->isEnabled());
        form.TextItems[2]->setText("Beach");
        form.CheckItems[1]->setChecked(true);
        test::PressButton(form.CommandOK);
    });
    EXPECT_TRUE(form.Dialog(&owner, FormDialog::PageGalleries));
    EXPECT_EQ(Album.Gallery(1).Title, "Beach");
    EXPECT_EQ(Album.Gallery(1).FileName, "Beach.JPG");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Beach.JPG", "IMG_0002.JPG"}));
}

TEST_F(FormDialogTest, SeveralGalleriesStartWithoutIndexAndTheStartValueSnapsBack) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) AddGallery(name, true);
    ModalSteps steps;
    steps.Then([&](QWidget*) {
        // With several galleries selected, the dialog opens on the first option, with both the
        // start box and the rename box disabled.
        EXPECT_TRUE(form.OptionItems[0]->isChecked());
        EXPECT_FALSE(form.TextItems[3]->isEnabled());
        EXPECT_FALSE(form.CheckItems[1]->isEnabled());
        test::PressButton(form.OptionItems[1]);
        EXPECT_TRUE(form.TextItems[3]->isEnabled());
        EXPECT_TRUE(form.CheckItems[1]->isEnabled());
        form.TextItems[3]->setText("x");
        // Text that is not a number snaps back to "1" at once.
        EXPECT_EQ(form.TextItems[3]->text().toStdString(), "1");
        form.TextItems[3]->setText("9");
        form.TextItems[2]->setText("Day # of trip");
        form.CheckItems[1]->setChecked(true);
        test::PressButton(form.OptionItems[0]); // back to no index: the file box is cleared
        EXPECT_FALSE(form.CheckItems[1]->isChecked());
        // Choosing the index again does not restore the cleared rename box, so the files keep
        // their names.
        test::PressButton(form.OptionItems[1]);
        test::PressButton(form.CommandOK);
    });
    EXPECT_TRUE(form.Dialog(&owner, FormDialog::PageGalleries));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Day 9 of trip", "Day 10 of trip", "Day 11 of trip"}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
}

TEST_F(FormDialogTest, TheAlbumPageShowsTheFolderAndSizeAndAGrayedBoxWhenTheFolderBearsTheTitle) {
    AddGallery("a.jpg", false, 2000);
    // Setting the title to the folder's name makes the folder bear the title, which shows as a
    // partially checked box.
    Album.Title = "旅行";
    ModalSteps steps;
    steps.Then([&](QWidget*) {
        EXPECT_EQ(form.LabelTitle->text().toStdString(), "アルバムのプロパティ");
        EXPECT_EQ(form.TextItems[0]->text().toStdString(), "旅行");
        EXPECT_EQ(form.CheckItems[0]->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(form.TextItems[1]->text().toStdString(), folder);
        EXPECT_TRUE(form.TextItems[1]->isReadOnly());
        // 2000 bytes, formatted as FormatByteCount does.
        EXPECT_EQ(form.LabelItems[1]->text().toStdString(), "2,000. ﾊﾞｲﾄ");
        EXPECT_FALSE(form.LabelItems[0]->text().isEmpty());
        form.TextItems[0]->setText("新しい旅行");
        test::PressButton(form.CommandOK);
    });
    EXPECT_TRUE(form.Dialog(&owner, FormDialog::PageAlbum));
    EXPECT_EQ(Album.Title, "新しい旅行");
    EXPECT_EQ(Album.Folder, folder); // grayed is not checked: nothing renamed

    // The same form is shown again; the Show filter clears its handled mark, so this step runs.
    // The title no longer matches the folder, so the box starts unchecked.
    steps.Then([&](QWidget*) {
        EXPECT_EQ(form.CheckItems[0]->checkState(), Qt::Unchecked);
        test::PressButton(form.CheckItems[0]);
        EXPECT_EQ(form.CheckItems[0]->checkState(), Qt::Checked);
        test::PressButton(form.CommandOK);
    });
    EXPECT_TRUE(form.Dialog(&owner, FormDialog::PageAlbum));
    EXPECT_EQ(Album.Folder, QDir(dir.path()).filePath("新しい旅行").toStdString());
}

TEST_F(FormDialogTest, ACollisionAsksInTheProgramsBoxesAndRetryWithAnotherNameSucceeds) {
    AddGallery("IMG_0002.JPG", true);
    WriteFile("Beach.JPG", "the beach");
    ModalSteps steps;
    std::string refusal;
    // Three steps answer three modals in turn: the form, the refusal box, then the input box.
    steps
        .Then([&](QWidget*) {
            form.TextItems[2]->setText("Beach");
            form.CheckItems[1]->setChecked(true);
            test::PressButton(form.CommandOK);
        })
        .Then([&](QWidget* box) {
            refusal = ModalSteps::Texts(box);
            ModalSteps::Click(box, "再試行");
        })
        .Then([&](QWidget* input) {
            auto* edit = input->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // The input box offers the refused name as its default.
            EXPECT_EQ(edit->text().toStdString(), "Beach.JPG");
            edit->setText("Sea.JPG");
            ModalSteps::Click(input, "OK");
        });
    EXPECT_TRUE(form.Dialog(&owner, FormDialog::PageGalleries));
    EXPECT_EQ(steps.Pending(), 0u);
    EXPECT_NE(refusal.find("'IMG_0002.JPG' から"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("'Beach.JPG' へ"), std::string::npos) << refusal;
    EXPECT_EQ(Album.Gallery(1).Title, "Beach"); // the title stands whatever the file is called
    EXPECT_EQ(Album.Gallery(1).FileName, "Sea.JPG");
    EXPECT_EQ(ReadFile("Beach.JPG"), "the beach");
}

TEST_F(FormDialogTest, AnUnknownPageShowsNothing) {
    // An unknown page number returns false without showing the form.
    EXPECT_FALSE(form.Dialog(&owner, 3003));
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace gb
