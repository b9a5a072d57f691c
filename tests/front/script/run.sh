#!/usr/bin/env bash
# Plays SCRIPT in the window in a fresh folder, then checks that its screenshots exist as PNGs.
set -uo pipefail
exe=$1; script=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/veravoz-front.XXXXXX")
trap 'rm -rf "$dir"' EXIT
sed "s|\${SHOTS}|$dir|g" "$script" > "$dir/script.vz"
"$exe" "$dir/script.vz" --data-dir "$dir/data" || exit $?
for shot in tapped typed; do
  f="$dir/$shot.png"
  if ! head -c 8 "$f" 2>/dev/null | cmp -s - <(printf '\x89PNG\r\n\x1a\n'); then
    echo "no PNG screenshot at $f" >&2
    exit 1
  fi
done
exit 0
