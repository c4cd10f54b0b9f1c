// The help viewer's icon: a closed book with a yellow question mark.
// One character per pixel, a colour of platform/gdi/palette16.h each;
// registered under the name it returns while the program starts, and
// given to the program's main window class, so that the task bar shows
// the program by its own icon instead of the generic one.
#pragma once

const char* ViewerIconName();
