/*
 * Decides which code page the process uses and finds character boundaries under it. The choice
 * lives in one atomic, filled from the environment on the first query unless it was set explicitly
 * before; the overloads without a page argument read it on each call. The boundary functions rest
 * on a single test, whether a whole UTF-8 sequence starts at a given byte, so that stepping
 * forwards, stepping backwards and counting agree on where characters lie. The conversions and the
 * pointer-based calls are built on top of them.
 */
#include "platform/kernel/code_page.h"

#include <strings.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/kernel/codepage1252.h"

namespace {

struct SettingName {
  const char* name;
  CodePage page;
};

constexpr SettingName kSettingNames[] = {
    {"1252", CodePage::Windows1252}, {"cp1252", CodePage::Windows1252}, {"windows-1252", CodePage::Windows1252},
    {"utf-8", CodePage::Utf8},       {"utf8", CodePage::Utf8},          {"65001", CodePage::Utf8},
};

CodePage FromLocale(const char* charset) {
  // A null or unrecognized character set means Windows-1252.
  return charset && (strcasecmp(charset, "UTF-8") == 0 || strcasecmp(charset, "utf8") == 0) ? CodePage::Utf8
                                                                                            : CodePage::Windows1252;
}

// 0 until chosen; then the code page's number.
std::atomic<UINT> chosen{0};
std::once_flag fromEnvironment;

}  // namespace

CodePageChoice ChooseCodePage(const char* setting, const char* localeCharset) {
  CodePageChoice choice;
  choice.page = FromLocale(localeCharset);
  // An empty setting counts as unset, so the locale's page stands and there is no complaint.
  if (!setting || !*setting) return choice;
  for (const SettingName& known : kSettingNames) {
    if (strcasecmp(known.name, setting) == 0) {
      choice.page = known.page;
      return choice;
    }
  }
  choice.complaint = "PLATFORM_CODEPAGE must be 1252 or utf-8; the locale's character set is used";
  return choice;
}

const char* LocaleCharset() {
  // The locale's name says it (language_TERRITORY.charset@modifier): read
  // from the variables in the C library's order rather than by loading the
  // locale, whose tables a program would then carry for nothing.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* name = std::getenv(variable);
    if (!name || !*name) continue;
    const char* dot = std::strchr(name, '.');
    // The first variable that is not empty decides, even if it names no character set: LC_ALL=C
    // gives "" although LANG may be en_US.UTF-8.
    if (!dot) return "";
    // The view stops before any modifier, so "de_DE.UTF-8@euro" yields "UTF-8". It is not
    // NUL-ended there, which is why the comparisons below check the size and use strncasecmp.
    const std::string_view charset(dot + 1, std::strcspn(dot + 1, "@"));
    return charset.size() == 5 && strncasecmp(charset.data(), "utf-8", 5) == 0   ? "UTF-8"
           : charset.size() == 4 && strncasecmp(charset.data(), "utf8", 4) == 0 ? "UTF-8"
                                                                                : "";
  }
  return "";
}

CodePage PlatformCodePage() {
  // Once a page is chosen this load is all a call costs; call_once is reached only while the value
  // is still 0.
  UINT page = chosen.load(std::memory_order_acquire);
  if (page != 0) return static_cast<CodePage>(page);
  std::call_once(fromEnvironment, [] {
    const CodePageChoice choice = ChooseCodePage(std::getenv("PLATFORM_CODEPAGE"), LocaleCharset());
    if (choice.complaint) std::fprintf(stderr, "%s\n", choice.complaint);
    UINT expected = 0;
    // Only a value still at 0 is replaced, so a SetPlatformCodePage that runs during the
    // environment lookup wins. The reload below then returns whichever page was stored.
    chosen.compare_exchange_strong(expected, static_cast<UINT>(choice.page), std::memory_order_acq_rel);
  });
  return static_cast<CodePage>(chosen.load(std::memory_order_acquire));
}

// Calling this before the first query also keeps the environment from being consulted, since the
// stored value is no longer 0.
void SetPlatformCodePage(CodePage page) { chosen.store(static_cast<UINT>(page), std::memory_order_release); }

namespace {

// UTF-8 continuation bytes have the bit form 10xxxxxx, 0x80 to 0xBF.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at `at` when it is a whole, shortest
// one; 0 otherwise (the byte is then a character by itself).
std::size_t SequenceAt(std::string_view text, std::size_t at) {
  std::size_t next = at;
  return NextUtf8CodePoint(text, next) == kBrokenUtf8 ? 0 : next - at;
}

}  // namespace

std::size_t NextCharBoundary(std::string_view text, std::size_t at, CodePage page) {
  if (at >= text.size()) return text.size();
  if (page == CodePage::Windows1252 || static_cast<unsigned char>(text[at]) < 0x80) return at + 1;
  const std::size_t length = SequenceAt(text, at);
  // A byte that starts no whole sequence counts as one character, so the result always advances:
  // C3 A9 moves by 2, a C3 followed by 41 by 1.
  return at + (length ? length : 1);
}

std::size_t PreviousCharBoundary(std::string_view text, std::size_t at, CodePage page) {
  if (at == 0) return 0;
  if (at > text.size()) at = text.size();
  if (page == CodePage::Windows1252 || static_cast<unsigned char>(text[at - 1]) < 0x80) return at - 1;
  // A sequence ending at `at` begins with the first byte before it that is
  // no continuation byte, at most four bytes back; any other byte stands
  // alone, as reading forwards finds it.
  for (std::size_t back = 1; back <= 4 && back <= at; ++back) {
    const std::size_t start = at - back;
    if (IsContinuation(static_cast<unsigned char>(text[start]))) continue;
    // The sequence must end exactly at `at`. In 41 C3 A9 with at = 3, the lead C3 is two back and
    // its length is 2, so the answer is 1. In C3 A9 A9 the lead is three back but its length is
    // still 2, so the last A9 stands alone and the answer is 2.
    if (SequenceAt(text, start) == back) return start;
    break;
  }
  return at - 1;
}

std::size_t CharBoundaryAtOrBefore(std::string_view text, std::size_t at, CodePage page) {
  if (at >= text.size()) return text.size();
  // A byte that is no continuation byte cannot lie inside a sequence, so it is a boundary without
  // further search.
  if (page == CodePage::Windows1252 || !IsContinuation(static_cast<unsigned char>(text[at]))) return at;
  // Inside a sequence only when one begins up to three bytes before and
  // reaches past `at`.
  for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
    const std::size_t start = at - back;
    if (IsContinuation(static_cast<unsigned char>(text[start]))) continue;
    // SequenceAt gives 0 for a broken sequence, which makes this test fail and leaves `at` as the
    // boundary. For C3 A9 with at = 1, 0 + 2 reaches past 1, so the cut moves back to 0.
    return start + SequenceAt(text, start) > at ? start : at;
  }
  return at;
}

bool IsCharBoundary(std::string_view text, std::size_t at, CodePage page) {
  // The end of the text is a boundary; an offset beyond it is not, because the search would clamp
  // it to the size.
  return at <= text.size() && CharBoundaryAtOrBefore(text, at, page) == at;
}

// ASCII, a byte a character, is stepped over here; only the rest is
// decoded.
std::size_t CharCount(std::string_view text, CodePage page) {
  if (page == CodePage::Windows1252) return text.size();
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count)
    at = static_cast<unsigned char>(text[at]) < 0x80 ? at + 1 : NextCharBoundary(text, at, page);
  return count;
}

std::size_t BytesOfChars(std::string_view text, std::size_t count, CodePage page) {
  if (page == CodePage::Windows1252) return count < text.size() ? count : text.size();
  std::size_t at = 0;
  // Stops at whichever comes first, the count or the end of the text, so a count that is too large
  // gives text.size().
  for (; count > 0 && at < text.size(); --count)
    at = static_cast<unsigned char>(text[at]) < 0x80 ? at + 1 : NextCharBoundary(text, at, page);
  return at;
}

char32_t CharAt(std::string_view text, std::size_t at, std::size_t& length, CodePage page) {
  // The byte is read without a range check: `at` must be less than text.size().
  const auto byte = static_cast<unsigned char>(text[at]);
  length = 1;
  if (byte < 0x80) return byte;
  if (page == CodePage::Utf8) {
    std::size_t next = at;
    const char32_t code = NextUtf8CodePoint(text, next);
    if (code != kBrokenUtf8) {
      length = next - at;
      return code;
    }
  }
  return UnicodeFrom1252(byte);
}

std::size_t NextCharBoundary(std::string_view text, std::size_t at) {
  return NextCharBoundary(text, at, PlatformCodePage());
}
std::size_t PreviousCharBoundary(std::string_view text, std::size_t at) {
  return PreviousCharBoundary(text, at, PlatformCodePage());
}
std::size_t CharBoundaryAtOrBefore(std::string_view text, std::size_t at) {
  return CharBoundaryAtOrBefore(text, at, PlatformCodePage());
}
bool IsCharBoundary(std::string_view text, std::size_t at) { return IsCharBoundary(text, at, PlatformCodePage()); }
std::size_t CharCount(std::string_view text) { return CharCount(text, PlatformCodePage()); }
std::size_t BytesOfChars(std::string_view text, std::size_t count) {
  return BytesOfChars(text, count, PlatformCodePage());
}

std::string Utf8FromAnsi(std::string_view text, CodePage page) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    const char32_t code = CharAt(text, at, length, page);
    if (length > 1) {
      out.append(text.substr(at, length));
    } else if (code != 0 || text[at] == '\0') {
      // A code of 0 is kept only when the byte really is NUL; otherwise it marks an unassigned
      // byte, which is skipped here, whereas AnsiToOem keeps it.
      AppendUtf8(out, code);
    }
    at += length;
  }
  return out;
}

std::string AnsiFromUtf8(std::string_view text, CodePage page) {
  if (page == CodePage::Windows1252) return Cp1252FromUtf8(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    // A broken sequence adds nothing to the output, but `at` has still moved past it.
    if (NextUtf8CodePoint(text, at) != kBrokenUtf8) out.append(text.substr(start, at - start));
  }
  return out;
}

std::string Utf8FromAnsi(std::string_view text) { return Utf8FromAnsi(text, PlatformCodePage()); }
std::string AnsiFromUtf8(std::string_view text) { return AnsiFromUtf8(text, PlatformCodePage()); }

LPSTR AnsiNext(LPCSTR current) {
  if (!current || !*current) return const_cast<LPSTR>(current);
  // A sequence is at most four bytes: that much is enough to look at, and
  // the NUL ends it earlier.
  std::size_t size = 0;
  while (size < 4 && current[size]) ++size;
  return const_cast<LPSTR>(current + NextCharBoundary(std::string_view(current, size), 0));
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current) {
  // A null `current`, or one at or before `start`, gives `start` back. Otherwise both must point
  // into the same text, since their difference becomes a length.
  if (!start || !current || current <= start) return const_cast<LPSTR>(start);
  const std::string_view before(start, static_cast<std::size_t>(current - start));
  // The view ends at `current`, so if that lies in the middle of a sequence, the cut sequence is
  // not recognized and the step back is a single byte.
  return const_cast<LPSTR>(start + PreviousCharBoundary(before, before.size()));
}
