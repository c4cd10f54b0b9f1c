// The drawing calls programs make: objects (brushes, pens, fonts), device
// context state, fills, lines, pixels and text. Coordinates are logical:
// (0, 0) is the top-left of the window's client area; everything drawn is
// clipped to what the window manager allowed when it made the context.
//
// Handles: GDI objects and device contexts share one table of 16-bit
// handles (numbers from 0x0100 up); stock objects have fixed handles. The
// small numbers 1..31 passed where a brush is expected mean a system colour
// plus one, resolved through the window manager (see gdi_system_colors.h).
#pragma once

#include "platform/gdi/gdi_constants.h"
#include "platform/kernel/types.h"

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth;  // only x is used
  COLORREF lopnColor = 0;
};

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  int lbHatch = 0;
};

// Objects.
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* logbrush);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* logpen);
HGDIOBJ GetStockObject(int index);
// FALSE for a stock object, an unknown handle or an object still selected
// into a device context (it stays alive; deleting it would leave the
// context pointing at nothing).
BOOL DeleteObject(HGDIOBJ object);
// Returns the previously selected object of the same kind, 0 on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Copies LOGPEN, LOGBRUSH or LOGFONT; returns bytes copied, 0 on failure.
int GetObject(HGDIOBJ object, int size, void* out);

// Device context state.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);  // TRANSPARENT or OPAQUE; 0 on failure
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
// Saves the whole state (objects, colours, modes, position, clipping).
// Returns the new save level, 0 on failure.
int SaveDC(HDC dc);
// Restores level `level`, or the last saved one for a negative level.
BOOL RestoreDC(HDC dc, int level);
// Narrows the context's clipping to the rectangle (logical coordinates).
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

// Current position and lines. LineTo draws with the selected pen up to but
// not including the end point, and moves the current position there.
DWORD MoveTo(HDC dc, int x, int y);  // previous position: x | y << 16
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
DWORD GetCurrentPosition(HDC dc);
BOOL LineTo(HDC dc, int x, int y);

// Fills. Rectangles exclude their right and bottom edges.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC dc, const RECT* rect);
// A dotted frame drawn by inverting; drawing it twice removes it.
void DrawFocusRect(HDC dc, const RECT* rect);
// Interior with the selected brush, outline with the selected pen.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// PATCOPY, PATINVERT (selected brush), DSTINVERT, BLACKNESS, WHITENESS.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
// CLR_INVALID outside the drawable area.
COLORREF GetPixel(HDC dc, int x, int y);

// Fonts and text. Text is Windows-1252; each byte is drawn through the
// font's Unicode mapping.
struct TEXTMETRIC {
  int tmHeight = 0;  // cell: ascent + descent
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;  // rounded mean advance of A-Z and a-z
  int tmMaxCharWidth = 0;
  int tmWeight = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmFirstChar = 0;
  BYTE tmLastChar = 0;
  BYTE tmDefaultChar = 0;
  BYTE tmBreakChar = 0;
  BYTE tmPitchAndFamily = 0;  // TMPF_FIXED_PITCH set means variable pitch
  BYTE tmCharSet = 0;
  int tmOverhang = 0;
  int tmDigitizedAspectX = 0;
  int tmDigitizedAspectY = 0;
};

// lfHeight > 0 asks for that cell height, < 0 for that em (character)
// height, 0 for the default 16-pixel cell; lfWidth > 0 for that average
// character width. A FIXED_PITCH request of height 10 gives the 6 x 10 cell.
HFONT CreateFontIndirect(const LOGFONT* logfont);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face);

// Draws `len` bytes at (x, y) placed by the text alignment; OPAQUE mode
// fills the text cell with the background colour first. With TA_UPDATECP
// the current position is used and moved.
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int len);
// As TextOut; ETO_OPAQUE fills `rect` with the background colour,
// ETO_CLIPPED keeps the text inside `rect`; `dx` (optional) gives each
// character's advance.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT len,
                const int* dx);
DWORD GetTextExtent(HDC dc, LPCSTR text, int len);  // width | height << 16
BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int len, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
// Copies the selected font's face name; returns its length.
int GetTextFace(HDC dc, int size, LPSTR face);
// Advances of the characters first..last into widths[0..last-first].
BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths);

// Formats text in `rect`: DT_LEFT/DT_CENTER/DT_RIGHT, DT_TOP/DT_VCENTER/
// DT_BOTTOM (single line), DT_SINGLELINE, DT_WORDBREAK, DT_EXPANDTABS,
// DT_NOCLIP, DT_CALCRECT (measure only: sets rect's right and bottom),
// DT_NOPREFIX ("&x" otherwise underlines x and "&&" shows one "&").
// `len` -1: up to the terminating zero. Returns the height of the text.
int DrawText(HDC dc, LPCSTR text, int len, RECT* rect, UINT format);
