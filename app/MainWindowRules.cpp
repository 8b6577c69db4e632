/*
 * Pure functions behind the main window's placement, translucency, jog ticks, history captions,
 * location cleanup and album messages; the messages come from the string table by id with their
 * arguments.
 */
#include "MainWindowRules.h"

#include "resources/StringTable.h"

#include "platform/draw/Rounding.h"

namespace gb {

QPoint KeepOnScreen(const QRect& frame, const QRect& screen) {
    int left = frame.left(), top = frame.top();
    if (left < screen.left()) left = screen.left();
    if (top < screen.top()) top = screen.top();
    // The right and bottom checks run after the left and top ones, so a frame wider than the
    // screen ends with its right edge on the screen's right. Example: screen 0,0 1920x1080, frame
    // at 1800,-5 sized 320x60 gives 1600,0.
    if (left + frame.width() > screen.left() + screen.width()) left = screen.left() + screen.width() - frame.width();
    if (top + frame.height() > screen.top() + screen.height()) top = screen.top() + screen.height() - frame.height();
    return {left, top};
}

LayeredSwitch LayeredSwitchOf(int32_t alphaBlend) {
    if (alphaBlend >= 1 && alphaBlend <= 99) return LayeredSwitch::On;
    if (alphaBlend == 0 || alphaBlend == 100) return LayeredSwitch::Off;
    // Negative values and values above 100, such as 150, leave the state unchanged.
    return LayeredSwitch::Unchanged;
}

int LayeredOpacity(bool active, int32_t alphaBlend) {
    // Example: inactive with 25 gives 25*255/100 = 63.75, so 64; active always gives 255.
    return RoundHalfEven((active ? 100.0 : double(alphaBlend)) * 255 / 100);
}

int32_t JogTickFrequency(int count) {
    if (count >= 1 && count <= 10) return 1;
    if (count >= 11 && count <= 100) return 10;
    if (count >= 101 && count <= 1000) return 100;
    // Zero pictures or more than 1000 give no ticks.
    return 0;
}

std::string RecentCaption(int index, const std::string& folder) {
    const size_t slash = folder.rfind('/');
    // Example: index 3 and "/pics/Trip" give "&3 Trip"; the ampersand marks the digit as the menu
    // accelerator.
    return "&" + std::to_string(index) + " " + (slash == std::string::npos ? folder : folder.substr(slash + 1));
}

std::string Unquoted(const std::string& given) {
    if (given.empty() || given.front() != '"') return given;
    return given.size() >= 2 ? given.substr(1, given.size() - 2) : std::string();
}

std::string TrimLocation(const std::string& given) {
    std::string path = Unquoted(given);
    if (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

std::string AlbumSaveMessage(const AlbumSaveResult& result, const std::string& title, const std::string& folder) {
    switch (result.status) {
    case AlbumSaveStatus::Saved:
    case AlbumSaveStatus::NotWanted: return {};
    case AlbumSaveStatus::FolderGone: return LoadResString(11001, {title, folder});
    case AlbumSaveStatus::WriteFailed:
        return LoadResString(11002, {title, AlbumFilePath(folder), FileErrorText(result.error)});
    case AlbumSaveStatus::KeptBeside: return LoadResString(11003, {title, result.keptAs});
    }
    return {};
}

std::string LeftOutMessage(int found, int kept) {
    // The third argument is the count left out, e.g. 1200 found and 1000 kept give 200.
    return LoadResString(11006, {std::to_string(found), std::to_string(kept), std::to_string(found - kept)});
}

std::string DamagedAlbumMessage(const std::string& keptAs) {
    return LoadResString(11301, {keptAs});
}

} // namespace gb
