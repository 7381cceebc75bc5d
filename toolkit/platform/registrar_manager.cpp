// os::RegistrarManager: one reference-counted instance, guarded by a mutex.
#include "platform/registrar_manager.h"

#include <cerrno>
#include <mutex>

#include "core/status.h"
#include "core/translation.h"
#include "display/display.h"

namespace os {
namespace {

struct Shared {
  std::mutex mutex;
  std::unique_ptr<RegistrarManager> instance;
};

// Never destroyed, so that a Put during the process's exit still finds it.
Shared& shared() {
  static Shared* s = new Shared;
  return *s;
}

}  // namespace

RegistrarManager* RegistrarManager::Get() {
  if (!display().HasRegistrar()) {
    throw errno_exception(tr("the display has no window registry to talk to"), ENODEV);
  }
  Shared& s = shared();
  std::lock_guard lock(s.mutex);
  if (!s.instance) s.instance.reset(new RegistrarManager);
  ++s.instance->m_references;
  return s.instance.get();
}

void RegistrarManager::Put() {
  Shared& s = shared();
  std::lock_guard lock(s.mutex);
  if (--m_references <= 0 && s.instance.get() == this) s.instance.reset();
}

}  // namespace os
