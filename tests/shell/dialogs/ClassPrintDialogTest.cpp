// ClassPrintDialog with the printer canvas on the PDF printer: the canvas's settings go
// into Qt's print dialog and the user's choice comes back; a cancelled dialog changes
// nothing; margins of the page set-up never fall below the given ones; Repair readies
// the canvas for a document.
#include "platform/Random.h"
#include "platform/print/PrinterCanvas.h"
#include "shell/dialogs/ClassPrintDialog.h"
#include "tests/shell/ModalDriver.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPageSetupDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace gb {
namespace {

using test::WhenModal;

// SetUp resets the printer canvas to the PDF printer writing index.pdf, portrait, A4, one copy, no
// collation and zoom 0, so each test starts from the same canvas state.
class ClassPrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        PrinterCanvas& p = Printer();
        // Without the PDF printer, every later check would run against an unknown device.
        ASSERT_TRUE(p.SelectPrinter(kPdfPrinterName));
        p.SetPort(File("index.pdf"));
        p.SetOrientation(DMORIENT_PORTRAIT);
        p.SetPaperSize(DMPAPER_A4);
        p.SetCopies(1);
        p.SetCollate(false);
        p.SetZoom(0);
    }
    // Ends any document a test began, so an open print job does not carry into the next test.
    void TearDown() override { Printer().KillDoc(); }
    std::string File(const char* name) const { return dir_.filePath(name).toStdString(); }

    QTemporaryDir dir_;
};

// In printer-setup mode the canvas's device, port, orientation, paper and zoom survive a confirmed
// dialog unchanged, while the copies set in the dialog come back to both the canvas and the
// dialog.
TEST_F(ClassPrintDialogTest, ConfirmedSetupKeepsThePrinterAndBringsBackTheChoice) {
    struct Case {
        int16_t orientation, paper, zoom, copies;
    } cases[] = {
        {DMORIENT_LANDSCAPE, DMPAPER_A5, 150, 2},
        {DMORIENT_PORTRAIT, DMPAPER_A4, 0, 3},
    };
    for (const Case& c : cases) {
        PrinterCanvas& p = Printer();
        p.SetOrientation(c.orientation);
        p.SetPaperSize(c.paper);
        p.SetZoom(c.zoom);
        ClassPrintDialog dialog;
        dialog.Flags = PD_PRINTSETUP;
        QString title;
        bool pageRange = true;
        WhenModal([&](QWidget* modal) {
            auto* d = qobject_cast<QPrintDialog*>(modal);
            ASSERT_TRUE(d);
            title = d->windowTitle();
            pageRange = d->testOption(QAbstractPrintDialog::PrintPageRange);
            // "copies" is the object name of the copies box in Qt's widget-based print dialog.
            d->findChild<QSpinBox*>("copies")->setValue(c.copies);
            d->accept();
        });
        ASSERT_TRUE(dialog.Dialog());
        EXPECT_EQ(title, "プリンターの設定");
        // Setup mode turns the page-range option off.
        EXPECT_FALSE(pageRange);
        EXPECT_EQ(p.DeviceName(), kPdfPrinterName);
        EXPECT_EQ(p.Port(), File("index.pdf"));
        EXPECT_EQ(p.Orientation(), c.orientation);
        EXPECT_EQ(p.PaperSize(), c.paper);
        EXPECT_EQ(p.Zoom(), c.zoom); // a zoom of 0 is not sent, and none comes back
        EXPECT_EQ(p.Copies(), c.copies);
        EXPECT_EQ(dialog.Copies, c.copies);
    }
}

// Without the setup flag the page range is offered, and both the file name typed and the collation
// the user unticks go to the canvas.
TEST_F(ClassPrintDialogTest, TheFileAndCollationChosenInTheDialogAreTheCanvas) {
    Printer().SetCopies(2);
    ClassPrintDialog dialog;
    // With two copies on the canvas and Collate true on the dialog, the test checks that the box
    // starts ticked.
    dialog.Collate = true;
    bool collateShown = false;
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<QPrintDialog*>(modal);
        EXPECT_TRUE(d->testOption(QAbstractPrintDialog::PrintPageRange));
        d->findChild<QLineEdit*>("filename")->setText(QString::fromStdString(File("chosen.pdf")));
        auto* collate = d->findChild<QCheckBox*>("collate");
        collateShown = collate->isChecked();
        collate->setChecked(false);
        d->accept();
    });
    ASSERT_TRUE(dialog.Dialog());
    EXPECT_TRUE(collateShown);
    EXPECT_FALSE(dialog.Collate); // unticking collation is the user's choice too
    EXPECT_FALSE(Printer().Collate());
    EXPECT_EQ(Printer().Port(), File("chosen.pdf"));
}

// The dialog's own fields and the canvas must keep their values when the user edits and then
// cancels.
TEST_F(ClassPrintDialogTest, ACancelledDialogChangesNothing) {
    PrinterCanvas& p = Printer();
    p.SetOrientation(DMORIENT_LANDSCAPE);
    ClassPrintDialog dialog;
    dialog.Copies = 4;
    dialog.PageFrom = 2;
    dialog.PageTo = 3;
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<QPrintDialog*>(modal);
        d->findChild<QSpinBox*>("copies")->setValue(9);
        d->findChild<QLineEdit*>("filename")->setText(QString::fromStdString(File("other.pdf")));
        d->reject();
    });
    EXPECT_FALSE(dialog.Dialog());
    EXPECT_EQ(dialog.Copies, 4);
    EXPECT_EQ(dialog.PageFrom, 2);
    EXPECT_EQ(dialog.PageTo, 3);
    // Copies is still the 1 from SetUp despite the 9 typed.
    EXPECT_EQ(p.Copies(), 1);
    EXPECT_EQ(p.Orientation(), DMORIENT_LANDSCAPE);
    EXPECT_EQ(p.Port(), File("index.pdf"));
}

// Margins are in hundredths of a millimetre, so typing 25 mm gives 2500, while 5 mm (500) is below
// the given 1000 and is raised back to 1000. A typed value of -1 leaves the box untouched.
TEST_F(ClassPrintDialogTest, PageSetupMarginsNeverFallBelowTheGivenOnes) {
    struct Case {
        double typedLeftMm;
        bool accept;
        int32_t left;
    } cases[] = {{-1, true, 1000}, {25, true, 2500}, {5, true, 1000}, {25, false, 1000}};
    for (const Case& c : cases) {
        ClassPrintDialog dialog;
        // These values are both the starting margins and the floor, and only the left one is
        // changed by the callback.
        int32_t left = 1000, top = 1500, right = 1000, bottom = 1500;
        bool fixedPaper = false;
        WhenModal([&](QWidget* modal) {
            auto* d = qobject_cast<QPageSetupDialog*>(modal);
            ASSERT_TRUE(d);
            // The paper size and orientation controls are disabled in this dialog, so only the
            // margins can change.
            fixedPaper = !d->findChild<QWidget*>("pageSizeCombo")->isEnabled() &&
                         !d->findChild<QWidget*>("landscape")->isEnabled();
            if (c.typedLeftMm >= 0) d->findChild<QDoubleSpinBox*>("leftMargin")->setValue(c.typedLeftMm);
            // In the last case 25 mm is typed and then rejected, which leaves left at 1000.
            c.accept ? d->accept() : d->reject();
        });
        // PageDialog returns whether the dialog was accepted and writes the margins back through
        // the references.
        EXPECT_EQ(dialog.PageDialog(0, false, left, top, right, bottom), c.accept);
        EXPECT_TRUE(fixedPaper);
        EXPECT_EQ(left, c.left) << c.typedLeftMm;
        EXPECT_EQ(top, 1500);
        EXPECT_EQ(right, 1000);
        EXPECT_EQ(bottom, 1500);
    }
}

// The printer button is always present, but it is enabled only when the second argument to
// PageDialog is true.
TEST_F(ClassPrintDialogTest, PageSetupOffersThePrinterButtonOnlyWithSetup) {
    for (bool setup : {false, true}) {
        ClassPrintDialog dialog;
        int32_t left = 1000, top = 1000, right = 1000, bottom = 1000;
        // enabled starts opposite to the expected value, so the check fails if the button is never
        // found.
        bool present = false, enabled = !setup;
        WhenModal([&](QWidget* modal) {
            auto* button = modal->findChild<QPushButton*>("printerButton");
            present = button != nullptr;
            if (button) enabled = button->isEnabled();
            qobject_cast<QDialog*>(modal)->reject();
        });
        dialog.PageDialog(0, setup, left, top, right, bottom);
        EXPECT_TRUE(present) << setup;
        EXPECT_EQ(enabled, setup);
    }
}

// Replaces the random source with a constant 0.5, so Repair's outcome does not vary between runs.
class FixedRandom : public RandomSource {
public:
    double Next() override { return 0.5; }
};

TEST_F(ClassPrintDialogTest, RepairBeginsTheDocumentAndPutsTheCanvasBack) {
    FixedRandom random;
    // The source is installed just before Repair and removed right after, so later tests use the
    // normal source.
    SetRandomSource(&random);
    PrinterCanvas& p = Printer();
    // A bold 8-point font set before Repair must still be there after it, with transparent text
    // added and the position reset to 0,0.
    p.SetFont({"ＭＳ Ｐ明朝", 8, true});
    p.SetCurrentX(3);
    p.SetCurrentY(4);
    ClassPrintDialog dialog;
    dialog.Repair();
    SetRandomSource(nullptr);
    // Repair leaves a document begun on the canvas.
    EXPECT_TRUE(p.Printing());
    EXPECT_EQ(p.FontName(), "ＭＳ Ｐ明朝");
    EXPECT_EQ(p.FontSize(), 8);
    EXPECT_TRUE(p.Font().Bold);
    EXPECT_TRUE(p.FontTransparent());
    EXPECT_EQ(p.CurrentX(), 0);
    EXPECT_EQ(p.CurrentY(), 0);
    // Ending the document writes the PDF to the port set in SetUp.
    ASSERT_TRUE(p.EndDoc());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(File("index.pdf"))));
}

} // namespace
} // namespace gb
