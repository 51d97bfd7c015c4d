// The system's open-file dialog itself, not the chooser the other dialog tests put in its
// place: its library is loaded only when it is first shown.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/Cp932.h"
#include "tests/support/TempFolder.h"
#include "vcl/OpenDialog.h"

namespace k208::test {
namespace {

// A thread timer, run by the dialog's own message loop: OK in the file dialog when it
// shows (it opened with the file name to choose); any further box (such as "file not
// found") is noted and closed, and then, or after a few seconds, the file dialog is
// cancelled, so the test never waits on a window nobody answers.
struct Answerer {
  HWND fileDialog = nullptr;
  bool pressedOk = false;
  std::wstring otherBox;  // the text of another box that showed, if any
  int ticks = 0;
} g_answer;

BOOL CALLBACK AnswerWindow(HWND window, LPARAM) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (!IsWindowVisible(window) || std::wstring(className) != L"#32770") return TRUE;
  if (!g_answer.fileDialog) {
    g_answer.fileDialog = window;
    g_answer.pressedOk = true;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  } else if (window != g_answer.fileDialog) {
    wchar_t text[512] = {};
    GetDlgItemTextW(window, 0xFFFF, text, 512);  // a message box's text
    g_answer.otherBox = text[0] ? text : L"(a box)";
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    PostMessageW(g_answer.fileDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
  return TRUE;
}

void CALLBACK AnswerTick(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), AnswerWindow, 0);
  if (++g_answer.ticks == 100 && g_answer.fileDialog)  // 10 s
    PostMessageW(g_answer.fileDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST(OpenDialog, TheSystemDialogGivesTheChosenFilesFullPath) {
  TempFolder folder;
  const std::wstring name = L"エディタ.exe";
  WriteFileBytes(folder.Root() / name, "MZ");

  vcl::OpenDialog dialog;
  dialog.FilterName = L"プログラム(*.exe)";
  dialog.FilterPattern = L"*.exe";
  dialog.DefaultExt = L"exe";
  dialog.InitialDir = folder.Dir();
  dialog.FileName = Narrow(name);

  g_answer = {};
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, AnswerTick);
  ASSERT_NE(timer, 0u);
  const std::optional<std::string> chosen = dialog.Execute(nullptr);
  KillTimer(nullptr, timer);

  ASSERT_TRUE(g_answer.pressedOk) << "no file dialog was shown";
  EXPECT_EQ(g_answer.otherBox, L"") << "the file dialog answered OK with a box";
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, folder.Dir() + Narrow(name));
}

}  // namespace
}  // namespace k208::test
