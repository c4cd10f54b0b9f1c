// The installer's one window: two entries (directory and group name), two
// buttons, two labels and the progress text, the installation run by
// Install, and the window side of the conversation with Program Manager.
//
//   controls      created in tab order: Install (default), Cancel, the two
//                 labels, the progress text, the directory and group entries
//   set-up        focus on Install, then the conversation is opened
//   Install       reads and checks the entries, copies the files, sends the
//                 group command; a failure is reported and ends the program
//   Cancel        ends the program; nothing is copied or undone
//   destruction   ends the conversation
#pragma once

#include <string>

#include "installer/install_files.h"
#include "installer/progman_conversation.h"
#include "platform/framework/button.h"
#include "platform/framework/edit.h"
#include "platform/framework/static.h"
#include "platform/framework/window.h"

// Control ids.
inline constexpr int kInstallButtonId = 101;
inline constexpr int kCancelButtonId = 102;
inline constexpr int kDirectoryLabelId = 103;
inline constexpr int kGroupLabelId = 104;
inline constexpr int kDirectoryEditId = 105;
inline constexpr int kGroupEditId = 106;
inline constexpr int kProgressTextId = 107;

class InstallWindow : public TWindow {
 public:
  InstallWindow();
  ~InstallWindow() override;

  void SetupWindow() override;
  void GetWindowClass(WNDCLASS& wc) override;

  TButton* InstallButton;
  TButton* CancelButton;
  TStatic* DirectoryLabel;
  TStatic* GroupLabel;
  TStatic* ProgressText;
  TEdit* DirectoryEdit;
  TEdit* GroupEdit;

  ProgmanConversation Conversation;

  DECLARE_MESSAGE_TABLE(InstallWindow)

 protected:
  void IdInstall(TMessage& msg);
  void IdCancel(TMessage& msg);
  void WMDdeAck(TMessage& msg);
  void WMDdeTerminate(TMessage& msg);
  void WMTimer(TMessage& msg);
  void WMDestroy(TMessage& msg);

 private:
  // Reads and checks the entries, copies, sends the group command.
  void RunInstallation();
  // The entry text, at most `limit` characters.
  static std::string EntryText(const TEdit& edit, int limit);
  // Shows why an entry is refused and puts the focus on it.
  void RefuseEntry(TEdit& edit, const char* text);
  void ReportFailure(const InstallOutcome& outcome, const std::string& directoryText);
  // Writes the progress text and gets it onto the screen while the copy
  // keeps the thread.
  void ShowProgress(const std::string& text);

  // An installation is running: a press that reaches the window meanwhile
  // (a message sent by another program while the progress is presented,
  // or while a message box is open) must not start a second one.
  bool installing_ = false;
};
