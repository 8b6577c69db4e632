#!/usr/bin/env bash
# Makes the Debian package with CPack, unpacks it into a staging root and checks what a
# clean Debian 12 needs from it: the installed tree, and that every declared dependency
# is a package the archive (or this machine) has in a version that satisfies it.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/glimmerbox_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = glimmerbox ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 qt6-qpa-plugins libheif1 libraw20 libwebp7 libtiff6 gstreamer1.0-plugins-base fonts-ipafont-gothic; do
  grep -q "\b$needed\b" <<<"$depends" || fail "$needed is not declared"
done

# The tree, as dpkg lays it out.
root=$work/root
dpkg -x "$deb" "$root"
for f in usr/bin/glimmerbox usr/lib/glimmerbox/glimmerbox usr/lib/glimmerbox/Plugin.so \
         usr/lib/glimmerbox/plugins/iRAW.spi usr/share/applications/org.glimmerbox.Glimmerbox.desktop \
         usr/share/icons/hicolor/256x256/apps/glimmerbox.png usr/share/mime/packages/glimmerbox-album.xml \
         usr/share/metainfo/org.glimmerbox.Glimmerbox.metainfo.xml; do
  [ -e "$root/$f" ] || fail "not in the package: /$f"
done
# Stripped, and no library of the build tree named by a run path.
for f in "$root"/usr/lib/glimmerbox/glimmerbox "$root"/usr/lib/glimmerbox/*.so "$root"/usr/lib/glimmerbox/plugins/*.spi; do
  if file "$f" | grep -q "not stripped"; then fail "not stripped: $f"; fi
  if readelf -d "$f" | grep -E "RPATH|RUNPATH" | grep -v '\[\$ORIGIN\]' | grep -q .; then fail "run path of $f"; fi
  if ldd "$f" | grep -q "not found"; then ldd "$f" >&2; fail "unresolved libraries of $f"; fi
done

# Every dependency: one of its alternatives has a version (installed, or the archive's
# candidate) that satisfies its relation.
satisfied() { # "name (>= 1.0)" or "name"
  local name op version have
  name=$(sed -E 's/^ *([^ (]+).*/\1/' <<<"$1")
  op=$(sed -nE 's/.*\(([<>=]+) *([^)]*)\).*/\1/p' <<<"$1")
  version=$(sed -nE 's/.*\(([<>=]+) *([^)]*)\).*/\2/p' <<<"$1")
  case $op in ">=") op=ge ;; "<=") op=le ;; ">>") op=gt ;; "<<") op=lt ;; "=") op=eq ;; esac
  fits() { [ -n "$1" ] && { [ -z "$op" ] || dpkg --compare-versions "$1" "$op" "$version"; }; }
  # The installed version first; the archive is asked only when that does not do.
  fits "$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null | sed -nE 's/^install ok installed //p')" && return 0
  fits "$(apt-cache policy "$name" 2>/dev/null | sed -nE 's/^ *Candidate: *([^ ]+)$/\1/p' | grep -v '(none)')"
}
IFS=',' read -ra groups <<<"$depends"
for group in "${groups[@]}"; do
  ok=
  IFS='|' read -ra alternatives <<<"$group"
  for alternative in "${alternatives[@]}"; do
    if satisfied "$alternative"; then ok=1; break; fi
  done
  [ -n "$ok" ] || fail "no package satisfies:$group"
done
# Debian's own checks: no error, and none of the warnings a package of ours once had.
if command -v lintian >/dev/null; then
  lintian --no-tag-display-limit "$deb" >"$work/lintian.txt" 2>&1 || true
  grep -v 'running with root privileges' "$work/lintian.txt" >&2 || true
  if grep -qE '^E: ' "$work/lintian.txt"; then fail "lintian reports errors"; fi
  for tag in maintscript-calls-ldconfig no-manual-page shared-library-lacks-prerequisites bogus-mail-host; do
    if grep -q " $tag" "$work/lintian.txt"; then fail "lintian: $tag"; fi
  done
fi
# The desktop entry names the window class the program's windows carry, so that docks
# and task bars show its icon.
grep -qx 'StartupWMClass=Glimmerbox' "$root/usr/share/applications/org.glimmerbox.Glimmerbox.desktop" ||
  fail "the desktop entry has no StartupWMClass"
echo "package_test: passed ($(basename "$deb"), $(stat -c %s "$deb") bytes)"
