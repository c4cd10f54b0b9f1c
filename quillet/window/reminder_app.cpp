#include "quillet/window/reminder_app.h"

#include <cstdio>
#include <cstdlib>

#include "quillet/window/main_window.h"
#include "quillet/window/reminder_ids.h"
#include "quillet/window/reminder_state.h"
#include "quillet/window/reminder_texts.h"
#include "quillet/resources/quillet_resources.h"

ReminderApp::ReminderApp(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand)
    : TApplication(texts::kApplicationName, instance, previousInstance, commandLine, showCommand),
      state_(std::make_unique<ReminderState>()) {}

// The windows work on the state until they are gone, so the main window
// goes first (the library's destructor would release it after the state).
ReminderApp::~ReminderApp() {
  delete MainWindow;
  MainWindow = nullptr;
}

void ReminderApp::InitApplication() { FirstInstance = true; }

void ReminderApp::InitInstance() {
  TApplication::InitInstance();
  HAccTable = LoadAccelerators(hInstance, kQuickKeysName);
}

void ReminderApp::InitMainWindow() {
  if (!FirstInstance) {
    // Another copy runs: it brings its window back, and this one ends
    // before making any window. Its store is dropped unwritten.
    PostMessage(HWND_BROADCAST, RestoreMessage, 0, 0);
    std::fflush(nullptr);
    std::exit(0);
  }
  MainWindow = new ::MainWindow(*state_);
}

// The library's loop when the status is 0; otherwise its error report
// ("Error code = -5. Continue?"), whose No ends the program with the status.
int ReminderApp::Run() { return TApplication::Run(); }
