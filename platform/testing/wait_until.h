// Small helpers of tests that watch other processes:
//
//   WaitUntil   polls a condition until it holds or a deadline passes (a
//               safety net against a hang, never a check of speed)
//   ReadAll     the bytes of a file ("" when it cannot be read)
#pragma once

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

inline bool WaitUntil(const std::function<bool()>& holds, std::chrono::seconds atMost = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + atMost;
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
