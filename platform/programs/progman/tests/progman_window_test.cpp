// progman's main window in this process, headless, in a private session:
// the DDE conversation as a table of the messages its client receives, a
// sender that is not the client ignored, groups and items in the lists,
// ShowGroup, items started by double-click and Enter in their folders, a
// failed start reported, a screenshot, and groups and items deleted by the
// Delete key, the File menu and DDE requests.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/user/resources/icons.h"
#include "platform/kernel/clock.h"
#include "platform/programs/progman/progman_icon.h"
#include "platform/programs/progman/progman_window.h"
#include "platform/programs/progman/tests/child_process.h"
#include "platform/programs/progman/tests/temp_folder.h"
#include "platform/session/atoms.h"
#include "platform/session/global_memory.h"
#include "platform/session/session.h"
#include "platform/programs/progman/desktop_entries.h"
#include "platform/testing/script.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/menus/menus.h"
#include "platform/user/message_box_hook.h"
#include "platform/user/messages.h"
#include "platform/testing/testing.h"

namespace {

// One DDE message as the client got it, with lParam split into its halves. In the answer to an
// initiate they are the two atoms; in the answer to an execute they are the status word and the
// handle of the block.
struct Received {
  UINT message;
  HWND from;
  WORD low;
  WORD high;
};
// These two lists are globals because the callbacks that fill them get no pointer to the fixture.
// SetUp empties both, so no test sees the entries of an earlier one.
std::vector<Received> received;
std::vector<std::string> boxes;

// Both the client and the stranger have this window procedure, and the receiving window is not
// recorded, so an answer to either of them shows up in the list.
LRESULT ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DDE_ACK || message == WM_DDE_TERMINATE) {
    received.push_back({message, wParam, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam))});
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Returns IDOK at once in place of a modal box, so a reported failure cannot stop the test waiting
// for a key.
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
  boxes.push_back(std::string(caption) + ": " + text);
  return IDOK;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgmanWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = &ResetToHeadless();
    SetVirtualClock(DosDate{1993, 6, 14, 1}, DosTime{9, 0, 0, 0});
    RegisterStandardControls();
    received.clear();
    boxes.clear();
    SetMessageBoxImplementation(&RecordBox);
    ASSERT_EQ(mkdir((temp_.path() + "/session").c_str(), 0700), 0);
    setenv("PLATFORM_SESSION_DIR", (temp_.path() + "/session").c_str(), 1);
    setenv("PLATFORM_DRIVE_C", (temp_.path() + "/c").c_str(), 1);
    ASSERT_TRUE(JoinSession("progman_window_tests")) << SessionError();
    ShellFolders folders{temp_.path() + "/data/platform-progman", temp_.path() + "/data/applications",
                         temp_.path() + "/data/desktop-directories", temp_.path() + "/config/merged"};
    shell_ = std::make_unique<ProgramShell>(folders);
    window_ = new ProgmanWindow(*shell_);
    ASSERT_TRUE(window_->Create());
    window_->Show(SW_SHOWNORMAL);

    WNDCLASS wc;
    wc.lpfnWndProc = ClientProc;
    wc.lpszClassName = "RecordingClient";
    RegisterClass(&wc);
    client_ = CreateWindow("RecordingClient", "client", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
    stranger_ = CreateWindow("RecordingClient", "stranger", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  }
  void TearDown() override {
    delete window_;
    SetMessageBoxImplementation(nullptr);
    ResetToHeadless();
    UseRealClock();
    LeaveSession();
    unsetenv("PLATFORM_SESSION_DIR");
    unsetenv("PLATFORM_DRIVE_C");
  }

  // Initiates a conversation; the window that answered.
  HWND Initiate(const char* app = "progman", const char* topic = "progman") {
    // A null name travels as atom 0, which in DDE matches any application or any topic.
    const ATOM a = app ? GlobalAddAtom(app) : 0, t = topic ? GlobalAddAtom(topic) : 0;
    // SendMessage returns only after the windows have handled the broadcast, so an answer is
    // already in the list and no pumping is needed.
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client_, MAKELPARAM(a, t));
    if (a) GlobalDeleteAtom(a);
    if (t) GlobalDeleteAtom(t);
    // Only the last recorded message is looked at. If nobody answers but an ACK from before is
    // still last, that old server is returned, so a test that expects no answer must clear the
    // list first.
    if (received.empty() || received.back().message != WM_DDE_ACK) return 0;
    // The atoms in the ACK were added by the answering side for the receiver, who has to delete
    // them.
    GlobalDeleteAtom(received.back().low);
    GlobalDeleteAtom(received.back().high);
    return received.back().from;
  }

  // Posts the commands as a DDE execute and pumps until they are handled. The block stays the
  // sender's: it is returned so that a test can match it with the ACK and free it. A zero sender
  // means client_.
  HGLOBAL Execute(HWND server, const std::string& text, HWND from = 0) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    // The handle travels in the high word of lParam and comes back in the high word of the ACK,
    // which is how a test tells which request was answered.
    PostMessage(server, WM_DDE_EXECUTE, from ? from : client_, MAKELPARAM(0, block));
    PumpMessages();
    return block;
  }

  // Reads a list box through its messages, so tests see what is displayed and not what the shell
  // has stored.
  std::vector<std::string> Rows(int id) {
    std::vector<std::string> rows;
    const HWND list = GetDlgItem(window_->HWindow, id);
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // LB_GETTEXT is not told the size of the buffer, so a row must fit in 255 characters and the
      // closing null.
      char row[256] = {};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(row));
      rows.push_back(row);
    }
    return rows;
  }

  // Puts the probe program into a folder of drive C; its DOS path.
  std::string InstallProbe(const std::string& folder) {
    const std::string linux = temp_.path() + "/c/" + folder;
    EXPECT_EQ(std::system(("mkdir -p '" + linux + "' && cp '" + START_PROBE + "' '" + linux + "/probe.exe'").c_str()), 0);
    return "C:\\" + folder + "\\probe.exe";
  }

  // Every file the shell keeps or publishes, one path a line.
  std::string ShellFiles() { return FilesUnder(temp_.path() + "/data") + FilesUnder(temp_.path() + "/config"); }

  HeadlessDisplay* display_ = nullptr;
  TempFolder temp_;
  std::unique_ptr<ProgramShell> shell_;
  ProgmanWindow* window_ = nullptr;
  HWND client_ = 0;
  HWND stranger_ = 0;
};

// The task bar shows the shell by its own icon, not the generic one.
TEST_F(ProgmanWindowTest, TheWindowCarriesTheShellsOwnIcon) {
  const HICON icon = static_cast<HICON>(GetClassWord(window_->HWindow, GCW_HICON));
  EXPECT_EQ(icon, LoadIcon(0, ProgmanIconName()));
  EXPECT_NE(icon, LoadIcon(0, MAKEINTRESOURCE(IDI_APPLICATION)));
  EXPECT_NE(icon, 0);
}

TEST_F(ProgmanWindowTest, AConversationInMessages) {
  const HWND server = Initiate();
  ASSERT_NE(server, 0);
  // The conversation is held by a child of the main window, so ending it can destroy that child
  // and leave the main window alone.
  EXPECT_NE(server, window_->HWindow);
  EXPECT_EQ(GetParent(server), window_->HWindow);
  const HGLOBAL good = Execute(server, "[CreateGroup(A)]");
  // A slash is not allowed in a group name, so this request is the one refused.
  const HGLOBAL bad = Execute(server, "[CreateGroup(A/B)]");
  PostMessage(server, WM_DDE_TERMINATE, client_, 0);
  PumpMessages();
  // The atoms in the first row are copied from what arrived, as their values are not fixed; only
  // the message and the sender are really tested there. Reading received[0] relies on the ASSERT
  // above, since a server was returned only if an ACK was recorded. 0x8000 is the accepted bit of
  // a DDE status word, and 0x0000 is a refusal.
  const std::vector<Received> expected = {
      {WM_DDE_ACK, server, received[0].low, received[0].high},
      {WM_DDE_ACK, server, 0x8000, good},
      {WM_DDE_ACK, server, 0x0000, bad},
      {WM_DDE_TERMINATE, server, 0, 0},
  };
  ASSERT_EQ(received.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(received[i].message, expected[i].message) << i;
    EXPECT_EQ(received[i].from, expected[i].from) << i;
    EXPECT_EQ(received[i].low, expected[i].low) << i;
    EXPECT_EQ(received[i].high, expected[i].high) << i;
  }
  EXPECT_FALSE(IsWindow(server));  // the conversation window is gone
  GlobalFree(good);
  GlobalFree(bad);
  // Each conversation has a window of its own.
  const HWND first = Initiate(nullptr, nullptr);
  // The application name matches in upper case too, although the other conversations ask for it in
  // lower case.
  const HWND second = Initiate("PROGMAN", nullptr);
  EXPECT_TRUE(first && second && first != second);
  // Without this the ACK of the second conversation would still be last, and the unanswered
  // initiate below would return that window instead of 0.
  received.clear();
  EXPECT_EQ(Initiate("other", "progman"), 0);
  EXPECT_TRUE(received.empty());
}

TEST_F(ProgmanWindowTest, OnlyTheConversationsClientIsHeard) {
  const HWND server = Initiate();
  received.clear();
  // The stranger posts to a window whose conversation was opened by client_, so only the sender in
  // wParam tells the two apart.
  const HGLOBAL block = Execute(server, "[CreateGroup(Intruder)]", stranger_);
  PostMessage(server, WM_DDE_TERMINATE, stranger_, 0);
  PumpMessages();
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(shell_->State().groups.empty());
  // The text has 23 characters, so with its null the block must still measure 24 bytes.
  EXPECT_EQ(GlobalSize(block), 1u + std::string("[CreateGroup(Intruder)]").size());  // not freed by the server
  EXPECT_TRUE(IsWindow(server));
  GlobalFree(block);
}

TEST_F(ProgmanWindowTest, GroupsAndItemsInTheListsAndShowGroup) {
  const HWND server = Initiate();
  Execute(server, "[CreateGroup(Accessories)][AddItem(C:\\W\\write.exe,Write)][AddItem(C:\\W\\paint.exe,Paint)]"
                  "[CreateGroup(Games)][AddItem(C:\\G\\sol.exe,Solitaire)]");
  EXPECT_EQ(Rows(ProgmanWindow::kGroupListId), (std::vector<std::string>{"Accessories", "Games"}));
  // The group made last is on view.
  EXPECT_EQ(Rows(ProgmanWindow::kItemListId), std::vector<std::string>{"Solitaire"});
  // Minimized first, so that ShowGroup has something to restore. The name in capitals below must
  // still find the group Accessories.
  ShowWindow(window_->HWindow, SW_MINIMIZE);
  Execute(server, "[ShowGroup(ACCESSORIES,1)]");
  const HWND groups = GetDlgItem(window_->HWindow, ProgmanWindow::kGroupListId);
  EXPECT_EQ(SendMessage(groups, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Rows(ProgmanWindow::kItemListId), (std::vector<std::string>{"Write", "Paint"}));
  EXPECT_FALSE(IsIconic(window_->HWindow));
  EXPECT_EQ(GetActiveWindow(), window_->HWindow);
  EXPECT_EQ(GetFocus(), GetDlgItem(window_->HWindow, ProgmanWindow::kItemListId));
  // Choosing a group by hand shows its items.
  SendMessage(groups, LB_SETCURSEL, 1, 0);
  // LB_SETCURSEL does not notify the parent, so the notification a real click would cause is sent
  // by hand, with the list in the low word and the code in the high word.
  SendMessage(window_->HWindow, WM_COMMAND, ProgmanWindow::kGroupListId, MAKELPARAM(groups, LBN_SELCHANGE));
  EXPECT_EQ(Rows(ProgmanWindow::kItemListId), std::vector<std::string>{"Solitaire"});
  // And by keyboard: Tab to the groups, a row up, Enter back to the items.
  const HWND items = GetDlgItem(window_->HWindow, ProgmanWindow::kItemListId);
  // ShowGroup left the focus on the items, so Tab leads to the groups. Row 1, Games, is selected
  // there, and one Up reaches row 0, Accessories.
  PressKey(VK_TAB);
  PumpMessages();
  EXPECT_EQ(GetFocus(), groups);
  PressKey(VK_UP);
  PumpMessages();
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_EQ(GetFocus(), items);
  EXPECT_EQ(Rows(ProgmanWindow::kItemListId), (std::vector<std::string>{"Write", "Paint"}));
  PressKey(VK_TAB);
  PumpMessages();
  EXPECT_EQ(GetFocus(), groups);

  const std::string png = std::string(SCREENSHOT_FOLDER) + "/progman.png";
  std::string error;
  EXPECT_TRUE(SaveWindowPng(window_->HWindow, png, &error)) << error;
}

// The installer accepts group names of up to 31 characters; such a name,
// of wide letters, is shown whole in the Groups list, and so is its label.
TEST_F(ProgmanWindowTest, AThirtyOneCharacterGroupNameIsNotCutOff) {
  const std::string name = "WIDE MAW GROUP OF MY REMINDERS!";
  ASSERT_EQ(name.size(), 31u);
  Execute(Initiate(), "[CreateGroup(Quillet)][CreateGroup(" + name + ")][AddItem(C:\\Q\\quillet.exe,Quillet)]");
  ASSERT_EQ(Rows(ProgmanWindow::kGroupListId), (std::vector<std::string>{"Quillet", name}));
  const HWND groups = GetDlgItem(window_->HWindow, ProgmanWindow::kGroupListId);
  const HDC dc = GetDC(groups);
  const HFONT font = static_cast<HFONT>(SendMessage(groups, WM_GETFONT, 0, 0));
  // A null answer to WM_GETFONT means the list draws in the system font, which a fresh DC already
  // has. Any other font must be selected, or the width measured would not be that of the row.
  if (font) SelectObject(dc, font);
  SIZE text{};
  GetTextExtentPoint(dc, name.c_str(), static_cast<int>(name.size()), &text);
  ReleaseDC(groups, dc);
  RECT client;
  GetClientRect(groups, &client);
  // The row's text starts 2 pixels in; room for a scroll bar stays too.
  EXPECT_GE(client.right - client.left - GetSystemMetrics(SM_CXVSCROLL), 2 + text.cx + 2);
  // The item list keeps a useful width beside it.
  RECT items;
  GetClientRect(GetDlgItem(window_->HWindow, ProgmanWindow::kItemListId), &items);
  EXPECT_GE(items.right - items.left, 120);

  const std::string png = std::string(SCREENSHOT_FOLDER) + "/progman-long-group.png";
  std::string error;
  EXPECT_TRUE(SaveWindowPng(window_->HWindow, png, &error)) << error;
}

TEST_F(ProgmanWindowTest, DoubleClickAndEnterStartTheItemInItsFolder) {
  const std::string one = InstallProbe("ONE");
  const std::string two = InstallProbe("TWO");
  Execute(Initiate(), "[CreateGroup(P)][AddItem(" + one + ",One)][AddItem(" + two + ",Two)]");
  const HWND items = GetDlgItem(window_->HWindow, ProgmanWindow::kItemListId);
  // Two clicks at one point make the double-click. The point lies in the first row, which is item
  // One.
  ClickClient(items, 10, 5);
  ClickClient(items, 10, 5);
  PumpMessages();
  // The started program runs on its own, so its file is polled for. It must hold the Linux path of
  // the item's folder, which shows where the program was started.
  EXPECT_TRUE(EventuallyTrue([&] { return Read(temp_.path() + "/c/ONE/probe.txt") == temp_.path() + "/c/ONE"; }));

  SetActiveWindow(client_);
  SetActiveWindow(window_->HWindow);  // the focus comes back to the items
  // Down moves from One to Two. This works only if activating the window gave the focus back to
  // the item list.
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_TRUE(EventuallyTrue([&] { return Read(temp_.path() + "/c/TWO/probe.txt") == temp_.path() + "/c/TWO"; }));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ProgmanWindowTest, AnItemThatCannotStartIsReported) {
  // No folder GONE is ever made on this test's drive C, so the start has to fail.
  Execute(Initiate(), "[CreateGroup(P)][AddItem(C:\\GONE\\gone.exe,Gone)]");
  SetFocus(GetDlgItem(window_->HWindow, ProgmanWindow::kItemListId));
  PressKey(VK_RETURN);
  PumpMessages();
  ASSERT_EQ(boxes.size(), 1u);
  // A search from position 0 that must also match there is a test of the beginning only; the
  // reason after the line break is left open.
  EXPECT_EQ(boxes[0].rfind("Program Manager: Cannot run Gone.\n", 0), 0u) << boxes[0];
}

// A key pressed with Alt held, at the active window (the menu bar's keys).
void PressWithAlt(HeadlessDisplay& display, UINT key) {
  const HWND top = GetActiveWindow();
  display.KeyDown(top, VK_MENU);
  display.KeyDown(top, key);
  display.KeyUp(top, key);
  display.KeyUp(top, VK_MENU);
}

// The open message box: its caption and text ("caption: text"); "" when
// the active window is no box.
std::string OpenBox() {
  const HWND box = GetActiveWindow();
  for (const WindowInfo& w : WindowTree())
    if (w.parent == box && w.className == "STATIC" && !w.text.empty()) {
      char caption[128] = {};
      GetWindowText(box, caption, sizeof caption);
      return std::string(caption) + ": " + w.text;
    }
  return "";
}

// The Delete key and File > Delete, each from either list, answered No
// (the default, by Enter or N) and Yes in the dialog manager's own box, as
// one story on three groups. After each step: the question asked, the two
// lists, and the selection.
TEST_F(ProgmanWindowTest, DeleteKeyAndFileMenuAskThenDeleteTheSelectedGroupOrItem) {
  SetMessageBoxImplementation(&ShowMessageBox);
  Execute(Initiate(),
          "[CreateGroup(Accessories)][AddItem(C:\\W\\write.exe,Write)][AddItem(C:\\W\\paint.exe,Paint)]"
          "[AddItem(C:\\W\\clock.exe,Clock)][CreateGroup(Games)][AddItem(C:\\G\\sol.exe,Solitaire)]"
          "[AddItem(C:\\G\\hearts.exe,Hearts)][CreateGroup(Empty)][ShowGroup(Accessories,1)]");
  const HWND groups = GetDlgItem(window_->HWindow, ProgmanWindow::kGroupListId);
  const HWND items = GetDlgItem(window_->HWindow, ProgmanWindow::kItemListId);
  ASSERT_EQ(GetFocus(), items);
  const std::string paintEntry =
      "./applications/" + ItemFileName(ProgramGroup{"Accessories", {}}, ProgramItem{"", "Paint", "", 0}) + "\n";
  ASSERT_NE(FilesUnder(temp_.path() + "/data").find(paintEntry), std::string::npos);

  enum class Way { DeleteKey, FileMenu };
  struct Step {
    UINT before;  // a key pressed first (0: none): moves the selection or the focus
    Way way;
    UINT answer;  // the key that answers the box
    const char* question;
    std::vector<std::string> groupRows;
    std::vector<std::string> itemRows;
    int selectedGroup;
    int selectedItem;
  };
  const std::vector<std::string> all = {"Accessories", "Games", "Empty"};
  const std::vector<std::string> accessories = {"Write", "Paint", "Clock"};
  const Step steps[] = {
      {VK_DOWN, Way::DeleteKey, VK_RETURN, "Delete: Delete the item \"Paint\" from the group \"Accessories\"?", all,
       accessories, 0, 1},
      {0, Way::DeleteKey, 'N', "Delete: Delete the item \"Paint\" from the group \"Accessories\"?", all, accessories,
       0, 1},
      {0, Way::DeleteKey, 'Y', "Delete: Delete the item \"Paint\" from the group \"Accessories\"?", all,
       {"Write", "Clock"}, 0, 1},
      {0, Way::FileMenu, 'Y', "Delete: Delete the item \"Clock\" from the group \"Accessories\"?", all, {"Write"}, 0,
       0},
      {VK_TAB, Way::DeleteKey, 'N', "Delete: Delete the group \"Accessories\" and its item?", all, {"Write"}, 0, 0},
      {VK_DOWN, Way::FileMenu, 'Y', "Delete: Delete the group \"Games\" and its 2 items?", {"Accessories", "Empty"},
       {}, 1, -1},
      {VK_TAB, Way::DeleteKey, 'Y', "Delete: Delete the group \"Empty\"?", {"Accessories"}, {"Write"}, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.question);
    if (step.before) PressKey(step.before);
    PumpMessages();
    std::string asked;
    Script script(*display_);
    if (step.way == Way::FileMenu) script.Then([] { PressKey('D'); });
    script.Then([&] {
      asked = OpenBox();
      PressKey(step.answer);
    });
    if (step.way == Way::DeleteKey)
      PressKey(VK_DELETE);
    else
      PressWithAlt(*display_, 'F');
    PumpMessages();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(asked, step.question);
    EXPECT_EQ(Rows(ProgmanWindow::kGroupListId), step.groupRows);
    EXPECT_EQ(Rows(ProgmanWindow::kItemListId), step.itemRows);
    EXPECT_EQ(SendMessage(groups, LB_GETCURSEL, 0, 0), step.selectedGroup);
    EXPECT_EQ(SendMessage(items, LB_GETCURSEL, 0, 0), step.selectedItem);
  }
  EXPECT_TRUE(boxes.empty());
  // Saved as every change is, and the menu files of what went are gone.
  EXPECT_EQ(Read(shell_->GroupsFilePath()),
            "platform-progman groups 1\ngroup\tAccessories\nitem\tC:\\W\\write.exe\tWrite\t\t0\n");
  const ProgramGroup left{"Accessories", {ProgramItem{"", "Write", "", 0}}};
  const std::string stem = GroupFileStem(left);
  EXPECT_EQ(ShellFiles(), "./applications/" + ItemFileName(left, left.items[0]) + "\n./desktop-directories/" + stem +
                              ".directory\n./platform-progman/groups\n./merged/" + stem + ".menu\n");
}

// With no group there is nothing to delete: File > Delete is greyed and
// the Delete key asks nothing.
TEST_F(ProgmanWindowTest, NothingToDeleteAsksNothing) {
  HMENU file = GetSubMenu(GetMenu(window_->HWindow), 0);
  ASSERT_NE(file, 0);
  SendMessage(window_->HWindow, WM_INITMENUPOPUP, file, 0);
  EXPECT_TRUE(GetMenuState(file, ProgmanWindow::kDeleteCommand, MF_BYCOMMAND) & MF_GRAYED);
  PressKey(VK_DELETE);
  PumpMessages();
  EXPECT_TRUE(boxes.empty());
  Execute(Initiate(), "[CreateGroup(A)]");
  SendMessage(window_->HWindow, WM_INITMENUPOPUP, file, 0);
  EXPECT_FALSE(GetMenuState(file, ProgmanWindow::kDeleteCommand, MF_BYCOMMAND) & MF_GRAYED);
}

// DeleteGroup and DeleteItem over DDE: acknowledged positively when done,
// negatively when there is no such group or item; the lists follow.
TEST_F(ProgmanWindowTest, DeleteRequestsAreAcknowledgedAndTheListsFollow) {
  const HWND server = Initiate();
  struct Case {
    const char* request;
    WORD status;
    std::vector<std::string> groupRows;
    std::vector<std::string> itemRows;
  };
  const Case cases[] = {
      {"[CreateGroup(A)][AddItem(C:\\A\\one.exe,One)][AddItem(C:\\A\\two.exe,Two)][CreateGroup(B)]", 0x8000,
       {"A", "B"}, {}},
      {"[DeleteGroup(b)]", 0x8000, {"A"}, {"One", "Two"}},  // the group on view went: the one in its place shows
      {"[DeleteGroup(B)]", 0x0000, {"A"}, {"One", "Two"}},
      {"[DeleteItem(One)]", 0x0000, {"A"}, {"One", "Two"}},  // B was the group to act on, and it is gone
      {"[ShowGroup(A,1)][DeleteItem(ONE)]", 0x8000, {"A"}, {"Two"}},
      {"[DeleteItem(One)]", 0x0000, {"A"}, {"Two"}},
      {"[DeleteItem(../Two)]", 0x0000, {"A"}, {"Two"}},
      {"[DeleteGroup(A,1)]", 0x8000, {}, {}},
  };
  for (const Case& c : cases) {
    received.clear();
    const HGLOBAL block = Execute(server, c.request);
    ASSERT_EQ(received.size(), 1u) << c.request;
    EXPECT_EQ(received[0].low, c.status) << c.request;
    EXPECT_EQ(received[0].high, block) << c.request;
    GlobalFree(block);
    EXPECT_EQ(Rows(ProgmanWindow::kGroupListId), c.groupRows) << c.request;
    EXPECT_EQ(Rows(ProgmanWindow::kItemListId), c.itemRows) << c.request;
  }
  EXPECT_EQ(ShellFiles(), "./platform-progman/groups\n");
}

}  // namespace
