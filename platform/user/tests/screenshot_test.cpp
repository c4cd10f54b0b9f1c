// A test window with captioned child panes and text in both fonts, written
// as a PNG into the build tree for people to look at.
#include <cstring>
#include <filesystem>

#include "platform/gdi/gdi.h"
#include "platform/gdi/png_writer.h"
#include "platform/user/tests/test_windows.h"

namespace {

// Builds a window with three captioned panes and a bordered clock, paints sample text into them
// and saves the result as a PNG. One handler shared by all windows picks the painting routine by
// window handle while the messages are pumped. The file is then read back, so size and caption
// colour are checked on the saved image and not just on the live surface.
constexpr DWORD kPane = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME;

// Makes a new font at each call; the caller has to delete it.
HFONT FixedFont() {
  LOGFONT lf;
  lf.lfHeight = 10;
  lf.lfWidth = 6;
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  return CreateFontIndirect(&lf);
}

void PaintCalendar(HDC dc) {
  const HFONT font = FixedFont();
  // The former font is kept so that it can be selected again before the new one is deleted; a font
  // should not be deleted while a DC still uses it.
  const HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOut(dc, 8, 4, "Su Mo Tu We Th Fr Sa", 20);
  const char* rows[] = {"       1  2  3  4  5", " 6  7  8  9 10 11 12", "13 14 15 16 17 18 19",
                        "20 21 22 23 24 25 26", "27 28 29 30"};
  for (int i = 0; i < 5; ++i) {
    SetTextColor(dc, i % 2 ? RGB(192, 192, 192) : RGB(0, 0, 0));
    // Rows start at y 18, 30, 42, 54 and 66, which leaves the line at 82 clear.
    TextOut(dc, 8, 18 + 12 * i, rows[i], static_cast<int>(std::strlen(rows[i])));
  }
  SetTextColor(dc, RGB(255, 0, 0));
  TextOut(dc, 8, 82, "14 = today (6x10 fixed)", 23);
  SelectObject(dc, old);
  DeleteObject(font);
}

void PaintNotes(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOut(dc, 8, 6, "System font: 93/06/14 Dentist at 10", 35);
  SetTextColor(dc, RGB(0, 0, 136));
  TextOut(dc, 8, 26, "Dark blue text, TA_LEFT", 23);
  SetTextColor(dc, RGB(0, 128, 0));
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  TextOut(dc, 200, 46, "Green, centred on x 200", 23);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 128));
  SetTextColor(dc, RGB(255, 255, 255));
  // Alignment stays set in the DC; without this reset the last line would be centred on x 8 and
  // lose its left half.
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  TextOut(dc, 8, 70, " Highlighted row, opaque ", 25);
}

class Screenshot : public WindowTest {};

TEST_F(Screenshot, PlatformCoreWindowIsWrittenAsPng) {
  const HWND top = TopLevel("Platform core", 0, 0, 640, 480, WS_OVERLAPPEDWINDOW, COLOR_MENU + 1);
  ShowWindow(top, SW_SHOWNORMAL);
  const HWND month = Child(top, 10, 15, 10, 200, 150, kPane, COLOR_MENU + 1, "Selected Month");
  const HWND notes = Child(top, 12, 220, 10, 410, 170, kPane, COLOR_MENU + 1, "1993 Mon. Jun. 14");
  const HWND grey = Child(top, 13, 220, 200, 410, 170, kPane, COLOR_BTNFACE + 1, "Grey pane");
  const HWND clock = Child(top, 14, 450, 410, 100, 20, WS_CHILD | WS_VISIBLE | WS_BORDER, COLOR_MENU + 1);
  Recorder::Get().anyHandler = [=](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The top window and the grey pane have no text, so they are left to default painting and
    // their class brush.
    if (m != WM_PAINT || hwnd == top || hwnd == grey) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (hwnd == month) PaintCalendar(dc);
    if (hwnd == notes) PaintNotes(dc);
    if (hwnd == clock) {
      SetTextColor(dc, RGB(0, 0, 136));
      SetTextAlign(dc, TA_CENTER | TA_TOP);
      SetBkMode(dc, TRANSPARENT);
      // x 50 is about the middle of the clock's 98-pixel client width.
      TextOut(dc, 50, 0, "09:05:03", 8);
    }
    EndPaint(hwnd, &ps);
    return 0;
  };
  PumpMessages();

  const std::string dir = SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/platform-core.png";
  std::string error;
  ASSERT_TRUE(SaveWindowPng(top, path, &error)) << error;
  Surface back;
  ASSERT_TRUE(ReadPng(path, back, &error)) << error;
  // The image covers the client area alone: 640 - 8 = 632 by 480 - 26 = 454.
  EXPECT_EQ(back.width, 632);
  EXPECT_EQ(back.height, 454);
  // The month pane's caption is navy where the window says it is.
  POINT caption{2, -10};
  // Image pixels count from the top window's client origin. The month pane's client area starts at
  // (15 + 4, 10 + 22) = (19, 32), so the point becomes (21, 22).
  MapWindowPoints(month, top, &caption, 1);
  EXPECT_EQ(ColorFromPixel(back.At(caption.x, caption.y)), RGB(0, 0, 128));
  EXPECT_EQ(ClientPixel(grey, 5, 5), RGB(192, 192, 192));
}

}  // namespace
