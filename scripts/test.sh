#!/usr/bin/env bash
# Sets up the machine, builds the test preset (AddressSanitizer + UndefinedBehaviorSanitizer),
# runs every test, then builds the fuzz targets and runs each for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh test
mkdir -p build/test
ctest --preset test 2>&1 | tee build/test/ctest.txt
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' build/test/ctest.txt | tail -n 1)

# Fuzzing: each target runs FUZZ_SECONDS (default 20) on a corpus folder of its own, side by
# side with the others (FUZZ_JOBS at once, default one per core); every target keeps its own
# log and crash files, and any failure fails the run with the end of that target's log.
bash scripts/build.sh fuzz
seconds=${FUZZ_SECONDS:-20}
fuzz_jobs=${FUZZ_JOBS:-$(nproc)}
shopt -s nullglob
rm -f build/fuzz/*.failed

# Runs one target; never fails itself (a failure is left as <name>.failed for the report).
run_fuzz_target() {
  local target=$1 name corpus seeds
  name=$(basename "$target")
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus" build/fuzz/artifacts
  seeds=tests/fuzz/seeds/$name
  local extra=()
  [ -d "$seeds" ] && extra+=("$seeds")
  local status=0
  "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
    -artifact_prefix="build/fuzz/artifacts/$name-" "$corpus" "${extra[@]}" >"build/fuzz/$name.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$status" >"build/fuzz/$name.failed"
  fi
  return 0
}

running=0
for target in build/fuzz/fuzz/fuzz_*; do
  if [ "$running" -ge "$fuzz_jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  echo "fuzz: $(basename "$target") for ${seconds}s"
  run_fuzz_target "$target" &
  running=$((running + 1))
done
wait

fuzz_failed=0
for marker in build/fuzz/*.failed; do
  name=$(basename "$marker" .failed)
  tail -n 60 "build/fuzz/$name.log"
  echo "fuzz: $name failed (exit $(cat "$marker"))"
  fuzz_failed=1
done
[ "$fuzz_failed" -eq 0 ] || exit 1
echo "fuzz: all targets ran clean"

# Benchmarks are not tests: they are built and run once, briefly, so that they keep working.
bash scripts/build.sh bench
for program in build/bench/bench/*Bench; do
  [ -x "$program" ] || continue
  echo "bench: $(basename "$program")"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$program" --benchmark_min_time=0.01 >"$program.txt" 2>&1 \
    || { tail -n 30 "$program.txt"; echo "bench: $(basename "$program") failed"; exit 1; }
done

# The test counts once more, last, so they close the output.
total=$(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/')
failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed.*/\1/')
echo "tests: $((total - failed)) passed, $failed failed"
