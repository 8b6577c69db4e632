#!/usr/bin/env bash
# Builds the libFuzzer target of each shipped picture plug-in (its source compiled in,
# with the address and undefined-behaviour sanitizers) and runs each for a while on a
# corpus seeded with the pictures of make_test_album (when the build has it).
#   tests/plugins/fuzz/fuzz.sh [seconds per plug-in] [plug-in ...]   (default 60; all)
# Plug-ins: png webp tiff heif raw. Builds and corpora live in build-fuzz-plugins/ of the
# repository (ignored by git).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
out=${GB_FUZZ_DIR:-$root/build-fuzz-plugins}
seconds=${1:-60}
shift || true
plugins=("$@")
[ ${#plugins[@]} -gt 0 ] || plugins=(png webp tiff heif raw)

# name -> source, pkg-config modules, the file name IsSupported is asked about
declare -A source=([png]=png/PngPlugin.cpp [webp]=webp/WebpPlugin.cpp [tiff]=tiff/TiffPlugin.cpp
                   [heif]=heif/HeifPlugin.cpp [raw]=raw/RawPlugin.cpp)
declare -A modules=([png]=libpng [webp]="libwebp libwebpdemux" [tiff]=libtiff-4 [heif]=libheif
                    [raw]="libraw libturbojpeg")
declare -A name=([png]=x.png [webp]=x.webp [tiff]=x.tif [heif]=x.heic [raw]=x.dng)
declare -A seeds=([png]="*.png" [webp]="*.webp" [tiff]="*.tif" [heif]="*.heic *.avif" [raw]="*.dng")

# Seeds: one picture of each format, made small so the fuzzer mutates them quickly.
album=$out/seeds
if [ ! -d "$album" ] && [ -x "$root/build/tests/make_test_album" ]; then
  QT_QPA_PLATFORM=offscreen "$root/build/tests/make_test_album" "$album" --small >/dev/null
fi

# Broken AV1 data makes libdav1d 1.0 (under libheif 1.15) keep a 40-byte block; that leak is
# the library's, not ours.
printf 'leak:libdav1d\n' > "$out/lsan.supp"
export LSAN_OPTIONS="suppressions=$out/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

for plugin in "${plugins[@]}"; do
  [ -n "${source[$plugin]:-}" ] || { echo "unknown plug-in: $plugin" >&2; exit 2; }
  binary=$out/fuzz_$plugin
  mkdir -p "$out/corpus-$plugin" "$out/crashes-$plugin"
  if [ ! -x "$binary" ] || [ -n "$(find "$root/plugins/${source[$plugin]}" "$root/plugins/sdk" "$here" -newer "$binary" 2>/dev/null)" ]; then
    # shellcheck disable=SC2046,SC2086
    clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
      -fno-sanitize-recover=undefined -DFUZZ_FILE_NAME="\"${name[$plugin]}\"" -I"$root" \
      $(pkg-config --cflags ${modules[$plugin]}) "$root/plugins/${source[$plugin]}" "$here/PluginFuzzer.cpp" \
      -o "$binary" $(pkg-config --libs ${modules[$plugin]})
  fi
  for pattern in ${seeds[$plugin]}; do cp -n "$album"/$pattern "$out/corpus-$plugin/" 2>/dev/null || true; done
  echo "== $plugin: $seconds s"
  "$binary" -max_total_time="$seconds" -max_len=262144 -timeout=20 -rss_limit_mb=2560 \
    -artifact_prefix="$out/crashes-$plugin/" -print_final_stats=1 "$out/corpus-$plugin" 2>&1 |
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ *DONE)|ERROR|SUMMARY|crash-|timeout-|oom-" || true
done
