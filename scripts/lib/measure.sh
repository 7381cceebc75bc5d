# Measuring a running process from the outside, for the whole-process benchmarks: CPU time,
# memory, wake-ups, and waiting until it has gone quiet. Source it: . scripts/lib/measure.sh
# Everything reads /proc; nothing here forks in its sampling loop.

# Milliseconds on the wall clock.
now_ms() {
  local us=${EPOCHREALTIME/[.,]/}
  echo $((us / 1000))
}
# The same into the variable VAR (clock_ms VAR), for a moment that is timed: $(now_ms) forks a
# subshell, which takes about a millisecond before or after the clock is read.
clock_ms() {
  local us=${EPOCHREALTIME/[.,]/}
  printf -v "$1" '%s' $((us / 1000))
}

# utime + stime of a process and all its threads, in clock ticks, and in milliseconds.
cpu_ticks() {
  local stat
  read -r stat <"/proc/$1/stat"
  # The command name in parentheses may hold spaces; the fields after it are plain.
  local -a f=(${stat##*) })
  echo $((f[11] + f[12]))
}
cpu_ms() { echo $(($(cpu_ticks "$1") * 1000 / $(getconf CLK_TCK))); }

# Resident memory of a process in KiB: the peak so far (VmHWM) and now (VmRSS).
peak_rss_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

# Context switches of all of a process's threads: each is one wake-up of a blocked thread (or a
# preemption, which an idle process does not have).
switches() {
  cat /proc/"$1"/task/*/status |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n }'
}

# The time all of a process's threads have run, into RUN_TIME: in nanoseconds where the kernel
# keeps scheduler statistics, else in clock ticks; it only tells whether the process still runs,
# so the unit does not matter. A variable rather than output, so that sampling does not fork.
read_run_time() {
  local task ns rest stat
  RUN_TIME=0
  for task in /proc/"$1"/task/*/schedstat; do
    read -r ns rest 2>/dev/null <"$task" || continue
    RUN_TIME=$((RUN_TIME + ns))
  done
  if [ "$RUN_TIME" -eq 0 ]; then
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    local -a f=(${stat##*) })
    RUN_TIME=$((f[11] + f[12]))
  fi
}

# A descriptor that never becomes readable, so that `read -t` sleeps without a child process.
exec {_measure_sleep_fd}<> <(:)
_measure_sleep() { read -r -t "$1" -u "$_measure_sleep_fd" _ || true; }

IDLE_SAMPLE_S=${IDLE_SAMPLE_S:-0.01}

# wait_idle PID QUIET_MS LIMIT_S: returns once PID has not run for QUIET_MS, sampling every
# IDLE_SAMPLE_S seconds, and prints the whole milliseconds from the call to the last sample that saw
# it run (0 when it never ran after the call): the time it took to settle. Fails, printing
# nothing, when it is still running after LIMIT_S seconds or has ended.
wait_idle() {
  local pid=$1 quiet_us=$(($2 * 1000)) limit_us=$(($3 * 1000000))
  local start=${EPOCHREALTIME/[.,]/} last now seen
  last=$start
  read_run_time "$pid" || return 1
  seen=$RUN_TIME
  while :; do
    _measure_sleep "$IDLE_SAMPLE_S"
    now=${EPOCHREALTIME/[.,]/}
    read_run_time "$pid" && [ -d "/proc/$pid" ] || return 1
    if [ "$RUN_TIME" != "$seen" ]; then
      seen=$RUN_TIME
      last=$now
    elif [ $((now - last)) -ge "$quiet_us" ]; then
      break
    fi
    [ $((now - start)) -lt "$limit_us" ] || return 1
  done
  echo $(((last - start) / 1000))
}
