// Parent windows for tests of controls and dialogs:
//   Notices()    the WM_COMMAND notifications parents made here received
//   RecordCommands  the parents' window procedure
//   MakeParent   a visible, active top-level window that records them
//   MakeChild    a visible child window of a class
#pragma once

#include <vector>

#include "platform/kernel/types.h"

struct Notice {
  HWND to = 0;
  WORD id = 0;
  HWND from = 0;
  WORD code = 0;
};

std::vector<Notice>& Notices();

// The parent's window procedure: records WM_COMMAND in Notices(), hands
// the rest to DefWindowProc (a subclass of the parent may chain to it).
LRESULT RecordCommands(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

HWND MakeParent(int width = 400, int height = 300, HMENU menu = 0);

HWND MakeChild(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, HWND parent, WORD id);
