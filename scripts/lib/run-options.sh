# Sourced by scripts/run: its command line, read as the script's own options (--keep, --wayland,
# --help, -h) wherever they stand, and everything else, in order, as Tarvo's; after "--" every
# word is Tarvo's. parse_run_options ARGS... sets:
#   keep, wayland, help     true or false
#   tarvo_args              the array of Tarvo's arguments
#   tarvo_only              true when Tarvo's arguments ask it only to print something and end
#                           (--help or --version), so that no demo is started for them
parse_run_options() {
  keep=false wayland=false help=false tarvo_only=false
  tarvo_args=()
  local own=true arg
  for arg in "$@"; do
    if $own; then
      case "$arg" in
        --) own=false; continue ;;
        --keep) keep=true; continue ;;
        --wayland) wayland=true; continue ;;
        --help | -h) help=true; continue ;;
      esac
    fi
    tarvo_args+=("$arg")
    case "$arg" in
      --help | --version) tarvo_only=true ;;
    esac
  done
}

# The script's own usage, for --help.
run_usage() {
  cat <<'USAGE'
Usage: scripts/run [--keep] [--wayland] [--help] [--] [TARVO OPTIONS...]

Builds Tarvo and starts it: on your Wayland compositor when WAYLAND_DISPLAY is set, on your X
display when DISPLAY is set, else on a virtual demo desktop (Xvfb with openbox, or a headless
sway with --wayland) that stays until Ctrl+C.

  --keep      keep the demo desktop's folder (logs, screenshot) when the demo ends
  --wayland   without a compositor: the demo on a headless sway instead of Xvfb
  --help, -h  this help and Tarvo's options, then exit

The script's options may stand anywhere; every other word goes to Tarvo, in order, and so does
every word after "--".
USAGE
}
