// "ICON": a calendar page with a red header, two binder rings, a grid of
// days (a few marked black, one blue, as the month panes mark them) and a
// quill laid across it. One character per pixel, palette of resources.h.
#include "quillet/resources/quillet_resources.h"

const IconResource kQuilletIcon{{
    "................................",
    ".............................64.",
    "......87.........87........664E.",
    "......87.........87.......6644E.",
    ".0000087000000000870000.66664EE.",
    ".0999987999999999879990666644EE.",
    ".099998799999999987999666644EEE.",
    ".09999999999999999999966664EEE..",
    ".09999999999999999999666644EEE..",
    ".0999999999999999999666664EEEE..",
    ".099999999999999999966664EEEE...",
    ".01111111111111111166664EEEEE...",
    ".0FFFFFFFFFFFFFFFFFF6644EEEE....",
    ".0FF00F7FFFF7FCCF7F6664EEEE.....",
    ".0FF00F7FFFF7FCCF7F6644EEE......",
    ".0FFFFF7FFFF7FFFF7F644EEE.......",
    ".0F777777777777777764EEE........",
    ".0FFFFF7FFFF7FFFF7644E0.........",
    ".0FFFFF7F00F7FFFF7F40F0.........",
    ".0FFFFF7F00F7FFFF7400F0.........",
    ".0FFFFF7FFFF7FFFF4FFFF0.........",
    ".0F777777777777744777F0.........",
    ".0FFFFF7FFFF7FFF47FFFF0.........",
    ".0FF00F7FFFF7FF447FFFF0.........",
    ".0FF00F7FFFF7F00F7FFFF0.........",
    ".0FFFFF7FFFF7F0FF7FFFF0.........",
    ".0F777777777700777777F0.........",
    ".0FFFFF7FFFF70FFF7FFFF0.........",
    ".0FFFFF7FFFF0FFFF7FFFF0.........",
    ".0FFFFF7FFF04FFFF7FFFF0.........",
    ".0000000000000000000000.........",
    "................................",
}};

namespace {
const CompiledResource registered{kIconName, kQuilletIcon};
}  // namespace
