// MonthGridLayout: what one paint of a month pane drew, which the click on
// that pane maps its point with.
#pragma once

#include "platform/platform.h"

struct MonthGridLayout {
  WORD FirstColumn = 0;  // column of day 1, 0 = Sunday
  WORD DaysShown = 0;
  WORD ShownMonth = 0;   // next-month pane only
  WORD ShownYear = 0;    // next-month pane only
};
