#!/usr/bin/env bash
# Builds the fuzz preset and runs each harness for a bounded time.
#
#   scripts/fuzz.sh                 # every harness, 20 s each (what CI runs)
#   scripts/fuzz.sh 600 json store  # ten minutes each for the named harnesses
#
# Harnesses: json template progression config store obj material wav vorbis session. The corpus each one grows is kept in
# build/fuzz/corpus/<name> and reused by later runs; a finding is written to build/fuzz/findings/ and
# fails the run (replay it with build/fuzz/tests/fuzz/fuzz_<name> <file>, ASH_FUZZ_LOG=1 for the logs).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(json template progression config store obj material wav vorbis session)

cmake --preset fuzz >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

bin=build/fuzz/tests/fuzz
seeds=$bin/seeds
findings=build/fuzz/findings
mkdir -p "$findings"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

summary=()
status=0
for h in "${harnesses[@]}"; do
  corpus=build/fuzz/corpus/$h
  mkdir -p "$corpus"
  dict=()
  case $h in json | template | progression | config | material | session) dict=(-dict=tests/fuzz/json.dict) ;; esac
  log=build/fuzz/$h.log
  echo "=== fuzz: $h for ${seconds} s ==="
  if "$bin/fuzz_$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/$h-" "${dict[@]}" "$corpus" "$seeds/$h" >"$log" 2>&1; then
    result=clean
  else
    result="FINDING (see $log and $findings)"
    status=1
    tail -n 40 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  summary+=("$(printf '%-11s %10s executions  %s' "$h" "${runs:-?}" "$result")")
done

echo "=== fuzz summary (${seconds} s each) ==="
printf '%s\n' "${summary[@]}"
exit $status
