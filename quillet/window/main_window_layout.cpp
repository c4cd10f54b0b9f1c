/*
 * Holds the button table in creation order, so an entry's index is also its index in the window's
 * button array. Columns step by 110, the button width plus a gap of 10.
 */
#include "quillet/window/main_window_layout.h"

#include "quillet/window/reminder_ids.h"
#include "quillet/window/reminder_texts.h"

// Rows step by 30: a height of 20 plus a gap of 10. The lower row stops at x 340 because the clock
// pane takes the slot at 450, 410.
const ButtonPlace kButtonPlaces[9] = {
    {ids::kHelp, texts::kHelpButton, 10, 380},
    {ids::kReturn, texts::kReturnButton, 120, 380},
    {ids::kPreviousMonth, texts::kPrevMonthButton, 230, 380},
    {ids::kNextMonth, texts::kNextMonthButton, 340, 380},
    {ids::kAdd, texts::kAddButton, 450, 380},
    {ids::kEdit, texts::kEditButton, 10, 410},
    {ids::kPreviousDay, texts::kPrevDayButton, 120, 410},
    {ids::kNextDay, texts::kNextDayButton, 230, 410},
    {ids::kDelete, texts::kDeleteButton, 340, 410},
};
