#!/usr/bin/env bash
# Runs scripts/fuzz-one on a stand-in fuzzer that behaves, run after run, as a plan says: a
# clean run, the leak checker's tracer crashing at exit (an empty crash file), a finding, or
# that crash with a real input saved. Checks the exit status, how many runs were made, and
# what is left in the working directory.
# Usage: FuzzOneTest.sh path/to/scripts/fuzz-one
set -uo pipefail
fuzz_one="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The stand-in takes libFuzzer's arguments, counts its runs, grows the corpus and reports.
standin="$scratch/standin_fuzzer"
cat >"$standin" <<'STANDIN'
#!/usr/bin/env bash
prefix="" corpus=""
for argument in "$@"; do
  case "$argument" in
    -artifact_prefix=*) prefix="${argument#*=}" ;;
    -*) ;;
    *) corpus="$argument" ;;
  esac
done
run=$(( $(cat "$STANDIN_RUNS" 2>/dev/null || echo 0) + 1 ))
echo "$run" >"$STANDIN_RUNS"
IFS=, read -ra plan <<<"$STANDIN_PLAN"
touch "$corpus/grown-$run"
echo "stat::number_of_executed_units: $((100 * run))"
case "${plan[run - 1]:-clean}" in
  clean) exit 0 ;;
  tracer) echo "==7==LeakSanitizer has encountered a fatal error."
          : >"${prefix}crash-da39a3ee5e6b4b0d3255bfef95601890afd80709"; exit 1 ;;
  finding) echo "==7==ERROR: AddressSanitizer: heap-buffer-overflow"
           printf 'x' >"${prefix}crash-11f6ad8ec52a2984abaafd7c3b516503785c2072"; exit 1 ;;
  tracer-with-input) echo "==7==LeakSanitizer has encountered a fatal error."
                     printf 'x' >"${prefix}crash-11f6ad8ec52a2984abaafd7c3b516503785c2072"; exit 1 ;;
esac
STANDIN
chmod +x "$standin"
mkdir -p "$scratch/seeds"
echo seed >"$scratch/seeds/seed-1"

failures=0
fail() { echo "FAIL [$case_name]: $*"; failures=$((failures + 1)); }

# plan | expected status | expected runs | a first output kept | a non-empty crash file kept
cases=(
  "clean|0|1|no|no"
  "tracer,clean|0|2|yes|no"
  "finding|1|1|no|yes"
  "tracer,tracer|1|2|yes|no"
  "tracer-with-input|1|1|no|yes"
  "tracer,finding|1|2|yes|yes"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r plan status runs first kept <<<"$entry"
  case_name="$plan"
  work="$scratch/work-$plan"
  rm -f "$scratch/runs"
  output=$(STANDIN_PLAN="$plan" STANDIN_RUNS="$scratch/runs" "$fuzz_one" "$standin" "$scratch/seeds" "$work" 1)
  actual=$?
  [ "$actual" -eq "$status" ] || fail "exit status $actual, expected $status; output: $output"
  [ "$(cat "$scratch/runs")" -eq "$runs" ] || fail "$(cat "$scratch/runs") runs, expected $runs"
  if [ "$status" -eq 0 ]; then
    grep -q "^fuzz standin: ok, $((100 * runs)) executions in 1 s$" <<<"$output" || fail "no ok line: $output"
  else
    grep -q "^fuzz standin: FAILED after $((100 * runs)) executions" <<<"$output" || fail "no FAILED line: $output"
  fi
  if [ "$first" = yes ]; then
    grep -q "LeakSanitizer has encountered a fatal error" "$work/first-output.txt" 2>/dev/null ||
      fail "the first output is not kept"
    grep -q "once more" <<<"$output" || fail "the second run is not announced: $output"
  else
    [ ! -e "$work/first-output.txt" ] || fail "a first output without a second run"
  fi
  [ "$(find "$work" -maxdepth 1 -name 'crash-*' -size 0 | wc -l)" -eq 0 ] || [ "$status" -ne 0 ] ||
    fail "the empty crash file of the tracer's crash is left behind"
  if [ "$kept" = yes ]; then
    [ -s "$work/crash-11f6ad8ec52a2984abaafd7c3b516503785c2072" ] || fail "the saved input is gone"
  fi
  # The runs grow the working copy, never the seeds.
  [ -e "$work/corpus/seed-1" ] && [ -e "$work/corpus/grown-1" ] || fail "the working corpus was not made"
  [ "$(ls "$scratch/seeds")" = seed-1 ] || fail "the seed corpus was written to"
done
[ "$failures" -eq 0 ] && echo "all cases passed"
exit $((failures > 0))
