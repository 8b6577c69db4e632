/*
 * Wraps AnimateControl: Create builds the style bits from Mode, Center and Opaque, and every load
 * goes to the control's Open or OpenData. LoadFromLibrary loads a shared library, looks up its
 * ClipResource function and hands the clip's bytes to OpenData. The library stays in library_
 * until Unload, which the destructor calls after Destroy.
 */
#include "ClassAnimate.h"

#include "ToolkitSupport.h"
#include "platform/SharedLibrary.h"

namespace gb {

ClassAnimate::~ClassAnimate() {
    if (hAnimate) Destroy();
    Unload();
}

void ClassAnimate::Create(Hwnd hWnd, std::intptr_t hDC) {
    uint32_t style = 0x54000000u + uint32_t(Mode);
    // 0x1 and 0x2 are the bits AnimateControl tests as ACS_CENTER and ACS_TRANSPARENT.
    if (Center) style |= 0x1;
    if (!Opaque) style |= 0x2;
    CreateControl(hWnd, hDC, style, Opaque ? 0 : 0x20);
}

void ClassAnimate::Destroy() {
    Reset();
    ControlWrapper::Destroy();
}

bool ClassAnimate::Load(const std::string& path) {
    return Control() && Control()->Open(QString::fromStdString(path));
}

bool ClassAnimate::LoadFromResource(std::intptr_t, int32_t resourceId) {
    // Resource 1 opens busy.png; any other id is used as the file name, so 7 opens
    // ":/toolkit/clips/7".
    return Control() && Control()->Open(QStringLiteral(":/toolkit/clips/%1").arg(resourceId == 1 ? "busy.png" : QString::number(resourceId)));
}

bool ClassAnimate::LoadFromLibrary(const std::string& path, int32_t resourceId) {
    // Frees any previous library first, even when the path is empty and no new one is loaded.
    Unload();
    // The desktop's own library of clips: on this platform the program's own clips.
    if (path.empty()) return LoadFromResource(0, resourceId);
    library_ = LoadLibraryFile(path);
    if (!library_ || !Control()) return false;
    using ClipFunction = const unsigned char*(int32_t, uint32_t*);
    auto* clip = reinterpret_cast<ClipFunction*>(LibraryFunction(library_, kClipResourceSymbol));
    uint32_t size = 0;
    const unsigned char* bytes = clip ? clip(resourceId, &size) : nullptr;
    if (!bytes || size == 0) return false;
    // QByteArray copies the bytes, so the frames do not depend on the library's memory once Unload
    // frees it.
    return Control()->OpenData(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)));
}

void ClassAnimate::Unload() {
    if (library_) FreeLibraryFile(library_);
    library_ = nullptr;
}

void ClassAnimate::Play(bool Repeat) {
    if (Control()) Control()->Play(Repeat);
}

void ClassAnimate::Pause() {
    if (Control()) Control()->Stop();
}

void ClassAnimate::Reset() {
    if (!Control()) return;
    Control()->Stop();
    Control()->Seek(0);
}

} // namespace gb
