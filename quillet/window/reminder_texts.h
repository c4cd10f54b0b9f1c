// Every text the reminder shows: the application name, window titles,
// dialog titles and prompts, message box texts and captions, and the help
// file it opens. Used exactly as they stand. The menu items and button
// captions are in the command table (quillet/resources/reminder_commands.h).
#pragma once

namespace texts {

inline constexpr const char* kApplicationName = "Quillet";
inline constexpr const char* kMainWindowTitle = "Quillet (The Reminder Program) Ver. 2.0";
inline constexpr const char* kHelpFile = "quillet.hlp";

// Titles of the panes at creation (the selected-day and today panes take
// the date captions instead).
inline constexpr const char* kSelectedMonthTitle = "Selected Month";
inline constexpr const char* kNextMonthTitle = "Next Month";

// The item dialog, by kind.
inline constexpr const char* kAddTitle = "Add Data Item";
inline constexpr const char* kAddPrompt = "Enter a valid date and to do item.";
inline constexpr const char* kEditTitle = "Edit Data Item";
inline constexpr const char* kEditPrompt = "Edit date and to do item.";
inline constexpr const char* kDeleteTitle = "Delete Data Item";
inline constexpr const char* kDeletePrompt = "Ok to delete item or Cancel to abort.";

// Message boxes.
inline constexpr const char* kStoreFullText = "Maximum number of to do items reached.";
inline constexpr const char* kStoreFullCaption = "Error";
inline constexpr const char* kNoItemToEditText = "No item to edit.";
inline constexpr const char* kNoItemToEditCaption = "Edit Error";
inline constexpr const char* kNoItemToDeleteText = "No item to delete.";
inline constexpr const char* kNoItemToDeleteCaption = "Deletion Error";
inline constexpr const char* kInvalidDateText = "All date inputs must be in the form MM/DD/YY";
inline constexpr const char* kInvalidDateCaption = "Invalid Date";
// After the full name of a todo.db that is another program's file.
inline constexpr const char* kForeignFileText =
    " is not a reminder file (another program's data). Quillet leaves it as it is: "
    "items added in this window are not saved.";
inline constexpr const char* kForeignFileCaption = "Not a Reminder File";
// After the full name of a todo.db that cannot be saved without losing text.
inline constexpr const char* kJoinedLinesText =
    " has lines that end in a line feed alone, which are read as one line; saving would cut them. "
    "Quillet leaves it as it is: items added in this window are not saved.";
inline constexpr const char* kUtf8TextText =
    " holds UTF-8 text, and Quillet runs with the Windows-1252 character set (the locale is not "
    "UTF-8; PLATFORM_CODEPAGE=utf-8 chooses UTF-8); saving would cut its characters. "
    "Quillet leaves it as it is: items added in this window are not saved.";
inline constexpr const char* kKeptFileCaption = "Reminder File Not Saved";
inline constexpr const char* kNoTimersText = "No Timers Left";
inline constexpr const char* kNoTimersCaption = "Error";

// What a screen reader hears of a month pane's day (month_pane_description.h).
inline constexpr const char* kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
inline constexpr const char* kNoItemsOnDay = "no items";
inline constexpr const char* kOneItemOnDay = " item";
inline constexpr const char* kItemsOnDay = " items";
inline constexpr const char* kSelectDayAction = "click";

}  // namespace texts
