/*
 * Takes a program from start-up through its message loop to its exit code. The constructor
 * publishes the object in the global Application, Initialize builds and shows the main window, and
 * Run fetches messages until WM_QUIT. Status links these steps: a nonzero value makes Run report
 * an error instead of looping. A message is dispatched only after the accelerators and the dialog
 * keyboard have both declined it.
 */
#include "platform/framework/application.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/user/dialogs/dialogs.h"

TApplication* Application = nullptr;

TApplication::TApplication(const char* name, HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                           int showCommand)
    : Name(name),
      hInstance(instance),
      hPrevInstance(previousInstance),
      lpCmdLine(commandLine),
      nCmdShow(showCommand) {
  Application = this;
}

TApplication::~TApplication() {
  delete MainWindow;
  MainWindow = nullptr;
  // A later application object may have taken over the global, which must then stay.
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  if (!hPrevInstance) InitApplication();
  // Status is read after InitApplication, so an override can stop start-up by setting it.
  if (Status == 0) InitInstance();
}

void TApplication::InitApplication() {}

void TApplication::InitInstance() {
  InitMainWindow();
  if (!MainWindow || !MainWindow->Create()) {
    Status = EM_INVALIDMAINWINDOW;
    return;
  }
  MainWindow->Show(nCmdShow);
}

void TApplication::InitMainWindow() { MainWindow = new TWindow(nullptr, Name); }

int TApplication::Run() {
  if (Status != 0) {
    Error(Status);
    return 0;
  }
  return MessageLoop();
}

int TApplication::MessageLoop() {
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    if (!ProcessAppMsg(msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // Keeps the low 16 bits as a signed number: 0xFFFB becomes -5.
  return static_cast<std::int16_t>(msg.wParam);
}

// The accelerators go first: the dialog keyboard would hand a function key
// to the focused control, which does not know it.
bool TApplication::ProcessAppMsg(MSG& msg) { return ProcessAccels(msg) || ProcessKBHandlerMsg(msg); }

bool TApplication::ProcessAccels(MSG& msg) {
  if (!HAccTable || !MainWindow || !MainWindow->HWindow) return false;
  return TranslateAccelerator(MainWindow->HWindow, HAccTable, &msg) != 0;
}

bool TApplication::ProcessKBHandlerMsg(MSG& msg) {
  // The range takes in key and character messages, so others never reach IsDialogMessage from
  // here.
  if (msg.message < WM_KEYDOWN || msg.message > WM_SYSCHAR) return false;
  const TWindow* active = TWindow::FromHandle(GetActiveWindow());
  return active && active->IsKBHandler() && IsDialogMessage(active->HWindow, &msg);
}

bool TApplication::CanClose() { return MainWindow ? MainWindow->CanClose() : true; }

void TApplication::Error(int code) {
  char text[64];
  std::snprintf(text, sizeof text, "Error code = %d. Continue?", code);
  if (MessageBox(0, text, "Application Error", MB_YESNO | MB_ICONHAND) == IDNO) {
    std::fflush(nullptr);
    // On POSIX systems the parent process sees just the low 8 bits: -5 arrives as 251.
    std::exit(code);
  }
}

int TApplication::ExecDialog(TWindow* dialog) {
  if (!dialog) return IDCANCEL;
  const std::unique_ptr<TWindow> owned(dialog);  // released however the dialog ends
  const int result = dialog->Execute();
  // Execute gives -1 for a dialog that could not be made.
  return result < 0 ? IDCANCEL : result;
}
