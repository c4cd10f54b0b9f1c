// The installer on a fresh headless platform, in a private session folder,
// with its files in temporary folders (install_folders.h), message boxes
// answered by script, and scripted Program Manager servers
// (scripted_server.h).
//
//   StartInstaller   the application object and its window, as the
//                    program makes them (the initiate runs in there)
//   Pump             the program's message loop until nothing is left or
//                    the quit message comes ("quit" in the event log)
//   PressInstall     a click on Install, then Pump
//   EndInstaller     the application object goes, as at the end of WinMain
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installer/install_app.h"
#include "installer/install_window.h"
#include "installer/tests/install_folders.h"
#include "installer/tests/scripted_server.h"
#include "platform/session/session.h"
#include "platform/user/message_box_hook.h"
#include "platform/testing/testing.h"

struct ShownBox {
  std::string text;
  std::string caption;
  UINT type;
};

inline std::vector<ShownBox>& ShownBoxes() {
  static std::vector<ShownBox> boxes;
  return boxes;
}

// A message box runs its own loop: messages already posted are handled
// while it is open.
inline int ScriptedBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  ShownBoxes().push_back(ShownBox{text ? text : "", caption ? caption : "", type});
  Events().push_back(std::string("box ") + (text ? text : ""));
  PumpMessages();
  return IDOK;
}

class InstallerTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::random_device random;
    sessionDir_ = std::filesystem::temp_directory_path() / ("installer-session-" + std::to_string(random()));
    std::filesystem::create_directory(sessionDir_);
    std::filesystem::permissions(sessionDir_, std::filesystem::perms::owner_all);
    setenv("PLATFORM_SESSION_DIR", sessionDir_.c_str(), 1);
    ASSERT_TRUE(JoinSession("installer_tests")) << SessionError();
    ResetToHeadless();
    SetMessageBoxImplementation(&ScriptedBox);
    ShownBoxes().clear();
    Events().clear();
    folders.WriteSources("program", "help", "");
  }

  void TearDown() override {
    EndInstaller();
    RemoveServers();
    SetMessageBoxImplementation(nullptr);
    ResetToHeadless();
    LeaveSession();
    unsetenv("PLATFORM_SESSION_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(sessionDir_, ignored);
  }

  // A scripted server window that lives until the end of the test.
  ScriptedServer& AddServer(const ScriptedServer& script) {
    ScriptedServer& server = servers.emplace_back(script);
    EXPECT_NE(CreateScriptedServer(server), 0);
    return server;
  }
  void RemoveServers() {
    for (ScriptedServer& server : servers) DestroyWindow(server.hwnd);
    servers.clear();
  }

  void StartInstaller() {
    app = std::make_unique<InstallApp>(1, 0, nullptr, SW_SHOWNORMAL);
    app->Initialize();
    window = static_cast<InstallWindow*>(app->MainWindow);
    ASSERT_NE(window, nullptr);
  }

  void Pump() {
    MSG msg;
    while (!quit && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        Events().push_back("quit");
        break;
      }
      if (!app || !app->ProcessAppMsg(msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
    FlushDisplay();
  }

  void PressInstall() {
    ClickClient(window->InstallButton->HWindow, 30, 12);
    Pump();
  }
  void PressCancel() {
    ClickClient(window->CancelButton->HWindow, 30, 12);
    Pump();
  }

  void EndInstaller() {
    if (!app) return;
    app.reset();
    window = nullptr;
    PumpMessages();  // the servers' share of the ending
  }

  HWND Self() const { return window ? window->HWindow : 0; }

  InstallFolders folders;
  std::deque<ScriptedServer> servers;
  std::unique_ptr<InstallApp> app;
  InstallWindow* window = nullptr;
  bool quit = false;

 private:
  std::filesystem::path sessionDir_;
};
