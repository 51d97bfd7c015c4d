#pragma once
// The system's open-file dialog: one filter, a default extension, an initial folder and
// file name. The file and its folder must exist; no read-only box; resizable.
#include <functional>
#include <optional>
#include <string>

#include "vcl/Control.h"

namespace k208::vcl {

class OpenDialog {
 public:
  std::wstring FilterName;     // as the dialog lists it, e.g. L"Programs (*.exe)"
  std::wstring FilterPattern;  // e.g. L"*.exe"
  std::wstring DefaultExt;     // without the dot
  std::string InitialDir;      // code page 932; empty for the system's choice
  std::string FileName;        // code page 932

  // The chosen file's full path (code page 932), or nothing when the user cancelled.
  std::optional<std::string> Execute(HWND owner);

  // When set, Execute asks this instead of the system dialog (tests).
  std::function<std::optional<std::string>(const OpenDialog&)> Chooser;

 private:
  std::optional<std::string> RunSystemDialog(HWND owner) const;
};

}  // namespace k208::vcl
