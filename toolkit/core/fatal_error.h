// Reporting of errors that nothing caught: one line on standard error and exit status 1.
#pragma once

namespace os {

// Makes an exception that escapes main (or any thread) end the process with one line
// "<program>: <what the exception says>" on standard error and exit status 1, instead of an abort
// with a core dump. Installed by the application; calling it again changes nothing.
void install_fatal_error_report();

}  // namespace os
