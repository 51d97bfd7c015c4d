#include "app/Unit1z.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <tuple>
#include <utility>
#include <vector>

#include "dialog/SettingsDialog.h"
#include "k208_version.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/DebugOutput.h"
#include "platform/ErrorBox.h"
#include "platform/MessageWait.h"
#include "platform/Paths.h"
#include "platform/StartLock.h"
#include "platform/WindowList.h"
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
// Between two tries of a save that did not land: k208.dat follows within about this of
// being free again.
constexpr UINT kRetryInterval = 50;
// How long k208.dat may stay behind before the notice tells so.
constexpr std::chrono::seconds kNoticeAfter{5};

// What typing may make of a box's text: it must fit a line of k208.dat whatever its
// characters (code page 932 gives each at most two bytes), or the next start would take
// the file for damage.
constexpr int kMaxTypedCharacters = static_cast<int>(kMaxLineBytes / 2);

int32_t Flag(const vcl::CheckBox& box) { return box.Checked() ? 1 : 0; }

std::string_view FaultText(FileFault fault) {
  switch (fault) {
    case FileFault::Held:
      return text::kFaultHeld;
    case FileFault::DiskFull:
      return text::kFaultDiskFull;
    case FileFault::ReadOnly:
      return text::kFaultReadOnly;
    case FileFault::AccessDenied:
      return text::kFaultAccessDenied;
    default:
      return text::kFaultUnknown;
  }
}

// before, the reason, after.
std::string TellingWhy(std::string_view before, FileFault fault, std::string_view after) {
  std::string out(before);
  out += FaultText(fault);
  out += after;
  return out;
}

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
  box.SetItems(text::kUnspecified, list.Entries);
}

}  // namespace

namespace {

// The system's clock and window list where an environment leaves them unset.
PaletteEnvironment WithSystemFunctions(PaletteEnvironment env) {
  if (!env.Now) env.Now = NowDateSerial;
  if (!env.Steady) env.Steady = [] { return std::chrono::steady_clock::now(); };
  // The palette's windows exist while a file keeps it waiting: they go on answering.
  for (HeldWait* wait : {&env.WaitWhileHeld, &env.WaitAtClose})
    if (!wait->Sleep) wait->Sleep = PauseAnswering;
  if (!env.TellUser)
    env.TellUser = [](std::string_view cp932, HWND owner) { ShowErrorBox(cp932, owner); };
  if (!env.CountWindows) {
    env.CountWindows = [](std::string_view caption, std::span<const HWND> leaveOut) {
      return CountCaptionedWindows(caption, leaveOut);
    };
    if (!env.BringBackRunning)
      env.BringBackRunning = [](std::string_view caption, std::span<const HWND> leaveOut) {
        const std::vector<HWND> running = CaptionedWindows(caption, leaveOut);
        if (!running.empty()) BringToFront(running.front());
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
    : env_(WithSystemFunctions(std::move(env))) {
  builder_.Build<layout::kPaletteLayout, kBindings>(*this, layout::kPaletteForm, text::kTitle);
  for (vcl::ComboBox* box : {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox6}) {
    box->SetMaxLength(kMaxTypedCharacters);
    // The list of empty presets, which the start then need not refill.
    box->AddItem(text::kUnspecified);
  }

  AddSystemMenuItem(text::kVersionInfoItem, [this] { ShowVersion(); });
  OnShow = [this] { FormShow(); };
  OnShown = [this] { startLock_.reset(); };
  OnClose = [this] { FormClose(); };
  // The builder has laid the panels out at their design places again.
  OnDpiChanged = [this] { ArrangePanels(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  RetryTimer.OnTimer = [this] { RetryTimerTimer(); };
  OnMoved = [this] { SaveNotice.Follow(*this); };
}

FileAccess& TForm1::FileSystem() { return env_.Files ? *env_.Files : Files(); }
SettingsStore& TForm1::SharedStore() { return env_.Store ? *env_.Store : Store; }

std::filesystem::path TForm1::PresetFilePath() const {
  return PresetFilePathFor(env_.ExePath, FileNameStartOf);
}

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
    // Another instance runs: the user wants it back, minimised or behind other windows as
    // it may be. This one closes before any file is touched.
    if (env_.BringBackRunning) env_.BringBackRunning(Text(), OwnWindows());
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
  // Nothing of it read: the close leaves it as it is.
  PresetsUnread = presets == PresetLoad::Held || presets == PresetLoad::OpenFailed;
  if (presets != PresetLoad::Read) ReportToDebugger("load", PresetFilePath(), NameOf(presets));
  ApplyPositions(positions);
  ArrangePalette();
  const SettingsLoad settings = LoadSettingsFile(FileSystem(), SettingsPath, env_.WindowsFolder,
                                                 Selection, store, env_.WaitWhileHeld);
  if (settings != SettingsLoad::Read) ReportToDebugger("load", SettingsPath, NameOf(settings));
  SettingsUnread = settings == SettingsLoad::Held;
  ShowSelection();
  Timer1.SetInterval(kPollInterval);
  Timer1.SetEnabled(true);
}

std::vector<HWND> TForm1::OwnWindows() const {
  std::vector<HWND> own{Handle()};
  if (dialog_ && dialog_->DialogWindow()) own.push_back(dialog_->DialogWindow());
  return own;
}

void TForm1::CountTwinWindows() {
  // This instance counts itself once; its own windows are left out so that neither the
  // palette nor the dialog adds to that.
  TwinCount = 1 + env_.CountWindows(Text(), OwnWindows());
}

void TForm1::ShowVersion() {
  const std::string about = std::string(text::kTitle) + "\r\n" + std::string(text::kVersion) +
                            K208_VERSION_TEXT + "\r\n" + K208_COPYRIGHT;
  ShowInformationBox(about, text::kVersionInfo, Handle());
}

void TForm1::ApplyPositions(const ReadPositions& read) {
  // Each position line read is applied at once, in file order.
  if (read[0]) SetPosition(*read[0], Top());
  if (read[1]) SetPosition(Left(), *read[1]);
  if (read[2]) dialogLeft_ = read[2];
  if (read[3]) dialogTop_ = read[3];
  if (dialog_) PlaceDialog();
}

void TForm1::FormClose() {
  Timer1.SetEnabled(false);
  RetryTimer.SetEnabled(false);
  const bool lost = !SaveBeforeClosing();
  SaveNotice.Hide();
  if (TwinCount == 1) {
    // Empty lists over presets never read would lose them all. Once the user has given
    // the lists content, the close saves as ever, positions too: the file's own were
    // never known, and those of this run are where the user last saw the windows.
    if (!PresetsUnread) {
      ScreenPoint dialog{dialogLeft_.value_or(0), dialogTop_.value_or(0)};
      if (dialog_) dialog = dialog_->Position();
      WindowPositions positions{Left(), Top(), dialog.X, dialog.Y};
      const SaveResult saved =
          SavePresetFile(FileSystem(), PresetFilePath(), positions, SharedStore());
      if (!saved.Written()) ReportToDebugger("save", PresetFilePath(), NameOf(saved.Outcome));
    }
    ClearPresetLists(SharedStore());
  }
  // Told once everything else is saved: the user may end the program at the box.
  if (lost)
    env_.TellUser(TellingWhy(text::kClosingBefore, behindFault_, text::kClosingAfter), Handle());
}

bool TForm1::SaveBeforeClosing() {
  return TryWithPauses(env_.WaitAtClose, [this] {
    if (SettingsUnsaved) CatchUp();
    return !SettingsUnsaved;
  });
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
  // A layout as made or as shown moves and resizes nothing.
  for (auto [panel, bounds] : {std::pair{&Panel1, p1}, {&Panel2, p2}, {&Panel3, p3}})
    if (panel->GetBounds() != bounds) panel->SetBounds(bounds);
  if (ClientWidth() != clientWidth || ClientHeight() != clientHeight)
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
  // Nothing over a file not read yet: it holds the user's saved choice.
  if (SettingsUnread) {
    FallBehind(FileFault::Held);
    return;
  }
  // A save that throws reaches the error box, once; it is not tried again in silence.
  SettingsUnsaved = false;
  const SaveResult saved = SaveSettingsFile(FileSystem(), SettingsPath, Selection, SharedStore());
  if (saved.Written()) {
    CaughtUp();
    return;
  }
  ReportToDebugger("save", SettingsPath, NameOf(saved.Outcome));
  FallBehind(saved.Fault);
}

void TForm1::FallBehind(FileFault why) {
  SettingsUnsaved = true;
  behindFault_ = why;
  if (!behindSince_) behindSince_ = env_.Steady();
  // Not restarted by every keystroke: the retry keeps its pace while the user types.
  if (!RetryTimer.Enabled()) {
    RetryTimer.SetInterval(kRetryInterval);
    RetryTimer.SetEnabled(true);
  }
}

void TForm1::CaughtUp() {
  SettingsUnsaved = false;
  behindSince_.reset();
  if (RetryTimer.Enabled()) RetryTimer.SetEnabled(false);
  SaveNotice.Hide();
}

void TForm1::CatchUp() {
  if (SettingsUnread)
    ReadHeldSettings();
  else if (SettingsUnsaved)
    SaveSettings();
}

void TForm1::RetryTimerTimer() {
  CatchUp();
  if (SettingsUnsaved)
    UpdateNotice();
  else
    CaughtUp();
}

void TForm1::UpdateNotice() {
  if (!SettingsUnsaved || !behindSince_ || env_.Steady() - *behindSince_ < kNoticeAfter) return;
  SaveNotice.ShowBeside(*this, TellingWhy(text::kNoticeBefore, behindFault_, text::kNoticeAfter));
}

void TForm1::ReadHeldSettings() {
  CurrentSelection saved;
  SettingsStore savedOptions;  // ImageWidth and EditorPath only
  const HeldWait once{std::chrono::milliseconds(0), std::chrono::milliseconds(0), {}};
  const SettingsLoad read = LoadSettingsFile(FileSystem(), SettingsPath, env_.WindowsFolder, saved,
                                             savedOptions, once);
  if (read != SettingsLoad::Read) ReportToDebugger("load", SettingsPath, NameOf(read));
  if (read == SettingsLoad::Held) return;
  SettingsUnread = false;

  // What the user set since the start stays; the rest is what the file holds (or the
  // defaults, which it shows already). The controls are set in silence: the user did not
  // change them.
  const auto take = [this](Field field) { return !userSet_[static_cast<size_t>(field)]; };
  const std::tuple<Field, std::string*, const std::string*, vcl::ComboBox*> texts[] = {
      {Field::CharType, &Selection.SelCharType, &saved.SelCharType, &ComboBox1},
      {Field::Text, &Selection.SelText, &saved.SelText, &ComboBox2},
      {Field::Angle, &Selection.SelAngle, &saved.SelAngle, &ComboBox3},
      {Field::Spacing, &Selection.SelSpacing, &saved.SelSpacing, &ComboBox4},
      {Field::Margin, &Selection.SelMargin, &saved.SelMargin, &ComboBox6},
  };
  for (const auto& [field, shown, value, box] : texts) {
    if (!take(field) || *shown == *value) continue;
    *shown = *value;
    box->SetText(*value);
  }
  if (take(Field::BasePoint)) {
    Selection.SelBasePoint = saved.SelBasePoint;
    ComboBox5.SetItemIndex(saved.SelBasePoint);
  }
  bool flagsOn = false;
  const std::tuple<Field, int32_t*, int32_t, vcl::CheckBox*> flags[] = {
      {Field::Vertical, &Selection.SelVertical, saved.SelVertical, &CheckBox1},
      {Field::Underline, &Selection.SelUnderline, saved.SelUnderline, &CheckBox2},
      {Field::Overline, &Selection.SelOverline, saved.SelOverline, &CheckBox3},
      {Field::SideLines, &Selection.SelSideLines, saved.SelSideLines, &CheckBox4},
  };
  for (const auto& [field, shown, value, box] : flags) {
    if (!take(field)) continue;
    box->SetChecked(value != 0);
    *shown = Flag(*box);  // a saved 2 is stored as 1, as the start stores it
    flagsOn = flagsOn || value != 0;
  }
  SettingsStore& store = SharedStore();
  if (take(Field::ImageWidth)) store.ImageWidth = savedOptions.ImageWidth;
  if (take(Field::EditorPath)) store.EditorPath = savedOptions.EditorPath;
  userSet_.reset();
  // A flag that is on is written back at once, as the start writes it.
  if (SettingsUnsaved || flagsOn) SaveSettings();
}

void TForm1::UserSet(Field field) {
  if (SettingsUnread) userSet_.set(static_cast<size_t>(field));
}

void TForm1::StoreChange(Field changed, const std::function<void()>& store) {
  // No poll meanwhile, and the next a full interval after the change.
  vcl::Timer::Held hold(Timer1);
  store();
  UserSet(changed);
  SaveSettings();
}

void TForm1::StoreText(Field changed, std::string& field, const vcl::ComboBox& box) {
  StoreChange(changed, [&] { field = box.Text(); });
}

void TForm1::StoreFlag(Field changed, int32_t& field, const vcl::CheckBox& box) {
  StoreChange(changed, [&] { field = Flag(box); });
}

void TForm1::ComboBox1Change() { StoreText(Field::CharType, Selection.SelCharType, ComboBox1); }
void TForm1::ComboBox2Change() { StoreText(Field::Text, Selection.SelText, ComboBox2); }
void TForm1::ComboBox3Change() { StoreText(Field::Angle, Selection.SelAngle, ComboBox3); }
void TForm1::ComboBox4Change() { StoreText(Field::Spacing, Selection.SelSpacing, ComboBox4); }
void TForm1::ComboBox6Change() { StoreText(Field::Margin, Selection.SelMargin, ComboBox6); }
void TForm1::ComboBox5Select() {
  StoreChange(Field::BasePoint, [this] { Selection.SelBasePoint = ComboBox5.ItemIndex(); });
}
void TForm1::CheckBox1Click() { StoreFlag(Field::Vertical, Selection.SelVertical, CheckBox1); }
void TForm1::CheckBox2Click() { StoreFlag(Field::Underline, Selection.SelUnderline, CheckBox2); }
void TForm1::CheckBox3Click() { StoreFlag(Field::Overline, Selection.SelOverline, CheckBox3); }
void TForm1::CheckBox4Click() { StoreFlag(Field::SideLines, Selection.SelSideLines, CheckBox4); }

void TForm1::UseSettingsDialog(SettingsDialog& dialog) {
  dialog_ = &dialog;
  PlaceDialog();
}

void TForm1::PlaceDialog() {
  // A line not read leaves that coordinate where the dialog has it.
  ScreenPoint where = dialog_->Position();
  if (dialogLeft_) where.X = *dialogLeft_;
  if (dialogTop_) where.Y = *dialogTop_;
  if (dialogLeft_ || dialogTop_) dialog_->PlaceAt(where);
  dialogLeft_.reset();
  dialogTop_.reset();
}

void TForm1::Button1Click() {
  Timer1.SetEnabled(false);
  // Accepted or not, polling resumes a full interval after the dialog has closed.
  ResumeTimer resume(Timer1, kPollInterval);
  const double imageWidth = SharedStore().ImageWidth;
  const std::string editorPath = SharedStore().EditorPath;
  if (dialog_ && dialog_->Open(*this, Selection)) {
    // An ＯＫ that leaves an option as it was does not set it.
    if (SharedStore().ImageWidth != imageWidth) UserSet(Field::ImageWidth);
    if (SharedStore().EditorPath != editorPath) UserSet(Field::EditorPath);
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
  vcl::Timer::Held hold(Timer1);  // the next tick comes a full interval after this one

  // A held k208.dat is read here once it is free, and a save that did not land (a
  // change's or an adoption's) is made good.
  if (SettingsUnread || SettingsUnsaved) {
    CatchUp();
    UpdateNotice();
  }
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
  // In silence: CheckBox1's handler would write k208.dat with the new flag beside the
  // old texts. The take-over is saved once, whole.
  CheckBox1.SetChecked(SafeStrToInt(values[3]) != 0);
  ComboBox5.SetItemIndex(SafeStrToInt(values[4]));
  for (Field field : {Field::CharType, Field::Text, Field::Angle, Field::Vertical, Field::BasePoint})
    UserSet(field);

  Selection.SelCharType = ComboBox1.Text();
  Selection.SelText = ComboBox2.Text();
  Selection.SelAngle = ComboBox3.Text();
  Selection.SelVertical = Flag(CheckBox1);
  Selection.SelBasePoint = ComboBox5.ItemIndex();
  SaveSettings();
  LastSaveTime = env_.Now();
}

}  // namespace k208
