// The reminder's commands as the user finds them, read back from what the
// running program built: the main window's menu bar (and a fresh load of
// "MAIN MENU"), the accelerator table its message loop translates with,
// tried with every virtual key, and the main window's buttons, their ids
// and captions. All three are compared with the one table below, so a
// command whose menu item, key or button went astray fails by its number.
#include <map>

#include "quillet/window/tests/reminder_test_support.h"

#include "platform/testing/parent_window.h"
#include "platform/user/menus/menus.h"

namespace reminder_test {
namespace {

struct ExpectedCommand {
  UINT number;
  const char* menuItem;
  UINT key;            // 0: none
  const char* button;  // nullptr: none
};

const ExpectedCommand kExpected[] = {
    {201, "&General", VK_F1, "F1 Help"},
    {202, "&Previous Month", VK_F3, "F3 Prev Mon"},
    {203, "&Next Month", VK_F4, "F4 Next Mon"},
    {204, "&Add", VK_F5, "F5 Add"},
    {205, "&Edit", VK_F6, "F6 Edit"},
    {206, "Previous &Day", VK_F7, "F7 Prev Day"},
    {207, "Next Da&y", VK_F8, "F8 Next Day"},
    {208, "De&lete", VK_F9, "F9 Del"},
    {209, "&Return", VK_F2, "F2 Return"},
    {24340, "E&xit Program", 0, nullptr},
};
// The menu bar: each popup with its items' commands in order (0: a separator).
const std::vector<std::pair<std::string, std::vector<UINT>>> kExpectedMenuBar = {
    {"&Main", {202, 203, 204, 205, 206, 207, 208, 209, 0, 24340}},
    {"&Help", {201}},
};
// The buttons in the order they are made.
const std::vector<UINT> kExpectedButtonOrder = {201, 209, 202, 203, 204, 205, 206, 207, 208};

const ExpectedCommand& Expected(UINT number) {
  for (const ExpectedCommand& c : kExpected)
    if (c.number == number) return c;
  throw std::logic_error("no expected command " + std::to_string(number));
}

// One line per menu item: "popup / item text = command", then any state
// other than enabled and unchecked.
std::string MenuLine(const std::string& popup, const std::string& text, UINT id, UINT state) {
  std::string line = popup + " / " + text + " = " + std::to_string(id);
  if (state & MF_GRAYED) line += " grayed";
  if (state & MF_DISABLED) line += " disabled";
  if (state & MF_CHECKED) line += " checked";
  return line;
}

std::string SeparatorLine(const std::string& popup) { return popup + " / separator"; }

std::vector<std::string> ExpectedMenuLines() {
  std::vector<std::string> lines;
  for (const auto& [popup, commands] : kExpectedMenuBar)
    for (UINT command : commands)
      lines.push_back(command ? MenuLine(popup, Expected(command).menuItem, command, 0) : SeparatorLine(popup));
  return lines;
}

std::string MenuText(HMENU menu, int position) {
  char text[128] = {};
  GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

std::vector<std::string> ReadMenuBar(HMENU bar) {
  std::vector<std::string> lines;
  for (int p = 0; p < GetMenuItemCount(bar); ++p) {
    const std::string popup = MenuText(bar, p);
    const HMENU items = GetSubMenu(bar, p);
    if (!items) {
      lines.push_back(popup + " is no popup");
      continue;
    }
    for (int i = 0; i < GetMenuItemCount(items); ++i) {
      const UINT state = GetMenuState(items, static_cast<UINT>(i), MF_BYPOSITION);
      lines.push_back(state & MF_SEPARATOR ? SeparatorLine(popup)
                                           : MenuLine(popup, MenuText(items, i), GetMenuItemID(items, i), state));
    }
  }
  return lines;
}

// Every virtual key through the table, with the modifiers held that the
// display holds now (and Alt as the message says): key -> command. The
// commands go to a hidden window that only records them.
std::map<UINT, UINT> ReadKeys(HACCEL table, bool alt = false) {
  WNDCLASS wc;
  wc.lpfnWndProc = RecordCommands;
  wc.lpszClassName = "CommandRecorder";
  RegisterClass(&wc);
  const HWND recorder = CreateWindow("CommandRecorder", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  std::map<UINT, UINT> commands;
  for (UINT key = 1; key <= 0xFF; ++key) {
    Notices().clear();
    MSG msg{};
    msg.hwnd = recorder;
    msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    msg.wParam = static_cast<WPARAM>(key);
    msg.lParam = alt ? static_cast<LPARAM>(1u << 29) : 0;
    const bool translated = TranslateAccelerator(recorder, table, &msg) != 0;
    EXPECT_EQ(translated, !Notices().empty()) << "key " << key;
    if (!Notices().empty()) commands[key] = Notices().back().id;
  }
  DestroyWindow(recorder);
  return commands;
}

std::map<UINT, UINT> ExpectedKeys() {
  std::map<UINT, UINT> keys;
  for (const ExpectedCommand& c : kExpected)
    if (c.key) keys[c.key] = c.number;
  return keys;
}

struct ButtonSeen {
  UINT id;
  std::string caption;
};

std::vector<ButtonSeen> ReadButtons() {
  std::vector<ButtonSeen> buttons;
  for (const WindowInfo& w : WindowTree())
    if (w.parent == MainHwnd() && w.className == "BUTTON")
      buttons.push_back(ButtonSeen{static_cast<UINT>(GetDlgCtrlID(w.hwnd)), WindowText(w.hwnd)});
  return buttons;
}

std::string ButtonLine(UINT id, const std::string& caption) { return std::to_string(id) + " \"" + caption + "\""; }

// The function key a caption begins with ("F5 Add": VK_F5), or 0.
UINT KeyOfCaption(const std::string& caption) {
  if (caption.size() < 3 || caption[0] != 'F' || caption[1] < '1' || caption[1] > '9' || caption[2] != ' ') return 0;
  return VK_F1 + static_cast<UINT>(caption[1] - '1');
}

class CommandTable : public ReminderTest {};

TEST_F(CommandTable, TheMenuBarHoldsEachCommandsItemInItsPlace) {
  std::vector<std::string> shown, loaded;
  Step([&] {
    shown = ReadMenuBar(GetMenu(MainHwnd()));
    const HMENU fresh = LoadMenu(Application->hInstance, "MAIN MENU");
    loaded = ReadMenuBar(fresh);
    DestroyMenu(fresh);
  }).Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(shown, ExpectedMenuLines()) << "the main window's menu bar";
  EXPECT_EQ(loaded, ExpectedMenuLines()) << "\"MAIN MENU\" loaded again";
}

TEST_F(CommandTable, TheFunctionKeysAloneGiveTheirCommands) {
  std::map<UINT, UINT> plain, withAlt;
  std::vector<std::pair<UINT, std::map<UINT, UINT>>> held;  // modifier key -> what the keys gave
  Step([&] {
    ASSERT_NE(Application->HAccTable, 0);
    plain = ReadKeys(Application->HAccTable);
    withAlt = ReadKeys(Application->HAccTable, true);
  });
  for (UINT modifier : {VK_SHIFT, VK_CONTROL}) {
    Step([modifier] { Headless()->KeyDown(GetActiveWindow(), modifier); })
        .Step([&held, modifier] {
          EXPECT_LT(GetKeyState(static_cast<int>(modifier)), 0) << "modifier " << modifier << " is not held";
          held.emplace_back(modifier, ReadKeys(Application->HAccTable));
          Headless()->KeyUp(GetActiveWindow(), modifier);
        });
  }
  Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(plain, ExpectedKeys());
  EXPECT_TRUE(withAlt.empty()) << withAlt.size() << " keys give a command with Alt";
  ASSERT_EQ(held.size(), 2u);
  for (const auto& [modifier, keys] : held) EXPECT_TRUE(keys.empty()) << keys.size() << " keys give a command with " << modifier;
}

TEST_F(CommandTable, TheButtonsCarryTheirCommandsAndCaptionsInOrder) {
  std::vector<ButtonSeen> buttons;
  Step([&] { buttons = ReadButtons(); }).Exit();
  EXPECT_EQ(Run(), 0);
  std::vector<std::string> seen, expected;
  for (const ButtonSeen& b : buttons) seen.push_back(ButtonLine(b.id, b.caption));
  for (UINT command : kExpectedButtonOrder) expected.push_back(ButtonLine(command, Expected(command).button));
  EXPECT_EQ(seen, expected);
}

// The key a button's caption names gives the command of that button.
TEST_F(CommandTable, EachFunctionKeyGivesTheCommandOfTheButtonNamingIt) {
  std::vector<ButtonSeen> buttons;
  std::map<UINT, UINT> keys;
  Step([&] {
    buttons = ReadButtons();
    keys = ReadKeys(Application->HAccTable);
  }).Exit();
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(buttons.size(), kExpectedButtonOrder.size());
  std::map<UINT, UINT> byCaption;  // key -> the id of the button it names
  for (const ButtonSeen& b : buttons) {
    const UINT key = KeyOfCaption(b.caption);
    EXPECT_NE(key, 0u) << "the button \"" << b.caption << "\" names no function key";
    if (key) byCaption[key] = b.id;
  }
  EXPECT_EQ(keys, byCaption);
}

}  // namespace
}  // namespace reminder_test
