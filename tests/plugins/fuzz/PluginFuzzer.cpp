// libFuzzer target of one picture plug-in's entry points (built by fuzz.sh with clang,
// the plug-in's source compiled in): any bytes, handed over in memory as the program
// would hand over a file, must give a clear result, and a picture the plug-in reports
// must fit the blocks it allocated.
#include "plugins/sdk/PicturePlugin.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <vector>

// Plug-ins without a preview do not define it.
#pragma weak GetPreview

#ifndef FUZZ_FILE_NAME
#define FUZZ_FILE_NAME "picture"
#endif

namespace {

void CheckPicture(int32_t result, void* info, void* pixels) {
    if (result != SPI_SUCCESS) {
        if (info || pixels) __builtin_trap(); // a failure hands over nothing
        return;
    }
    if (!info || !pixels || malloc_usable_size(info) < sizeof(SpiBitmapInfoHeader)) __builtin_trap();
    const auto* h = static_cast<const SpiBitmapInfoHeader*>(info);
    if (h->width <= 0 || h->height == 0 || h->bitCount != 24) __builtin_trap();
    const size_t rows = size_t(h->height < 0 ? -int64_t(h->height) : h->height);
    const size_t rowBytes = (size_t(h->width) * 24 + 31) / 32 * 4;
    if (malloc_usable_size(pixels) < rowBytes * rows) __builtin_trap();
    std::free(info);
    std::free(pixels);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // IsSupported sees the file's first bytes in a buffer of 2048, as the program passes them.
    std::vector<unsigned char> head(2048, 0);
    std::memcpy(head.data(), data, size < head.size() ? size : head.size());
    IsSupported(FUZZ_FILE_NAME, reinterpret_cast<intptr_t>(head.data()));

    const char* source = reinterpret_cast<const char*>(data);
    SpiPictureInfo info;
    if (GetPictureInfo(source, intptr_t(size), SPI_INPUT_MEMORY, &info) == SPI_SUCCESS) {
        if (info.width <= 0 || info.height <= 0) __builtin_trap();
        std::free(info.info);
    }
    void* bitmap = nullptr;
    void* pixels = nullptr;
    CheckPicture(GetPicture(source, intptr_t(size), SPI_INPUT_MEMORY, &bitmap, &pixels, nullptr, 0), bitmap, pixels);
    if (GetPreview) {
        bitmap = pixels = nullptr;
        CheckPicture(GetPreview(source, intptr_t(size), SPI_INPUT_MEMORY, &bitmap, &pixels, nullptr, 0), bitmap, pixels);
    }
    return 0;
}
