/*
 * Captures a window by running xwd on the session's display, then reading the scratch file back
 * through ReadXwd. A surface of width 0 stands for failure, and XwdScreenshotWhen relies on that
 * to retry.
 */
#include "platform/testing/xwd_screenshot.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/testing/xwd_image.h"

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Surface XwdScreenshot(XvfbSession& x, const std::string& windowId, const std::string& scratchFile) {
  Surface image;
  // Returning here also keeps a dump left in the scratch file by an earlier call from being taken
  // for a new one.
  if (x.Run({"xwd", "-silent", "-id", windowId, "-out", scratchFile}).status != 0) return image;
  std::string error;
  if (!ReadXwd(ReadWholeFile(scratchFile), &image, &error)) return Surface{};
  return image;
}

Surface XwdScreenshotWhen(XvfbSession& x, const std::string& windowId, const std::string& scratchFile,
                          const std::function<bool(const Surface&)>& ok, int timeoutMs) {
  Surface shot;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // At least one screenshot is taken even with a timeout of 0, and `ok` is not called for a failed
  // one.
  do {
    shot = XwdScreenshot(x, windowId, scratchFile);
    if (shot.width > 0 && ok(shot)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return shot;
}
