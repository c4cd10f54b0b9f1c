// ScopedCodePage: the platform's code page set for the life of a scope and
// the one before put back, so that a test means the same whatever locale
// it runs in.
#pragma once

#include "platform/kernel/code_page.h"

class ScopedCodePage {
 public:
  explicit ScopedCodePage(CodePage page) : previous_(PlatformCodePage()) { SetPlatformCodePage(page); }
  ~ScopedCodePage() { SetPlatformCodePage(previous_); }
  ScopedCodePage(const ScopedCodePage&) = delete;
  ScopedCodePage& operator=(const ScopedCodePage&) = delete;

 private:
  CodePage previous_;
};
