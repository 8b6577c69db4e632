# Sourced by the person timings: a work folder, a Xvfb screen of 1920 x 1080 with openbox,
# and everything started here stopped and removed at exit. Add the pid of every process
# started later to `pids`.
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/album" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
# A runtime folder of its own: the program's single-instance lock lives there, and
# another instance on this machine must not answer for it.
export XDG_RUNTIME_DIR="$work/runtime"

# Starts the screen and the window manager (after the pictures are made, so that
# making them is not slowed by the X server).
start_desktop() {
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 & pids+=($!)
  sleep 1
}
