#!/usr/bin/env bash
# Builds the settings (INI) reader fuzzer with clang's libFuzzer and runs it.
#   tests/settings/fuzz/fuzz.sh [seconds]   (default 60)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
out=${FUZZ_OUT:-/tmp/glimmerbox-settings-fuzz}
mkdir -p "$out/corpus" "$out/crashes"
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$top" \
  $(pkg-config --cflags Qt6Core) \
  "$here/SettingsFuzzer.cpp" "$top/settings/ClassProfiler.cpp" "$top/platform/PrivateProfile.cpp" \
  "$top/platform/FileIO.cpp" "$top/platform/FileReplace.cpp" "$top/platform/Cp932.cpp" \
  -o "$out/settings_fuzzer" $(pkg-config --libs Qt6Core)
cp "$here"/seeds/* "$out/corpus/" 2>/dev/null || true
# The settings file of each run lives in memory when it can: every write is flushed.
work="$out"
[ -d /dev/shm ] && [ -w /dev/shm ] && work=/dev/shm
TMPDIR="$work" "$out/settings_fuzzer" -max_total_time="${1:-60}" -max_len=4096 -timeout=10 -rss_limit_mb=1024 \
  -artifact_prefix="$out/crashes/" "$out/corpus"
