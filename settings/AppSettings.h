#pragma once
// The program's settings: one record, read from Glimmerbox.INI once at start-up and
// written back once at exit. Everything else reads and changes the record in memory.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gb {

// The state of a window whose place is kept.
enum PlacementState : int32_t { PlacementNormal = 0, PlacementMinimised = 1, PlacementMaximised = 2 };

struct PlacementRecord {
    int32_t State = PlacementNormal;
    int16_t Left = 0, Top = 0, Width = 0, Height = 0; // twips
};

struct HistoryList {
    int16_t Count = 0;
    std::vector<std::string> List; // entries 1..Count at indexes 0..Count-1
};

struct FavoriteLists {
    int16_t Count = 0;
    // False when the settings file held no readable count (a missing key, junk, a
    // negative number): the library list file then decides how many entries there are.
    bool CountKnown = true;
    // The count the settings file keeps when the library list file could not be read:
    // the entries are not known, so neither the file nor its count may change.
    std::optional<int16_t> KeptCount;
    std::vector<int16_t> Numbers;   // filled from the library list file
    std::vector<std::string> Texts;
};

struct AppSettingsRecord {
    int16_t X = 0;
    int16_t Y = 0;
    int32_t AlphaBlend = 0;
    int32_t Clip = 0;
    int32_t Theater = 0;
    int32_t Random = 0;
    int32_t Repeat = 0;
    bool QuickViewer = false;
    bool SmartViewer = false;
    uint8_t Effect = 0;
    uint8_t Quality = 0;
    bool NonCreatableStream = false;
    bool v1Compatible = false;
    bool Suspending = false;
    PlacementRecord TheaterPlacement;
    PlacementRecord ThumbnailPlacement;
    HistoryList History;
    FavoriteLists Favorites;
};

extern AppSettingsRecord& AppSettings;

// The full path of Glimmerbox.INI in the settings folder.
std::string SettingsFile();

void LoadSettings();
// Writes the settings file as a whole; false (with errno) when it could not be written.
// The history and library lists are let go of once they are written.
[[nodiscard]] bool SaveSettings();

} // namespace gb
