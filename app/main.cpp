// The program entry: the palette and the settings dialog's window, then the message loop.
// No command-line argument is read.
#include <windows.h>

#include <memory>

#include "app/ProgramTraits.h"
#include "app/Unit1z.h"
#include "dialog/Unit3z.h"
#include "platform/WinFileAccess.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  k208::InstallProgramTraits();
  k208::InstallWinFileAccess();

  // A palette whose windows cannot be made says so in the error box and ends; none runs
  // half built.
  std::unique_ptr<k208::TForm1> form1;
  k208::vcl::Guarded([&] { form1 = std::make_unique<k208::TForm1>(); });
  if (!form1) return 1;
  form1->IsMainForm = true;

  // The dialog's window is made when it is first opened; until then the dialog keeps
  // the position the PresetFile gives it.
  k208::TForm2 form2;
  form1->UseSettingsDialog(form2);

  form1->Show();
  return k208::vcl::RunMessageLoop();
}
