# Sourced by the Wayland scripts: start_headless_sway FOLDER starts a headless sway whose runtime
# folder lies in FOLDER (run as the unprivileged user nobody when the script runs as root, since
# sway refuses root), waits until it serves clients, and exports XDG_RUNTIME_DIR,
# WAYLAND_DISPLAY and SWAYSOCK for its clients. Its pid goes into the caller's `children` array.
# Returns 1 (with one line on stderr) when sway does not come up within 20 s.
start_headless_sway() {
  local folder=$1 runtime="$1/runtime" as_user=() ready display swaysock
  mkdir -m 700 "$runtime"
  chmod 755 "$folder"
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$runtime"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  # sway says it serves clients by running its start-up command, which names its sockets. The
  # pipe is opened for reading and writing, which does not block, so that the timeout holds even
  # when sway never gets that far.
  mkfifo -m 666 "$folder/ready"
  exec {ready}<>"$folder/ready"
  cat >"$folder/sway.conf" <<CONF
output HEADLESS-1 mode 1024x768
default_border none
exec sh -c 'echo "\$WAYLAND_DISPLAY \$SWAYSOCK" >$folder/ready'
CONF
  chmod 644 "$folder/sway.conf"
  env -u WAYLAND_DISPLAY -u DISPLAY HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    XDG_CONFIG_HOME="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway -c "$folder/sway.conf" \
    >"$folder/sway.log" 2>&1 &
  children+=($!)
  if ! read -r -t 20 display swaysock <&"$ready"; then
    echo "sway did not start (see $folder/sway.log)" >&2
    return 1
  fi
  exec {ready}<&-
  export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$display" SWAYSOCK="$swaysock"
  unset DISPLAY
}
