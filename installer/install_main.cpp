// install.exe: puts the reminder into a folder and asks Program Manager for
// its group. Always ends with exit code 0.
#include "installer/install_app.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  InstallApp app(instance, previous, commandLine, show);
  app.Initialize();
  app.Run();
  return 0;
}
