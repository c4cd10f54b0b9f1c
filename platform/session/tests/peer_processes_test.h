// A test fixture for several session_peer processes in one private session
// folder: Start() runs a peer there; TearDown ends them all and checks that
// they left nothing behind in the folder.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/session/tests/peer_process.h"
#include "platform/session/tests/session_fixture.h"

class PeerProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/session-peers-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    for (auto& p : peers_) {
      if (p->pid() > 0) p->Exit();
    }
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{}) << "left behind in " << dir_;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  PeerProcess& Start(const std::string& module = "peer") {
    peers_.push_back(std::make_unique<PeerProcess>(dir_, module));
    EXPECT_TRUE(peers_.back()->ready());
    return *peers_.back();
  }
  // The socket a peer listens on.
  std::string SocketOf(const PeerProcess& p) const { return dir_ + "/peer-" + std::to_string(p.pid()) + ".sock"; }

  std::string dir_;
  std::vector<std::unique_ptr<PeerProcess>> peers_;
};
