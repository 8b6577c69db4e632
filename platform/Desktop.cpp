/*
 * Adapts Windows-oriented start-up calls to a Qt desktop: screen units from the primary screen's
 * DPI, font-name substitution, window-system choice, Japanese locale and translators, the busy
 * cursor, and system colours taken from the application palette. ChooseWindowSystem must run
 * before the application object exists; the font, cursor and translator calls need one and quietly
 * do less without it.
 */
#include "Desktop.h"

#include <cstdlib>

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <QPalette>
#include <QScreen>

namespace gb {
namespace {

int TwipsPerPixel(bool horizontal) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, or a DPI below 1, 96 DPI is assumed.
    double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    if (dpi < 1.0) dpi = 96.0;
    // Rounded to nearest: 96 DPI gives 15, 120 gives 12, 144 gives 10.
    int twips = int(1440.0 / dpi + 0.5);
    // Above 2880 DPI the rounding yields 0, so the result is held at 1 and callers can divide by
    // it.
    return twips > 0 ? twips : 1;
}

struct FontMap {
    const char* windowsName;
    const char* family;
};
const FontMap kFonts[] = {
    {"MS UI Gothic", "IPAPGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"Tahoma", "DejaVu Sans"},
};

// Packs red into the low byte: pure red (255,0,0) becomes 0x000000FF, pure blue 0x00FF0000.
uint32_t Rgb(const QColor& c) { return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16; }

} // namespace

int TwipsPerPixelX() { return TwipsPerPixel(true); }
int TwipsPerPixelY() { return TwipsPerPixel(false); }

void InstallFontSubstitutions() {
    for (const FontMap& f : kFonts) QFont::insertSubstitution(QString::fromUtf8(f.windowsName), f.family);
    // The application-wide font is set only for a widget application; a null instance or a
    // QGuiApplication fails the cast.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QFont font(QStringLiteral("IPAPGothic"), 9);
        QApplication::setFont(font);
    }
}

std::string MapFontName(const std::string& name) {
    // Exact, case-sensitive comparison with the table; a name not in it is returned unchanged.
    for (const FontMap& f : kFonts)
        if (name == f.windowsName) return f.family;
    return name;
}

void SetBusyCursor(bool on) {
    // Without a GUI application there is no cursor to change.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (on) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

void ChooseWindowSystem() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    // The value is set only when the user left QT_QPA_PLATFORM unset or empty and DISPLAY names an
    // X server; the overwrite flag lets an empty value be replaced.
    if ((!chosen || !*chosen) && display && *display) setenv("QT_QPA_PLATFORM", "xcb", 1);
}

// A prefix test, so variants such as "wayland-egl" count too.
bool NativeWayland() { return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); }

void InstallJapaneseLocale() {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Qt's own dialogs and buttons (file and print dialogs, standard buttons, context
    // menus of text boxes) speak Japanese too, from Qt's Japanese translations.
    static bool installed = false;
    // The flag is set only once an application exists, so an earlier call still sets the default
    // locale and a later call installs the translators.
    if (installed || !QCoreApplication::instance()) return;
    installed = true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_ja", "qt_ja"}) {
        auto translator = std::make_unique<QTranslator>();
        // A catalogue that does not load is skipped and freed when the pointer goes out of scope.
        if (!translator->load(QString::fromLatin1(name), folder)) continue;
        QCoreApplication::installTranslator(translator.get());
        // Ownership passes to the application object, which deletes the translator when it is
        // destroyed.
        translator.release()->setParent(QCoreApplication::instance());
    }
}

uint32_t GetSysColor(int index) {
    // Only indices 0-255 can form a code; anything else gives 0.
    if (index < 0 || index > 0xFF) return 0;
    const QPalette p = QGuiApplication::palette();
    // The index becomes a colour code by setting the high bit: 15 becomes 0x8000000F,
    // ColorButtonFace, which maps to the palette's Button colour.
    switch (SystemColour(0x80000000u | uint32_t(index))) {
    case ColorScrollBar: return Rgb(p.color(QPalette::Mid));
    case ColorDesktop: return Rgb(p.color(QPalette::Dark));
    case ColorActiveCaption: case ColorGradientActiveCaption: return Rgb(p.color(QPalette::Highlight));
    case ColorInactiveCaption: case ColorGradientInactiveCaption:
        // Inactive captions use the inactive highlight made 30 % lighter, so they differ from the
        // active caption.
        return Rgb(p.color(QPalette::Inactive, QPalette::Highlight).lighter(130));
    case ColorMenu: case ColorMenuBar: return Rgb(p.color(QPalette::Window));
    case ColorWindow: return Rgb(p.color(QPalette::Base));
    case ColorWindowFrame: return Rgb(p.color(QPalette::Shadow));
    case ColorMenuText: return Rgb(p.color(QPalette::WindowText));
    case ColorWindowText: return Rgb(p.color(QPalette::Text));
    case ColorCaptionText: return Rgb(p.color(QPalette::HighlightedText));
    case ColorActiveBorder: case ColorInactiveBorder: return Rgb(p.color(QPalette::Button));
    case ColorAppWorkspace: return Rgb(p.color(QPalette::Mid));
    case ColorHighlight: case ColorMenuHighlight: return Rgb(p.color(QPalette::Highlight));
    case ColorHighlightText: return Rgb(p.color(QPalette::HighlightedText));
    case ColorButtonFace: return Rgb(p.color(QPalette::Button));
    case ColorButtonShadow: return Rgb(p.color(QPalette::Dark));
    case ColorGrayText: return Rgb(p.color(QPalette::Disabled, QPalette::Text));
    case ColorButtonText: return Rgb(p.color(QPalette::ButtonText));
    case ColorInactiveCaptionText: return Rgb(p.color(QPalette::Disabled, QPalette::WindowText));
    case ColorButtonHighlight: return Rgb(p.color(QPalette::Light));
    case Color3DDarkShadow: return Rgb(p.color(QPalette::Shadow));
    case Color3DLight: return Rgb(p.color(QPalette::Midlight));
    case ColorInfoText: return Rgb(p.color(QPalette::ToolTipText));
    case ColorInfoBackground: return Rgb(p.color(QPalette::ToolTipBase));
    case ColorHotTrack: return Rgb(p.color(QPalette::Link));
    }
    // Reached for an index in range but without a case, such as 25 (0x80000019); this 0 cannot be
    // told apart from black.
    return 0;
}

} // namespace gb
