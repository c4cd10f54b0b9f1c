#include "installer/install_window.h"

#include <vector>

#include "installer/install_entries.h"
#include "installer/install_texts.h"
#include "installer/installer_icon.h"
#include "platform/framework/application.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/code_page.h"
#include "platform/user/resources/icons.h"
#include "platform/user/constants.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"

namespace {

// The window: 300 by 250 pixels at 50, 50 on the screen.
constexpr int kWindowX = 50;
constexpr int kWindowY = 50;
constexpr int kWindowWidth = 300;
constexpr int kWindowHeight = 250;

// Every control starts its own group; only the buttons and entries take
// the focus with Tab.
void StartGroup(TControl* control) { control->Attr.Style |= WS_GROUP; }
void NoTabStop(TControl* control) { control->Attr.Style &= ~static_cast<DWORD>(WS_TABSTOP); }

}  // namespace

BEGIN_MESSAGE_TABLE(InstallWindow, TWindow)
  ON_CHILD(kInstallButtonId, IdInstall)
  ON_CHILD(kCancelButtonId, IdCancel)
  ON_MESSAGE(WM_DDE_ACK, WMDdeAck)
  ON_MESSAGE(WM_DDE_TERMINATE, WMDdeTerminate)
  ON_MESSAGE(WM_TIMER, WMTimer)
  ON_MESSAGE(WM_DESTROY, WMDestroy)
END_MESSAGE_TABLE

InstallWindow::InstallWindow() : TWindow(nullptr, install_texts::kWindowTitle) {
  Attr.X = kWindowX;
  Attr.Y = kWindowY;
  Attr.W = kWindowWidth;
  Attr.H = kWindowHeight;
  // Constructed in creation order, which is also the tab order.
  InstallButton = new TButton(this, kInstallButtonId, install_texts::kInstallButton, 50, 175, 75, 25, true);
  CancelButton = new TButton(this, kCancelButtonId, install_texts::kCancelButton, 175, 175, 75, 25);
  DirectoryLabel = new TStatic(this, kDirectoryLabelId, install_texts::kDirectoryLabel, 10, 10, 100, 15);
  GroupLabel = new TStatic(this, kGroupLabelId, install_texts::kGroupLabel, 10, 70, 100, 15);
  ProgressText = new TStatic(this, kProgressTextId, install_texts::kProgressStart, 100, 130, 100, 15);
  // TEdit's limit counts the terminating NUL.
  DirectoryEdit = new TEdit(this, kDirectoryEditId, install_texts::kDefaultDirectory, 20, 25, 250, 25,
                            kDirectoryLimit + 1);
  GroupEdit = new TEdit(this, kGroupEditId, install_texts::kDefaultGroup, 20, 85, 250, 25, kGroupLimit + 1);
  for (TControl* control : std::vector<TControl*>{InstallButton, CancelButton, DirectoryLabel, GroupLabel,
                                                  ProgressText, DirectoryEdit, GroupEdit})
    StartGroup(control);
  for (TControl* control : std::vector<TControl*>{DirectoryLabel, GroupLabel, ProgressText}) NoTabStop(control);
}

InstallWindow::~InstallWindow() {
  // The quit paths end the loop with the window still up, and the class
  // library takes it down without its destroy message reaching us: end the
  // conversation here so that Program Manager is not left waiting.
  Conversation.End();
}

// The window class as the framework registers it, with the installer's own
// icon for the task bar.
void InstallWindow::GetWindowClass(WNDCLASS& wc) {
  TWindow::GetWindowClass(wc);
  wc.hIcon = LoadIcon(Application ? Application->hInstance : 0, InstallerIconName());
}

void InstallWindow::SetupWindow() {
  TWindow::SetupWindow();
  // The labels above the entries are 15 pixels high, less than the system
  // font's 16-pixel cell, whose descenders would then be cut and touch the
  // entry's border below. A font of a 13-pixel cell fits with room to spare.
  for (TControl* label : {DirectoryLabel, GroupLabel})
    SendMessage(label->HWindow, WM_SETFONT, GetStockObject(ANSI_VAR_FONT), FALSE);
  SetFocus(InstallButton->HWindow);
  Conversation.Start(HWindow);
}

void InstallWindow::IdCancel(TMessage&) { PostQuitMessage(0); }

void InstallWindow::IdInstall(TMessage&) {
  if (installing_) return;
  installing_ = true;
  RunInstallation();
  installing_ = false;
}

void InstallWindow::RunInstallation() {
  const std::string directoryText = DirectoryTextFrom(EntryText(*DirectoryEdit, kDirectoryLimit));
  const std::string groupText = EntryText(*GroupEdit, kGroupLimit);
  if (HasCommandDelimiter(directoryText)) return RefuseEntry(*DirectoryEdit, install_texts::kDirectoryRefused);
  if (HasCommandDelimiter(groupText)) return RefuseEntry(*GroupEdit, install_texts::kGroupRefused);

  const InstallOutcome outcome = InstallFiles(directoryText, [this](const std::string& text) { ShowProgress(text); });
  if (outcome.failure != InstallFailure::None) return ReportFailure(outcome, directoryText);
  Conversation.SendGroupCommand(groupText, outcome.programPath);
}

std::string InstallWindow::EntryText(const TEdit& edit, int limit) {
  // The limit counts characters, of one to four bytes each under UTF-8.
  std::vector<char> text(static_cast<std::size_t>(GetWindowTextLength(edit.HWindow)) + 1, '\0');
  const int got = GetWindowText(edit.HWindow, text.data(), static_cast<int>(text.size()));
  const std::string_view whole(text.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  return std::string(whole.substr(0, BytesOfChars(whole, static_cast<std::size_t>(limit))));
}

void InstallWindow::RefuseEntry(TEdit& edit, const char* text) {
  MessageBox(HWindow, text, install_texts::kWindowTitle, MB_OK | MB_ICONEXCLAMATION);
  SetFocus(edit.HWindow);
  edit.SetSelection(0, -1);
}

void InstallWindow::ReportFailure(const InstallOutcome& outcome, const std::string& directoryText) {
  struct FailureBox {
    InstallFailure failure;
    std::string text;
    const char* caption;
  };
  // A file failure names the file and the cause, so that the user can
  // mend it (free some space, unlock a file) and install again.
  std::string fileDetail;
  if (!outcome.failedFile.empty()) fileDetail += "\n" + outcome.failedFile;
  if (!outcome.cause.empty()) fileDetail += "\n" + outcome.cause;
  const FailureBox boxes[] = {
      {InstallFailure::SourceFile, install_texts::kSourceFileError + fileDetail, install_texts::kFileErrorCaption},
      {InstallFailure::DestinationFile, install_texts::kDestinationFileError + fileDetail,
       install_texts::kFileErrorCaption},
      {InstallFailure::Directory, install_texts::kDirectoryErrorPrefix + directoryText,
       install_texts::kDirectoryErrorCaption},
  };
  for (const FailureBox& box : boxes)
    if (box.failure == outcome.failure) MessageBox(HWindow, box.text.c_str(), box.caption, MB_OK | MB_ICONHAND);
  PostQuitMessage(0);
}

void InstallWindow::ShowProgress(const std::string& text) {
  // Most blocks leave the share where it was; writing and painting the same
  // text again would change nothing on the screen and cost most of the copy.
  if (text == ProgressText->GetText()) return;
  ProgressText->SetText(text);
  UpdateWindow(ProgressText->HWindow);
  // A look at the queue that takes nothing lets the platform present the
  // new text (at most once a display frame) without handling any input.
  MSG nothing;
  PeekMessage(&nothing, ProgressText->HWindow, WM_PAINT, WM_PAINT, PM_NOREMOVE);
}

void InstallWindow::WMDdeAck(TMessage& msg) { Conversation.OnAck(msg.WParam, msg.LParam); }

void InstallWindow::WMDdeTerminate(TMessage& msg) { Conversation.OnTerminate(msg.WParam); }

void InstallWindow::WMTimer(TMessage& msg) { Conversation.OnTimer(msg.WParam); }

void InstallWindow::WMDestroy(TMessage& msg) {
  Conversation.End();
  TWindow::WMDestroy(msg);
}
