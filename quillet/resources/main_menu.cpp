// "MAIN MENU": the rows of the command table, popup by popup in table order.
// Item ids are the command numbers the main window routes.
#include "quillet/resources/quillet_resources.h"
#include "quillet/resources/reminder_commands.h"

namespace {

MenuResource MenuOfCommands() {
  MenuResource bar;
  for (const ReminderCommand& command : kReminderCommands) {
    if (bar.empty() || bar.back().text != command.Popup) bar.push_back(MenuPopup(command.Popup, {}));
    std::vector<MenuItemResource>& items = bar.back().items;
    if (command.SeparatorBefore) items.push_back(MenuSeparator());
    items.push_back(MenuItem(command.MenuText, static_cast<WORD>(command.Id)));
  }
  return bar;
}

}  // namespace

const MenuResource kMainMenu = MenuOfCommands();

namespace {
const CompiledResource registered{kMainMenuName, kMainMenu};
}  // namespace
