// Start-up and the end of a run: no data file, a minimised start, the
// restore message from a second start, the second start itself, no timer,
// and a run past midnight.
#include <cstdio>
#include <cstdlib>

#include "quillet/window/clock_pane.h"
#include "quillet/window/month_painter.h"
#include "quillet/window/reminder_ids.h"
#include "quillet/window/tests/reminder_test_support.h"

namespace reminder_test {
namespace {

// Each test queues its steps first, and nothing happens until Run plays them against the live
// program. Checks inside a step see open windows. Checks after Run see what is left over: the exit
// code, the files and any strings a step copied out. Tests in which the program ends the whole
// process run it in the child process of EXPECT_EXIT and compare what that child prints to stderr.
class StartUp : public ReminderTest {};

TEST_F(StartUp, WithoutADataFileTheListsAreEmptyAndOnlyTheSelectedDayIsNotGrey) {
  Step([] {
    EXPECT_TRUE(Rows(P().DueList).empty());
    EXPECT_TRUE(Rows(P().DayList).empty());
    for (const CalendarPane* pane : {P().SelectedMonthPane, P().NextMonthPane}) {
      const MonthGridLayout& grid = pane == P().SelectedMonthPane ? Reminder().SelectedGrid : Reminder().NextGrid;
      for (int day = 1; day <= grid.DaysShown; ++day) {
        // Cells count from 0 along rows of seven. With FirstColumn 3, day 24 is cell 26, so column
        // 5 of row 3, and its sample rectangle starts at x = 132, y = 75.
        const int cell = grid.FirstColumn + day - 1;
        const int x = 12 + 24 * (cell % 7), y = 30 + 15 * (cell / 7);
        const bool selected = pane == P().SelectedMonthPane && day == 24;
        // The set must match exactly, so a blank cell fails just as a second colour does.
        EXPECT_EQ(InkIn(pane->HWindow, RECT{x, y, x + 12, y + 10}),
                  std::set<COLORREF>{selected ? RGB(0, 0, 255) : RGB(192, 192, 192)})
            << day;
      }
    }
  }).Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(HasDataFile());
  EXPECT_FALSE(HasBackup());
}

TEST_F(StartUp, AMinimisedStartShowsMinimisedAndTheClockWaitsForTheFocus) {
  std::string clockWhileMinimised;
  Step([] {
    EXPECT_TRUE(IsIconic(MainHwnd()));
    AdvanceVirtualClock(1000);
  })
      .Step([&] {
        // The text is copied because the reminder's state can only be reached while a step runs.
        clockWhileMinimised = std::string(ClockText(Reminder()));
        PostMessage(HWND_BROADCAST, RestoreMessage, 0, 0);
      })
      .Step([] {
        EXPECT_FALSE(IsIconic(MainHwnd()));
        EXPECT_EQ(GetFocus(), MainHwnd());
        // In total 1200 ms have passed since 9:05:03, so the clock must show 09:05:04: the real
        // time, including the second that went by while minimised.
        AdvanceVirtualClock(200);
      })
      .Step([] { EXPECT_EQ(ClockText(Reminder()), "09:05:04"); })
      .Exit();
  EXPECT_EQ(Run(SW_SHOWMINIMIZED), 0);
  EXPECT_EQ(clockWhileMinimised, "");
}

// The running copy answers the broadcast of a second start by coming back
// in its normal place and size, on top, with nothing else changed.
TEST_F(StartUp, RestoreMessageBringsTheWindowBackNormalAndOnTop) {
  WriteDataFile({"93/12/25 Presents"});
  const struct {
    const char* name;
    int show;
  } cases[] = {{"minimised", SW_SHOWMINIMIZED}, {"maximised", SW_SHOWMAXIMIZED}, {"behind another", SW_SHOWNORMAL}};
  // Each pass is a complete run with its own script, ended by Exit, so no steps are left for the
  // next pass. The data file stays from pass to pass.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Step([&] {
      Key(VK_F8);  // a changed date stays as it is
      if (c.show == SW_SHOWNORMAL) {
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "StartUpOther";
        RegisterClass(&wc);
        const HWND other = CreateWindow("StartUpOther", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                        0, 0, 0, nullptr);
        SetActiveWindow(other);
        BringWindowToTop(other);
      }
    })
        .Step([&] {
          // Proves that the other window really covers the main one. Otherwise the later stacking
          // check would pass even if the message did nothing.
          if (c.show == SW_SHOWNORMAL) {
            EXPECT_NE(Headless()->Stacking().front(), MainHwnd());
          }
          PostMessage(HWND_BROADCAST, RestoreMessage, 0, 0);
        })
        .Step([] {
          const HWND main = MainHwnd();
          EXPECT_FALSE(IsIconic(main));
          EXPECT_FALSE(IsZoomed(main));
          RECT r;
          GetWindowRect(main, &r);
          EXPECT_EQ(r.left, 0);
          EXPECT_EQ(r.top, 0);
          EXPECT_EQ(r.right, 640);
          EXPECT_EQ(r.bottom, 480);
          EXPECT_EQ(Headless()->Stacking().front(), main);
          EXPECT_EQ(SelectedDayTitle(), "1993 Sat. Dec. 25");
          EXPECT_EQ(Rows(P().DayList), std::vector<std::string>{"12/25/93 - Presents"});
        })
        .Exit();
    EXPECT_EQ(Run(c.show), 0);
  }
  EXPECT_FALSE(HasBackup());  // nothing was written
}

TEST_F(StartUp, AnOpenDialogIgnoresRestoreMessageAndStaysAboveTheRestoredWindow) {
  std::string title, date;
  Step([] { Key(VK_F5); })
      .Step([] { Type("Half"); })
      .Step([] {
        // A posted message waits in the queue while a sent one is handled before the call returns,
        // so both ways of delivery are tried on the open dialog.
        PostMessage(HWND_BROADCAST, RestoreMessage, 0, 0);
        SendMessage(HWND_BROADCAST, RestoreMessage, 0, 0);
      })
      .Step([] {
        // The dialog stays above its restored owner and keeps the keyboard.
        EXPECT_EQ(Headless()->Stacking().front(), ModalWindow());
        EXPECT_EQ(GetActiveWindow(), ModalWindow());
        EXPECT_EQ(GetFocus(), GetDlgItem(ModalWindow(), 103));
        Type(" typed");
      })
      .Step([&] {
        const HWND dialog = ModalWindow();
        ASSERT_NE(dialog, 0);
        title = WindowText(dialog);
        char text[64] = {};
        GetDlgItemText(dialog, 103, text, sizeof text);
        date = text;
        Key(VK_ESCAPE);
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(title, "Add Data Item");
  // Typing went on after the restore messages, so this also shows that the field kept its text and
  // caret. Cleared or selected text would leave only " typed".
  EXPECT_EQ(date, "Half typed");
}

// A second start: it reads the data file like any start, broadcasts
// RestoreMessage, makes no window and ends with code 0 without writing.
int restoresSeen = 0;
LRESULT FirstCopyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == RestoreMessage) ++restoresSeen;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Pumps first, so that a restore message still in the queue is counted before the report. Windows
// are told apart by title, so the first copy's window must keep the text "First copy".
void ReportAtExit() {
  PumpMessages();
  int others = 0;
  for (const WindowInfo& w : WindowTree())
    if (w.depth == 0 && w.text != "First copy") ++others;
  std::fprintf(stderr, "restores seen %d, windows of the second copy %d\n", restoresSeen, others);
}

// Ignores the name it is given, so the program finds an earlier instance whatever it asks for.
HINSTANCE AnEarlierCopyRuns(const char*) { return 0x1234; }

TEST_F(StartUp, ASecondStartAsksTheFirstToRestoreAndEndsWithCodeZero) {
  WriteDataFile({"93/12/24 Dentist", "93/12/20 Cards"});  // unsorted: a save would change it
  const std::string before = DataBytes();
  // The child's variables are lost to this process, so its counts come back through stderr. The
  // folder on disk is shared, which is why the data file can be compared afterwards.
  EXPECT_EXIT(
      {
        WNDCLASS wc;
        wc.lpfnWndProc = FirstCopyProc;
        wc.lpszClassName = "FirstCopy";
        RegisterClass(&wc);
        CreateWindow("FirstCopy", "First copy", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
        // The window paints once first, so the platform's drawing state
        // exists before the exit report is registered and outlives it.
        PumpMessages();
        std::atexit(&ReportAtExit);
        SetPreviousInstanceFinder(&AnEarlierCopyRuns);
        Run();
      },
      ::testing::ExitedWithCode(0), "restores seen 1, windows of the second copy 0");
  EXPECT_EQ(DataBytes(), before);
  EXPECT_FALSE(HasBackup());
}

// Prints instead of recording, because entries added to `boxes` in the child would never reach the
// parent.
int PrintBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  std::fprintf(stderr, "box: %s / %s / %u\n", text, caption, static_cast<unsigned>(type));
  return IDOK;
}

TEST_F(StartUp, NoTimerLeftIsReportedAndEndsWithCodeOne) {
  // The loop takes timers until SetTimer returns 0, so the program's own request must fail. Doing
  // this in the child leaves the timers of the test process alone.
  EXPECT_EXIT(
      {
        SetMessageBoxImplementation(&PrintBox);
        while (SetTimer(0, 0, 60000, nullptr) != 0) {
        }
        Run();
      },
      ::testing::ExitedWithCode(1), "box: No Timers Left / Error / 0");
}

TEST_F(StartUp, APastMidnightRunKeepsTodayButCountsTheNewDayAsDue) {
  // One second before midnight: the 2000 ms step ends at 00:00:01 on 25 December.
  SetVirtualClock(DosDate{1993, 12, 24, 0}, DosTime{23, 59, 59, 0});
  WriteDataFile({"93/12/24 Today", "93/12/25 Tomorrow"});
  Step([] { AdvanceVirtualClock(2000); })
      .Step([] {
        EXPECT_EQ(ClockText(Reminder()), "00:00:01");
        Key(VK_F8);
      })
      .Step([] {
        EXPECT_EQ(Rows(P().DueList), std::vector<std::string>{"12/24/93 - Today"});  // until the store changes
        Key(VK_F2);
      })
      .Step([] {
        EXPECT_EQ(SelectedDayTitle(), "1993 Fri. Dec. 24");
        EXPECT_EQ(WindowText(P().TodayPane->HWindow), "1993 Fri. Dec. 24");
        Key(VK_F5);
      })
      .Step([] {
        Type("Added");
        Key(VK_RETURN);
      })
      .Step([] {
        // The new item falls on the 24th, the day F2 went back to. Adding it rebuilds the due list
        // against the clock's date, now the 25th, so "Tomorrow" appears although the today pane
        // still shows the 24th.
        EXPECT_EQ(Rows(P().DueList), (std::vector<std::string>{"12/24/93 - Added", "12/24/93 - Today",
                                                                "12/25/93 - Tomorrow"}));
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace reminder_test
