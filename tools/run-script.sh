#!/usr/bin/env bash
# Runs one driver script headless in a fresh data folder that is removed afterwards.
# A script whose first line is "# expect-exit: N" passes when the driver exits with N.
set -uo pipefail
exe=$1; script=$2; shift 2
dir=$(mktemp -d "${TMPDIR:-/tmp}/veravoz-test.XXXXXX")
trap 'rm -rf "$dir"' EXIT
want=0
first=$(head -n 1 "$script")
if [[ $first =~ ^#\ expect-exit:\ ([0-9]+) ]]; then want=${BASH_REMATCH[1]}; fi
"$exe" script "$script" --data-dir "$dir" "$@"
got=$?
if [ "$got" -ne "$want" ]; then
  echo "driver exited $got, expected $want" >&2
  exit 1
fi
exit 0
