#!/usr/bin/env bash
# Builds the library list reader fuzzer with clang's libFuzzer and runs it.
#   tests/library/fuzz/fuzz.sh [seconds]   (default 60)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
out=${FUZZ_OUT:-/tmp/glimmerbox-library-fuzz}
mkdir -p "$out/corpus" "$out/crashes"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$top" \
  "$here/LibraryListFuzzer.cpp" "$top/library/LibraryListFormat.cpp" "$top/platform/Cp932.cpp" \
  -o "$out/library_fuzzer"
cp "$here"/seeds/* "$out/corpus/" 2>/dev/null || true
"$out/library_fuzzer" -max_total_time="${1:-60}" -max_len=4096 -timeout=10 -rss_limit_mb=1024 \
  -artifact_prefix="$out/crashes/" "$out/corpus"
