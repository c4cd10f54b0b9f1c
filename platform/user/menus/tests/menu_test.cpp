/*
 * Drives menus, keyboard shortcuts and their drawing on a headless display, with simulated clicks
 * and keys standing in for a user. Input passes through the message loop, and the commands that
 * reach a window are read back from the shared list of notices. An open menu runs its own loop
 * inside PumpMessages, so later input has to be queued as Script steps before the click or key
 * that opens the menu. The steps then run as that loop waits, and the checks follow once the pump
 * has returned.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/scoped_code_page.h"
#include "platform/testing/ui_test_support.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/menus/menus.h"

using namespace uitest;

namespace {

// The separator takes a position of its own, so the first popup counts six items and "E&xit
// Program" is at position 5.
const CompiledResource kMenu{"MAIN MENU", MenuResource{
    MenuPopup("&Main", {MenuItem("&Previous Month", 202), MenuItem("&Next Month", 203), MenuItem("&Add", 204),
                        MenuSeparator(), MenuItem("&Grayed", 250, MF_GRAYED), MenuItem("E&xit Program", 24340)}),
    MenuPopup("&Help", {MenuItem("&General", 201)}),
}};

// Mnemonics of several bytes: Greek, Cyrillic, Japanese (東 and 未 share a
// first byte).
const CompiledResource kWorldMenu{"WORLD MENU", MenuResource{
    MenuPopup("&\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1",                        // Ωμέγα
              {MenuItem("&\xCE\x86\xCE\xBB\xCF\x86\xCE\xB1", 301),                  // Άλφα
               MenuItem("&\xCE\x92\xCE\xAE\xCF\x84\xCE\xB1", 302)}),                // Βήτα
    MenuPopup("&\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB",                                // Файл
              {MenuItem("&\xD0\x9E\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C", 401)}),  // Открыть
    MenuPopup("&\xE6\x9C\xAA\xE6\x9D\xA5", {MenuItem("&\xE4\xBC\x9A\xE8\xAD\xB0", 501)}),  // 未来: 会議
    MenuPopup("&\xE6\x9D\xB1\xE4\xBA\xAC", {MenuItem("&\xE9\xA7\x85", 601)}),                 // 東京: 駅
}};

// F5 gives 204, the id that the Add item and the fixture's button also carry, and F1 gives 201,
// that of General.
const CompiledResource kKeys{"QUICK KEYS", AcceleratorResource{{FVIRTKEY, VK_F1, 201}, {FVIRTKEY, VK_F5, 204}}};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = &ResetToHeadless();
    // The notices are shared between tests, so what an earlier test left has to go before the
    // windows are made.
    Notices().clear();
    // Asks for the name in lower case although the resource is in capitals: the lookup ignores
    // case.
    main = MakeParent(640, 480, LoadMenu(0, "main menu"));
    button = MakeChild("BUTTON", "F5 Add", BS_PUSHBUTTON, 10, 380, 100, 20, main, 204);
    PumpMessages();
  }
  // Commands from the menu (lParam 0) that reached the main window.
  std::vector<int> MenuCommands() {
    std::vector<int> ids;
    // The id alone would not do, since the button sends 204 just as the Add item does; a zero
    // sender tells them apart.
    for (const Notice& n : Notices())
      if (n.to == main && n.from == 0) ids.push_back(n.id);
    return ids;
  }
  HWND Popup() { return GetWindow(main, GW_CHILD) && FindPopup(); }
  HWND FindPopup() {
    // "#32768" is the system's window class for menu popups. A result of 0 means that no popup is
    // showing, which the tests use to check that a menu has closed.
    for (const WindowInfo& w : WindowTree())
      if (w.className == "#32768" && (w.style & WS_VISIBLE)) return w.hwnd;
    return 0;
  }
  // Surface coordinates: the menu bar is the strip at the top.
  void ClickSurface(int x, int y) { display->Click(main, x, y); }
  HeadlessDisplay* display = nullptr;
  HWND main = 0, button = 0;
};

TEST_F(MenuTest, LoadedFromTheResource) {
  const HMENU bar = GetMenu(main);
  ASSERT_TRUE(IsMenu(bar));
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  const HMENU popup = GetSubMenu(bar, 0);
  EXPECT_EQ(GetMenuItemCount(popup), 6);
  EXPECT_EQ(GetMenuItemID(popup, 1), 203);
  char text[64];
  GetMenuString(bar, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Main");
  EXPECT_EQ(GetMenuState(popup, 250, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  // Capturing has to start before the failing load, whose line on stderr must name the resource.
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadMenu(0, "NOT THERE"), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("NOT THERE"), std::string::npos);
}

TEST_F(MenuTest, MouseOpensThePopupAndChoosesAnItem) {
  Script script(*display);
  HWND popup = 0;
  script.Then([&] {
    popup = FindPopup();
    ASSERT_NE(popup, 0);
    // y = 28: 1 for the border, 18 for the first row and 9 to reach the middle of the second, Next
    // Month (203).
    ClickClient(popup, 20, 1 + 18 + 9);  // the second item
  });
  ClickSurface(15, 8);
  PumpMessages();
  EXPECT_EQ(MenuCommands(), std::vector<int>{203});
  // The popup must be destroyed and not just hidden, and the mouse capture given back, or later
  // clicks would go astray.
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(MenuTest, GrayedItemsAndClicksOutsideChooseNothing) {
  Script script(*display);
  // y = 73: the border (1), three rows (54), the separator (9) and half a row (9).
  script.Then([&] { ClickClient(FindPopup(), 20, 1 + 3 * 18 + 9 + 9); })  // grayed
      .Then([&] { ClickClient(main, 400, 300); });                        // outside
  ClickSurface(15, 8);
  PumpMessages();
  EXPECT_TRUE(MenuCommands().empty());
  EXPECT_EQ(FindPopup(), 0);
}

struct KeyPath {
  const char* name;
  std::vector<std::pair<UINT, UINT>> keys;  // modifier (0: none), key
  std::vector<int> commands;
};

TEST_F(MenuTest, KeyboardPaths) {
  // Opening a popup by key highlights its first item, so in "Alt, Right, Enter, Enter" Right moves
  // to Help, the first Enter opens it and the second chooses 201. In "Alt+M, Up" the highlight
  // goes from the first item round to the last, 24340.
  const KeyPath paths[] = {
      {"Alt, Down, Enter", {{0, VK_MENU}, {0, VK_DOWN}, {0, VK_RETURN}}, {202}},
      {"F10, Down, Down, Enter", {{0, VK_F10}, {0, VK_DOWN}, {0, VK_DOWN}, {0, VK_RETURN}}, {203}},
      {"Alt+M, N", {{VK_MENU, 'M'}, {0, 'N'}}, {203}},
      {"Alt+H, Enter", {{VK_MENU, 'H'}, {0, VK_RETURN}}, {201}},
      {"Alt, Right, Enter, Enter", {{0, VK_MENU}, {0, VK_RIGHT}, {0, VK_RETURN}, {0, VK_RETURN}}, {201}},
      {"Alt+M, Up (wraps past the separator), Enter", {{VK_MENU, 'M'}, {0, VK_UP}, {0, VK_RETURN}}, {24340}},
      {"Alt, Down, Escape, Escape", {{0, VK_MENU}, {0, VK_DOWN}, {0, VK_ESCAPE}, {0, VK_ESCAPE}}, {}},
      {"Alt, Alt", {{0, VK_MENU}, {0, VK_MENU}}, {}},
  };
  for (const KeyPath& path : paths) {
    Notices().clear();
    // Each path starts with the focus in a child control, so the menu keys have to work from there
    // too.
    SetFocus(button);
    // The first key enters the menu; the menu's own loop takes the rest
    // whenever it waits.
    auto press = [](std::pair<UINT, UINT> k) {
      if (k.first) PressWith(k.first, k.second);
      else PressKey(k.second);
    };
    Script script(*display);
    // Starts at 1 because key 0 is pressed directly below, once the script is ready.
    for (std::size_t i = 1; i < path.keys.size(); ++i) script.Then([press, k = path.keys[i]] { press(k); });
    press(path.keys[0]);
    PumpMessages();
    // An unfinished script would mean that keys of the path were left unpressed.
    EXPECT_TRUE(script.Finished()) << path.name;
    // The choice is posted, not sent, so the queue is emptied once more before the commands are
    // read.
    PumpMessages();
    EXPECT_EQ(MenuCommands(), path.commands) << path.name;
    EXPECT_EQ(FindPopup(), 0) << path.name;
    EXPECT_FALSE(IsMenuActive()) << path.name;
  }
}

// The application's loop: accelerators for the main window first.
void RunMainLoop(HWND main, HACCEL keys) {
  MSG msg;
  // Peeking ends the loop when nothing is left, where GetMessage would wait.
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // A key taken as an accelerator goes no further, or the focus window would receive it as well.
    if (TranslateAccelerator(main, keys, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

TEST_F(MenuTest, AcceleratorsReachTheMainWindowWhateverHasTheFocus) {
  const HACCEL keys = LoadAccelerators(0, "QUICK KEYS");
  ASSERT_NE(keys, 0);
  EXPECT_EQ(LoadAccelerators(0, "quick keys"), keys);
  const HWND list = MakeChild("LISTBOX", "", WS_BORDER, 200, 10, 100, 100, main, 501);
  for (HWND focus : {main, button, list}) {
    Notices().clear();
    SetFocus(focus);
    PressKey(VK_F5);
    RunMainLoop(main, keys);
    // Stops the test here on a wrong count, since the next lines read the first element.
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0].to, main);
    EXPECT_EQ(Notices()[0].id, 204);
  }
}

TEST_F(MenuTest, AcceleratorsAreNotTranslatedWhileAModalLoopRuns) {
  const HACCEL keys = LoadAccelerators(0, "QUICK KEYS");
  Notices().clear();
  Script script(*display);
  // The box's own loop knows nothing of the accelerator table, so F5 and F1 give no command;
  // Return then presses OK and ends it.
  script.Then([] { PressKey(VK_F5); }).Then([] { PressKey(VK_F1); }).Then([] { PressKey(VK_RETURN); });
  EXPECT_EQ(MessageBox(main, "Modal", "Box", MB_OK), IDOK);
  // Shows that no key was left in the queue to be translated late.
  RunMainLoop(main, keys);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(MenuTest, ScreenshotOfAnOpenMenu) {
  Script script(*display);
  script.Then([&] {
    // y = 59 counts from the top of the surface: the bar (18), two rows (36) and 5 more. The
    // picture is taken in a later step so that the highlight has moved by then.
    display->MouseMove(main, 30, 18 + 18 + 18 + 5);  // over the third item
  });
  script.Then([&] {
    std::string error;
    EXPECT_TRUE(SaveWindowPng(main, ScreenshotPath("menus-open-menu.png"), &error)) << error;
    PressKey(VK_ESCAPE);
  });
  // The first Escape closes the popup, this one leaves the bar.
  script.Then([] { PressKey(VK_ESCAPE); });
  ClickSurface(15, 8);
  PumpMessages();
  EXPECT_TRUE(MenuCommands().empty());
}

// With the menu bar entered (F10), a typed character opens the popup it
// marks and chooses the item it marks there, compared whole and in either
// case once all its bytes have come; a character that marks nothing beeps.
TEST_F(MenuTest, TypedCharactersOfAnyLanguageChooseByMnemonic) {
  ScopedCodePage page(CodePage::Utf8);
  const HWND world = MakeParent(640, 480, LoadMenu(0, "WORLD MENU"));
  PumpMessages();
  struct Path {
    std::vector<std::string> typed;
    std::vector<int> commands;
    int bells;
  };
  // 東 has to open the fourth popup: a match on its first byte, E6, would already have opened the
  // third, 未来. In the last path ψ beeps once and leaves the bar entered, so ω and β still choose
  // 302.
  const Path paths[] = {
      {{"\xCF\x89", "\xCE\xB2"}, {302}, 0},                   // ω, β
      {{"\xCE\xA9", "\xCE\xAC"}, {301}, 0},                   // Ω, ά
      {{"\xD1\x84", "\xD0\xBE"}, {401}, 0},                   // ф, о
      {{"\xE6\x9D\xB1", "\xE9\xA7\x85"}, {601}, 0},           // 東, 駅
      {{"\xE6\x9C\xAA", "\xE4\xBC\x9A"}, {501}, 0},           // 未, 会
      {{"\xCF\x88", "\xCF\x89", "\xCE\xB2"}, {302}, 1},       // ψ marks nothing: a beep
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.typed[0]);
    Notices().clear();
    // The fixture's main window has a menu too; the focus decides which one F10 enters.
    SetFocus(world);
    // The display keeps a running count of bells, so each path is judged by the difference.
    const int bellsBefore = display->Bells();
    Script script(*display);
    for (const std::string& typed : path.typed) script.Then([typed] { TypeText(typed); });
    PressKey(VK_F10);
    PumpMessages();
    EXPECT_TRUE(script.Finished());
    PumpMessages();
    std::vector<int> commands;
    for (const Notice& n : Notices())
      if (n.to == world && n.from == 0) commands.push_back(n.id);
    EXPECT_EQ(commands, path.commands);
    EXPECT_EQ(display->Bells() - bellsBefore, path.bells);
    EXPECT_FALSE(IsMenuActive());
  }
}

}  // namespace
