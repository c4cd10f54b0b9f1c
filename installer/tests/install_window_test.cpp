// The installer window: its controls, the dialog keyboard, refused
// entries, the failure messages, Cancel, and screenshots.
#include <filesystem>

#include "installer/installer_icon.h"
#include "installer/install_texts.h"
#include "platform/gdi/gdi.h"
#include "platform/user/resources/icons.h"
#include "installer/tests/installer_fixture.h"
#include "installer/tests/test_file_system.h"
#include "platform/testing/scoped_code_page.h"

namespace {

namespace fs = std::filesystem;

// The result holds at most 255 bytes, since one byte of the buffer goes to the terminator. The
// zeroed buffer gives an empty string for a window without text.
std::string TextOf(HWND hwnd) {
  char text[256] = {};
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

// The modifier goes down first and comes up last, so the key is pressed and released while it is
// held. The active window is taken once, so all four events go to the same window even if the key
// changes the activation. Callers run Pump afterwards to let the message loop handle them.
void PressWith(UINT modifier, UINT key) {
  HeadlessDisplay* display = Headless();
  const HWND top = GetActiveWindow();
  display->KeyDown(top, modifier);
  display->KeyDown(top, key);
  display->KeyUp(top, key);
  display->KeyUp(top, modifier);
}

// Pixels of a control that are not the white background.
int InkIn(HWND control) {
  // The count is a rough measure of how much is drawn: a longer text gives a higher number, which
  // is what the screenshot test compares.
  RECT r;
  GetClientRect(control, &r);
  int ink = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) ink += ClientPixel(control, x, y) != RGB(255, 255, 255);
  return ink;
}

// Creates the folder when it is absent and leaves an existing one alone, so a test can save
// straight to the returned path.
std::string ScreenshotPath(const std::string& name) {
  fs::create_directories(SCREENSHOT_DIR);
  return std::string(SCREENSHOT_DIR) + "/" + name;
}

// Adds one server to the fixture for each test. The pointer stays valid until TearDown removes the
// servers, because adding to the end of a deque does not move its elements.
class InstallWindowTest : public InstallerTest {
 public:
  void SetUp() override {
    InstallerTest::SetUp();
    // The base SetUp has to run first: it joins the session and resets the platform in which the
    // server's window is then created.
    server = &AddServer(ScriptedServer{});
    // AddServer stores a copy of its argument, so the reply is set on the stored server through
    // the returned reference. With this setting the installer stays open after an installation,
    // and tests can go on using its window.
    server->reply = ExecuteReply::Never;
  }
  ScriptedServer* server = nullptr;
};

TEST_F(InstallWindowTest, WindowAndControlsAsCreated) {
  StartInstaller();
  Pump();
  RECT outer;
  GetWindowRect(Self(), &outer);
  EXPECT_EQ(outer.left, 50);
  EXPECT_EQ(outer.top, 50);
  EXPECT_EQ(outer.right - outer.left, 300);
  EXPECT_EQ(outer.bottom - outer.top, 250);
  EXPECT_EQ(TextOf(Self()), "Quillet Installation");
  // The task bar shows the installer by its own icon, not the generic one.
  const HICON icon = static_cast<HICON>(GetClassWord(Self(), GCW_HICON));
  EXPECT_EQ(icon, LoadIcon(0, InstallerIconName()));
  EXPECT_NE(icon, LoadIcon(0, MAKEINTRESOURCE(IDI_APPLICATION)));
  // WS_OVERLAPPEDWINDOW is a combination of several bits. Comparing the masked value with the
  // whole constant requires all of them, where a test for non-zero would accept any one.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(Self(), GWL_STYLE)) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);

  struct Control {
    const char* className;
    const char* text;
    int id;
    int x, y, w, h;
    DWORD style;  // beyond WS_CHILD | WS_VISIBLE | WS_GROUP
  };
  const DWORD kEdit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  // The order matters, as children are compared by position. The progress text, 107, therefore
  // stands before the entries 105 and 106.
  const Control expected[] = {
      {"BUTTON", "Install", 101, 50, 175, 75, 25, WS_TABSTOP | BS_DEFPUSHBUTTON},
      {"BUTTON", "Cancel", 102, 175, 175, 75, 25, WS_TABSTOP | BS_PUSHBUTTON},
      {"STATIC", "Directory", 103, 10, 10, 100, 15, SS_LEFT},
      {"STATIC", "Group Name", 104, 10, 70, 100, 15, SS_LEFT},
      {"STATIC", "0% Done", 107, 100, 130, 100, 15, SS_LEFT},
      {"EDIT", "C:\\QUILLET", 105, 20, 25, 250, 25, kEdit},
      {"EDIT", "Quillet", 106, 20, 85, 250, 25, kEdit},
  };
  std::vector<WindowInfo> children;
  for (const WindowInfo& w : WindowTree())
    if (w.parent == Self()) children.push_back(w);
  // Stops the test on a different count, because the loop below indexes expected by the position
  // of the child.
  ASSERT_EQ(children.size(), std::size(expected)) << DescribeWindowTree();
  // The rectangles of the window tree are in screen coordinates and the table is in client
  // coordinates. Subtracting the screen position of client point (0, 0) converts one to the other
  // whatever the frame and caption measure.
  POINT origin{0, 0};
  ClientToScreen(Self(), &origin);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const WindowInfo& got = children[i];
    const Control& want = expected[i];
    SCOPED_TRACE(want.text);
    EXPECT_EQ(got.className, want.className);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.rect.left - origin.x, want.x);
    EXPECT_EQ(got.rect.top - origin.y, want.y);
    EXPECT_EQ(got.rect.right - got.rect.left, want.w);
    EXPECT_EQ(got.rect.bottom - got.rect.top, want.h);
    const DWORD style = want.style | WS_CHILD | WS_VISIBLE | WS_GROUP;
    // The upper half holds the general window styles and the low byte the control's own; bits 8 to
    // 15 are not compared. For Install the two parts are 0x50030000 and 0x01, for an entry
    // 0x50830080 split the same way.
    EXPECT_EQ(got.style & 0xFFFF0000u, style & 0xFFFF0000u) << std::hex << got.style;
    EXPECT_EQ(got.style & 0xFFu, style & 0xFFu) << std::hex << got.style;
  }
}

TEST_F(InstallWindowTest, EntriesTakeAtMostTheirLimits) {
  StartInstaller();
  const std::pair<TEdit*, std::size_t> entries[] = {{window->DirectoryEdit, 63}, {window->GroupEdit, 31}};
  for (const auto& [edit, limit] : entries) {
    SetFocus(edit->HWindow);
    // Selects the whole starting text so that typing replaces it. Otherwise the ten characters of
    // C:\QUILLET would use up part of the limit.
    edit->SetSelection(0, -1);
    TypeText(std::string(80, 'x'));
    Pump();
    EXPECT_EQ(TextOf(edit->HWindow), std::string(limit, 'x'));
  }
}

// Under UTF-8 the limits count characters, and what is typed is installed
// and sent to the shell whole.
TEST_F(InstallWindowTest, UnderUtf8TheEntriesTakeCharactersOfAnyScript) {
  // Set before the installer starts, so that the window and its entries are created under UTF-8
  // too.
  ScopedCodePage page(CodePage::Utf8);
  StartInstaller();
  // One character of three bytes. The 63 characters kept in the directory entry are 189 bytes; a
  // limit that counted bytes would keep only 21 of them.
  const std::string east = "\xE6\x9D\xB1";
  const std::pair<TEdit*, std::size_t> entries[] = {{window->DirectoryEdit, 63}, {window->GroupEdit, 31}};
  for (const auto& [edit, limit] : entries) {
    SetFocus(edit->HWindow);
    edit->SetSelection(0, -1);
    std::string typed, kept;
    for (int i = 0; i < 80; ++i) typed += east;
    for (std::size_t i = 0; i < limit; ++i) kept += east;
    TypeText(typed);
    Pump();
    std::string text(512, '\0');
    // GetWindowText returns the number of bytes copied, and cutting the string to it removes the
    // zero padding that would make the comparison fail.
    text.resize(static_cast<std::size_t>(GetWindowText(edit->HWindow, text.data(), static_cast<int>(text.size()))));
    EXPECT_EQ(text, kept);
  }
  const std::string folder = "C:\\CAF\xC3\x89 " + east, group = east + "\xE4\xBA\xAC";
  for (const auto& [edit, text] : {std::pair{window->DirectoryEdit, folder}, std::pair{window->GroupEdit, group}}) {
    SetFocus(edit->HWindow);
    edit->SetSelection(0, -1);
    TypeText(text);
    Pump();
  }
  PressInstall();
  EXPECT_EQ(ReadBytes(folders.Drive() / ("CAF\xC3\x89 " + east) / "quillet.exe"), "program");
  ASSERT_EQ(server->commands.size(), 1u);
  // The group appears twice, and so does the folder: once in the command line of the item and once
  // in the path of its icon. Both must arrive with their multibyte characters unchanged.
  EXPECT_EQ(server->commands[0], "[CreateGroup(" + group + ")][ShowGroup(" + group + ",1)][AddItem(" + folder +
                                     "\\quillet.exe,Quillet," + folder + "\\quillet.exe,0)]");
}

TEST_F(InstallWindowTest, FocusStartsOnInstallAndTabGoesRound) {
  StartInstaller();
  Pump();
  EXPECT_EQ(GetFocus(), window->InstallButton->HWindow);
  // The ring follows the order of creation and passes over the labels, which have no WS_TABSTOP.
  // It ends on Install, where it began, so the backward round below starts from the same place.
  const HWND order[] = {window->CancelButton->HWindow, window->DirectoryEdit->HWindow, window->GroupEdit->HWindow,
                        window->InstallButton->HWindow};
  for (HWND next : order) {
    PressKey(VK_TAB);
    Pump();
    EXPECT_EQ(GetFocus(), next) << TextOf(next);
  }
  const HWND back[] = {window->GroupEdit->HWindow, window->DirectoryEdit->HWindow, window->CancelButton->HWindow,
                       window->InstallButton->HWindow};
  for (HWND previous : back) {
    PressWith(VK_SHIFT, VK_TAB);
    Pump();
    EXPECT_EQ(GetFocus(), previous) << TextOf(previous);
  }
}

TEST_F(InstallWindowTest, EnterInstallsFromTheButtonAndFromAnEntry) {
  StartInstaller();
  Pump();
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(server->commands.size(), 1u) << "Enter on the focused Install button";
  EXPECT_EQ(ReadBytes(folders.Target() / "quillet.exe"), "program");

  // Without this the program file of the first installation would still be there, and the second
  // check would pass even if Enter in the entry did nothing.
  fs::remove_all(folders.Target());
  PressKey(VK_TAB);
  PressKey(VK_TAB);
  Pump();
  ASSERT_EQ(GetFocus(), window->DirectoryEdit->HWindow);
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(ReadBytes(folders.Target() / "quillet.exe"), "program") << "Enter in an entry: the default button";
  EXPECT_FALSE(quit);
}

TEST_F(InstallWindowTest, EnterOnCancelEndsAndEscapeDoesNothing) {
  StartInstaller();
  Pump();
  // The dialog keyboard turns Escape into a command with the id IDCANCEL, which is 2. The Cancel
  // button has the id 102, so that command does not reach it.
  PressKey(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(quit) << "the window has no IDCANCEL control; Escape ends nothing";
  // One Tab from Install lands on Cancel. Enter then presses the focused button, not the default
  // one.
  PressKey(VK_TAB);
  PressKey(VK_RETURN);
  Pump();
  EXPECT_TRUE(quit);
  EXPECT_FALSE(fs::exists(folders.Target()));
}

TEST_F(InstallWindowTest, CancelBeforeInstallLeavesTheDiskUntouched) {
  StartInstaller();
  PressCancel();
  EXPECT_TRUE(quit);
  EXPECT_TRUE(ShownBoxes().empty());
  // The directory entry still holds its starting value, so this is the folder an installation
  // would have made.
  EXPECT_FALSE(fs::exists(folders.Target()));
  EXPECT_TRUE(server->commands.empty());
}

TEST_F(InstallWindowTest, RefusedEntriesNameTheCharactersAndKeepTheWindow) {
  // Each case spoils one entry and leaves the other good, so the message and the focus show which
  // was refused. Brackets, parentheses and commas delimit the command sent to the server, as in
  // [ShowGroup(Quillet,1)], where names stand unquoted.
  struct Case {
    const char* directory;
    const char* group;
    const char* message;
    bool directoryFocused;
  };
  const Case cases[] = {
      {"C:\\QUIL[LET", "Quillet", install_texts::kDirectoryRefused, true},
      {"C:\\QUILLET]", "Quillet", install_texts::kDirectoryRefused, true},
      {"C:\\QUILLET(1)", "Quillet", install_texts::kDirectoryRefused, true},
      {"C:\\A,B", "Quillet", install_texts::kDirectoryRefused, true},
      {"C:\\\"Q\"", "Quillet", install_texts::kDirectoryRefused, true},
      {"C:\\QUILLET", "Quil(let", install_texts::kGroupRefused, false},
      {"C:\\QUILLET", "Quil]let", install_texts::kGroupRefused, false},
      {"C:\\QUILLET", "Desk,Tools", install_texts::kGroupRefused, false},
      {"C:\\QUILLET", "\"Quillet\"", install_texts::kGroupRefused, false},
      {"C:\\QUILLET", "[Quillet", install_texts::kGroupRefused, false},
  };
  StartInstaller();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.directory) + " / " + c.group);
    // One window serves all the cases, so boxes of earlier cases have to go before the count, and
    // both entries are set anew each time.
    ShownBoxes().clear();
    SetWindowText(window->DirectoryEdit->HWindow, c.directory);
    SetWindowText(window->GroupEdit->HWindow, c.group);
    PressInstall();
    // Must hold before element 0 is read below.
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].text, c.message);
    EXPECT_EQ(ShownBoxes()[0].caption, "Quillet Installation");
    EXPECT_EQ(ShownBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(GetFocus(), (c.directoryFocused ? window->DirectoryEdit : window->GroupEdit)->HWindow);
    EXPECT_FALSE(quit);
    EXPECT_TRUE(fs::is_empty(folders.Drive())) << "nothing is created";
    EXPECT_TRUE(server->commands.empty());
    EXPECT_EQ(TextOf(window->ProgressText->HWindow), "0% Done");
  }
  // Corrected, the same window installs.
  SetWindowText(window->DirectoryEdit->HWindow, "C:\\QUILLET");
  SetWindowText(window->GroupEdit->HWindow, "Quillet");
  PressInstall();
  EXPECT_EQ(server->commands.size(), 1u);
}

TEST_F(InstallWindowTest, EachFailureIsReportedInItsBoxAndEndsTheProgram) {
  struct Case {
    const char* name;
    const char* directory;
    // Prepares the folders of the case before the installer starts. A null entry makes an empty
    // function, which the loop skips.
    std::function<void(const InstallFolders&)> before;
    const char* text;
    const char* caption;
    // The percentage is of all source bytes, here 7 for the program, 4 for the help file and 0 for
    // the data file. A failure at the help file leaves 7 of 11, 63.6 percent, shown as 64; one at
    // the empty data file leaves 11 of 11, so 100.
    const char* progress;  // the last text, kept
  };
  const Case cases[] = {
      {"missing source", "C:\\QUILLET", [](const InstallFolders& f) { fs::remove(f.Source() / "quillet.hlp"); },
       "Source file error\nquillet.hlp\nNo such file or directory", "File Error", "0% Done"},
      {"missing parent", "C:\\NOPE\\QUILLET\\", nullptr, "Can not create directory C:\\NOPE\\QUILLET", "Directory Error",
       "0% Done"},
      {"two trailing backslashes: one stays", "C:\\NOPE\\QUILLET\\\\", nullptr,
       "Can not create directory C:\\NOPE\\QUILLET\\", "Directory Error", "0% Done"},
      {"a file has the target's name", "C:\\QUILLET", [](const InstallFolders& f) { WriteBytes(f.Target(), "x"); },
       "Destination file error\nC:\\QUILLET\\quillet.exe\nNot a directory", "File Error", "0% Done"},
      {"the data file cannot be made",  "C:\\QUILLET",
       [](const InstallFolders& f) { fs::create_directories(f.Target() / "todo.db"); },
       "Destination file error\nC:\\QUILLET\\todo.db\nIs a directory", "File Error", "100% Done"},
      {"the help file is a link planted to another file", "C:\\QUILLET",
       [](const InstallFolders& f) {
         // The folder must exist before the link can be made in it. The other file lies outside
         // the target folder, and the installer is expected to refuse the link instead of writing
         // through it.
         fs::create_directories(f.Target());
         WriteBytes(f.Drive() / "victim", "mine");
         fs::create_symlink(f.Drive() / "victim", f.Target() / "quillet.hlp");
       },
       "Destination file error\nC:\\QUILLET\\quillet.hlp\nPermission denied", "File Error", "64% Done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh folders for each case, so that what an earlier one created or removed cannot affect
    // the next. They take over drive C: and the current folder from those of the fixture.
    InstallFolders caseFolders;
    caseFolders.WriteSources("program", "help", "");
    if (c.before) c.before(caseFolders);
    ShownBoxes().clear();
    // Pump handles no messages while quit is set, so without the reset every case after the first
    // would ignore its click.
    quit = false;
    StartInstaller();
    SetWindowText(window->DirectoryEdit->HWindow, c.directory);
    PressInstall();
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].text, c.text);
    EXPECT_EQ(ShownBoxes()[0].caption, c.caption);
    EXPECT_EQ(ShownBoxes()[0].type, MB_OK | MB_ICONHAND);
    EXPECT_TRUE(quit);
    // The window object outlives the quit message, so its last text can still be read here, but
    // not after EndInstaller.
    EXPECT_EQ(TextOf(window->ProgressText->HWindow), c.progress);
    EXPECT_TRUE(server->commands.empty());
    // Ends the installer while the folders of this case still exist, and before the next
    // StartInstaller builds another application object.
    EndInstaller();
  }
}

TEST_F(InstallWindowTest, APressDuringTheCopyStartsNoSecondOne) {
  // The copy reads blocks of 1024 bytes and then once more to find the end: 6000 bytes take 6 + 1
  // reads, 3000 take 3 + 1, and the empty file takes 1.
  folders.WriteSources(Pattern(6000, 'p'), Pattern(3000, 'h'), "");
  StartInstaller();
  TestFileSystem fileSystem;
  // The size pass takes the first five reads, so the eighth is the third block of the program,
  // well inside the copy.
  fileSystem.stepBeforeRead = 8;
  fileSystem.step = [&] {
    // SendMessage calls the window procedure at once, without the message loop, so this press
    // arrives while the first installation is still running. A second installation would add to
    // the reads and commands counted below.
    SendMessage(Self(), WM_COMMAND, kInstallButtonId, MAKELPARAM(window->InstallButton->HWindow, BN_CLICKED));
  };
  {
    ScopedTestFileSystem scoped(fileSystem);
    PressInstall();
  }
  // Sizes 2 + 2 + 1 reads, copies 7 + 4 + 1: one installation's worth.
  EXPECT_EQ(fileSystem.Reads(), 17);
  EXPECT_EQ(server->commands.size(), 1u);
  EXPECT_EQ(ReadBytes(folders.Target() / "quillet.exe"), Pattern(6000, 'p'));
}

// "Directory" and "Group Name" sit 15 pixels high right above their
// entries: their text, descenders included, fits whole in that height, so
// that the lowest row stays blank and nothing touches the entry's border.
TEST_F(InstallWindowTest, TheEntryLabelsAreNotCutAndKeepClearOfTheEntries) {
  StartInstaller();
  Pump();
  // The labels end exactly where the entries begin: 10 + 15 is 25, and 70 + 15 is 85. No gap in
  // the layout makes up for text that is too tall.
  for (TStatic* label : {window->DirectoryLabel, window->GroupLabel}) {
    const HWND hwnd = label->HWindow;
    RECT client;
    GetClientRect(hwnd, &client);
    ASSERT_EQ(client.bottom - client.top, 15);
    const HDC dc = GetDC(hwnd);
    // A null answer to WM_GETFONT means the system font, which a fresh device context already has.
    // The text is thus measured in the font it is drawn in either way.
    if (const HFONT font = static_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0))) SelectObject(dc, font);
    SIZE cell{};
    const std::string text = TextOf(hwnd);
    GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &cell);
    ReleaseDC(hwnd, dc);
    EXPECT_LT(cell.cy, 15) << text << ": the text's cell is cut by the label";
    // Rows run from 0 to 14, and the last row with ink wins. A label with nothing drawn keeps -1
    // and fails the first of the two checks below.
    int lowestInk = -1;
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < client.right; ++x)
        if (ClientPixel(hwnd, x, y) != RGB(255, 255, 255)) lowestInk = y;
    EXPECT_GT(lowestInk, 8) << text << " is drawn";
    EXPECT_LT(lowestInk, 14) << text << ": its lowest row touches the entry below";
  }
}

TEST_F(InstallWindowTest, ScreenshotsAtStartAndDuringACopy) {
  folders.WriteSources(Pattern(6000, 'p'), Pattern(3000, 'h'), "");
  StartInstaller();
  Pump();
  std::string error;
  ASSERT_TRUE(SaveWindowPng(Self(), ScreenshotPath("installer-start.png"), &error)) << error;
  EXPECT_EQ(ClientPixel(Self(), 5, 5), RGB(255, 255, 255)) << "the window's background";
  // The baseline for the later counts. Each later text has one more digit, from 0% to 46% to 100%,
  // so the ink has to grow each time.
  const int startInk = InkIn(window->ProgressText->HWindow);
  EXPECT_GT(startInk, 0) << "0% Done is drawn";

  TestFileSystem fileSystem;
  std::string during;
  int duringInk = 0;
  // The size pass reads 2 + 2 + 1 times; before the fifth block of the
  // program, four blocks (4096 of 9000 bytes) are in.
  fileSystem.stepBeforeRead = 10;
  // Runs inside PressInstall, in the middle of the copy. It calls no Pump, so the new text must
  // have been painted by the installer itself, not by a later turn of the message loop.
  fileSystem.step = [&] {
    during = TextOf(window->ProgressText->HWindow);
    duringInk = InkIn(window->ProgressText->HWindow);
    SaveWindowPng(Self(), ScreenshotPath("installer-copying.png"), &error);
  };
  {
    ScopedTestFileSystem scoped(fileSystem);
    PressInstall();
  }
  // 4096 of 9000 bytes are 45.5 percent, rounded to the nearest whole number.
  EXPECT_EQ(during, "46% Done");
  EXPECT_GT(duringInk, startInk) << "the new text is on the screen while the copy runs";
  EXPECT_GT(InkIn(window->ProgressText->HWindow), duringInk) << "100% Done";
  ASSERT_TRUE(SaveWindowPng(Self(), ScreenshotPath("installer-done.png"), &error)) << error;
}

}  // namespace
