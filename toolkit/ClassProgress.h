#pragma once
// The progress-bar wrapper: a position from 0 to 100 (written as a byte).
#include "ControlWrapper.h"

#include <QProgressBar>

namespace gb {

class ClassProgress : public ControlWrapper<QProgressBar, KindProgress> {
public:
    Hwnd& hProgress = handle_;
    int32_t Orientation = 0; // 4: vertical
    int32_t Style = 0;       // 1: smooth

    void Create(Hwnd hWnd, std::intptr_t hDC);

    int32_t Percent() const;
    void SetPercent(int32_t value);
};

} // namespace gb
