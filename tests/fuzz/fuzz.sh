#!/usr/bin/env bash
# Fuzzes the readers of outside input with clang's libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer:
#   plist_fuzz          the property-list reader and writer
#   campaign_save_fuzz  the campaign save ("GameState")
#   model_fuzz          the model reader (glTF binary files)
#   image_fuzz          the picture decoder
#   zip_fuzz            the archive extractor
#   script_fuzz         the automation script's line parser
#
#   tests/fuzz/fuzz.sh [SECONDS] [TARGET...]       fuzz each target (default: all) for SECONDS (default 600)
#   tests/fuzz/fuzz.sh --runs N [TARGET...]        fuzz each target for N executions instead
#   FUZZ_BUILD_JOBS=N (default 3) compiles with N jobs; FUZZ_SKIP_BUILD=1 runs what build-fuzz/ holds
#   (for several runs side by side)
#
# The build is made in build-fuzz/ (clang, the whole engine with the fuzzer's coverage). Each run starts
# from the target's seeds in tests/fuzz/corpus/<target>/ (<target> without "_fuzz")
# and keeps what it finds in build-fuzz/corpus/<target>, so the seeds stay as committed. A failing input is
# written to build-fuzz/ as <target>-crash-*; add it to the target's seeds once fixed, and the corpus tests
# replay it with every build. The last lines of each run's statistics are summed up at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."

limit=(-max_total_time=600)
if [[ "${1:-}" == "--runs" ]]; then
  limit=(-runs="$2")
  shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  limit=(-max_total_time="$1")
  shift
fi
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(plist_fuzz campaign_save_fuzz model_fuzz image_fuzz zip_fuzz script_fuzz)
out=build-fuzz

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
flags+=" -fsanitize-ignorelist=$PWD/tests/fuzz/ubsan_ignore.txt"
if [[ -z "${FUZZ_SKIP_BUILD:-}" ]]; then
  cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER="${CC_FUZZ:-clang}" -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DIP_FUZZ=ON -DIP_BUILD_BENCH=OFF >/dev/null
  cmake --build "$out" -j"${FUZZ_BUILD_JOBS:-3}" --target "${targets[@]}"
fi

seeds_of() {
  echo "tests/fuzz/corpus/${1%_fuzz}"
}
options_of() {
  case "$1" in
    plist_fuzz) echo "-dict=tests/fuzz/plist.dict -max_len=65536" ;;
    campaign_save_fuzz) echo "-dict=tests/fuzz/json.dict -max_len=16384" ;;
    model_fuzz) echo "-dict=tests/fuzz/json.dict -max_len=65536" ;;
    image_fuzz) echo "-max_len=16384" ;;
    zip_fuzz) echo "-max_len=16384" ;;
    script_fuzz) echo "-max_len=512" ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# the extractor writes every input to disk: a RAM disk when there is one
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR="${TMPDIR:-/dev/shm}"
status=0
summary=()
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target"
  log="$out/$target.log"
  stamp="$out/$target.started"
  touch "$stamp"
  # shellcheck disable=SC2046
  if ! "$out/tests/fuzz/$target" "$out/corpus/$target" "$(seeds_of "$target")" $(options_of "$target") \
      "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$out/$target-" \
      -print_final_stats=1 >"$log" 2>&1; then
    status=1
    echo "$target: FAULT (see $log)" >&2
    tail -n 30 "$log" >&2
  fi
  runs=$(grep -h "stat::number_of_executed_units" "$log" | awk '{s+=$2} END {print s+0}')
  crashes=$(find "$out" -maxdepth 1 -name "$target-*" -newer "$stamp" ! -name "*.log" ! -name "*.started" | wc -l)
  summary+=("$target: $runs executions, $crashes faults")
done
printf '%s\n' "${summary[@]}"
exit $status
