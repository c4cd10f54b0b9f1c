// Outline font choices remembered between runs.
//
// Asking fontconfig which file serves "DejaVu Sans, bold, semi-condensed"
// costs its whole start (some 60 configuration files and 20 cache folders,
// about 9 ms and half a megabyte) although the answer is the same file run
// after run. A program may name a memo file; each choice fontconfig makes is
// written there with what it depends on, and later runs take it from there:
//   - the font file itself (inode, size, modification time);
//   - a stamp of fontconfig's configuration and font folders (modification
//     times of /etc/fonts, the user's fontconfig folders, the font folders
//     and their first level, and the FONTCONFIG_* variables).
// When any of that changed the memo is ignored and fontconfig asked again,
// so the file, and so the glyphs and metrics, stay exactly fontconfig's.
#pragma once

#include <optional>
#include <string>

#include "platform/gdi/font_matching.h"

namespace gdi {

// The memo file to use from now on; empty turns remembering off (the
// default, so that tests always see fontconfig's own answer).
void SetFontChoiceMemoFile(const std::string& path);

// Where a program keeps it: $XDG_RUNTIME_DIR/platform-font-choices, else
// /tmp/platform-font-choices-<uid>. Nothing goes into the home folder; a
// new boot asks fontconfig once more. A file there of another user, or one
// others may write, is never read.
std::string DefaultFontChoiceMemoFile();

// The remembered source for `request` (a key naming everything fontconfig
// was asked), if the memo holds it and nothing it depends on changed.
std::optional<FontSource> RecallFontChoice(const std::string& request);

// Adds fontconfig's answer for `request` to the memo (replacing a memo
// made under another configuration). Failures are silent: it is a cache.
void RememberFontChoice(const std::string& request, const FontSource& source);

}  // namespace gdi
