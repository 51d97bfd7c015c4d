#pragma once
// What the widget layer is told of this program: the names of its windows, its font and
// its error box. Set once at start, before the first window (the entry does, and the
// tests that make the program's windows).

namespace k208 {

void InstallProgramTraits();

}  // namespace k208
