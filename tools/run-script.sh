#!/usr/bin/env bash
# Runs one driver script headless in a fresh data folder that is removed afterwards.
# A script with a leading comment line "# expect-exit: N" passes when the driver exits with N
# (default 0); "# args: ..." adds driver options (--offline); the driver's own messages say
# what went wrong. Scripts run with a fixed seed (unless their args name one), so a value a
# script queues with `rng` meets the same draws on every run.
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 VERAVOZ SCRIPT [driver options]" >&2
  exit 2
fi
exe=$1; script=$2; shift 2
dir=$(mktemp -d "${TMPDIR:-/tmp}/veravoz-test.XXXXXX")
trap 'rm -rf "$dir"' EXIT
want=0
extra=()
while IFS= read -r line; do
  [[ $line == \#* ]] || break
  if [[ $line =~ ^#\ *expect-exit:\ *([0-9]+) ]]; then want=${BASH_REMATCH[1]}; fi
  if [[ $line =~ ^#\ *args:\ *(.*)$ ]]; then read -r -a extra <<< "${BASH_REMATCH[1]}"; fi
done < "$script"
seed=(--seed 1)
for a in "${extra[@]}" "$@"; do [[ $a == --seed ]] && seed=(); done
"$exe" script "$script" --data-dir "$dir" "${seed[@]}" "${extra[@]}" "$@"
got=$?
if [ "$got" -ne "$want" ]; then
  echo "driver exited $got, expected $want" >&2
  exit 1
fi
exit 0
