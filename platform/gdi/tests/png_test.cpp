/*
 * Checks that a surface written as PNG reads back with the same size and pixels, and that failures
 * return false. Bad cases cover an empty surface, a directory that does not exist and a file that
 * is not PNG.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gdi/png_writer.h"

namespace {

std::filesystem::path TempDir() {
  // The test's name in the path keeps the tests' directories apart.
  auto dir = std::filesystem::temp_directory_path() /
             ("gdi_png_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(Png, WrittenAndReadBackPixelForPixel) {
  Surface s;
  s.Resize(7, 5, 0x000000);
  // Gives the 7 x 5 pixels varied values; the mask clears the top byte, which pixels of the form
  // 0x00RRGGBB leave at zero.
  for (int i = 0; i < 35; ++i) s.pixels[i] = static_cast<std::uint32_t>(i * 0x070503) & 0xFFFFFF;
  const auto dir = TempDir();
  const std::string path = (dir / "shot.png").string();
  std::string error;
  ASSERT_TRUE(WritePng(s, path, &error)) << error;
  // A successful write must leave no temporary file beside the result.
  EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
  Surface back;
  ASSERT_TRUE(ReadPng(path, back, &error)) << error;
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.pixels, s.pixels);
  std::filesystem::remove_all(dir);
}

TEST(Png, ErrorsAreReported) {
  Surface empty;
  std::string error;
  EXPECT_FALSE(WritePng(empty, "/tmp/never.png", &error));
  EXPECT_FALSE(error.empty());
  Surface s;
  s.Resize(2, 2);
  EXPECT_FALSE(WritePng(s, "/nonexistent-dir/x.png", &error));
  Surface back;
  EXPECT_FALSE(ReadPng("/nonexistent-dir/x.png", back, &error));
  const auto dir = TempDir();
  const auto bogus = dir / "not.png";
  std::FILE* f = std::fopen(bogus.c_str(), "w");
  std::fputs("plain text", f);
  std::fclose(f);
  EXPECT_FALSE(ReadPng(bogus.string(), back, &error));
  std::filesystem::remove_all(dir);
}

}  // namespace
