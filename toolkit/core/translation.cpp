// The locale, the catalogue folder and the toolkit's text domain behind os::tr.
#include "core/translation.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/program_folder.h"

namespace os {
namespace {

// Applies to both the program's and the toolkit's domain, whatever charset the locale names.
constexpr const char* CATALOGUE_CODESET = "UTF-8";

void bind(const char* domain) {
  bindtextdomain(domain, catalogue_directory().c_str());
  bind_textdomain_codeset(domain, CATALOGUE_CODESET);
}

}  // namespace

void use_user_language(const char* programDomain) {
  std::setlocale(LC_ALL, "");
  // Must follow the LC_ALL call, which sets every category, numbers included.
  std::setlocale(LC_NUMERIC, "C");
  bind(programDomain);
  textdomain(programDomain);
}

std::string catalogue_directory() {
  const std::filesystem::path folder = program_folder();
  if (!folder.empty()) {
    const std::filesystem::path beside = folder / OS_LOCALE_DIR_FROM_PROGRAM;
    // With an error code the check doesn't throw: a folder that can't be examined counts as
    // absent.
    std::error_code error;
    if (std::filesystem::is_directory(beside, error)) return beside.lexically_normal().string();
  }
  return OS_LOCALE_DIR;
}

const char* tr(const char* msgid) {
  static std::once_flag bound;
  // Bound on first use; threads arriving meanwhile wait until the binding is done.
  std::call_once(bound, [] { bind(TOOLKIT_TEXT_DOMAIN); });
  return dgettext(TOOLKIT_TEXT_DOMAIN, msgid);
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list measure;
  // The measuring pass uses up its argument list, so it gets a copy.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, measure);
  va_end(measure);
  // The length excludes the terminator: "%d" with 42 gives 2, and the second pass may write 3
  // bytes. A formatting error (negative length) gives an empty string.
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, args);
  va_end(args);
  return text;
}

}  // namespace os
