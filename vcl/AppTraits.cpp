/*
 * Holds one set of traits for the whole process, which starts from the defaults and is replaced as
 * a whole, with null function pointers filled in each time.
 */
#include "vcl/AppTraits.h"

namespace k208::vcl {
namespace {

// A count, not a flag: MessageBoxW dispatches messages, so a second box can open inside the first.
thread_local int ownBoxesOpen = 0;

void ShowOwnCaughtError(HWND owner) noexcept {
  ++ownBoxesOpen;
  MessageBoxW(owner, L"An unexpected error occurred.", nullptr, MB_ICONERROR | MB_OK);
  --ownBoxesOpen;
}

bool OwnErrorBoxOpen() { return ownBoxesOpen > 0; }

AppTraits WithOwnFunctions(AppTraits traits) {
  if (!traits.ShowCaughtError) traits.ShowCaughtError = &ShowOwnCaughtError;
  if (!traits.ErrorBoxOpen) traits.ErrorBoxOpen = &OwnErrorBoxOpen;
  return traits;
}

AppTraits& Current() {
  static AppTraits traits = WithOwnFunctions({});
  return traits;
}

}  // namespace

const AppTraits& Traits() { return Current(); }

void SetAppTraits(const AppTraits& traits) { Current() = WithOwnFunctions(traits); }

}  // namespace k208::vcl
