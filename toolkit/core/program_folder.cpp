// The running executable's folder, as the kernel names it.
#include "core/program_folder.h"

#include <system_error>

namespace os {

std::filesystem::path program_folder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace os
