// The text of `quillet --help`: every row of the command table, the forms of
// DATE with the years of the century rule, the data folder and the exit
// statuses.
#pragma once

#include <string>

std::string UsageText(int currentYear);
