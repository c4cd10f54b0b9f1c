// Screenshots of one window of a private X server (XvfbSession), taken
// with xwd and read into a Surface:
//   ReadWholeFile      a file's bytes ("" when it cannot be read)
//   XwdScreenshot      the window's pixels now
//   XwdScreenshotWhen  the first screenshot a check accepts (programs paint
//                      when they get to it), within a time limit
#pragma once

#include <functional>
#include <string>

#include "platform/gdi/surface.h"
#include "platform/testing/xvfb_session.h"

std::string ReadWholeFile(const std::string& path);

// An empty surface (width 0) when xwd fails or writes what ReadXwd cannot
// read; `scratchFile` holds the dump.
Surface XwdScreenshot(XvfbSession& x, const std::string& windowId, const std::string& scratchFile);

// Screenshots until `ok` holds for one; after `timeoutMs` the last one.
Surface XwdScreenshotWhen(XvfbSession& x, const std::string& windowId, const std::string& scratchFile,
                          const std::function<bool(const Surface&)>& ok, int timeoutMs = 5000);
