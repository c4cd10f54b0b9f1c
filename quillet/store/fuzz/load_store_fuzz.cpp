// LoadStore on any content of todo.db, served from memory through the
// file-system seam, under both code pages (the first byte chooses): the
// store comes out sorted, without repeats, at most 1000 items of at most
// 50 characters each; under UTF-8 every item is valid UTF-8.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/kernel/code_page.h"
#include "platform/kernel/codepage1252.h"
#include "platform/kernel/file_system.h"
#include "quillet/store/data_file.h"
#include "quillet/store/todo_store.h"

namespace {

// One readable file, todo.db, with the fuzzer's bytes; nothing else.
class OneFileSystem final : public FileSystem {
 public:
  // Only a view: the bytes belong to the fuzzer and must outlast the load that reads them.
  std::string_view content;
  std::size_t offset = 0;

  // Failures are negative errno values. A successful open rewinds to the start, so each input is
  // read from its first byte; the handle 3 is arbitrary, as the other methods ignore it.
  long Open(const std::string& path, OpenIntent intent) override {
    if (path != kDataFileName || intent != OpenIntent::ReadOnly) return -ENOENT;
    offset = 0;
    return 3;
  }
  long Read(long, void* buffer, std::size_t count) override {
    // The offset never passes the size, so the subtraction cannot wrap. For 10000 bytes asked for
    // 8192 at a time, the reads give 8192, 1808 and then 0, which means end of file.
    const std::size_t n = std::min(count, content.size() - offset);
    std::memcpy(buffer, content.data() + offset, n);
    offset += n;
    return static_cast<long>(n);
  }
  long Write(long, const void*, std::size_t) override { return -EBADF; }
  long Sync(long) override { return -EBADF; }
  long Close(long) override { return 0; }
  long Unlink(const std::string&) override { return -EROFS; }
  long Rename(const std::string&, const std::string&) override { return -EROFS; }
  long Link(const std::string&, const std::string&) override { return -EROFS; }
  long MakeDirectory(const std::string&) override { return -EROFS; }
  long TryLock(long) override { return -EBADF; }
  long Status(const std::string&, FileStatus&) override { return -ENOENT; }
  long ReadLink(const std::string&, std::string&) override { return -EINVAL; }
  long SetMode(long, unsigned) override { return -EBADF; }
  long SetOwner(long, unsigned, unsigned) override { return -EBADF; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static OneFileSystem fileSystem;
  static const bool installed = (SetFileSystem(&fileSystem), true);
  (void)installed;
  if (size == 0) return 0;
  const CodePage page = data[0] & 1 ? CodePage::Utf8 : CodePage::Windows1252;
  SetPlatformCodePage(page);
  fileSystem.content = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
  TodoStore store;
  LoadStore(store);
  if (store.ItemCount() > kStoreCapacity) std::abort();
  for (int i = 0; i < store.ItemCount(); ++i) {
    const std::string_view text = store.ItemAt(i).Text();
    if (text.size() > kTodoItemBytes || CharCount(text, page) > kTodoItemRoom) std::abort();
    if (page == CodePage::Utf8) {
      for (std::size_t at = 0; at < text.size();)
        if (NextUtf8CodePoint(text, at) == kBrokenUtf8) std::abort();
    }
    if (i > 0 && CompareTexts(store.ItemAt(i - 1).Text(), store.ItemAt(i).Text()) >= 0) std::abort();
  }
  return 0;
}
