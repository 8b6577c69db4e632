#!/usr/bin/env bash
# The album editor opened on a new album of camera pictures, timed as a person sees it:
# a virtual X server at 1920x1080 with a window manager, the program on a folder of
# 12-megapixel files (half of them with an Exif thumbnail) without an album file, a
# click on the main window's album button, then the screen read until it has not changed
# for 2 s: the time of its last change is when the editor's list was full. Prints it and
# the process's peak memory.
#
#   bench/person/editor_fill.sh BUILD PROGRAM [PICTURES]
#     BUILD     the build folder (build/), holding the bench/ tools
#     PROGRAM   glimmerbox (this build's) or the path of another glimmerbox program
#     PICTURES  how many pictures the album has (default 200)
set -euo pipefail
build=$(cd "$1" && pwd); program=$2; count=${3:-200}
[ "$program" = glimmerbox ] && program="$build/bin/glimmerbox"

source "$(dirname "$0")/desktop.sh"
"$build/bench/make_camera_pictures" "$work/album" "$count" 4000 3000 exif
printf '[Main]\r\nTheater=0\r\n' > "$work/home/Glimmerbox.INI"
start_desktop
GLIMMERBOX_HOME="$work/home" "$program" "$work/album" >/dev/null 2>${GB_STDERR:-/dev/null} & app=$!
pids+=($app)
sleep 8

# The album button is the second of the main window's tool bar (top left of the screen).
ms=$(SETTLE_MS=2000 "$build/bench/screen_change_time" 0 0 1920 1080 120000 xdotool mousemove 47 11 click 1 || true)
peak=$(awk '/VmHWM/ {print $2 / 1024}' "/proc/$app/status")
echo "program=$program pictures=$count editor_full_ms=$ms peak_MB=$peak load=$(cut -d' ' -f1-3 /proc/loadavg)"
