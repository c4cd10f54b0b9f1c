// The class library's application: name, main window, accelerator table,
// status, and the order of start-up: construction, first-instance set-up
// (only when no previous instance runs), per-instance set-up (when the
// status is still 0: main-window construction, creation, show), then Run.
#pragma once

#include "platform/framework/window.h"

// Status when the main window cannot be created.
constexpr int EM_INVALIDMAINWINDOW = -5;

class TApplication {
 public:
  TApplication(const char* name, HINSTANCE instance = 0, HINSTANCE previousInstance = 0,
               LPSTR commandLine = nullptr, int showCommand = SW_SHOWNORMAL);
  virtual ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Finishes construction. C++ cannot reach a derived class's operations
  // from the base constructor, so the program calls this right after
  // constructing its application object: InitApplication when there is no
  // previous instance, then InitInstance when Status is 0.
  void Initialize();

  virtual void InitApplication();
  // Calls InitMainWindow, creates the main window (Status becomes
  // EM_INVALIDMAINWINDOW when that fails) and shows it with nCmdShow.
  virtual void InitInstance();
  // Builds the main-window object; the default is a plain TWindow.
  virtual void InitMainWindow();
  // The message loop when Status is 0, else the error report. Returns the
  // exit code (WM_QUIT's, or 0 after the report's Yes).
  virtual int Run();

  // The main window's close check.
  virtual bool CanClose();
  // Turns keys into commands with HAccTable against the main window;
  // the keys it leaves go through the dialog keyboard of the active window
  // when that window asked for one (TWindow::EnableKBHandler). True when
  // the message was handled (the loop then neither translates nor
  // dispatches it).
  virtual bool ProcessAppMsg(MSG& msg);
  // "Error code = %d. Continue?": No ends the process with the code.
  virtual void Error(int code);
  // Runs a modal dialog object (see TDialog::Execute) and then deletes it:
  // the application owns the object from the call on. Gives the dialog's
  // result (IDOK or IDCANCEL); a dialog that could not be made (the dialog
  // manager says why on stderr) and a null object count as IDCANCEL.
  virtual int ExecDialog(TWindow* dialog);

  const char* Name = nullptr;
  TWindow* MainWindow = nullptr;
  HACCEL HAccTable = 0;
  int Status = 0;
  HINSTANCE hInstance = 0;
  HINSTANCE hPrevInstance = 0;
  LPSTR lpCmdLine = nullptr;
  int nCmdShow = SW_SHOWNORMAL;

 protected:
  virtual int MessageLoop();
  // The accelerator table's part of ProcessAppMsg.
  bool ProcessAccels(MSG& msg);
  // The dialog keyboard's part: a keyboard message of the active window
  // (or of a window inside it) whose object called EnableKBHandler goes
  // through IsDialogMessage.
  bool ProcessKBHandlerMsg(MSG& msg);
};

// The application object of the process (the last one constructed).
extern TApplication* Application;
