/*
 * Carries the printer canvas's settings into Qt's print and page set-up dialogs and the user's
 * choice back. Dialog builds a high-resolution QPrinter from the canvas's device and a DeviceMode,
 * then shows the print dialog, or takes the default printer for PD_RETURNDEFAULT. After that it
 * writes printer, paper, copies, collation and pages back to the canvas and the members.
 * PageDialog works on its own QPrinter, whose margins come in and go out in hundredths of a
 * millimetre and never fall below the given ones. Repair prints one blank on the canvas and then
 * restores its font and position.
 */
#include "ClassPrintDialog.h"

#include "ModalFallback.h"
#include "platform/ModalEcho.h"
#include "platform/Random.h"
#include "platform/print/PrinterCanvas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace gb {
namespace {

// Printer names match without regard to case, and the comparison goes through QString, so letters
// beyond ASCII fold as well.
bool SameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The canvas's printer as device name, driver and port, in the order of PrinterDevice's fields.
PrinterDevice CanvasDevice(const PrinterCanvas& canvas) {
    return {canvas.DeviceName(), canvas.DriverName(), canvas.Port()};
}

// The canvas's settings as the dialog gets them: the scale only when a zoom is set.
DeviceMode SentMode(const PrinterCanvas& canvas, bool collate) {
    DeviceMode mode = canvas.Settings();
    // Fields tells the dialog which settings to take: these seven always, with scale and collation
    // added below.
    mode.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX;
    if (canvas.Zoom() != 0) {
        mode.Fields |= DM_SCALE;
        mode.Scale = canvas.Zoom();
    }
    // Collation is always sent, so the dialog's tick shows the caller's choice even when it is
    // off.
    mode.Fields |= DM_COLLATE;
    mode.Collate = collate ? 1 : 0;
    return mode;
}

// Print to file, collated copies and page size are always offered. Selection and page range are
// offered only outside the set-up form, and only when not excluded: flags 0x4 give a page range
// but no selection.
QAbstractPrintDialog::PrintDialogOptions OptionsOf(uint32_t flags) {
    // Printing to a file stays: on this desktop it is the PDF printer.
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize;
    if (!(flags & PD_PRINTSETUP)) {
        if (!(flags & PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
        if (!(flags & PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
    }
    return options;
}

template <class Widget>
void DisableChild(QObject& dialog, const char* name) {
    // A name that is not found leaves nothing disabled.
    if (Widget* w = dialog.findChild<Widget*>(name)) w->setEnabled(false);
}

} // namespace

bool ClassPrintDialog::Dialog(Hwnd Owner) {
    PrinterCanvas& canvas = Printer();
    // Collation is on when either the member or PD_COLLATE asks for it.
    const DeviceMode sent = SentMode(canvas, Collate || (Flags & PD_COLLATE));
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, CanvasDevice(canvas)); // a printer that is gone leaves Qt's choice
    ApplyDeviceMode(sent, printer);

    if (Flags & PD_RETURNDEFAULT) {
        // No dialog shows here; if the default printer cannot be set up, false returns and nothing
        // on the canvas or the members changes.
        if (!SetUpPrinter(printer, DefaultPrinter())) return false;
    } else {
        QPrintDialog dialog(&printer, WidgetOf(Owner));
        dialog.setOptions(OptionsOf(Flags));
        // Limits are set only for a positive maximum not below the minimum, and a minimum below 1
        // becomes 1: PageMin 0 and PageMax 10 give 1 to 10.
        if (PageMax > 0 && PageMin <= PageMax) dialog.setMinMax(std::max<int>(PageMin, 1), PageMax);
        // The starting range goes on the printer, where the dialog reads it; PageFrom 0 leaves
        // Qt's default.
        if (PageFrom > 0 && PageFrom <= PageTo) printer.setFromTo(PageFrom, PageTo);
        if (!(Flags & PD_PRINTSETUP)) {
            // PD_PAGENUMS wins when both it and PD_SELECTION are set.
            if (Flags & PD_PAGENUMS) dialog.setPrintRange(QAbstractPrintDialog::PageRange);
            else if (Flags & PD_SELECTION) dialog.setPrintRange(QAbstractPrintDialog::Selection);
        }
        const std::string title = (Flags & PD_PRINTSETUP) ? "プリンターの設定" : "印刷";
        dialog.setWindowTitle(QString::fromStdString(title));
        EchoModal(&dialog, "PrintDialog", title, canvas.DeviceName(), Flags);
        CancelIfStillOpenUnderEcho(dialog);
        // A cancelled dialog returns before anything is written back.
        if (dialog.exec() != QDialog::Accepted) return false;
    }

    DeviceMode back = DeviceModeOf(printer);
    // The scale is not read from the printer: the sent zoom is kept when one was set, else 100. So
    // a zoom of 150 is written back, and a zoom of 0 (giving 100) is not.
    back.Scale = (sent.Fields & DM_SCALE) ? sent.Scale : 100;
    const PrinterDevice chosen = DeviceOf(printer);
    // The canvas changes printer only when an installed printer has the chosen name; a name in no
    // list leaves the canvas's printer.
    if (!SameName(chosen.DeviceName, canvas.DeviceName()))
        for (const PrinterDevice& device : InstalledPrinters())
            if (SameName(device.DeviceName, chosen.DeviceName)) canvas.SelectPrinter(device.DeviceName);
    // The port is copied only when both the chosen printer and the canvas's printer are PDF
    // printers.
    if (IsPdfPrinter(chosen.DeviceName) && IsPdfPrinter(canvas.DeviceName())) canvas.SetPort(chosen.Port);
    // Written after any printer change, so these settings apply to the printer now selected.
    canvas.SetOrientation(back.Orientation);
    canvas.SetPaperSize(back.PaperSize);
    canvas.SetColorMode(back.Color);
    canvas.SetCopies(back.Copies);
    canvas.SetPaperBin(back.DefaultSource);
    canvas.SetPrintQuality(back.PrintQuality);
    canvas.SetDuplex(back.Duplex);
    if (back.Scale != 100) canvas.SetZoom(back.Scale);
    // The user's choice either way; the canvas collates the copies it prints as well.
    Collate = back.Collate != 0;
    canvas.SetCollate(Collate);
    // Pages and copies come from the QPrinter the dialog edited.
    PageFrom = int16_t(printer.fromPage());
    PageTo = int16_t(printer.toPage());
    Copies = int16_t(printer.copyCount());
    return true;
}

bool ClassPrintDialog::PageDialog(Hwnd Owner, bool Setup, int32_t& Left, int32_t& Top, int32_t& Right,
                                  int32_t& Bottom) {
    PrinterCanvas& canvas = Printer();
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, CanvasDevice(canvas));
    DeviceMode paper = canvas.Settings();
    // Only paper size and orientation are applied; the margins are set just below.
    paper.Fields = DM_ORIENTATION | DM_PAPERSIZE;
    ApplyDeviceMode(paper, printer);
    // The given margins are both the starting margins and the lower bound: 1500 hundredths become
    // 15.0 mm.
    const int32_t given[4] = {Left, Top, Right, Bottom};
    const QMarginsF minimum(given[0] / 100.0, given[1] / 100.0, given[2] / 100.0, given[3] / 100.0);
    printer.setPageMargins(minimum, QPageLayout::Millimeter);

    QPageSetupDialog dialog(&printer, WidgetOf(Owner));
    dialog.setWindowTitle("ページ設定");
    // Paper and orientation are shown but fixed; the given margins are the smallest.
    DisableChild<QComboBox>(dialog, "pageSizeCombo");
    DisableChild<QDoubleSpinBox>(dialog, "pageWidth");
    DisableChild<QDoubleSpinBox>(dialog, "pageHeight");
    DisableChild<QAbstractButton>(dialog, "portrait");
    DisableChild<QAbstractButton>(dialog, "landscape");
    auto* units = dialog.findChild<QComboBox*>("unitCombo");
    // Minimums are set only while the unit box shows millimetres, because the spin boxes then hold
    // millimetre values; with another unit, only the std::max at the end keeps the bound.
    if (units && units->currentIndex() == 0) { // millimetres
        const char* names[4] = {"leftMargin", "topMargin", "rightMargin", "bottomMargin"};
        for (int i = 0; i < 4; ++i)
            if (auto* box = dialog.findChild<QDoubleSpinBox*>(names[i])) box->setMinimum(given[i] / 100.0);
    }
    // The printer button opens the print set-up form on the dialog's own printer: the
    // paper shown follows the printer chosen there, the program's canvas stays as it is.
    // Without Setup it is there but disabled.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* choose = buttons->addButton("プリンター(&P)...", QDialogButtonBox::ActionRole);
        choose->setObjectName("printerButton");
        choose->setEnabled(Setup);
        // The lambda holds the dialog and the printer by reference; both live until PageDialog
        // returns, which is after exec ends.
        QObject::connect(choose, &QPushButton::clicked, &dialog, [&dialog, &printer] {
            QPrintDialog setup(&printer, &dialog);
            setup.setOptions(OptionsOf(PD_PRINTSETUP));
            setup.setWindowTitle("プリンターの設定");
            EchoModal(&setup, "PrintDialog", "プリンターの設定", printer.printerName().toStdString(), PD_PRINTSETUP);
            CancelIfStillOpenUnderEcho(setup);
            // The form's result is not checked; the page dialog carries on with the printer as the
            // form left it.
            setup.exec();
        });
    }
    EchoModal(&dialog, "PageDialog", "ページ設定", "", Setup ? 1 : 0);
    CancelIfStillOpenUnderEcho(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;

    const QMarginsF chosen = printer.pageLayout().margins(QPageLayout::Millimeter);
    const double values[4] = {chosen.left(), chosen.top(), chosen.right(), chosen.bottom()};
    int32_t* out[4] = {&Left, &Top, &Right, &Bottom};
    // Each margin is rounded to hundredths and never falls below the given one: given 1000 and a
    // chosen 12.3 mm give 1230, while a chosen 9.0 mm gives 1000.
    for (int i = 0; i < 4; ++i) *out[i] = std::max(given[i], int32_t(std::lround(values[i] * 100)));
    return true;
}

void ClassPrintDialog::Repair() {
    PrinterCanvas& canvas = Printer();
    // The font is saved first, so that the random choice below can be undone.
    const PrinterFont kept = canvas.Font();
    canvas.SetFontTransparent(false);
    const int count = canvas.FontCount();
    // The index is count × Rnd() truncated and capped at count − 1, so it stays in the list: 5
    // fonts with Rnd 0.7 give font 3.
    if (count > 0) canvas.SetFontName(canvas.Fonts(std::min(count - 1, int(count * Rnd()))));
    canvas.Print(" ", false);
    canvas.SetCurrentX(0);
    canvas.SetCurrentY(0);
    // Transparent text and the saved font are put back only after the blank has printed opaque.
    canvas.SetFontTransparent(true);
    canvas.SetFont(kept);
}

} // namespace gb
