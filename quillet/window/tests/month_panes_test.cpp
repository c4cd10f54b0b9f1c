// The month panes: colours and places of the days (pixels), the grid each
// paint records, and the day click.
#include "quillet/window/month_painter.h"
#include "quillet/window/tests/reminder_test_support.h"

namespace reminder_test {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(192, 192, 192);

// The colours of the cell in column `c`, row `r` of a month pane: the two
// characters of a day number, 6 by 10 pixels each.
std::set<COLORREF> Cell(const CalendarPane* pane, int c, int r) {
  const int x = 12 + 24 * c, y = 30 + 15 * r;
  return InkIn(pane->HWindow, RECT{x, y, x + 12, y + 10});
}

// The cell of day `day` in a grid that starts in column `first`.
std::pair<int, int> Place(int first, int day) { return {(first + day - 1) % 7, (first + day - 1) / 7}; }

class MonthPanes : public ReminderTest {};

TEST_F(MonthPanes, DaysAreBlueBlackOrGreyInTheirCells) {
  WriteDataFile({"93/12/05 Market", "93/12/24 Dentist", "93/12/31 Party", "94/01/07 Rent", "92/12/06 Last year"});
  Step([] {
    const CalendarPane* selected = P().SelectedMonthPane;
    const CalendarPane* next = P().NextMonthPane;
    // December 1993 begins on a Wednesday, January 1994 on a Saturday.
    EXPECT_EQ(Reminder().SelectedGrid.FirstColumn, 3);
    EXPECT_EQ(Reminder().SelectedGrid.DaysShown, 31);
    EXPECT_EQ(Reminder().NextGrid.FirstColumn, 6);
    EXPECT_EQ(Reminder().NextGrid.DaysShown, 31);
    EXPECT_EQ(Reminder().NextGrid.ShownMonth, 1);
    EXPECT_EQ(Reminder().NextGrid.ShownYear, 1994);
    const struct {
      const CalendarPane* pane;
      int first;
      int day;
      COLORREF color;
    } days[] = {
        {selected, 3, 24, kBlue},  // selected, with items
        {selected, 3, 5, kBlack},  {selected, 3, 31, kBlack}, {selected, 3, 6, kGrey},  // 6 Dec only in 1992
        {selected, 3, 1, kGrey},   {selected, 3, 25, kGrey},  {next, 6, 7, kBlack},     {next, 6, 1, kGrey},
        {next, 6, 24, kGrey},      {next, 6, 31, kGrey},  // the sixth row, at y 105
    };
    for (const auto& d : days) {
      const auto [c, r] = Place(d.first, d.day);
      EXPECT_EQ(Cell(d.pane, c, r), std::set<COLORREF>{d.color}) << "day " << d.day;
    }
    // Nothing before day 1, nothing after the last day.
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(Cell(selected, c, 0).empty());
    EXPECT_TRUE(Cell(selected, 6, 4).empty());
    for (int c = 0; c < 6; ++c) EXPECT_TRUE(Cell(next, c, 0).empty());
    EXPECT_FALSE(Cell(next, 1, 5).empty());
    // Title and header are drawn in black.
    EXPECT_EQ(InkIn(selected->HWindow, RECT{0, 0, 190, 28}), std::set<COLORREF>{kBlack});
    EXPECT_EQ(InkIn(next->HWindow, RECT{0, 0, 190, 28}), std::set<COLORREF>{kBlack});
  }).Exit();
  EXPECT_EQ(Run(), 0);
}

TEST_F(MonthPanes, DecemberShowsJanuaryOfTheNextYearAndAClickThereSelectsIt) {
  SetVirtualClock(DosDate{1999, 12, 24, 0}, DosTime{12, 0, 0, 0});
  WriteDataFile({"00/01/15 Millennium checks", "99/01/15 Not this one"});
  Step([] {
    EXPECT_EQ(Reminder().NextGrid.ShownMonth, 1);
    EXPECT_EQ(Reminder().NextGrid.ShownYear, 2000);
    EXPECT_EQ(Reminder().NextGrid.FirstColumn, 6);  // 1 January 2000 is a Saturday
    const auto [c, r] = Place(6, 15);
    EXPECT_EQ(Cell(P().NextMonthPane, c, r), std::set<COLORREF>{kBlack});
    EXPECT_EQ(Cell(P().NextMonthPane, 0, 1), std::set<COLORREF>{kGrey});  // 2 January
    ClickClient(P().NextMonthPane->HWindow, 12 + 24 * c + 6, 30 + 15 * r + 5);
  })
      .Step([] {
        EXPECT_EQ(SelectedDayTitle(), "2000 Sat. Jan. 15");
        EXPECT_EQ(Rows(P().DayList), (std::vector<std::string>{"01/15/00 - Millennium checks"}));
        EXPECT_EQ(Reminder().SelectedGrid.FirstColumn, 6);
        EXPECT_EQ(Reminder().NextGrid.ShownMonth, 2);
        EXPECT_EQ(Reminder().NextGrid.ShownYear, 2000);
        const auto [c, r] = Place(6, 15);
        EXPECT_EQ(Cell(P().SelectedMonthPane, c, r), std::set<COLORREF>{kBlue});
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
}

TEST_F(MonthPanes, AClickSelectsTheDayUnderItOrNothing) {
  const struct {
    bool next;
    int x, y;
    const char* title;  // afterwards
  } cases[] = {
      {false, 12 + 24 * 3 + 6, 35, "1993 Wed. Dec.  1"},
      {false, 12 + 24 * 4, 30, "1993 Thu. Dec.  2"},   // the top left corner of a cell
      {false, 12 + 24 * 7 + 2, 30 + 30 + 5, "1993 Sat. Dec. 18"},  // right of Saturday
      {false, 50, 29, "1993 Fri. Dec. 24"},            // title and header
      {false, 11, 50, "1993 Fri. Dec. 24"},            // left of the first column
      {false, 12 + 24 + 6, 35, "1993 Fri. Dec. 24"},   // before day 1
      {false, 12 + 24 * 6 + 6, 30 + 60 + 5, "1993 Fri. Dec. 24"},  // after the last day
      {false, 12 + 6, 30 + 75 + 5, "1993 Fri. Dec. 24"},           // below the last row
      {true, 12 + 6, 30 + 15 + 5, "1994 Sun. Jan.  2"},
      {true, 12 + 24 * 5 + 6, 30 + 5, "1993 Fri. Dec. 24"},  // before 1 January
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    std::string title;
    Step([&] { ClickClient((c.next ? P().NextMonthPane : P().SelectedMonthPane)->HWindow, c.x, c.y); })
        .Step([&] { title = SelectedDayTitle(); })
        .Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(title, c.title);
  }
}

TEST_F(MonthPanes, LeapFebruaryHasTwentyNineDaysInBothPanes) {
  SetVirtualClock(DosDate{1992, 1, 31, 0}, DosTime{12, 0, 0, 0});
  WORD nextDays = 0, selectedDays = 0;
  std::string title;
  Step([&] {
    nextDays = Reminder().NextGrid.DaysShown;
    Key(VK_F4);
  })
      .Step([&] {
        selectedDays = Reminder().SelectedGrid.DaysShown;
        title = SelectedDayTitle();
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(nextDays, 29);
  EXPECT_EQ(selectedDays, 29);
  EXPECT_EQ(title, "1992 Sat. Feb. 29");
}

TEST_F(MonthPanes, AnItemWithoutANumericYearMarksItsDayInAYearEndingInZeroZero) {
  SetVirtualClock(DosDate{2000, 3, 1, 0}, DosTime{12, 0, 0, 0});
  WriteDataFile({"xx/03/05 Which year?"});
  Step([] {
    const auto [c, r] = Place(Reminder().SelectedGrid.FirstColumn, 5);
    EXPECT_EQ(Cell(P().SelectedMonthPane, c, r), std::set<COLORREF>{kBlack});
  }).Exit();
  EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace reminder_test
