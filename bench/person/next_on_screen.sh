#!/usr/bin/env bash
# "Next -> on screen" as a person sees it, for Glimmerbox or feh side by side: a virtual
# X server at 1920x1080 with a window manager, an album folder of camera pictures
# (two different pictures alternating), the picture shown paused, then the Right key
# pressed again and again; each time the screen is read every half millisecond until
# the middle of the screen changes. Prints each time, their median, and the process's
# peak memory (VmHWM).
#
#   bench/person/next_on_screen.sh BUILD VIEWER MODE MEGAPIXELS [PRESSES] [GAP_SECONDS]
#     BUILD       the build folder (build/), holding bin/glimmerbox and bench/ tools
#     VIEWER      glimmerbox, or feh, or the path of another glimmerbox program
#     MODE        windowed (zoom 100 %) or theater (fitted to the screen)
#     MEGAPIXELS  12 (4000x3000) or 24 (6000x4000)
#     PRESSES     how many times Next is timed (default 8)
#     GAP_SECONDS the pause between presses, in which the next picture is decoded ahead
#                 (default 2)
set -euo pipefail
build=$(cd "$1" && pwd); viewer=$2; mode=$3; mp=$4; presses=${5:-8}; gap=${6:-2}
case $mp in 12) size="4000 3000" ;; 24) size="6000 4000" ;; *) echo "12 or 24" >&2; exit 2 ;; esac

source "$(dirname "$0")/desktop.sh"
"$build/bench/make_camera_pictures" "$work/album" 12 $size
start_desktop

if [ "$viewer" = feh ]; then
  args=()
  [ "$mode" = theater ] && args=(--fullscreen --auto-zoom)
  feh "${args[@]}" "$work"/album/*.jpg >/dev/null 2>&1 & app=$!
  pids+=($app)
  sleep 3
else
  program=$viewer
  [ "$viewer" = glimmerbox ] && program="$build/bin/glimmerbox"
  theater=0; [ "$mode" = theater ] && theater=1
  printf '[Main]\r\nTheater=%s\r\n' "$theater" > "$work/home/Glimmerbox.INI"
  GLIMMERBOX_HOME="$work/home" "$program" "$work/album" >/dev/null 2>${GB_STDERR:-/dev/null} & app=$!
  pids+=($app)
  sleep 6
  xdotool key space # shows the first picture, paused
  sleep 3
fi

times=()
for _ in $(seq "$presses"); do
  sleep "$gap"
  t=$("$build/bench/screen_change_time" 860 440 200 200 5000 xdotool key Right || true)
  times+=("$t")
done
peak=$(awk '/VmHWM/ {print $2 / 1024}' "/proc/$app/status")
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}')
echo "viewer=$(basename "$viewer") mode=$mode megapixels=$mp times_ms=${times[*]} median_ms=$median peak_MB=$peak load=$(cut -d' ' -f1-3 /proc/loadavg)"
