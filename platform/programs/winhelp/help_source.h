// The step from a help source to a help file: the source is the same
// format written in UTF-8 (so that any editor shows it) with comment lines;
// the help file is UTF-8 too, with CR LF line ends and no comments, and
// only a source without a single problem becomes one (UTF-8 throughout, no
// control character but the tab, every link leading to a topic, an index
// topic).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/programs/winhelp/help_file.h"

struct CompiledHelp {
  std::string bytes;                  // the help file, when `problems` is empty
  std::vector<HelpProblem> problems;  // with the source's line numbers
};

CompiledHelp CompileHelpSource(std::string_view utf8Source);
