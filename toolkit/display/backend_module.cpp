// Finding and opening a display backend's module.
#include "display/backend_module.h"

#include <dlfcn.h>

#include "core/program_folder.h"
#include "core/status.h"
#include "core/translation.h"

namespace os {
namespace {

// The name by which a module's file is known: the system's name with this prefix and suffix.
constexpr char MODULE_PREFIX[] = "display-";
constexpr char MODULE_SUFFIX[] = ".so";

using OpenFunction = decltype(&os_backend_open_display);

std::string module_path(const std::string& system) {
  return (program_folder() / OS_BACKEND_MODULE_DIR / (MODULE_PREFIX + system + MODULE_SUFFIX))
      .lexically_normal()
      .string();
}

}  // namespace

std::unique_ptr<Display> open_backend_display(const std::string& system, const std::string& server,
                                              const std::string& output) {
  const std::string path = module_path(system);
  // Every symbol bound now, so that a module that does not fit the program fails here, with its
  // reason, rather than at its first call. Kept for the process's life: its code runs as long as
  // the display does.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    throw errno_exception(
        format(tr("cannot load the %s display backend: %s"), system.c_str(), dlerror()), ENOENT);
  }
  const auto open = reinterpret_cast<OpenFunction>(dlsym(module, "os_backend_open_display"));
  if (!open) {
    throw errno_exception(
        format(tr("cannot load the %s display backend: %s"), system.c_str(), dlerror()), ENOENT);
  }
  return std::unique_ptr<Display>(open(server.c_str(), output.c_str()));
}

}  // namespace os
