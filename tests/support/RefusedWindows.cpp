/*
 * Makes chosen window creations fail through a CBT hook on the current thread, and counts that
 * thread's windows. The hook passes class and caption to the test's predicate and blocks the
 * creation when it answers true.
 */
#include "tests/support/RefusedWindows.h"

#include <stdexcept>
#include <utility>

namespace k208::test {
namespace {

// The hook procedure gets no user pointer, so it finds its object here; hence one at a time.
RefusedWindows* active = nullptr;

}  // namespace

RefusedWindows::RefusedWindows(Pick refuse) : refuse_(std::move(refuse)) {
  if (active) throw std::logic_error("one RefusedWindows at a time");
  hook_ = SetWindowsHookExW(WH_CBT, &RefusedWindows::Hook, nullptr, GetCurrentThreadId());
  if (!hook_) throw std::runtime_error("no CBT hook");
  active = this;
}

RefusedWindows::~RefusedWindows() {
  UnhookWindowsHookEx(hook_);
  active = nullptr;
}

LRESULT CALLBACK RefusedWindows::Hook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && active) {
    const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
    wchar_t name[256] = {};
    // The class in CREATESTRUCTW may be an atom, so the name is read from the window, which
    // already exists at this point.
    GetClassNameW(reinterpret_cast<HWND>(wParam), name, 256);
    // A caption may also be a resource number in place of a pointer, which must not be read as
    // text.
    const bool named = create.lpszName && !IS_INTRESOURCE(create.lpszName);
    if (active->refuse_(name, named ? create.lpszName : L"")) {
      ++active->refused_;
      return 1;  // not created
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

int ThreadWindowCount() {
  int count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) CALLBACK -> BOOL {
        auto& n = *reinterpret_cast<int*>(param);
        ++n;
        // EnumChildWindows goes down through nested children by itself, so the inner callback only
        // counts.
        EnumChildWindows(
            window, [](HWND, LPARAM inner) CALLBACK -> BOOL {
              ++*reinterpret_cast<int*>(inner);
              return TRUE;
            },
            param);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

}  // namespace k208::test
