// The texts of the viewer's message boxes (the help files describe them).
#pragma once

namespace viewer_texts {

inline constexpr char kBoxCaption[] = "Help";
// Followed by the file's full path, a colon and the reasons, one a line.
inline constexpr char kCannotShowFile[] = "Cannot show the help file ";
// kLinkLeadsTo, the topic id, kLinkNotInFile.
inline constexpr char kLinkLeadsTo[] = "This link leads to the topic \"";
inline constexpr char kLinkNotInFile[] = "\", which is not in this help file.";
inline constexpr char kNoFileNamed[] = "Which help file? The help viewer is started with the name of a help file.";
inline constexpr char kNoWindow[] = "The help viewer cannot open its window.";

}  // namespace viewer_texts
