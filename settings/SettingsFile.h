#pragma once
// k208.dat: the current choice for the drawing transform, 13 lines.
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/FileAccess.h"
#include "settings/Unit2z.h"

namespace k208 {

inline constexpr std::string_view kSettingsFileName = "k208.dat";

// Held: another process kept the file to itself for the whole of the wait. LineTooLong: a
// line beyond kMaxLineBytes. Exception: the read threw (an allocation failed, say); like
// every other failure of the read it is the file's failure.
K208_NAMED_ENUM(SettingsLoad, Read, NoFile, WrongHeader, Held, OpenFailed, ReadFailed, LineTooLong,
                ValueOverflow, Exception);

// Fills selection, ImageWidth and EditorPath; every failure leaves the defaults. A file
// that another process holds is waited for (heldWait). Only a file that was read and
// found damaged (LineTooLong, ValueOverflow) is deleted, so that the next save writes it
// anew; one that could not be opened or read stays. Throws nothing.
SettingsLoad LoadSettingsFile(FileAccess& fs, const std::filesystem::path& path,
                              std::string_view windowsFolder, CurrentSelection& selection,
                              SettingsStore& store, const HeldWait& heldWait = {});

// The 13 lines, CR LF each.
std::string ComposeSettingsFile(const CurrentSelection& selection, const SettingsStore& store);

// Written whole through a temporary file; not flushed to disk (it is written at every
// keystroke and a lost last keystroke is harmless).
SaveResult SaveSettingsFile(FileAccess& fs, const std::filesystem::path& path,
                             const CurrentSelection& selection, const SettingsStore& store);

}  // namespace k208
