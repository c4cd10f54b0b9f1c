// The window manager reaches its display only through DisplayBackend: any
// backend hears whether the session may wake a wait, and any backend's
// stall ends the program with its message (exit code 3).
#include <memory>
#include <vector>

#include "platform/display/headless.h"
#include "platform/user/program_start.h"
#include "platform/user/remote_windows.h"
#include "platform/user/tests/test_windows.h"

namespace {

// A display that is not the headless one as far as the window manager can
// tell: it records what it is told and reports a stall of its own kind.
class SeamDisplay : public HeadlessDisplay {
 public:
  void SetExternalWakeSource(bool present) override {
    told.push_back(present);
    HeadlessDisplay::SetExternalWakeSource(present);
  }
  std::vector<bool> told;

 protected:
  bool WaitNative(int) override { throw DisplayStall("seam display: nothing can end this wait"); }
};

class DisplaySeam : public WindowTest {
 protected:
  SeamDisplay& UseSeamDisplay() {
    auto owned = std::make_unique<SeamDisplay>();
    SeamDisplay& seam = *owned;
    UseDisplay(std::move(owned));
    return seam;
  }
};

int WaitForever(HINSTANCE, HINSTANCE, LPSTR, int) {
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  return 0;
}

TEST_F(DisplaySeam, AnyDisplayHearsWhetherTheSessionMayWakeItsWait) {
  SeamDisplay& seam = UseSeamDisplay();
  RemoteWindowHooks hooks;
  SetRemoteWindowHooks(&hooks);
  SetRemoteWindowHooks(nullptr);
  EXPECT_EQ(seam.told, (std::vector<bool>{true, false}));
}

TEST_F(DisplaySeam, AnyDisplaysStallEndsTheProgramWithItsMessage) {
  UseSeamDisplay();
  ProgramStartOptions options;
  options.moduleName = "stalls";
  options.keepCurrentDisplay = true;
  testing::internal::CaptureStderr();
  const int code = RunProgram(&WaitForever, options);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 3);
  EXPECT_NE(said.find("seam display: nothing can end this wait"), std::string::npos) << said;
}

}  // namespace
