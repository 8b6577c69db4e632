#pragma once
// The animation wrapper: plays a clip (a file, a clip resource of the program, or a
// clip of a library), once or endlessly; Reset shows the first frame again.
#include "AnimateControl.h"
#include "ControlWrapper.h"

#include <string>

namespace gb {

class ClassAnimate : public ControlWrapper<AnimateControl, KindAnimate> {
public:
    ClassAnimate() = default;
    // Destroys the control, then frees the library of clips.
    ~ClassAnimate() override;

    Hwnd& hAnimate = handle_;
    int32_t Mode = 0;
    bool Center = false;
    bool Opaque = false;

    void Create(Hwnd hWnd, std::intptr_t hDC);
    // Shows the first frame, then destroys the control.
    void Destroy() override;

    bool Load(const std::string& path);
    // The program's own clips: 1 is the busy animation. `module` is not used here.
    bool LoadFromResource(std::intptr_t module, int32_t resourceId);
    // Loads the library of clips at `path` and opens its clip `resourceId`; the library
    // stays loaded until Unload or the next load. A library of clips exports
    //   extern "C" const unsigned char* ClipResource(int32_t id, uint32_t* size);
    // which gives the bytes of a picture file (a strip of square frames side by side,
    // or an animated picture) and their number, or nullptr for an id it does not hold.
    // An empty path means the desktop's own clips, which are the program's here.
    static constexpr const char* kClipResourceSymbol = "ClipResource";
    bool LoadFromLibrary(const std::string& path, int32_t resourceId);
    void Unload();
    void Play(bool Repeat);
    void Pause();
    void Reset();

private:
    void* library_ = nullptr;
};

} // namespace gb
