#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "platform/WindowList.h"
#include "settings/Texts.h"
#include "tests/support/Sjis.h"

// While set, every allocation of this thread fails, as when memory runs out.
thread_local bool allocationsFail = false;

// NOLINTNEXTLINE(misc-new-delete-overloads): the standard operator delete frees with std::free
void* operator new(std::size_t size) {
  if (!allocationsFail)
    if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

namespace k208 {
namespace {

struct AllocationsFail {
  AllocationsFail() { allocationsFail = true; }
  ~AllocationsFail() { allocationsFail = false; }
};

// Real top-level windows of this process. Captions carry the process id, so test
// processes running side by side do not count each other's windows. Pop-ups shown
// without activation: under Wine on a display without a window manager, hiding a
// captioned or an active window waits two seconds for a window manager's answer.
class WindowListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
  }

  void TearDown() override {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) DestroyWindow(*it);
  }

  // cp932 caption; visible unless told otherwise.
  HWND Create(const std::string& caption, bool visible = true, HWND owner = nullptr) {
    HWND w = CreateWindowExW(0, kClass, Wide(caption).c_str(), WS_POPUP | WS_BORDER, 10, 10, 200,
                             100, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(w, nullptr);
    if (visible) ShowWindow(w, SW_SHOWNA);
    windows_.push_back(w);
    return w;
  }

  static std::string Tag() { return " #" + std::to_string(GetCurrentProcessId()); }

  static constexpr const wchar_t* kClass = L"k208PlatformTestWindow";
  std::vector<HWND> windows_;
};

TEST_F(WindowListTest, CountsVisibleUnownedWindowsWithTheCaption) {
  const std::string title = std::string(text::kTitle) + Tag();
  EXPECT_EQ(CountCaptionedWindows(title), 0);

  HWND counted = Create(title);
  EXPECT_EQ(CountCaptionedWindows(title), 1);
  EXPECT_EQ(WindowCaption(counted), title);

  Create(title, /*visible=*/false);
  Create(title, true, /*owner=*/Create("owner" + Tag()));
  EXPECT_EQ(CountCaptionedWindows(title), 1) << "hidden and owned windows do not count";

  Create(title);
  EXPECT_EQ(CountCaptionedWindows(title), 2);
}

// The callback of the system's enumeration may throw nothing back through the system: what
// it could not allocate (a caption, the list) comes out of the call once the system has
// returned, and the next call lists the windows again.
TEST_F(WindowListTest, MemoryThatRunsOutWhileListingComesOutOfTheCall) {
  const std::string title = std::string(text::kTitle) + Tag();
  const HWND palette = Create(title);
  bool outOfMemory = false;
  try {
    AllocationsFail failing;
    CaptionedWindows(title);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  EXPECT_TRUE(outOfMemory);
  EXPECT_EQ(CaptionedWindows(title), std::vector<HWND>{palette});
}

// The error box of a start whose windows could not be made: unowned, visible, the title.
TEST_F(WindowListTest, AMessageBoxWithTheCaptionDoesNotCount) {
  const std::string title = std::string(text::kTitle) + Tag();
  HWND box = CreateWindowExW(0, L"#32770", Wide(title).c_str(), WS_POPUP | WS_BORDER, 10, 10,
                             200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(box, nullptr);
  ShowWindow(box, SW_SHOWNA);
  windows_.push_back(box);
  ASSERT_TRUE(IsWindowVisible(box));
  EXPECT_EQ(CountCaptionedWindows(title), 0);
  EXPECT_TRUE(CaptionedWindows(title).empty()) << "a second start would bring the box back";
  const HWND palette = Create(title);
  EXPECT_EQ(CountCaptionedWindows(title), 1);
  EXPECT_EQ(CaptionedWindows(title), std::vector<HWND>{palette});
}

TEST_F(WindowListTest, ACaptionThatDiffersInOneByteDoesNotCount) {
  const std::string rest = test::Sjis("k208：文字の作図") + Tag();
  const std::string title = "[Kelvo] " + rest;
  ASSERT_EQ(title, std::string(text::kTitle) + Tag());
  const std::string nearMisses[] = {
      "[kelvo] " + rest,  // letter case
      "[Kelvo]" + rest,   // no blank after the bracket
      title + " ",        // trailing blank
      " " + title,        // leading blank
      "[Kelvo] " + test::Sjis("k208:文字の作図") + Tag(),  // half-width colon
  };
  for (const std::string& caption : nearMisses) Create(caption);
  EXPECT_EQ(CountCaptionedWindows(title), 0);
  for (const std::string& caption : nearMisses) {
    EXPECT_EQ(CountCaptionedWindows(caption), 1) << test::Utf8(caption);
  }
}

TEST_F(WindowListTest, OnlyTheFirst254BytesOfACaptionCount) {
  std::string head = std::string(text::kTitle) + Tag();
  head.resize(kCaptionBytesCompared - 1, '-');
  Create(head + "xA");
  Create(head + "xB and more");
  Create(head + "y");  // differs in byte 254
  EXPECT_EQ(CountCaptionedWindows(head + "xC"), 2);
  EXPECT_EQ(CountCaptionedWindows(head + "x"), 2);
  EXPECT_EQ(CountCaptionedWindows(head + "y"), 1);
  EXPECT_EQ(CountCaptionedWindows(head), 0);
}

TEST_F(WindowListTest, LeavesOutTheGivenWindows) {
  const std::string title = std::string(text::kTitle) + Tag();
  HWND own = Create(title);
  HWND ownDialog = Create(title);
  Create(title);  // another instance's window
  const HWND leaveOut[] = {own, ownDialog};
  EXPECT_EQ(CountCaptionedWindows(title, leaveOut), 1);
  EXPECT_EQ(CountCaptionedWindows(title), 3);
}

TEST(SameCaption, ComparesTheFirst254BytesExactly) {
  const std::string a(254, 'a');
  EXPECT_TRUE(SameCaption(a + "1", a + "2"));
  EXPECT_TRUE(SameCaption(a, a + "tail"));
  EXPECT_FALSE(SameCaption(a.substr(1), a));
  EXPECT_FALSE(SameCaption("Kelvo", "kelvo"));
  EXPECT_TRUE(SameCaption("", ""));
}

}  // namespace
}  // namespace k208
