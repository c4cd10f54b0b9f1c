/*
 * Chooses the data folder by trying the candidates in turn, the first usable one winning. The
 * choice itself touches no file: the environment and the answer about the current folder are
 * passed in.
 */
#include "quillet/command/data_folder.h"

#include "quillet/store/data_file.h"

std::optional<std::string> ChooseDataFolder(const EnvironmentReader& environment,
                                            bool currentFolderHoldsReminderFile) {
  const char* chosen = environment("QUILLET_DIR");
  if (chosen && *chosen) return std::string(chosen);
  if (currentFolderHoldsReminderFile) return std::string(".");
  const char* dataHome = environment("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/quillet";
  const char* home = environment("HOME");
  if (home && *home) return std::string(home) + "/.local/share/quillet";
  return std::nullopt;
}

bool CurrentFolderHoldsReminderFile() {
  DosFileStamp stamp;
  // A failed look counts as no reminder file, so the choice moves on instead of stopping.
  if (DosGetFileStamp(kDataFileName, stamp) != DOS_OK || !stamp.exists) return false;
  return ReadsAsReminderFile(kDataFileName);
}
