// quillet.exe: the platform's entry calls WinMain, which runs the reminder.
#include "quillet/window/quillet_start.h"

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
  return QuilletMain(instance, previousInstance, commandLine, showCommand);
}
