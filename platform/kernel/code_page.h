// The platform's ANSI code page: the character set of every 8-bit text a
// program hands the platform or gets from it (window texts, typed
// characters, the clipboard, what GDI draws, the files it writes).
//
// Two are known. Windows-1252, the period's own, one byte per character;
// and UTF-8, which the platform's later family took on as a process code
// page of its own, where a character takes one to four bytes and the same
// 8-bit calls carry any text. The choice, made once per process:
//   - PLATFORM_CODEPAGE, when set and not empty: 1252 (or cp1252,
//     windows-1252) or utf-8 (or utf8, 65001), either case;
//   - else the user's locale (LC_ALL, LC_CTYPE, LANG): UTF-8 where its
//     character set is UTF-8, Windows-1252 otherwise (C, POSIX, Latin-1).
// A value of PLATFORM_CODEPAGE it does not know is said once on stderr and
// the locale decides.
//
// Under UTF-8 a character is a whole, shortest-form sequence; any other
// byte (a stray continuation byte, a cut or overlong sequence: text written
// in Windows-1252) is a character of one byte, so that every position of
// every text lies between two characters or inside exactly one, and the
// helpers below never stop, never split a sequence and never lose a byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/kernel/types.h"

enum class CodePage : UINT { Windows1252 = 1252, Utf8 = 65001 };

// The code page of this process (chosen on the first call; thread-safe).
CodePage PlatformCodePage();
// Sets it from now on, as PLATFORM_CODEPAGE would (tests; a program that
// must write period text).
void SetPlatformCodePage(CodePage page);

// The choice the rules above make for these values (null: unset), with
// `complaint` set to the line to print for a value that is not known.
struct CodePageChoice {
  CodePage page = CodePage::Windows1252;
  const char* complaint = nullptr;
};
CodePageChoice ChooseCodePage(const char* setting, const char* localeCharset);

// "UTF-8" when the user's locale (LC_ALL, else LC_CTYPE, else LANG, the
// first set and not empty) names the UTF-8 character set, else "". The
// locale of the process itself is left as it is.
const char* LocaleCharset();

// Character boundaries in `text` under `page` (or the platform's code page).
// Positions are byte offsets from 0 to text.size().

// The end of the character that begins at `at` (at < size: at + 1 to at + 4).
std::size_t NextCharBoundary(std::string_view text, std::size_t at, CodePage page);
std::size_t NextCharBoundary(std::string_view text, std::size_t at);
// The start of the character that ends at the boundary `at` (at > 0).
std::size_t PreviousCharBoundary(std::string_view text, std::size_t at, CodePage page);
std::size_t PreviousCharBoundary(std::string_view text, std::size_t at);
// `at` itself when it is a boundary, else the start of the character it
// lies in: the longest whole-character prefix of at most `at` bytes
// (at >= size gives size). This is where a limit in bytes cuts the text.
std::size_t CharBoundaryAtOrBefore(std::string_view text, std::size_t at, CodePage page);
std::size_t CharBoundaryAtOrBefore(std::string_view text, std::size_t at);
bool IsCharBoundary(std::string_view text, std::size_t at, CodePage page);
bool IsCharBoundary(std::string_view text, std::size_t at);
// The number of characters.
std::size_t CharCount(std::string_view text, CodePage page);
std::size_t CharCount(std::string_view text);
// The bytes of the first `count` characters (all of them when fewer).
std::size_t BytesOfChars(std::string_view text, std::size_t count, CodePage page);
std::size_t BytesOfChars(std::string_view text, std::size_t count);

// The Unicode character of the character that begins at `at`, with its
// length in bytes. A byte that is no UTF-8 sequence, and every byte under
// Windows-1252, reads as its Windows-1252 character (0 for the five bytes
// that set leaves unassigned).
char32_t CharAt(std::string_view text, std::size_t at, std::size_t& length, CodePage page);

// Text between the code page and the UTF-8 of the system around the
// platform (native titles, typed text, the native clipboard, a terminal).
// To UTF-8: under UTF-8 the text as it is, a byte that is no sequence as
// its Windows-1252 character; under Windows-1252 each byte's character.
// The five unassigned bytes are dropped either way.
std::string Utf8FromAnsi(std::string_view text, CodePage page);
std::string Utf8FromAnsi(std::string_view text);
// From UTF-8: every whole character under UTF-8, those Windows-1252 holds
// under it; the rest, and broken sequences, are dropped.
std::string AnsiFromUtf8(std::string_view text, CodePage page);
std::string AnsiFromUtf8(std::string_view text);

// The period's calls for the same, on NUL-ended text: the next character
// (the end stays where it is) and the previous one (`start` stays).
LPSTR AnsiNext(LPCSTR current);
LPSTR AnsiPrev(LPCSTR start, LPCSTR current);
