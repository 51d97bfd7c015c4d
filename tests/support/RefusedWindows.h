#pragma once
// While one is alive, CreateWindowExW on this thread fails for every window that refuse
// picks, as when the system has no window to give (a CBT hook declines its creation).
// Windows tree only.
#include <windows.h>

#include <functional>
#include <string>

namespace k208::test {

class RefusedWindows {
 public:
  // class_ and caption as the creation passes them; a caption may be empty.
  using Pick = std::function<bool(const std::wstring& class_, const std::wstring& caption)>;

  explicit RefusedWindows(Pick refuse);
  ~RefusedWindows();
  RefusedWindows(const RefusedWindows&) = delete;
  RefusedWindows& operator=(const RefusedWindows&) = delete;

  // How many creations were refused so far.
  int Refused() const { return refused_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
  Pick refuse_;
  HHOOK hook_ = nullptr;
  int refused_ = 0;
};

// The windows of this thread and their children.
int ThreadWindowCount();

}  // namespace k208::test
