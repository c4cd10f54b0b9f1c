// The folders of one installer test, under a fresh temporary folder:
//   source/   the current folder while the test runs, holding the three
//             files to install
//   drive/    the folder of drive C: (PLATFORM_DRIVE_C), so that
//             C:\QUILLET is drive/QUILLET
// Removed (read-only files and folders too), and the current folder and
// setting restored, at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/file_bytes.h"
#include "platform/testing/scratch_folder.h"

// `size` bytes that differ from block to block.
inline std::string Pattern(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 + i / 1024);
  return bytes;
}

class InstallFolders {
 public:
  InstallFolders() : root_(std::string("installer-") + TestName(), "source") {
    std::filesystem::create_directories(Drive());
    setenv("PLATFORM_DRIVE_C", Drive().c_str(), 1);
  }
  ~InstallFolders() { unsetenv("PLATFORM_DRIVE_C"); }
  InstallFolders(const InstallFolders&) = delete;
  InstallFolders& operator=(const InstallFolders&) = delete;

  std::filesystem::path Source() const { return root_ / "source"; }
  std::filesystem::path Drive() const { return root_ / "drive"; }
  // C:\QUILLET
  std::filesystem::path Target() const { return Drive() / "QUILLET"; }

  // The three source files with these contents.
  void WriteSources(const std::string& program, const std::string& help, const std::string& data) const {
    WriteBytes(Source() / "quillet.exe", program);
    WriteBytes(Source() / "quillet.hlp", help);
    WriteBytes(Source() / "todo.db", data);
  }

 private:
  static const char* TestName() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return test ? test->name() : "test";
  }

  ScratchFolder root_;  // the current folder is its source/
};
