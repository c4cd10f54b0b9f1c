/*
 * Ties the application to a shell it holds only by reference, so the caller must keep that shell
 * alive while the application runs.
 */
#include "platform/programs/progman/progman_app.h"

#include "platform/programs/progman/progman_texts.h"
#include "platform/programs/progman/progman_window.h"

ProgmanApp::ProgmanApp(ProgramShell& shell, HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
    : TApplication(kProgmanTitle, instance, previous, commandLine, show), shell_(shell) {}

void ProgmanApp::InitMainWindow() { MainWindow = new ProgmanWindow(shell_); }
