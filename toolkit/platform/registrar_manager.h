// os::RegistrarManager: the process's shared handle on the display's window registry.
#pragma once

#include <memory>

namespace os {

class RegistrarManager {
 public:
  // The shared instance, made on first use; every successful Get takes a reference that Put gives
  // back, and the instance goes when the last reference is put. Throws errno_exception (ENODEV)
  // when the display has no window registry to talk to.
  static RegistrarManager* Get();
  void Put();

  RegistrarManager(const RegistrarManager&) = delete;
  RegistrarManager& operator=(const RegistrarManager&) = delete;

 private:
  friend struct std::default_delete<RegistrarManager>;
  RegistrarManager() = default;
  ~RegistrarManager() = default;

  int m_references = 0;
};

}  // namespace os
