#!/usr/bin/env bash
# Fuzzes the property-list reader and writer with clang's libFuzzer.
#   tests/fuzz/fuzz.sh [SECONDS]   build in build-fuzz/ and fuzz for SECONDS (default 600)
# The run starts from the seed corpus in tests/fuzz/corpus and keeps what it finds in
# build-fuzz/corpus, so the seeds stay as committed. A failing input is written to build-fuzz/ as
# crash-*; add it to tests/fuzz/corpus once fixed, and the corpus test replays it with every build.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds="${1:-600}"
out=build-fuzz
cxx="${CXX_FUZZ:-clang++}"
mkdir -p "$out/corpus"

"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -I. \
  tests/fuzz/plist_fuzz.cpp kits/plist/Arena.cpp kits/plist/Reader.cpp kits/plist/Writer.cpp kits/plist/Table.cpp \
  kits/plist/List.cpp kits/plist/Value.cpp kits/plist/ScalarText.cpp \
  -lexpat -o "$out/plist_fuzz"

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
"$out/plist_fuzz" "$out/corpus" tests/fuzz/corpus -dict=tests/fuzz/plist.dict \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/" -print_final_stats=1
