// A temporary folder for one test, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

class TempFolder {
 public:
  // In /tmp, or in `base` (such as /dev/shm, for many small files that are
  // each synced to disk).
  explicit TempFolder(const std::string& base = "/tmp") {
    std::string templ = base + "/progman-test-XXXXXX";
    if (!mkdtemp(templ.data())) ADD_FAILURE() << "no temporary folder in " << base;
    else path_ = templ;
  }
  ~TempFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Every file under `folder`, as paths relative to it, sorted.
inline std::string FilesUnder(const std::string& folder) {
  std::string list;
  if (FILE* p = popen(("cd '" + folder + "' && find . -type f | sort").c_str(), "r")) {
    char line[4096];
    while (fgets(line, sizeof line, p)) list += line;
    pclose(p);
  }
  return list;
}
