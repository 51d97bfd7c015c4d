/*
 * Lets a test look up a window's controls, nested ones included, through a map filled by one
 * synchronous enumeration.
 */
#pragma once
// The controls of this layer under a window, by name.
#include <windows.h>

#include <map>
#include <string>

#include "vcl/Control.h"

namespace k208::test {

inline std::map<std::string, vcl::Control*> ControlsOf(HWND root) {
  std::map<std::string, vcl::Control*> controls;
  EnumChildWindows(
      root,
      [](HWND child, LPARAM param) CALLBACK -> BOOL {
        // Windows without a Control are skipped; of several sharing a Name, the last enumerated
        // stays.
        if (vcl::Control* control = vcl::Control::FromHandle(child))
          (*reinterpret_cast<std::map<std::string, vcl::Control*>*>(param))[control->Name] =
              control;
        // FALSE would end the enumeration at this child.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&controls));
  return controls;
}

}  // namespace k208::test
