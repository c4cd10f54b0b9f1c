// Commands: the function key, the menu item and the button of a command do
// the same thing; function keys act wherever the focus is in the main
// window and not while the dialog or a message box is open; help opens the
// help file at its index; exit ends the program without writing.
#include "quillet/window/tests/reminder_test_support.h"

namespace reminder_test {
namespace {

enum class Way { Key, Menu, Button };

struct CommandCase {
  UINT command;
  UINT key;
  char menuLetter;  // "&Main" or "&Help" item mnemonic
  bool inHelpMenu;
  int button;  // index in the button row
  std::string title;  // the selected-day pane's title afterwards
  std::string dialog;  // the dialog that opened, "" for none
  std::vector<std::string> boxes;  // message box texts
  bool help;
};

// What a command did, as seen from outside.
struct Outcome {
  std::string title;
  std::string dialog;
  std::vector<std::string> boxes;
  std::vector<std::string> help;  // file, command and data; "main" when asked for the main window
  friend bool operator==(const Outcome&, const Outcome&) = default;
  friend void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "{title " << o.title << ", dialog " << o.dialog << ", " << o.boxes.size() << " boxes, " << o.help.size()
        << " help calls}";
  }
};

class Commands : public ReminderTest {
 protected:
  Outcome RunCommand(const CommandCase& c, Way way) {
    boxes.clear();
    helpCalls.clear();
    Outcome outcome;
    Step([&] {
      switch (way) {
        case Way::Key: Key(c.key); break;
        case Way::Menu: KeyWith(VK_MENU, c.inHelpMenu ? 'H' : 'M'); break;
        case Way::Button: ClickClient(P().Buttons[c.button]->HWindow, 50, 10); break;
      }
    });
    if (way == Way::Menu) Step([&] { Type(std::string(1, c.menuLetter)); });
    // A dialog that opened is noted and cancelled.
    Step([&] {
      if (const HWND modal = ModalWindow()) {
        outcome.dialog = WindowText(modal);
        Key(VK_ESCAPE);
      }
    });
    Step([&] {
      outcome.title = SelectedDayTitle();
      for (const ShownBox& b : boxes) outcome.boxes.push_back(b.text);
      for (const HelpCall& h : helpCalls)
        outcome.help.push_back(h.file + " " + std::to_string(h.command) + " " + std::to_string(h.data) +
                               (h.window == MainHwnd() ? " main" : " other"));
    }).Exit();
    EXPECT_EQ(Run(), 0);
    return outcome;
  }
};

TEST_F(Commands, KeyMenuAndButtonDoTheSame) {
  WriteDataFile({"93/12/24 Dentist"});
  const std::vector<CommandCase> cases = {
      {201, VK_F1, 'G', true, 0, "1993 Fri. Dec. 24", "", {}, true},
      {209, VK_F2, 'R', false, 1, "1993 Fri. Dec. 24", "", {}, false},
      {202, VK_F3, 'P', false, 2, "1993 Wed. Nov. 24", "", {}, false},
      {203, VK_F4, 'N', false, 3, "1994 Mon. Jan. 24", "", {}, false},
      {204, VK_F5, 'A', false, 4, "1993 Fri. Dec. 24", "Add Data Item", {}, false},
      {205, VK_F6, 'E', false, 0 + 5, "1993 Fri. Dec. 24", "", {"No item to edit."}, false},
      {206, VK_F7, 'D', false, 6, "1993 Thu. Dec. 23", "", {}, false},
      {207, VK_F8, 'Y', false, 7, "1993 Sat. Dec. 25", "", {}, false},
      {208, VK_F9, 'L', false, 8, "1993 Fri. Dec. 24", "", {"No item to delete."}, false},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome byKey = RunCommand(c, Way::Key);
    EXPECT_EQ(byKey.title, c.title);
    EXPECT_EQ(byKey.dialog, c.dialog);
    EXPECT_EQ(byKey.boxes, c.boxes);
    EXPECT_EQ(byKey.help, c.help ? std::vector<std::string>{"quillet.hlp 3 0 main"} : std::vector<std::string>{});
    EXPECT_EQ(RunCommand(c, Way::Menu), byKey) << "menu";
    EXPECT_EQ(RunCommand(c, Way::Button), byKey) << "button";
  }
}

TEST_F(Commands, HelpOpensTheHelpFileAtItsIndexForTheMainWindow) {
  HWND main = 0;
  Step([&] {
    main = MainHwnd();
    Key(VK_F1);
  }).Exit();
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(helpCalls.size(), 1u);
  EXPECT_EQ(helpCalls[0], (HelpCall{main, "quillet.hlp", HELP_INDEX, 0}));
}

TEST_F(Commands, FunctionKeysActWhereverTheFocusIsInTheMainWindow) {
  std::vector<std::string> titles;
  const auto focusThen = [&](std::function<HWND()> target) {
    Step([target] { SetFocus(target()); }).Step([] { Key(VK_F8); }).Step([&] { titles.push_back(SelectedDayTitle()); });
  };
  focusThen([] { return MainHwnd(); });
  focusThen([] { return P().Buttons[3]->HWindow; });
  focusThen([] { return P().DayList->HWindow; });
  focusThen([] { return P().DueList->HWindow; });
  Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(titles, (std::vector<std::string>{"1993 Sat. Dec. 25", "1993 Sun. Dec. 26", "1993 Mon. Dec. 27",
                                              "1993 Tue. Dec. 28"}));
}

TEST_F(Commands, FunctionKeysDoNothingWhileTheDialogOrAMessageBoxIsOpen) {
  UseRealMessageBoxes();
  std::string dialogTitle, boxTitle;
  Step([] { Key(VK_F5); })
      .Step([&] {
        dialogTitle = WindowText(ModalWindow());
        for (UINT key : {VK_F3, VK_F4, VK_F7, VK_F8, VK_F2, VK_F5, VK_F1}) Key(key);
      })
      .Step([&] {
        EXPECT_EQ(WindowText(ModalWindow()), dialogTitle);
        EXPECT_EQ(SelectedDayTitle(), "1993 Fri. Dec. 24");
        Key(VK_ESCAPE);
      })
      .Step([] { Key(VK_F6); })  // nothing selected: the real message box
      .Step([&] {
        boxTitle = WindowText(ModalWindow());
        for (UINT key : {VK_F3, VK_F8, VK_F5, VK_F1}) Key(key);
      })
      .Step([&] {
        EXPECT_EQ(WindowText(ModalWindow()), boxTitle);
        EXPECT_EQ(SelectedDayTitle(), "1993 Fri. Dec. 24");
        Key(VK_RETURN);
      })
      .Step([] {
        EXPECT_EQ(ModalWindow(), 0);
        Key(VK_F8);
      })
      .Step([] { EXPECT_EQ(SelectedDayTitle(), "1993 Sat. Dec. 25"); })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(dialogTitle, "Add Data Item");
  EXPECT_EQ(boxTitle, "Edit Error");
  EXPECT_TRUE(helpCalls.empty());
}

TEST_F(Commands, ExitAndCloseEndTheRunWithCodeZeroAndWriteNothing) {
  WriteDataFile({"93/12/24 Dentist"});
  const std::string before = DataBytes();
  const auto modified = std::filesystem::last_write_time(Folder() / "todo.db");
  // The exit command from the menu, then Close from the window manager.
  Step([] { KeyWith(VK_MENU, 'M'); }).Step([] { Type("x"); });
  EXPECT_EQ(Run(), 0);
  Step([] { Headless()->RequestClose(MainHwnd()); });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(DataBytes(), before);
  EXPECT_EQ(std::filesystem::last_write_time(Folder() / "todo.db"), modified);
  EXPECT_FALSE(HasBackup());
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace reminder_test
