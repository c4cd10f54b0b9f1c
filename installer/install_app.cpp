/*
 * Supplies the framework with the main window and a keyboard filter that acts only while that
 * window exists and is active.
 */
#include "installer/install_app.h"

#include "installer/install_texts.h"
#include "installer/install_window.h"
#include "platform/user/dialogs/dialogs.h"

InstallApp::InstallApp(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand)
    : TApplication(install_texts::kWindowTitle, instance, previousInstance, commandLine, showCommand) {}

void InstallApp::InitMainWindow() { MainWindow = new InstallWindow(); }

bool InstallApp::ProcessAppMsg(MSG& msg) {
  const HWND window = MainWindow ? MainWindow->HWindow : 0;
  // True means IsDialogMessage has already processed the message, so it must not be dispatched
  // again.
  return window && GetActiveWindow() == window && IsDialogMessage(window, &msg);
}
