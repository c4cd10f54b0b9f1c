// Drawing runs of text in the platform's code page into a context's surface.
#pragma once

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/realized_font.h"

namespace gdi {

// The realized font selected into the context (realized on first use).
const RealizedFont& SelectedFont(DcState& state);

// The width of `len` bytes of text: the font's advances, or the sum of
// `advances` (one a byte) when given.
int RunWidth(const RealizedFont& font, const char* text, int len, const int* advances);

// Draws `len` bytes with the cell's top-left at logical (left, top), in the
// text colour; `opaque` fills the cell with the background colour first.
// `advances`, when given, replace the font's advances: one a byte, a
// character of several bytes moving by the sum of its bytes'. Draws the font's
// underline and strike-out. Returns the run's width.
int DrawTextRun(const DcState& state, const RealizedFont& font, int left, int top,
                const char* text, int len, const int* advances, bool opaque);

// The underline under [left, right) of a cell whose top is at `top`.
void DrawUnderline(const DcState& state, const RealizedFont& font, int left, int right, int top);

}  // namespace gdi
