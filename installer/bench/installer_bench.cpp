// The installation of the distribution set (the built dist folder) into a
// temporary folder:
//   BM_InstallThroughWindow   Install pressed in the installer window
//                             (headless), progress text drawn per block
//   BM_InstallFiles           the same copy without a window
//   BM_CopyFiles              the library's file copy of the same files,
//                             the in-process counterpart of cp
// compare_with_cp.sh sets these against the cp command.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "installer/install_app.h"
#include "installer/install_files.h"
#include "installer/install_window.h"
#include "installer/source_files.h"
#include "installer/tests/scripted_server.h"
#include "platform/session/session.h"
#include "platform/user/message_box_hook.h"
#include "platform/testing/scratch_folder.h"
#include "platform/testing/testing.h"

namespace {

namespace fs = std::filesystem;

// The distribution folder measured: the build's, or INSTALLER_BENCH_DIST
// (another set of the same files, e.g. unstripped programs).
std::string DistFolder() {
  const char* setting = std::getenv("INSTALLER_BENCH_DIST");
  return setting && *setting ? setting : DIST_DIR;
}

// Drive C: and the session in a temporary folder, the dist folder as the
// current folder.
class BenchFolders {
 public:
  BenchFolders() {
    fs::create_directories(root_ / "drive");
    fs::create_directory(root_ / "session");
    fs::permissions(root_ / "session", fs::perms::owner_all);
    setenv("PLATFORM_DRIVE_C", (root_ / "drive").c_str(), 1);
    setenv("PLATFORM_SESSION_DIR", (root_ / "session").c_str(), 1);
  }
  ~BenchFolders() {
    unsetenv("PLATFORM_DRIVE_C");
    unsetenv("PLATFORM_SESSION_DIR");
  }
  fs::path Target() const { return root_ / "drive" / "QUILLET"; }
  void ClearTarget() const { fs::remove_all(Target()); }

 private:
  ScratchFolder root_{"installer-bench"};
  CurrentFolder dist_{DistFolder()};  // after root_, which enters its own folder first
};

std::int64_t DistBytes() {
  std::int64_t bytes = 0;
  for (const SourceFile& file : kSourceFiles) bytes += static_cast<std::int64_t>(fs::file_size(fs::path(DistFolder()) / file.name));
  return bytes;
}

int QuietBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

void BM_InstallThroughWindow(benchmark::State& state) {
  BenchFolders folders;
  JoinSession("installer_bench");
  ResetToHeadless();
  SetMessageBoxImplementation(&QuietBox);
  ScriptedServer server;
  server.reply = ExecuteReply::Never;  // keeps the window waiting, as after a real copy
  CreateScriptedServer(server);
  auto app = std::make_unique<InstallApp>(1, 0, nullptr, SW_SHOWNORMAL);
  app->Initialize();
  const HWND window = app->MainWindow->HWindow;
  const HWND install = static_cast<InstallWindow*>(app->MainWindow)->InstallButton->HWindow;
  PumpMessages();
  for (auto _ : state) {
    state.PauseTiming();
    folders.ClearTarget();
    state.ResumeTiming();
    SendMessage(window, WM_COMMAND, kInstallButtonId, MAKELPARAM(install, BN_CLICKED));
  }
  state.SetBytesProcessed(state.iterations() * DistBytes());
  app.reset();
  DestroyWindow(server.hwnd);
  SetMessageBoxImplementation(nullptr);
  ResetToHeadless();
  LeaveSession();
}
BENCHMARK(BM_InstallThroughWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InstallFiles(benchmark::State& state) {
  BenchFolders folders;
  for (auto _ : state) {
    state.PauseTiming();
    folders.ClearTarget();
    state.ResumeTiming();
    const InstallOutcome outcome = InstallFiles("C:\\QUILLET", [](const std::string&) {});
    if (outcome.failure != InstallFailure::None) state.SkipWithError("the installation failed");
  }
  state.SetBytesProcessed(state.iterations() * DistBytes());
}
BENCHMARK(BM_InstallFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFiles(benchmark::State& state) {
  BenchFolders folders;
  for (auto _ : state) {
    state.PauseTiming();
    folders.ClearTarget();
    state.ResumeTiming();
    fs::create_directory(folders.Target());
    for (const SourceFile& file : kSourceFiles)
      fs::copy_file(file.name, folders.Target() / file.name, fs::copy_options::overwrite_existing);
  }
  state.SetBytesProcessed(state.iterations() * DistBytes());
}
BENCHMARK(BM_CopyFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
