// "MAIN MENU": every command of the reminder, then help. Item ids are the
// command numbers the main window routes.
#include "quillet/resources/quillet_resources.h"

const MenuResource kMainMenu{
    MenuPopup("&Main",
              {
                  MenuItem("&Previous Month", 202),
                  MenuItem("&Next Month", 203),
                  MenuItem("&Add", 204),
                  MenuItem("&Edit", 205),
                  MenuItem("Previous &Day", 206),
                  MenuItem("Next Da&y", 207),
                  MenuItem("De&lete", 208),
                  MenuItem("&Return", 209),
                  MenuSeparator(),
                  MenuItem("E&xit Program", 24340),
              }),
    MenuPopup("&Help", {MenuItem("&General", 201)}),
};

namespace {
const CompiledResource registered{kMainMenuName, kMainMenu};
}  // namespace
