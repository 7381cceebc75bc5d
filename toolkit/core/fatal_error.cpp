// The terminate handler behind install_fatal_error_report.
#include "core/fatal_error.h"
#include "core/translation.h"

#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace os {
namespace {

// Terminate handler that rethrows the current exception to get at its text, prints one line and
// leaves through _exit, which runs no atexit handlers or static destructors.
[[noreturn]] void ReportAndExit() {
  // This text stays when terminate was called with no exception active.
  const char* what = tr("terminated without an error message");
  try {
    if (std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = tr("an unknown error ended the program");
  }
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

void install_fatal_error_report() {
  std::set_terminate(ReportAndExit);
}

}  // namespace os
