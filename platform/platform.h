// The platform's public calls, for a program written on it. A program
// includes this one header and links `platform_main` and
// `platform_framework` (see platform/programs/hello for the smallest one).
//
//   kernel     types, date and time, DOS file services and paths, AnsiToOem,
//              the ANSI code page and its characters (AnsiNext, AnsiPrev)
//   gdi        device contexts, brushes, pens, fonts, text
//   user       windows, messages, timers, focus, painting, message boxes,
//              WinHelp, clipboard, the standard controls
//   dialogs    dialog boxes and the dialog manager
//   menus      LoadMenu and the menu calls
//   resources  menus, accelerator tables, icons and dialog templates
//   session    global atoms and shared (GMEM_DDESHARE) memory, DDE messages
//   framework  TApplication, TWindow, TDialog and the control classes
#pragma once

#include "platform/kernel/ansi_to_oem.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/code_page.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_file.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/types.h"

#include "platform/gdi/gdi.h"

#include "platform/user/constants.h"
#include "platform/user/accessible_description.h"
#include "platform/user/far_pointer.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/menus/menus.h"
#include "platform/user/resources/icons.h"
#include "platform/user/resources/resources.h"

#include "platform/session/atoms.h"
#include "platform/session/global_memory.h"

#include "platform/framework/application.h"
#include "platform/framework/button.h"
#include "platform/framework/dialog.h"
#include "platform/framework/edit.h"
#include "platform/framework/list_box.h"
#include "platform/framework/static.h"
#include "platform/framework/window.h"
