#pragma once
// The PresetFile next to the executable: window positions, layout and the five lists.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/FileAccess.h"
#include "settings/Unit2z.h"

namespace k208 {

// Left and top of the palette, then of the dialog, outer window, screen pixels.
struct WindowPositions {
  int32_t PaletteLeft = 0;
  int32_t PaletteTop = 0;
  int32_t DialogLeft = 0;
  int32_t DialogTop = 0;
  bool operator==(const WindowPositions&) const = default;
};

// The lines 1–4 as read; a line not reached (no file, refused open) is nullopt, and the
// caller applies the others in order.
using ReadPositions = std::array<std::optional<int32_t>, 4>;

// The executable's path with the extension of its file name replaced by ".dat" (or
// ".dat" appended). An executable named k208 would collide with k208.dat, so it gets
// kPresetFileForK208. nameStart tells where the name proper begins within the file name,
// past a drive or stream name for the system's paths that have them; none: at its start.
inline constexpr std::string_view kPresetFileForK208 = "k208_presets.dat";
using NameStartRule = size_t (*)(const std::filesystem::path::string_type& fileName);
std::filesystem::path PresetFilePathFor(const std::filesystem::path& exePath,
                                        NameStartRule nameStart = nullptr);

// Held: another process kept the file to itself for the whole of the wait; nothing was
// read, and the file holds presets that a save of the empty lists would lose. LineTooLong:
// a line beyond kMaxLineBytes, which fails the read as a read error does. Exception: the
// read threw (an allocation failed, say): what was read before the list being read stays,
// and that list is left empty as for a count too large to allocate.
K208_NAMED_ENUM(PresetLoad, Read, NoFile, Held, OpenFailed, ReadFailed, LineTooLong, BadCount,
                Exception);

// ClearPresetLists first; then reads what it can, waiting while another process holds the
// file (heldWait). On failure what was read stays. Throws nothing.
PresetLoad LoadPresetFile(FileAccess& fs, const std::filesystem::path& path, SettingsStore& store,
                          ReadPositions& positions, const HeldWait& heldWait = {});

std::string ComposePresetFile(const WindowPositions& positions, const SettingsStore& store);

// Written whole through a temporary file, flushed to disk before the move.
SaveResult SavePresetFile(FileAccess& fs, const std::filesystem::path& path,
                           const WindowPositions& positions, const SettingsStore& store);

}  // namespace k208
