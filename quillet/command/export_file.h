// Where export writes a FILE, and how.
//
// Never over the reminder's own files: a FILE that is todo.db or todo.bk of
// the data folder (the current folder by then), by its path once links and
// ".." are resolved or as the same file under another name (a hard link),
// is refused. todo.bk is looked for both beside todo.db and beside the file
// a link named todo.db stands for, where saves keep it.
//
// Always whole: the calendar goes to a new file in the FILE's folder,
// flushed, then renamed over FILE, so a failed export leaves the old FILE
// as it was. A FILE that is a link is replaced at its target (the link
// stays); one that is no plain file (a pipe, a device such as /dev/stdout)
// is written directly, as there is nothing to rename over.
#pragma once

#include <string>
#include <string_view>

// Empty when `path` may be written; otherwise which of the reminder's files
// it is ("the reminder's data file, /home/u/.local/share/quillet/todo.db").
std::string ExportTargetProblem(const std::string& path);

// Writes `text` as the whole content of `path`; false with `error` set
// (and `path` as it was) on failure.
bool WriteFileWhole(const std::string& path, std::string_view text, std::string& error);
