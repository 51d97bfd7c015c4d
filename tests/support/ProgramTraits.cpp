// Linked into each test program that makes the palette's or the dialog's windows: they
// are made as k208z.exe makes them, with its class names, icon, font and error box.
#include "app/ProgramTraits.h"

namespace {

[[maybe_unused]] const bool installed = (k208::InstallProgramTraits(), true);

}  // namespace
