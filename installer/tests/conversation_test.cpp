// The installer's conversation with Program Manager, against scripted
// servers in the test: who answers, what is sent in which order, which
// replies count, who frees what.
#include <functional>

#include "installer/group_command.h"
#include "installer/install_texts.h"
#include "installer/tests/installer_fixture.h"
#include "platform/session/atoms.h"
#include "platform/session/global_memory.h"

namespace {

using Steps = std::vector<std::function<void(InstallerTest&)>>;

// Named steps let a row of the table below read as the sequence of what the user and the server
// do.
void Install(InstallerTest& t) { t.PressInstall(); }
void Cancel(InstallerTest& t) { t.PressCancel(); }
// The close is posted, so nothing happens to the window until the pump reads the queue.
void CloseWindow(InstallerTest& t) {
  PostMessage(t.Self(), WM_CLOSE, 0, 0);
  t.Pump();
}
// The terminate comes from the test and not from the server's script, so its event is logged by
// hand. The flag marks the server as gone: the rows that use this step expect one "A -> TERMINATE"
// and no second one when the installer answers. It acts for the first server added, which suits
// rows with a single server.
void FirstServerTerminates(InstallerTest& t) {
  ScriptedServer& server = t.servers.front();
  server.terminated = true;
  Events().push_back(server.name + " -> TERMINATE");
  PostMessage(t.Self(), WM_DDE_TERMINATE, server.hwnd, 0);
  t.Pump();
}

// One row of the table. The servers are added in the order given, which puts the last one on top,
// where the broadcast reaches it first.
struct ConversationCase {
  const char* name;
  std::vector<ScriptedServer> servers;
  Steps steps;
  std::vector<std::string> events;  // including the end of the installer
};

// With `answers` false the window receives the initiate and stays silent. Later tests use such a
// window as a stranger that has a real handle.
ScriptedServer Server(const char* name, ExecuteReply reply, bool answers = true) {
  ScriptedServer s;
  s.name = name;
  s.reply = reply;
  s.answersInitiate = answers;
  return s;
}

// A shown box is logged as "box " and its text, so boxes and messages can be compared in one list.
const std::string kComplete = std::string("box ") + install_texts::kInstallationComplete;
const std::string kNoLink = std::string("box ") + install_texts::kNoProgramManager;
const std::string kNotCreated = std::string("box ") + install_texts::kGroupNotCreated;

// "A <- X" is a message that A received, "A -> X" one that it sent. The place of "quit" differs by
// how the installer ends: after an answer or Cancel it comes before the terminate, which is sent
// as the installer goes; when the window is closed, the terminate and its answer come first. In
// the row with two acknowledgements the second finds nothing pending, so there is still one box.
std::vector<ConversationCase> Cases() {
  return {
      {"no server", {}, {}, {kNoLink, "quit"}},
      {"a window that does not answer",
       {Server("A", ExecuteReply::Positive, false)},
       {},
       {"A <- INITIATE", kNoLink, "quit"}},
      {"positive acknowledgement",
       {Server("A", ExecuteReply::Positive)},
       {Install},
       {"A <- INITIATE", "A -> ACK", "A <- EXECUTE", "A -> ACK+", kComplete, "quit", "A <- TERMINATE",
        "A -> TERMINATE"}},
      {"negative acknowledgement",
       {Server("A", ExecuteReply::Negative)},
       {Install},
       {"A <- INITIATE", "A -> ACK", "A <- EXECUTE", "A -> ACK-", kNotCreated, "quit", "A <- TERMINATE",
        "A -> TERMINATE"}},
      {"two acknowledgements, the second while the box is open",
       {Server("A", ExecuteReply::Twice)},
       {Install},
       {"A <- INITIATE", "A -> ACK", "A <- EXECUTE", "A -> ACK+", "A -> ACK+", kComplete, "quit", "A <- TERMINATE",
        "A -> TERMINATE"}},
      {"two servers: the one that answers second is told to terminate",
       {Server("A", ExecuteReply::Positive), Server("B", ExecuteReply::Positive)},
       {Install},
       {"B <- INITIATE", "B -> ACK", "A <- INITIATE", "A -> ACK", "A <- TERMINATE", "A -> TERMINATE",
        "B <- EXECUTE", "B -> ACK+", kComplete, "quit", "B <- TERMINATE", "B -> TERMINATE"}},
      {"the server terminates while the command awaits its answer; Cancel ends",
       {Server("A", ExecuteReply::Never)},
       {Install, FirstServerTerminates, Cancel},
       {"A <- INITIATE", "A -> ACK", "A <- EXECUTE", "A -> TERMINATE", "A <- TERMINATE", "quit"}},
      {"the server terminates before Install: the files are copied, nothing is sent",
       {Server("A", ExecuteReply::Positive)},
       {FirstServerTerminates, Install, Cancel},
       {"A <- INITIATE", "A -> ACK", "A -> TERMINATE", "A <- TERMINATE", "quit"}},
      {"Install twice: one command",
       {Server("A", ExecuteReply::Never)},
       {Install, Install, Cancel},
       {"A <- INITIATE", "A -> ACK", "A <- EXECUTE", "quit", "A <- TERMINATE", "A -> TERMINATE"}},
      {"a server that never answers the command; closing the window ends",
       {Server("A", ExecuteReply::Never)},
       {Install, CloseWindow},
       {"A <- INITIATE", "A -> ACK", "A <- EXECUTE", "A <- TERMINATE", "A -> TERMINATE", "quit"}},
  };
}

TEST_F(InstallerTest, MessageOrders) {
  for (ConversationCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The rows share one fixture, so the log, the boxes and the quit flag of the row before must
    // go first.
    Events().clear();
    ShownBoxes().clear();
    quit = false;
    for (const ScriptedServer& server : c.servers) AddServer(server);
    StartInstaller();
    // The initiate is sent and answered within the start, but the terminate for a second server
    // and the quit message are posted and need the pump.
    Pump();
    // Steps left over once quit has been seen are skipped, as the message loop would be over by
    // then.
    for (auto& step : c.steps)
      if (!quit) step(*this);
    // The comparison has to wait for this: in the rows where quit comes first, the terminate and
    // its answer are logged only as the installer goes.
    EndInstaller();
    EXPECT_EQ(Events(), c.events);
    // Application and topic have the same name, so one lookup covers both. Atoms are counted, and
    // a single missed deletion would keep the name findable.
    EXPECT_EQ(GlobalFindAtom("progman"), 0) << "every atom of the initiate and its answers is deleted";
    // A server window left over would answer the broadcast of the next row.
    RemoveServers();
    std::filesystem::remove_all(folders.Target());
  }
}

TEST_F(InstallerTest, NoServerEndsBeforeAnythingIsCopied) {
  StartInstaller();
  Pump();
  // An assertion that stops the test, because the next lines index the first box.
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text, "Cannot establish DDE link to Program Manager.");
  EXPECT_EQ(ShownBoxes()[0].caption, "Error");
  EXPECT_EQ(ShownBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_TRUE(quit);
  EXPECT_FALSE(std::filesystem::exists(folders.Target()));
}

TEST_F(InstallerTest, OneServerGetsTheGroupCommandAndTheBlockIsFreed) {
  ScriptedServer& a = AddServer(Server("A", ExecuteReply::Positive));
  StartInstaller();
  // No pump is needed before this check: the acknowledgement of an initiate is sent, not posted,
  // so it was handled inside the broadcast.
  EXPECT_EQ(window->Conversation.ServerWindow, a.hwnd);
  EXPECT_EQ(window->Conversation.PendingRequest, 0u);
  EXPECT_EQ(a.client, Self()) << "wParam of the initiate is the installer's window";
  PressInstall();
  ASSERT_EQ(a.commands.size(), 1u);
  EXPECT_EQ(a.commands[0],
            "[CreateGroup(Quillet)][ShowGroup(Quillet,1)]"
            "[AddItem(C:\\QUILLET\\quillet.exe,Quillet,C:\\QUILLET\\quillet.exe,0)]");
  // The command has 110 characters (22 + 22 + 66) and would fit in 111 bytes with its terminator,
  // yet the block has 200. For the longest command the size is its length plus one, see
  // TheLongestCommandTravelsWhole.
  EXPECT_EQ(a.blockSizes[0], 200u);
  // The size of a handle that is no longer valid is 0, which is how these tests see that a block
  // was freed.
  EXPECT_EQ(GlobalSize(a.lastBlock), 0u) << "the block is freed on the acknowledgement";
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text, "Installation Complete");
  EXPECT_EQ(ShownBoxes()[0].caption, "Done");
  EXPECT_EQ(ShownBoxes()[0].type, MB_OK);
  EXPECT_TRUE(quit);
  EXPECT_EQ(ReadBytes(folders.Target() / "quillet.exe"), "program");
}

TEST_F(InstallerTest, NegativeAcknowledgementSaysTheGroupWasNotCreated) {
  ScriptedServer& a = AddServer(Server("A", ExecuteReply::Negative));
  StartInstaller();
  PressInstall();
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text, install_texts::kGroupNotCreated);
  EXPECT_EQ(ShownBoxes()[0].caption, "Error");
  EXPECT_EQ(ShownBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
  // A refusal ends the wait for the command just as a success does, so the block must be freed
  // here too.
  EXPECT_EQ(GlobalSize(a.lastBlock), 0u);
  EXPECT_TRUE(quit);
  EXPECT_EQ(ReadBytes(folders.Target() / "quillet.hlp"), "help") << "the files stay copied";
}

TEST_F(InstallerTest, TwoServersKeepTheFirstAndDeleteAllFourAtoms) {
  ScriptedServer& a = AddServer(Server("A", ExecuteReply::Never));
  // `a` is used after this second call, so the fixture must keep its servers where they are when
  // one is added.
  ScriptedServer& b = AddServer(Server("B", ExecuteReply::Never));
  StartInstaller();
  EXPECT_EQ(window->Conversation.ServerWindow, b.hwnd) << "B is on top, so it answers first";
  // Each of the two answers carries an application atom and a topic atom, which makes the four;
  // the server that is turned away must have its pair deleted too.
  EXPECT_EQ(GlobalFindAtom("progman"), 0);
  // Before the pump the terminate for A is only in the queue.
  Pump();
  EXPECT_TRUE(a.terminated);
  EXPECT_FALSE(b.terminated);
  PressInstall();
  EXPECT_TRUE(a.commands.empty());
  EXPECT_EQ(b.commands.size(), 1u);
}

TEST_F(InstallerTest, OnlyTheServerCanAcknowledgeAndOnlyForOurBlock) {
  ScriptedServer& a = AddServer(Server("A", ExecuteReply::Never));
  // This window does not answer the initiate, so it is no second server, only another sender.
  ScriptedServer& other = AddServer(Server("X", ExecuteReply::Never, false));
  StartInstaller();
  PressInstall();
  // The server never answers, so this block is still the installer's and still pending during the
  // forged replies.
  const HGLOBAL ours = a.lastBlock;
  ASSERT_NE(ours, 0);

  // Another window names our block.
  PostMessage(Self(), WM_DDE_ACK, other.hwnd, MAKELPARAM(0x8000, ours));
  Pump();
  EXPECT_TRUE(ShownBoxes().empty());
  EXPECT_FALSE(quit);
  EXPECT_EQ(GlobalSize(ours), 200u) << "not freed on another window's word";
  // The command must stay pending, or the real answer further down would be ignored.
  EXPECT_EQ(window->Conversation.PendingRequest, WM_DDE_EXECUTE);

  // The server names a block that is not ours.
  const HGLOBAL foreign = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 16);
  // The high bit 0x8000 in the low word means a positive acknowledgement; the high word names the
  // block. Here the sender is right, so the block alone must decide.
  PostMessage(Self(), WM_DDE_ACK, a.hwnd, MAKELPARAM(0x8000, foreign));
  Pump();
  EXPECT_TRUE(ShownBoxes().empty());
  EXPECT_EQ(GlobalSize(foreign), 16u) << "a block we do not own is left alone";
  // GlobalFree returns 0 on success, so this also shows that the block was still valid.
  EXPECT_EQ(GlobalFree(foreign), 0);

  // The real answer.
  PostMessage(Self(), WM_DDE_ACK, a.hwnd, MAKELPARAM(0x8000, ours));
  Pump();
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text, "Installation Complete");
  EXPECT_EQ(GlobalSize(ours), 0u);
  EXPECT_TRUE(quit);
}

TEST_F(InstallerTest, AnAcknowledgementWithNothingPendingTouchesNothing) {
  ScriptedServer& a = AddServer(Server("A", ExecuteReply::Never));
  StartInstaller();
  const ATOM atom = GlobalAddAtom("unrelated");
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 8);
  // The low word is an application atom in the answer to an initiate, and the high word is a block
  // in the answer to an execute. With a real atom and a real block in these places, either
  // mistaken reading would delete something the test can miss.
  PostMessage(Self(), WM_DDE_ACK, a.hwnd, MAKELPARAM(atom, block));
  Pump();
  char name[32] = {};
  EXPECT_GT(GlobalGetAtomName(atom, name, sizeof name), 0u) << "the atom is not deleted";
  EXPECT_EQ(GlobalSize(block), 8u) << "the block is not freed";
  EXPECT_TRUE(ShownBoxes().empty());
  EXPECT_FALSE(quit);
  GlobalDeleteAtom(atom);
  GlobalFree(block);
}

TEST_F(InstallerTest, ATerminateFromAnotherWindowIsIgnored) {
  ScriptedServer& a = AddServer(Server("A", ExecuteReply::Positive));
  ScriptedServer& other = AddServer(Server("X", ExecuteReply::Never, false));
  StartInstaller();
  // Drops the opening exchange, so that the lists below hold just what follows the stray
  // terminate.
  Events().clear();
  PostMessage(Self(), WM_DDE_TERMINATE, other.hwnd, 0);
  Pump();
  EXPECT_EQ(window->Conversation.ServerWindow, a.hwnd);
  EXPECT_TRUE(Events().empty()) << "nobody is answered";
  PressInstall();
  // The list is a variable because the commas in its braces would split the macro's arguments.
  const std::vector<std::string> expected{"A <- EXECUTE", "A -> ACK+", kComplete, "quit"};
  EXPECT_EQ(Events(), expected);
}

TEST_F(InstallerTest, TerminateWhileExecutingLeavesTheWindowUsable) {
  ScriptedServer& a = AddServer(Server("A", ExecuteReply::Never));
  StartInstaller();
  PressInstall();
  PostMessage(Self(), WM_DDE_TERMINATE, a.hwnd, 0);
  // Setting this after the post is early enough, since the message is not handled before the pump.
  a.terminated = true;
  Pump();
  EXPECT_EQ(window->Conversation.ServerWindow, 0);
  // The request stays pending although the server is gone, which is what keeps a second Install
  // from sending the command again.
  EXPECT_EQ(window->Conversation.PendingRequest, WM_DDE_EXECUTE);
  // A late acknowledgement from the server that left counts for nothing.
  PostMessage(Self(), WM_DDE_ACK, a.hwnd, MAKELPARAM(0x8000, a.lastBlock));
  Pump();
  EXPECT_TRUE(ShownBoxes().empty());
  EXPECT_FALSE(quit);
  // Install again copies and sends nothing.
  std::filesystem::remove(folders.Target() / "quillet.exe");
  // The program was removed just before, so its return shows that the copy ran again, while the
  // command count stays at one.
  PressInstall();
  EXPECT_EQ(ReadBytes(folders.Target() / "quillet.exe"), "program");
  EXPECT_EQ(a.commands.size(), 1u);
  PressCancel();
  EXPECT_TRUE(quit);
}

TEST_F(InstallerTest, InstallTwiceCopiesAgainButSendsOneCommand) {
  ScriptedServer& a = AddServer(Server("A", ExecuteReply::Never));
  StartInstaller();
  PressInstall();
  // The changed content makes the second copy visible; without it the first copy would satisfy the
  // check.
  WriteBytes(folders.Target() / "quillet.exe", "changed meanwhile");
  PressInstall();
  EXPECT_EQ(ReadBytes(folders.Target() / "quillet.exe"), "program");
  EXPECT_EQ(a.commands.size(), 1u);
  EXPECT_EQ(window->Conversation.PendingRequest, WM_DDE_EXECUTE);
  EXPECT_FALSE(quit);
}

TEST_F(InstallerTest, TheLongestCommandTravelsWhole) {
  ScriptedServer& a = AddServer(Server("A", ExecuteReply::Positive));
  StartInstaller();
  const std::string directory = "C:\\" + std::string(60, 'D');
  const std::string group(31, 'G');
  ASSERT_EQ(directory.size(), 63u);
  SetWindowText(window->DirectoryEdit->HWindow, directory.c_str());
  SetWindowText(window->GroupEdit->HWindow, group.c_str());
  PressInstall();
  ASSERT_EQ(a.commands.size(), 1u);
  const std::string program = directory + "\\quillet.exe";
  EXPECT_EQ(a.commands[0], GroupCommand(group, program));
  // CreateGroup and ShowGroup take 46 characters each with the group of 31. AddItem takes 172,
  // with the path of 75 characters twice and its title fixed at 7. That makes 264, and the
  // terminator gives the block of 265.
  EXPECT_EQ(a.commands[0].size(), 264u);
  EXPECT_EQ(a.blockSizes[0], 265u);
  EXPECT_EQ(ReadBytes(folders.Drive() / std::string(60, 'D') / "quillet.exe"), "program");
}

TEST_F(InstallerTest, ANeverAnsweredCommandLeavesTheWindowResponsive) {
  ScriptedServer& a = AddServer(Server("A", ExecuteReply::Never));
  StartInstaller();
  PressInstall();
  EXPECT_EQ(GetWindowTextLength(window->ProgressText->HWindow), 9) << "100% Done";
  // The click gives the entry the focus, so that the typed letter goes there while the command is
  // still unanswered.
  ClickClient(window->GroupEdit->HWindow, 5, 5);
  TypeText("X");
  Pump();
  char group[40] = {};
  GetWindowText(window->GroupEdit->HWindow, group, sizeof group);
  EXPECT_NE(std::string(group).find('X'), std::string::npos) << group;
  EXPECT_FALSE(quit);
  PressCancel();
  EXPECT_TRUE(quit);
  EXPECT_TRUE(ShownBoxes().empty());
  EXPECT_EQ(a.commands.size(), 1u);
  EndInstaller();
  // A script that never answers the command still answers a terminate.
  EXPECT_EQ(Events().back(), "A -> TERMINATE") << "the conversation is ended as the installer goes";
}

}  // namespace
