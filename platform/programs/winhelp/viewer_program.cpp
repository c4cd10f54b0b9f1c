#include "platform/programs/winhelp/viewer_program.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/kernel/ansi_to_oem.h"
#include "platform/programs/winhelp/viewer_texts.h"
#include "platform/programs/winhelp/viewer_window.h"
#include "platform/session/session.h"
#include "platform/user/user.h"

namespace {

constexpr int kViewerX = 120;
constexpr int kViewerY = 60;
constexpr int kViewerWidth = 560;
constexpr int kViewerHeight = 480;

// File names are UTF-8; the platform's texts are in its code page.
std::string ShownPath(const std::string& path) { return OemToAnsi(path, '?'); }

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

void Report(const std::string& text) {
  MessageBox(0, text.c_str(), viewer_texts::kBoxCaption, MB_OK | MB_ICONHAND);
}

}  // namespace

// Symbolic links and dots in the part of the path that exists are resolved, so that two spellings
// of one file give the same lock name. If that fails, the path is tidied as text.
std::string HelpFileFullPath(const std::string& argument) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(argument, error);
  if (error) return argument;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return (error ? path.lexically_normal() : canonical).string();
}

bool OpenHelpFileOrReport(const std::string& fullPath, HelpFile* file) {
  HelpParseResult result = LoadHelpFile(fullPath);
  if (result.Usable()) {
    *file = std::move(result.file);
    return true;
  }
  std::vector<HelpProblem> fatal;
  for (const HelpProblem& p : result.problems)
    if (p.fatal) fatal.push_back(p);
  if (fatal.size() > 5) fatal.resize(5);
  Report(viewer_texts::kCannotShowFile + ShownPath(fullPath) + ":\n" + ShownPath(DescribeProblems(fatal)));
  return false;
}

bool AskRunningViewer(const std::string& fullPath, ViewerLock& lock, int waitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    if (lock.Acquire(SessionDirectory(), fullPath) != ViewerLock::Outcome::OtherViewer) return false;
    const HWND viewer = lock.PublishedWindow();
    // The answer is checked because a published handle alone does not prove that the file's viewer
    // got the message.
    if (viewer && SendMessage(viewer, kBringForwardMessage, 0, 0) == kBringForwardAnswer) {
      lock.Release();
      return true;
    }
    // The other viewer is still starting (no window yet) or is just ending.
    lock.Release();
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

int RunViewerProgram(const std::string& argument, int show) {
  if (argument.empty()) {
    Report(viewer_texts::kNoFileNamed);
    return 2;
  }
  const std::string fullPath = HelpFileFullPath(argument);
  ViewerLock lock;
  if (AskRunningViewer(fullPath, lock, 5000)) return 0;

  HelpFile file;
  if (!OpenHelpFileOrReport(fullPath, &file)) {
    lock.Release();
    return 1;
  }
  const std::string caption = file.title.empty() ? "Help - " + ShownPath(FileName(fullPath)) : file.title;
  ViewerWindow viewer(std::move(file), caption, true);
  if (!viewer.Create(kViewerX, kViewerY, kViewerWidth, kViewerHeight)) {
    Report(viewer_texts::kNoWindow);
    return 1;
  }
  ShowWindow(viewer.Handle(), show);
  UpdateWindow(viewer.Handle());
  // Until now the lock file holds handle 0, written by Acquire, which keeps a second start waiting
  // and asking again.
  lock.Publish(viewer.Handle());

  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}
