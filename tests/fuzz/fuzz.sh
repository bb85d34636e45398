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
#   tests/fuzz/fuzz.sh --runs N [TARGET...]        fuzz each target for N executions in all instead
#   tests/fuzz/fuzz.sh --ci [TARGET...]            CI's short run: a fixed number of executions of each target
#                                                  from a fixed seed, starting from the committed seeds alone
#   FUZZ_JOBS=N (default 1) fuzzes each target with N processes side by side sharing one corpus (the
#   executions of --runs are shared out among them); FUZZ_BUILD_JOBS=N (default 3) compiles with N jobs;
#   FUZZ_SKIP_BUILD=1 runs what build-fuzz/ holds (for several runs side by side)
#
# Reproducible and random runs. The long runs (SECONDS, --runs) take a new random seed each time, so every
# run explores somewhere new. CI's run (--ci) must not fail at random on a lucky find inside a library
# the game builds on: each target has its own fixed seed and number of executions (the table below), and
# starts from an empty working corpus beside the committed seeds, with nothing timed (no corpus reloads)
# and, where the machine allows (root, as CI is), the same addresses and process number every time, so
# the same code gives the same inputs and the same result however fast the machine is. A fault it reports
# is in the code; run the same command to see it again. What the long runs find is fixed and added to the seeds, and CI replays it.
#
# The build is made in build-fuzz/ (clang, the whole engine with the fuzzer's coverage). Each run starts
# from the target's seeds in tests/fuzz/corpus/<target>/ (<target> without "_fuzz")
# and keeps what it finds in build-fuzz/corpus/<target> (CI: build-fuzz/ci-corpus/<target>, emptied first),
# so the seeds stay as committed. A failing input is written to build-fuzz/ as <target>-crash-*; add it to
# the target's seeds once fixed, and the corpus tests replay it with every build. The executions of each
# run and the faults it found are summed up at the end.
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/../.."

limit=(-max_total_time=600)
ci=
runs=
if [[ "${1:-}" == "--ci" ]]; then
  ci=1
  shift
elif [[ "${1:-}" == "--runs" ]]; then
  runs=$2
  shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  limit=(-max_total_time="$1")
  shift
fi
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(plist_fuzz campaign_save_fuzz model_fuzz image_fuzz zip_fuzz script_fuzz)
root=$PWD
out=$root/build-fuzz
jobs=${FUZZ_JOBS:-1}
[[ -z "$ci" ]] || jobs=1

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
  echo "$root/tests/fuzz/corpus/${1%_fuzz}"
}
# CI's fixed seed and executions per target: about ten seconds each on a build machine of two cores
ci_run_of() {
  case "$1" in
    plist_fuzz) echo "-seed=1101 -runs=70000" ;;
    campaign_save_fuzz) echo "-seed=1102 -runs=20000" ;;
    model_fuzz) echo "-seed=1103 -runs=45000" ;;
    image_fuzz) echo "-seed=1104 -runs=35000" ;;
    zip_fuzz) echo "-seed=1105 -runs=60000" ;;
    # the parser's code compares pointers the fuzzer learns from, and its addresses vary from run to run
    # with everything else fixed: it learns from no comparison in CI's run, so that its inputs stay the same
    script_fuzz) echo "-seed=1106 -runs=400000 -use_cmp=0" ;;
  esac
}
options_of() {
  case "$1" in
    plist_fuzz) echo "-dict=$root/tests/fuzz/plist.dict -max_len=65536" ;;
    campaign_save_fuzz) echo "-dict=$root/tests/fuzz/json.dict -max_len=16384" ;;
    model_fuzz) echo "-dict=$root/tests/fuzz/json.dict -max_len=65536" ;;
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
  corpus="$out/corpus/$target"
  if [[ -n "$ci" ]]; then
    corpus="$out/ci-corpus/$target"
    rm -rf "$corpus"
    # shellcheck disable=SC2207
    limit=($(ci_run_of "$target") -reload=0)
  elif [[ -n "$runs" ]]; then
    limit=(-runs=$(((runs + jobs - 1) / jobs)))
  fi
  parallel=()
  [[ "$jobs" -le 1 ]] || parallel=(-jobs="$jobs" -workers="$jobs")
  # CI's run with the same addresses (no address randomisation) and process number (a process-number
  # space of its own) every time, where the machine allows: both reach the inputs through the comparisons
  # the fuzzer learns from (a pointer compared, a file name with the process number in it)
  fixed=()
  if [[ -n "$ci" ]]; then
    ! unshare --pid --fork true 2>/dev/null || fixed+=(unshare --pid --fork)
    ! setarch "$(uname -m)" -R true 2>/dev/null || fixed+=(setarch "$(uname -m)" -R)
  fi
  mkdir -p "$corpus"
  log="$out/$target.log"
  stamp="$out/$target.started"
  # with several processes libFuzzer writes each one's log as fuzz-<job>.log in the folder it runs in
  work="$out/$target.jobs"
  rm -rf "$work"
  mkdir -p "$work"
  touch "$stamp"
  # shellcheck disable=SC2046
  if ! (cd "$work" && "${fixed[@]}" "$out/tests/fuzz/$target" "$corpus" "$(seeds_of "$target")" $(options_of "$target") \
      "${limit[@]}" "${parallel[@]}" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$out/$target-" \
      -print_final_stats=1 >"$log" 2>&1); then
    status=1
    echo "$target: FAULT (see $log and $work)" >&2
    tail -n 30 "$log" >&2
  fi
  # with several processes the run's own log repeats each process's log at the end: those are counted once
  logs=("$log")
  [[ "$jobs" -le 1 ]] || logs=("$work"/fuzz-*.log)
  executions=$(awk '/^stat::number_of_executed_units/ {s += $2} END {print s + 0}' "${logs[@]}")
  crashes=$(find "$out" -maxdepth 1 -name "$target-*" -newer "$stamp" ! -name "*.log" ! -name "*.started" |
    wc -l)
  [[ "$crashes" -eq 0 ]] || status=1
  summary+=("$target: $executions executions, $crashes faults")
done
printf '%s\n' "${summary[@]}"
exit $status
