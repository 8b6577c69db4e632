#!/usr/bin/env bash
# Installs the program into a staging folder, checks the installed tree and the desktop's
# files, and runs the installed program as a new user would: on its own X server with a
# window manager, it opens an album of every shipped picture format, plays it to its
# last picture and shows the album editor; then the album file must hold a
# thumbnail and the upright size of every picture, the settings must be in the XDG
# folder with the shipped plug-ins registered, and the program folder must be unchanged.
#   install_test.sh BUILD_DIR MAKE_TEST_ALBUM [SCREENSHOT_DIR]
set -euo pipefail
build=$1
make_album=$2
shots=${3:-$build/tests/install-shots}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# 1. The installed tree.
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
program=$stage/usr/lib/glimmerbox
for f in bin/glimmerbox lib/glimmerbox/glimmerbox lib/glimmerbox/Plugin.so lib/glimmerbox/Dialog.so \
         lib/glimmerbox/Varnel.so lib/glimmerbox/Convert.so lib/glimmerbox/Glimmerbox.HLP \
         lib/glimmerbox/plugins/iPNG.spi lib/glimmerbox/plugins/iWEBP.spi lib/glimmerbox/plugins/iTIFF.spi \
         lib/glimmerbox/plugins/iHEIF.spi lib/glimmerbox/plugins/iRAW.spi \
         share/applications/org.glimmerbox.Glimmerbox.desktop share/metainfo/org.glimmerbox.Glimmerbox.metainfo.xml \
         share/mime/packages/glimmerbox-album.xml; do
  [ -e "$stage/usr/$f" ] || fail "not installed: /usr/$f"
done
for size in 16 22 24 32 48 64 128 256; do
  [ "$(file -b "$stage/usr/share/icons/hicolor/${size}x${size}/apps/glimmerbox.png" | cut -d, -f2)" = " $size x $size" ] ||
    fail "no ${size}x${size} icon"
done
[ "$(readlink "$stage/usr/bin/glimmerbox")" = "../lib/glimmerbox/glimmerbox" ] || fail "glimmerbox on the PATH"
# Every library the program and its plug-ins need is found, its own beside it.
for f in "$program"/glimmerbox "$program"/*.so "$program"/plugins/*.spi; do
  if ldd "$f" | grep -q "not found"; then ldd "$f" >&2; fail "unresolved libraries of $f"; fi
done

# 2. The desktop's files validate; the album file type is known by its pattern.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$stage/usr/share/applications/org.glimmerbox.Glimmerbox.desktop"
else echo "desktop-file-validate not installed: skipped"; fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$stage/usr/share/metainfo/org.glimmerbox.Glimmerbox.metainfo.xml"
else echo "appstreamcli not installed: skipped"; fi
if command -v update-mime-database >/dev/null; then
  update-mime-database "$stage/usr/share/mime" >/dev/null 2>&1
  grep -q "application/x-glimmerbox-document:\*.gbx" "$stage/usr/share/mime/globs" || fail "*.gbx not in the MIME database"
fi

# 3. The installed program, run by a new user.
album="$work/写真 アルバム"
QT_QPA_PLATFORM=offscreen "$make_album" "$album" >/dev/null
home=$work/home
mkdir -p "$home" "$work/run"
chmod 700 "$work/run"
before=$(cd "$program" && find . -printf '%p %s %T@\n' | sort)
mkdir -p "$shots"

cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
# Runs inside the virtual X server: the person's side of the test.
set -euo pipefail
# A screenshot for a person to look at. xwd walks the window tree and fails when a window
# goes away meanwhile (the splash closing): it tries again; a missing screenshot is said,
# and fails nothing.
shot() {
  for _ in 1 2 3; do
    if xwd -root -silent > "$SHOTS/$1.xwd" 2>/dev/null; then
      xwdtopnm < "$SHOTS/$1.xwd" 2>/dev/null | pnmtopng > "$SHOTS/$1.png" && rm -f "$SHOTS/$1.xwd" && return 0
    fi
  done
  echo "no screenshot: $1" >&2
}
# A visible window whose title holds this text, looked for over `2` seconds (30).
has_window() {
  local names
  names=$(xdotool search --onlyvisible --name "" getwindowname %@ 2>/dev/null || true)
  grep -qF -- "$1" <<<"$names"
}
wait_window() {
  for _ in $(seq $((${2:-30} * 5))); do has_window "$1" && return 0; sleep 0.2; done
  echo "no window: $1" >&2
  return 1
}
openbox --sm-disable >"$SHOTS/openbox.log" 2>&1 &
# The window manager is up once it names itself on the root window; it then places the
# album editor beside the main window rather than over it.
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
"$PROGRAM" "$ALBUM" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT
wait_window "Glimmerbox"
# The main window stands at the screen's top-left corner on a first start; its jog tool
# bar has Play at (200, 46). Clicks before the window is up are lost, so Play is pressed
# until the show starts. The show then goes from picture to picture on its own timer.
for try in 1 2 3 4; do
  xdotool mousemove 200 46 click 1
  wait_window " 1 jpeg" 15 2>/dev/null && break
done
# Each picture is on show for the album's interval (3 s); each is seen once, with a
# screenshot, until the last one.
pictures=("1 jpeg" "2 png" "3 webp" "4 tiff" "5 heic" "6 avif" "7 raw")
seen=()
for _ in $(seq 300); do
  names=$(xdotool search --onlyvisible --name "" getwindowname %@ 2>/dev/null || true)
  for name in "${pictures[@]}"; do
    # The theater's caption is "<album> <picture>", nothing after it.
    if grep -qE " $name\$" <<<"$names" && [[ " ${seen[*]-} " != *" ${name% *} "* ]]; then
      seen+=("${name% *}")
      sleep 1
      shot "show-${name% *}"
    fi
  done
  [ ${#seen[@]} -eq ${#pictures[@]} ] && break
  sleep 0.2
done
echo "pictures shown: ${seen[*]-}"
[ ${#seen[@]} -eq ${#pictures[@]} ] || { echo "not every picture was shown" >&2; exit 1; }
# Stop (Escape goes to the show's key handler), then the album editor with the
# thumbnails: the arrow beside the view button opens the view menu, whose first command
# is the editor.
xdotool key Escape
sleep 1
for try in 1 2 3; do
  xdotool mousemove 66 10 click 1
  sleep 0.5
  xdotool key Down Return
  wait_window "アルバム - Glimmerbox" 5 2>/dev/null && break
done
wait_window "アルバム - Glimmerbox"
sleep 2
shot editor
trap - EXIT
kill -TERM $pid
wait $pid
SESSION
chmod +x "$work/session.sh"
env -u GLIMMERBOX_HOME -u XDG_CONFIG_HOME -u QT_QPA_PLATFORM HOME="$home" XDG_RUNTIME_DIR="$work/run" \
  GLIMMERBOX_AUDIO=fake GLIMMERBOX_DIALOG_ECHO="$work/dialogs.txt" \
  PROGRAM="$stage/usr/bin/glimmerbox" ALBUM="$album" SHOTS="$shots" \
  "$(dirname "$0")/../common/with-xvfb" -s "-screen 0 1280x1024x24" "$work/session.sh" ||
  fail "the session did not finish (screenshots in $shots)"

# 4. What the run left behind.
[ ! -s "$work/dialogs.txt" ] || { cat "$work/dialogs.txt" >&2; fail "the program showed a message"; }
ini=$home/.config/glimmerbox/Glimmerbox.INI
[ -f "$ini" ] || fail "no settings in the XDG folder"
tr -d '\r' < "$ini" | grep -q "^Plugins=5$" || fail "the shipped plug-ins are not registered"
tr -d '\r' < "$ini" | grep -q "^1=$program/plugins/iHEIF.spi$" || fail "plug-in paths"
galleries=$(QT_QPA_PLATFORM=offscreen "$make_album" --check "$album")
echo "$galleries"
[ "$(echo "$galleries" | grep -c " 480x320 thumbnail$")" = 7 ] || fail "not every picture has an upright thumbnail"
after=$(cd "$program" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the program folder changed"
echo "install_test: passed (screenshots in $shots)"
