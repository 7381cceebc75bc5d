// Figures of the tarvo process under test, read from /proc, for the end-to-end tests that bound
// its memory, what it loads and whether it sleeps.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tarvo::test {

// A figure from /proc/PID/status, in kB ("VmRSS" now, "VmHWM" the peak); -1 when there is none.
long StatusKb(pid_t pid, const std::string& field);
// The files the process has mapped (/proc/PID/maps): the program and its shared libraries.
std::vector<std::string> MappedFiles(pid_t pid);
// Whether one of `files` is the library `name` names ("libwayland-client.so" for any of its
// versions).
bool MapsLibrary(const std::vector<std::string>& files, const std::string& name);
// The context switches of all the process's threads so far, voluntary and not: each is a thread
// that blocked and woke again, or was preempted while it ran; -1 when the process is gone.
long ContextSwitches(pid_t pid);
// The CPU time the process has used so far (user and system, all threads), in clock ticks; -1
// when the process is gone.
long CpuTicks(pid_t pid);
// Sets the process's peak resident size (VmHWM) back to what it holds now.
bool ResetPeak(pid_t pid);
// tarvo's environment for such tests: the sanitizer's quarantine of freed memory held to a
// megabyte, so that the resident size measures what tarvo keeps rather than what it freed.
std::vector<std::string> SmallQuarantine();

}  // namespace tarvo::test
