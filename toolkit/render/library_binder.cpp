// LibraryBinder: dlopen and dlsym, with failures that name the library and the loader's reason.
#include "render/library_binder.h"

#include <dlfcn.h>

#include <stdexcept>

#include "core/translation.h"

namespace os {
namespace {

[[noreturn]] void fail(const char* soname, const char* reason) {
  throw std::runtime_error(format(tr("cannot open %s: %s"), soname, reason));
}

}  // namespace

LibraryBinder::LibraryBinder(const char* soname)
    : m_soname(soname), m_library(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
  if (!m_library) fail(m_soname, dlerror());
}

void* LibraryBinder::Find(const char* name) const {
  void* function = dlsym(m_library, name);
  if (!function) fail(m_soname, dlerror());
  return function;
}

}  // namespace os
