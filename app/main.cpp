// The program entry: the palette and the settings dialog's window, then the message loop.
// No command-line argument is read.
#include <windows.h>

#include "app/Unit1z.h"
#include "platform/Cp932.h"
#include "platform/WinFileAccess.h"
#include "settings/Texts.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  k208::InstallWinFileAccess();

  k208::TForm1 form1;
  form1.IsMainForm = true;

  // Stands in for the settings dialog until it is built: hidden, owned by the palette,
  // it only carries the dialog's position through the PresetFile.
  k208::vcl::Form form2;
  form2.CreateForm(k208::Wide(k208::text::kTitle), 200, 200, 400, 300, {}, form1.Handle());
  form1.SetDialog(&form2);

  form1.Show();
  return k208::vcl::RunMessageLoop();
}
