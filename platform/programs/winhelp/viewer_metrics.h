// Sizes of the help viewer's window that its parts share: the button bar
// above, the margin of the topic's text and of the search's controls.
#pragma once

namespace viewer_metrics {

inline constexpr int kBarHeight = 30;
inline constexpr int kButtonWidth = 80;
inline constexpr int kButtonHeight = 24;
inline constexpr int kMargin = 10;

}  // namespace viewer_metrics
