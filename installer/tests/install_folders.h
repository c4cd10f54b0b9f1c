// The folders of one installer test, under a fresh temporary folder:
//   source/   the current folder while the test runs, holding the three
//             files to install
//   drive/    the folder of drive C: (PLATFORM_DRIVE_C), so that
//             C:\QUILLET is drive/QUILLET
// Removed, and the current folder and setting restored, at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole content of a file; "<missing>" when there is none.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `size` bytes that differ from block to block.
inline std::string Pattern(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 + i / 1024);
  return bytes;
}

class InstallFolders {
 public:
  InstallFolders() : previous_(std::filesystem::current_path()) {
    std::random_device random;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("installer-" + std::string(test ? test->name() : "test") + "-" + std::to_string(random()));
    std::filesystem::create_directories(Source());
    std::filesystem::create_directories(Drive());
    std::filesystem::current_path(Source());
    setenv("PLATFORM_DRIVE_C", Drive().c_str(), 1);
  }
  ~InstallFolders() {
    unsetenv("PLATFORM_DRIVE_C");
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    // Read-only files and folders go too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
  }
  InstallFolders(const InstallFolders&) = delete;
  InstallFolders& operator=(const InstallFolders&) = delete;

  std::filesystem::path Source() const { return root_ / "source"; }
  std::filesystem::path Drive() const { return root_ / "drive"; }
  // C:\QUILLET
  std::filesystem::path Target() const { return Drive() / "QUILLET"; }

  // The three source files with these contents.
  void WriteSources(const std::string& program, const std::string& help, const std::string& data) const {
    WriteFile(Source() / "quillet.exe", program);
    WriteFile(Source() / "quillet.hlp", help);
    WriteFile(Source() / "todo.db", data);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};
