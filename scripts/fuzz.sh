#!/usr/bin/env bash
# Fuzzes the level loader, digitfit-sim's command reader, the store's file reader, the saved
# board's decode and the browser's level pack with libFuzzer (clang, with AddressSanitizer and UndefinedBehaviorSanitizer) for a
# bounded time per target, then replays every kept input in the ordinary build. A finding fails the script; its input is copied into
# tests/fuzz/regressions/<target>/ so that it is replayed from then on, and printed, because a CI
# checkout does not outlive the run.
#
#   FUZZ_SECONDS     time per target (default 60)
#   FUZZ_BUILD_DIR   the clang build (default build-fuzz)
#   BUILD_DIR        the ordinary build that the replay uses (default build)
#   JOBS             the builds' parallelism (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
fuzz_build=${FUZZ_BUILD_DIR:-build-fuzz}
build=${BUILD_DIR:-build}
targets=(level_text sim_commands store_file saved_board level_pack)

replay() {
  echo "== replay of the seed corpus and the kept regressions (${build})"
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DDIGITFIT_WERROR=ON -DDIGITFIT_BUILD_SDL=OFF -DDIGITFIT_BUILD_BENCHMARKS=OFF
  fi
  local binaries=()
  for t in "${targets[@]}"; do binaries+=("fuzz_replay_$t"); done
  cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${binaries[@]}"
  ctest --test-dir "$build" --output-on-failure -R '^fuzz_replay\.'
}

has_libfuzzer() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local probe
  probe=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$probe/t.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$probe/t.cpp" -o "$probe/t" >/dev/null 2>&1
  local ok=$?
  rm -rf "$probe"
  return $ok
}

if ! has_libfuzzer; then
  echo "fuzz.sh: clang++ with libFuzzer is not installed (Debian: clang libclang-rt-dev); no fuzzing, replay only"
  replay
  exit 0
fi

echo "== clang build of the fuzz targets (${fuzz_build})"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -gline-tables-only"
cmake -S . -B "$fuzz_build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DDIGITFIT_FUZZ=ON -DDIGITFIT_BUILD_SDL=OFF -DDIGITFIT_BUILD_BENCHMARKS=OFF >/dev/null
fuzzers=()
for t in "${targets[@]}"; do fuzzers+=("fuzz_$t"); done
cmake --build "$fuzz_build" -j "${JOBS:-$(nproc)}" --target "${fuzzers[@]}"

# A leak is a finding too; the sanitizers stop at the first report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
for t in "${targets[@]}"; do
  bin="$fuzz_build/tests/fuzz/fuzz_$t"
  work="$fuzz_build/fuzz-work/$t"
  artifacts="$work/artifacts"
  rm -rf "$artifacts"
  mkdir -p "$work/corpus" "$artifacts"
  dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=("-dict=tests/fuzz/$t.dict")
  # A target with no finding kept yet has no folder of regressions.
  regressions=()
  [ -d "tests/fuzz/regressions/$t" ] && regressions=("tests/fuzz/regressions/$t")
  echo "== fuzzing $t for ${seconds} s"
  set +e
  "$bin" "$work/corpus" "tests/fuzz/corpus/$t" "${regressions[@]}" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=8192 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 2>"$work/log"
  status=$?
  set -e
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^#[0-9]+ +DONE' "$work/log" || true
  found=("$artifacts"/*)
  if [ $status -ne 0 ] || [ -e "${found[0]}" ]; then
    failed+=("$t")
    echo "!! $t: a finding (exit status $status); the fuzzer's report:"
    grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse|INITED)' "$work/log" | tail -n 80
    for f in "${found[@]}"; do
      [ -e "$f" ] || continue
      mkdir -p "tests/fuzz/regressions/$t"
      kept="tests/fuzz/regressions/$t/$(basename "$f")"
      cp "$f" "$kept"
      echo "!! kept as $kept ($(wc -c <"$f") bytes), base64:"
      base64 "$f"
    done
  fi
done

replay_status=0
replay || replay_status=$?
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz.sh: findings in: ${failed[*]}"
  exit 1
fi
[ $replay_status -eq 0 ] || exit $replay_status
echo "fuzz.sh: no finding in ${targets[*]} (${seconds} s each)"
