#pragma once
// The palette: the program's main window. It shows the current choice, writes k208.dat
// at every change, polls k208.ini once a second and keeps the presets in the PresetFile.
#include <bitset>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/FeedbackFile.h"
#include "settings/FileAccess.h"
#include "settings/PresetFile.h"
#include "settings/Unit2z.h"
#include "vcl/Builder.h"
#include "vcl/Button.h"
#include "vcl/CheckBox.h"
#include "vcl/ComboBox.h"
#include "vcl/Form.h"
#include "vcl/Label.h"
#include "vcl/Notice.h"
#include "vcl/Timer.h"
#include "vcl/Window.h"

namespace k208 {

class SettingsDialog;

// What the palette takes from its surroundings. Default() is the running program's;
// tests replace parts of it (a folder of their own, a clock they set).
struct PaletteEnvironment {
  // The executable's full path (UTF-16 on Windows): the program folder and the
  // PresetFile's name follow from it, and every file is reached through it.
  std::filesystem::path ExePath;
  // The local date-time as a date serial; unset: the system's clock.
  std::function<double()> Now;
  // Visible, unowned top-level windows carrying caption, those in leaveOut not counted;
  // unset: the system's window list.
  std::function<int(std::string_view caption, std::span<const HWND> leaveOut)> CountWindows;
  // What a start that finds an instance running does before it closes: brings that
  // instance's window back to the user. Unset with the system's window list: the first
  // such window, restored and put in front; unset beside a count of the caller's own:
  // nothing.
  std::function<void(std::string_view caption, std::span<const HWND> leaveOut)> BringBackRunning;
  // Taken before the count and let go (the token dropped) once the palette is visible or
  // has decided to close, so that two starts cannot both count before either is seen.
  // Unset with the system's window list: the StartLock that every copy of the program
  // shares; unset beside a count of the caller's own: none.
  std::function<std::shared_ptr<void>()> LockStart;
  FileAccess* Files = nullptr;  // nullptr: the process's k208::Files()
  // As the system reports it; the default editor path is made from it.
  std::string WindowsFolder;
  SettingsStore* Store = nullptr;  // nullptr: the process's k208::Store
  // How long start-up waits for a file that another process holds.
  HeldWait WaitWhileHeld;
  // How long the close goes on trying a change that k208.dat does not hold yet.
  HeldWait WaitAtClose{std::chrono::milliseconds(2000), std::chrono::milliseconds(50), {}};
  // How long k208.dat has stayed behind; unset: the steady clock.
  std::function<std::chrono::steady_clock::time_point()> Steady;
  // Tells the user a text (code page 932) in a box over owner and returns once it is
  // closed; unset: the error box.
  std::function<void(std::string_view cp932, HWND owner)> TellUser;

  static PaletteEnvironment Default();
};

class TForm1 : public vcl::Form {
 public:
  explicit TForm1(PaletteEnvironment env = PaletteEnvironment::Default());

  // The settings dialog, which the settings button opens with Selection and whose
  // position travels through the PresetFile; it must stay while the palette runs. Given
  // after the start, it is moved where the PresetFile said. Without one the button only
  // restarts the timer, and the close writes the dialog's positions read (0 for a line
  // not read).
  void UseSettingsDialog(SettingsDialog& dialog);

  // Controls.
  vcl::Panel Panel1, Panel2, Panel3;
  vcl::Label Label1, Label2, Label3, Label5, Label7;
  vcl::ComboBox ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox6;
  vcl::DropDownList ComboBox5;
  vcl::CheckBox CheckBox1, CheckBox2, CheckBox3, CheckBox4;
  vcl::Button Button1, Button2;
  vcl::Timer Timer1{*this};
  // Tries a save that did not land again, on a short interval of its own; enabled only
  // while one is pending, so an idle palette does nothing between two polls.
  vcl::Timer RetryTimer{*this};
  // Shown beside the palette while k208.dat has stayed behind it for a few seconds.
  vcl::Notice SaveNotice;

  // State.
  std::filesystem::path ProgramFolder;  // the files' folder; ProgramDir is its text
  std::filesystem::path SettingsPath;
  // k208.dat does not hold what the palette shows (a save did not land, or waits for the
  // file to be read): RetryTimer, every tick and the next change try again until it does.
  bool SettingsUnsaved = false;
  // k208.dat was held by another process all through the start's wait: it is read at the
  // next chance, and nothing is saved over it before.
  bool SettingsUnread = false;
  // The PresetFile was held by another process all through the start and never read: the
  // close leaves it as it is, until an ＯＫ gives the lists content of the user's own.
  bool PresetsUnread = false;
  CurrentSelection Selection;
  FeedbackState Feedback;  // FeedbackAge, FeedbackStamp, FeedbackValues, CharTypeSizes
  double LastSaveTime = 0.0;
  int32_t TwinCount = 0;

  // Start-up and shut-down.
  void FormShow();
  void FormClose();
  void CountTwinWindows();
  // バージョン情報 of the system menu: name, version and copyright in a box over the palette.
  void ShowVersion();
  std::filesystem::path PresetFilePath() const;

  // The window.
  // The panels in a row or a column as the layout is set, the window sized to them,
  // and the lists refilled from the store.
  void ArrangePalette();
  void ArrangePanels();
  void ShowSelection();
  void RefreshCharTypeCaptions();

  // Handlers.
  void Button1Click();
  void Button2Click();
  void ComboBox1Change();
  void ComboBox2Change();
  void ComboBox3Change();
  void ComboBox4Change();
  void ComboBox6Change();
  void ComboBox5Select();
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();
  void CheckBox4Click();
  void Timer1Timer();
  void RetryTimerTimer();

  // The values of k208.dat, each the user can set.
  enum class Field {
    CharType, Text, Angle, Spacing, Margin, BasePoint,
    Vertical, Underline, Overline, SideLines, ImageWidth, EditorPath, Count
  };

 private:
  // The four steps of every change handler: timer off, store, save, timer on.
  void StoreChange(Field changed, const std::function<void()>& store);
  void StoreText(Field changed, std::string& field, const vcl::ComboBox& box);
  void StoreFlag(Field changed, int32_t& field, const vcl::CheckBox& box);
  void UserSet(Field field);
  void SaveSettings();
  // A save that is pending, tried once: after the held k208.dat has been read.
  void CatchUp();
  // The held k208.dat, tried once: when read, what the user has not set since the start
  // takes its values, and what is pending is saved.
  void ReadHeldSettings();
  void FallBehind(FileFault why);
  void CaughtUp();
  void UpdateNotice();
  // Tries what is pending for WaitAtClose; false when it is still pending.
  bool SaveBeforeClosing();
  void ApplyPositions(const ReadPositions& read);
  // Moves the dialog to the position lines read before it was given.
  void PlaceDialog();
  // The palette's own windows, which the window count leaves out.
  std::vector<HWND> OwnWindows() const;
  FileAccess& FileSystem();
  SettingsStore& SharedStore();

  PaletteEnvironment env_;
  vcl::Builder builder_;
  // Since when k208.dat has been behind, and why the latest try failed.
  std::optional<std::chrono::steady_clock::time_point> behindSince_;
  FileFault behindFault_ = FileFault::None;
  // The fields the user changed while k208.dat was unread.
  std::bitset<static_cast<size_t>(Field::Count)> userSet_;
  std::shared_ptr<void> startLock_;  // held during the start, until the palette is visible
  // The CAD's sizes that ComboBox1's entries of types 1 … 10 show; unset while they show
  // CharTypeList's own texts, as after a refill.
  std::optional<CharTypeSizeTable> captionSizes_;
  SettingsDialog* dialog_ = nullptr;
  // The dialog's position lines read while there was no dialog to move.
  std::optional<int32_t> dialogLeft_, dialogTop_;
};

}  // namespace k208
