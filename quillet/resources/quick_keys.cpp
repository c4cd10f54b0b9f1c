// "QUICK KEYS": the function keys, without Shift, Ctrl or Alt, each giving
// the command of the button that carries the same label.
#include "quillet/resources/quillet_resources.h"

const AcceleratorResource kQuickKeys{
    {FVIRTKEY, VK_F1, 201},  // Help
    {FVIRTKEY, VK_F2, 209},  // Return
    {FVIRTKEY, VK_F3, 202},  // Previous Month
    {FVIRTKEY, VK_F4, 203},  // Next Month
    {FVIRTKEY, VK_F5, 204},  // Add
    {FVIRTKEY, VK_F6, 205},  // Edit
    {FVIRTKEY, VK_F7, 206},  // Previous Day
    {FVIRTKEY, VK_F8, 207},  // Next Day
    {FVIRTKEY, VK_F9, 208},  // Delete
};

namespace {
const CompiledResource registered{kQuickKeysName, kQuickKeys};
}  // namespace
