// Gives this program's windows their class name for the desktop
// (ProgramClassName of the running executable, platform/kernel/program_class.h).
#pragma once

namespace sdl {

// Tells SDL the class before its video subsystem starts; a class the user
// set for SDL is left as it is.
void NameWindowClass();

}  // namespace sdl
