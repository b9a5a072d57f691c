#!/usr/bin/env bash
# Runs COMMAND under a private Xvfb whose display number the server picks itself (-displayfd):
# servers started at the same moment never race for one number, as `xvfb-run -a` ones do when
# suites run side by side. Exit status: COMMAND's own; 1 when no server could be started.
#   tools/with-xvfb.sh [-s "XVFB ARGS"] COMMAND [ARG ...]
set -u
args="-screen 0 1280x1024x24"
if [ "${1:-}" = "-s" ]; then
  args=$2
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [-s \"XVFB ARGS\"] COMMAND [ARG ...]" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null; then
  echo "with-xvfb: Xvfb is not installed (tools/install-deps.sh)" >&2
  exit 1
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/veravoz-xvfb.XXXXXX") || exit 1
# shellcheck disable=SC2086  # the server's arguments are words
Xvfb -displayfd 3 $args -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
# The number is written once the server takes connections; a loaded machine may take seconds.
for _ in $(seq 600); do
  [ -s "$dir/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "with-xvfb: Xvfb gave no display within 30 s" >&2
  exit 1
fi
DISPLAY=":$(head -n 1 "$dir/display")" "$@"
