// The text of the progress control: the share of bytes copied so far,
// rounded half up, right-aligned in two places, followed by "% Done".
#pragma once

#include <string>

// `total` 0 (every source file empty) counts as all done.
std::string ProgressLabel(double copied, double total);
