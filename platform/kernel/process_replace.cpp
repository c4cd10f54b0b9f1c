/*
 * Passes execv a null-terminated argv that borrows the caller's strings.
 */
#include "platform/kernel/process_replace.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string ReplaceProcessWith(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // A successful exec discards the stdio buffers, so output still held in them would be lost.
  std::fflush(nullptr);
  ::execv(path.c_str(), argv.data());
  return std::strerror(errno);
}
