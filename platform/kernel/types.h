// Basic types of the platform, in the shapes of a 16-bit windowing system:
// handles, UINT and WPARAM are 16 bits wide, LPARAM and LRESULT 32 bits.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;
using LONG = std::int32_t;
using BOOL = int;
using WPARAM = std::uint16_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using LPSTR = char*;
using LPCSTR = const char*;

// Every handle is a 16-bit number; 0 names nothing.
using HANDLE = std::uint16_t;
using HWND = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HFONT = HANDLE;
using HBRUSH = HANDLE;
using HPEN = HANDLE;
using HMENU = HANDLE;
using HICON = HANDLE;
using HCURSOR = HANDLE;
using HINSTANCE = HANDLE;
using HACCEL = HANDLE;
using HGLOBAL = HANDLE;
using ATOM = std::uint16_t;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// A negative LONG converts to DWORD with its bits unchanged, so LOWORD(-1) is 0xFFFF.
constexpr WORD LOWORD(DWORD value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(DWORD value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD value) { return static_cast<BYTE>(value & 0xFF); }
constexpr BYTE HIBYTE(WORD value) { return static_cast<BYTE>(value >> 8); }
// MAKELONG(0x5678, 0x1234) is 0x12345678. The high word is widened to unsigned before the shift,
// so its top bit never shifts into a sign. A high word of 0x8000 or more gives a negative result.
constexpr LONG MAKELONG(WORD low, WORD high) {
  return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return MAKELONG(low, high); }

// Red is in the lowest byte: RGB(1, 2, 3) is 0x00030201. The getters below undo this and ignore
// the top byte.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Coordinates are full ints, unlike the 16-bit handles and message words, so packing one into a
// WORD can lose its upper bits.
struct POINT {
  int x = 0;
  int y = 0;
};

struct SIZE {
  int cx = 0;
  int cy = 0;
};

// Right and bottom are exclusive.
struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// The first four fields match the parameters of a WNDPROC in order and type.
struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// Counts the terminating NUL, so a face name has at most 31 characters.
constexpr int LF_FACESIZE = 32;

// All fields start at zero, so a caller sets only what it needs and the face name begins as an
// empty string.
struct LOGFONT {
  std::int16_t lfHeight = 0;
  std::int16_t lfWidth = 0;
  std::int16_t lfEscapement = 0;
  std::int16_t lfOrientation = 0;
  std::int16_t lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};
