/*
 * Small helpers for the album tests: they write solid-colour pictures, read files whole, and set
 * file times.
 */
#pragma once
// Folders of pictures for the album tests, drawn by the tests themselves.
#include "album/AlbumRecords.h"
#include "plugins/GeneralPlugin.h"
#include "platform/ProgramState.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <utime.h>

namespace gb::test {

// Saves a width×height image filled with one colour at quality 95, as JPEG unless a format is
// given. A failed save is not reported.
inline void WritePicture(const std::string& path, int width, int height, QColor colour, const char* format = "JPEG") {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(QString::fromStdString(path), format, 95);
}

// Returns the file's raw bytes. A missing file gives an empty string.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sets both the access and modification times to when. Failure is ignored.
inline void SetModified(const std::string& path, time_t when) {
    utimbuf times{when, when};
    utime(path.c_str(), &times);
}


} // namespace gb::test
