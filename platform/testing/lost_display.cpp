/*
 * Takes the X server away from a running program and reports how the program ends. The search for
 * a visible window comes first, so that the loss meets a program already showing one.
 */
#include "platform/testing/lost_display.h"

#include <fstream>
#include <sstream>

namespace {

std::string WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

EndAfterLostDisplay KillServerUnder(XvfbSession& xvfb, pid_t program, const std::string& stderrFile) {
  EndAfterLostDisplay end;
  // SDL names the process of each window (_NET_WM_PID).
  const auto shown =
      xvfb.Run({"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(program)}, 15000);
  end.windowShown = shown.status == 0 && !shown.out.empty();
  // The earlier size splits the file: 120 bytes before and 150 after leave the last 30 as new.
  const std::size_t before = WholeFile(stderrFile).size();
  xvfb.KillServer();
  end.status = xvfb.WaitExit(program, 10000);
  const std::string all = WholeFile(stderrFile);
  end.newStderr = all.size() > before ? all.substr(before) : std::string();
  return end;
}
