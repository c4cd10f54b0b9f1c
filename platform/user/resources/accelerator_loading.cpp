// LoadAccelerators: a compiled-in table becomes an accelerator table handle.
// Each name is turned into a table once; later loads return the same handle.
#include <cstdio>
#include <map>

#include "platform/user/resources/resources.h"
#include "platform/user/wm_context.h"

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name) {
  std::map<const AcceleratorResource*, HACCEL>& loaded = wm::Ctx().accelerators.loaded;
  const AcceleratorResource* table = FindAcceleratorResource(name);
  if (!table) {
    std::fprintf(stderr, "LoadAccelerators: no accelerator table named \"%s\"\n", ResourceNameText(name).c_str());
    return 0;
  }
  if (auto it = loaded.find(table); it != loaded.end()) return it->second;
  const HACCEL handle = CreateAcceleratorTable(table->data(), static_cast<int>(table->size()));
  if (handle) loaded[table] = handle;
  return handle;
}
