#!/usr/bin/env bash
# Builds the web page link reader fuzzer (page decoding, tag scan, picture links and
# the names they are stored under) with clang's libFuzzer and runs it.
#   tests/editor/fuzz/fuzz.sh [seconds]   (default 60)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
out=${FUZZ_OUT:-/tmp/glimmerbox-weblinks-fuzz}
mkdir -p "$out/corpus" "$out/crashes"
cd "$top"
sources=(editor/internet/HtmlTags.cpp editor/internet/InternetLinks.cpp platform/net/WebPageText.cpp platform/Unicode.cpp
  platform/Cp932.cpp platform/DirectorySearch.cpp platform/Clock.cpp platform/FileIO.cpp platform/FileReplace.cpp
  platform/TemporaryFiles.cpp platform/Folders.cpp platform/Desktop.cpp shell/GeneralWin32ExAPI.cpp)
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$top" \
  $(pkg-config --cflags Qt6Widgets) "$here/WebPageLinksFuzzer.cpp" "${sources[@]}" \
  -o "$out/weblinks_fuzzer" $(pkg-config --libs Qt6Widgets)
cp "$here"/seeds/* "$out/corpus/" 2>/dev/null || true
# fontconfig keeps the patterns of Qt's font queries for the life of the process;
# LeakSanitizer would report them as leaks of ours.
printf 'leak:libfontconfig\n' > "$out/lsan.supp"
export LSAN_OPTIONS="suppressions=$out/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$out/weblinks_fuzzer" -max_total_time="${1:-60}" -max_len=8192 -timeout=10 -rss_limit_mb=1024 \
  -artifact_prefix="$out/crashes/" "$out/corpus"
