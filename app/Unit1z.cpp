#include "app/Unit1z.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "dialog/Unit3z.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/DebugOutput.h"
#include "platform/Paths.h"
#include "platform/StartLock.h"
#include "platform/WindowList.h"
#include "resources/DialogLayout.h"
#include "resources/PaletteLayout.h"
#include "settings/CharTypeEntry.h"
#include "settings/LineReader.h"
#include "settings/MyFunc.h"
#include "settings/SettingsFile.h"
#include "settings/TextPaths.h"
#include "settings/Texts.h"

namespace k208 {
namespace {

constexpr UINT kPollInterval = 1000;    // between two polls of the FeedbackFile
constexpr UINT kBusyInterval = 100000;  // while a tick runs

// What typing may make of a box's text: it must fit a line of k208.dat whatever its
// characters (code page 932 gives each at most two bytes), or the next start would take
// the file for damage.
constexpr int kMaxTypedCharacters = static_cast<int>(kMaxLineBytes / 2);

int32_t Flag(const vcl::CheckBox& box) { return box.Checked() ? 1 : 0; }

// Switches the timer on when it goes out of scope, whatever happened in between; with an
// interval, that interval is set first.
class ResumeTimer {
 public:
  explicit ResumeTimer(vcl::Timer& timer, UINT interval = 0) : timer_(timer), interval_(interval) {}
  ~ResumeTimer() {
    if (interval_ != 0) timer_.SetInterval(interval_);
    timer_.SetEnabled(true);
  }
  ResumeTimer(const ResumeTimer&) = delete;
  ResumeTimer& operator=(const ResumeTimer&) = delete;

 private:
  vcl::Timer& timer_;
  UINT interval_;
};

void Refill(vcl::ComboBox& box, const PresetList& list) {
  std::vector<std::string> items;
  items.reserve(list.Entries.size() + 1);
  items.emplace_back(text::kUnspecified);
  items.insert(items.end(), list.Entries.begin(), list.Entries.end());
  box.SetItems(items);
}

}  // namespace

namespace {

// The system's clock and window list where an environment leaves them unset.
PaletteEnvironment WithSystemFunctions(PaletteEnvironment env) {
  if (!env.Now) env.Now = NowDateSerial;
  if (!env.CountWindows) {
    env.CountWindows = [](std::string_view caption, std::span<const HWND> leaveOut) {
      return CountCaptionedWindows(caption, leaveOut);
    };
    if (!env.LockStart)
      env.LockStart = [] { return std::shared_ptr<void>(std::make_shared<StartLock>()); };
  }
  return env;
}

}  // namespace

PaletteEnvironment PaletteEnvironment::Default() {
  PaletteEnvironment env;
  env.ExePath = ProgramPath();
  env.WindowsFolder = GetWindowsFolder();
  return WithSystemFunctions(std::move(env));
}

namespace {

// Every row of the layout and the handler of its control's event.
#define BIND(...) K208_BIND(TForm1, __VA_ARGS__)
constexpr vcl::Binding<TForm1> kBindings[] = {
    BIND(Panel1),
    BIND(Label3),
    BIND(ComboBox1, ComboBox1Change),
    BIND(ComboBox2, ComboBox2Change),
    BIND(Panel2),
    BIND(Label5),
    BIND(ComboBox3, ComboBox3Change),
    BIND(CheckBox1, CheckBox1Click),
    BIND(Label7),
    BIND(ComboBox4, ComboBox4Change),
    BIND(Label1),
    BIND(ComboBox5, ComboBox5Select),
    BIND(Label2),
    BIND(ComboBox6, ComboBox6Change),
    BIND(CheckBox2, CheckBox2Click),
    BIND(CheckBox3, CheckBox3Click),
    BIND(CheckBox4, CheckBox4Click),
    BIND(Panel3),
    BIND(Button1, Button1Click),
    BIND(Button2, Button2Click),
};
#undef BIND

}  // namespace

TForm1::TForm1(PaletteEnvironment env)
    : env_(WithSystemFunctions(std::move(env))),
      dialogLeft_(layout::dialog::kForm.Left),
      dialogTop_(layout::dialog::kForm.Top) {
  builder_.Build<layout::kPaletteLayout, kBindings>(*this, layout::kPaletteForm, text::kTitle);
  for (vcl::ComboBox* box : {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox6})
    box->SetMaxLength(kMaxTypedCharacters);

  OnShow = [this] { FormShow(); };
  OnShown = [this] { startLock_.reset(); };
  OnClose = [this] { FormClose(); };
  // The builder has laid the panels out at their design places again.
  OnDpiChanged = [this] { ArrangePanels(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
}

FileAccess& TForm1::FileSystem() { return env_.Files ? *env_.Files : Files(); }
SettingsStore& TForm1::SharedStore() { return env_.Store ? *env_.Store : Store; }

std::filesystem::path TForm1::PresetFilePath() const { return PresetFilePathFor(env_.ExePath); }

// ---- Start-up and shut-down ----

void TForm1::FormShow() {
  SettingsStore& store = SharedStore();
  ProgramFolder = env_.ExePath.parent_path();
  // A text only (with "?" where code page 932 has no character): no file is reached
  // through it.
  const std::string exePath = Narrow(env_.ExePath.native());
  store.ProgramDir = FolderPartOf(exePath);
  SettingsPath = ProgramFolder / kSettingsFileName;
  Feedback.FeedbackAge.reset();
  LastSaveTime = env_.Now();
  if (env_.LockStart) startLock_ = env_.LockStart();
  CountTwinWindows();
  if (TwinCount >= 2) {
    // Another instance runs: close before any file is touched.
    startLock_.reset();
    Close();
    return;
  }
  // What a save of ours left when its process was ended half way; one still open in
  // another process stays.
  const std::filesystem::path saved[] = {kSettingsFileName, PresetFilePath().filename()};
  RemoveLeftoverTemps(FileSystem(), ProgramFolder, saved);
  ReadPositions positions{};
  const PresetLoad presets =
      LoadPresetFile(FileSystem(), PresetFilePath(), store, positions, env_.WaitWhileHeld);
  PresetsUnread = presets == PresetLoad::Held;
  if (presets != PresetLoad::Read) ReportToDebugger("load", PresetFilePath(), NameOf(presets));
  ApplyPositions(positions);
  ArrangePalette();
  const SettingsLoad settings = LoadSettingsFile(FileSystem(), SettingsPath, env_.WindowsFolder,
                                                 Selection, store, env_.WaitWhileHeld);
  if (settings != SettingsLoad::Read) ReportToDebugger("load", SettingsPath, NameOf(settings));
  ShowSelection();
  Timer1.SetInterval(kPollInterval);
  Timer1.SetEnabled(true);
}

void TForm1::CountTwinWindows() {
  // This instance counts itself once; its own windows are left out so that neither the
  // palette nor the dialog adds to that.
  std::vector<HWND> own{Handle()};
  if (dialog_) own.push_back(dialog_->Handle());
  TwinCount = 1 + env_.CountWindows(Text(), own);
}

void TForm1::ApplyPositions(const ReadPositions& read) {
  // Each position line read is applied at once, in file order.
  if (read[0]) SetPosition(*read[0], Top());
  if (read[1]) SetPosition(Left(), *read[1]);
  if (dialog_) {
    if (read[2]) dialog_->SetPosition(*read[2], dialog_->Top());
    if (read[3]) dialog_->SetPosition(dialog_->Left(), *read[3]);
  } else {
    dialogLeft_ = read[2].value_or(dialogLeft_);
    dialogTop_ = read[3].value_or(dialogTop_);
  }
}

void TForm1::FormClose() {
  Timer1.SetEnabled(false);
  // One last try for a change that has not reached k208.dat yet.
  if (SettingsUnsaved) SaveSettings();
  if (TwinCount != 1) return;
  // Empty lists over presets never read would lose them all. Once the user has given the
  // lists content, the close saves as ever, positions too: the file's own were never
  // known, and those of this run are where the user last saw the windows.
  if (!PresetsUnread) {
    WindowPositions positions{Left(), Top(), dialog_ ? dialog_->Left() : dialogLeft_,
                              dialog_ ? dialog_->Top() : dialogTop_};
    const SaveOutcome saved =
        SavePresetFile(FileSystem(), PresetFilePath(), positions, SharedStore());
    if (saved != SaveOutcome::Written) ReportToDebugger("save", PresetFilePath(), NameOf(saved));
  }
  ClearPresetLists(SharedStore());
}

void TForm1::Button2Click() { Close(); }

// ---- The window ----

void TForm1::ArrangePalette() {
  ArrangePanels();
  const SettingsStore& store = SharedStore();
  Refill(ComboBox1, store.CharTypeList);
  captionSizes_.reset();
  Refill(ComboBox2, store.TextList);
  Refill(ComboBox3, store.AngleList);
  Refill(ComboBox4, store.SpacingList);
  Refill(ComboBox6, store.MarginList);
}

void TForm1::ArrangePanels() {
  const int frameWidth = OuterWidth() - ClientWidth();
  const int frameHeight = OuterHeight() - ClientHeight();
  vcl::Bounds p1 = Panel1.GetBounds(), p2 = Panel2.GetBounds(), p3 = Panel3.GetBounds();
  int clientWidth = 0, clientHeight = 0;
  if (SharedStore().ScreenType == 0) {
    clientWidth = p1.Width + p2.Width + p3.Width;
    clientHeight = std::max({p1.Height, p2.Height, p3.Height});
    p1.Left = 0, p1.Top = 0;
    p2.Left = p1.Width, p2.Top = 0;
    p3.Left = p2.Left + p2.Width, p3.Top = 0;
  } else {
    clientWidth = std::max({p1.Width, p2.Width, p3.Width});
    clientHeight = p1.Height + p2.Height + p3.Height;
    p1.Left = 0, p1.Top = 0;
    p2.Left = 0, p2.Top = p1.Height;
    p3.Left = 0, p3.Top = p2.Top + p2.Height;
  }
  Panel1.SetBounds(p1);
  Panel2.SetBounds(p2);
  Panel3.SetBounds(p3);
  SetOuterSize(clientWidth + frameWidth, clientHeight + frameHeight);
}

void TForm1::ShowSelection() {
  ComboBox1.SetText(Selection.SelCharType);
  ComboBox2.SetText(Selection.SelText);
  ComboBox3.SetText(Selection.SelAngle);
  ComboBox4.SetText(Selection.SelSpacing);
  ComboBox5.SetItemIndex(Selection.SelBasePoint);
  ComboBox6.SetText(Selection.SelMargin);
  // Each box is unchecked and then checked when its loaded flag is on; checking runs its
  // handler, which stores 1 and writes the file. The flags are taken before any handler
  // runs, so unchecking cannot clear the value it is about to show.
  const std::pair<vcl::CheckBox*, int32_t> flags[] = {
      {&CheckBox1, Selection.SelVertical},
      {&CheckBox2, Selection.SelUnderline},
      {&CheckBox3, Selection.SelOverline},
      {&CheckBox4, Selection.SelSideLines},
  };
  for (const auto& [box, flag] : flags) {
    box->SetCheckedAndNotify(false);
    if (flag != 0) box->SetCheckedAndNotify(true);
  }
}

void TForm1::RefreshCharTypeCaptions() {
  const CharTypeSizeTable& sizes = Feedback.CharTypeSizes;
  const std::string shown = ComboBox1.Text();
  // ComboBox1 holds "(無指定)" and CharTypeList, its entries of types 1 … 10 rebuilt with
  // captionSizes_. So the items are made from the list in memory rather than read back
  // one by one, and only when an entry would show other sizes; the CAD reports the same
  // sizes at almost every run.
  if (captionSizes_ != sizes) {
    const PresetList& list = SharedStore().CharTypeList;
    std::array<CharTypeSizeTexts, 11> rows;
    for (int32_t type = 1; type <= 10; ++type)
      rows[static_cast<size_t>(type)] = SizeTextsOf(sizes[static_cast<size_t>(type)]);
    std::vector<std::string> items;
    items.reserve(list.Entries.size() + 1);
    items.emplace_back(text::kUnspecified);
    bool changed = false;
    for (const std::string& entry : list.Entries) {
      const CharType read = ParseCharType(entry);
      if (!IsCadCharType(read.Type)) {
        items.push_back(entry);
        continue;
      }
      const size_t row = static_cast<size_t>(read.Type);
      items.push_back(RebuildCharTypeEntry(read, rows[row]));
      changed = changed || (captionSizes_ ? (*captionSizes_)[row] != sizes[row]
                                          : items.back() != entry);
    }
    // Same positions, same count: one refill costs what filling the list costs, where
    // replacing items one by one moves every later item each time.
    if (changed) ComboBox1.SetItems(items);
    captionSizes_ = sizes;
  }
  // Setting an unchanged text again would only move the caret of someone typing.
  const std::string rebuilt = RefreshCharTypeEntry(shown, sizes);
  if (rebuilt != shown) ComboBox1.SetText(rebuilt);
}

// ---- Handlers ----

void TForm1::SaveSettings() {
  // A save that throws reaches the error box, once; it is not tried again in silence.
  SettingsUnsaved = false;
  const SaveOutcome saved = SaveSettingsFile(FileSystem(), SettingsPath, Selection, SharedStore());
  SettingsUnsaved = saved != SaveOutcome::Written;
  // Tried again at the next tick or change.
  if (SettingsUnsaved) ReportToDebugger("save", SettingsPath, NameOf(saved));
}

void TForm1::StoreChange(const std::function<void()>& store) {
  Timer1.SetEnabled(false);
  ResumeTimer resume(Timer1);  // interval unchanged
  store();
  SaveSettings();
}

void TForm1::StoreText(std::string& field, const vcl::ComboBox& box) {
  StoreChange([&] { field = box.Text(); });
}

void TForm1::StoreFlag(int32_t& field, const vcl::CheckBox& box) {
  StoreChange([&] { field = Flag(box); });
}

void TForm1::ComboBox1Change() { StoreText(Selection.SelCharType, ComboBox1); }
void TForm1::ComboBox2Change() { StoreText(Selection.SelText, ComboBox2); }
void TForm1::ComboBox3Change() { StoreText(Selection.SelAngle, ComboBox3); }
void TForm1::ComboBox4Change() { StoreText(Selection.SelSpacing, ComboBox4); }
void TForm1::ComboBox6Change() { StoreText(Selection.SelMargin, ComboBox6); }
void TForm1::ComboBox5Select() {
  StoreChange([this] { Selection.SelBasePoint = ComboBox5.ItemIndex(); });
}
void TForm1::CheckBox1Click() { StoreFlag(Selection.SelVertical, CheckBox1); }
void TForm1::CheckBox2Click() { StoreFlag(Selection.SelUnderline, CheckBox2); }
void TForm1::CheckBox3Click() { StoreFlag(Selection.SelOverline, CheckBox3); }
void TForm1::CheckBox4Click() { StoreFlag(Selection.SelSideLines, CheckBox4); }

void TForm1::UseSettingsDialog(TForm2& dialog) {
  if (dialog.Handle()) SetDialog(&dialog);
  OpenSettings = [this, &dialog] {
    if (!dialog.Handle()) {
      // Made on first use: start-up does not pay for a window the user may never open.
      dialog.Create(Handle());
      dialog.SetPosition(dialogLeft_, dialogTop_);
      SetDialog(&dialog);
    }
    dialog.InitialCharType = Selection.SelCharType;
    dialog.InitialText = Selection.SelText;
    dialog.InitialAngle = Selection.SelAngle;
    dialog.InitialSpacing = Selection.SelSpacing;
    dialog.InitialMargin = Selection.SelMargin;
    dialog.ShowModal(*this);
    return dialog.Accepted;
  };
}

void TForm1::Button1Click() {
  Timer1.SetEnabled(false);
  // Accepted or not, polling resumes a full interval after the dialog has closed.
  ResumeTimer resume(Timer1, kPollInterval);
  if (OpenSettings && OpenSettings()) {
    // Lists unread stay empty until an ＯＫ fills one; a change of layout or options alone
    // is not worth the presets that a save would overwrite.
    if (PresetsUnread) {
      const auto lists = SharedStore().Lists();
      PresetsUnread = std::all_of(lists.begin(), lists.end(),
                                  [](const PresetList* list) { return list->Entries.empty(); });
    }
    ArrangePalette();
    // A narrower layout can leave a palette that stood mostly off the screen with no
    // title bar on it.
    KeepReachable();
    RefreshCharTypeCaptions();
    SaveSettings();
  }
}

// ---- Feedback synchronisation ----

void TForm1::Timer1Timer() {
  Timer1.SetEnabled(false);
  Timer1.SetInterval(kBusyInterval);
  ResumeTimer resume(Timer1, kPollInterval);  // the next tick comes a full interval after this one

  // A save that did not land (a change's or an adoption's) is made good here.
  if (SettingsUnsaved) SaveSettings();
  FeedbackLoad read = FeedbackLoad::Read;
  if (!LoadFeedbackFile(FileSystem(), ProgramFolder, Feedback, &read)) {
    // No file and no change are what almost every tick finds.
    if (read != FeedbackLoad::NoFile && read != FeedbackLoad::Unchanged)
      ReportToDebugger("load", ProgramFolder / kFeedbackFileName, NameOf(read));
    return;
  }
  RefreshCharTypeCaptions();
  if (!(Feedback.FeedbackStamp > LastSaveTime)) return;

  const auto& values = Feedback.FeedbackValues;
  ComboBox1.SetText(values[0]);
  ComboBox2.SetText(values[1]);
  ComboBox3.SetText(values[2]);
  // A box that stays checked is unchecked and checked again: its handler runs twice.
  CheckBox1.SetCheckedAndNotify(false);
  if (SafeStrToInt(values[3]) != 0) CheckBox1.SetCheckedAndNotify(true);
  ComboBox5.SetItemIndex(SafeStrToInt(values[4]));

  Selection.SelCharType = ComboBox1.Text();
  Selection.SelText = ComboBox2.Text();
  Selection.SelAngle = ComboBox3.Text();
  Selection.SelVertical = Flag(CheckBox1);
  Selection.SelBasePoint = ComboBox5.ItemIndex();
  SaveSettings();
  LastSaveTime = env_.Now();
}

}  // namespace k208
