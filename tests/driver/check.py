#!/usr/bin/env python3
"""Runs one driver script with the demo executable in a fresh data folder and checks the result.

Directives in the script's leading comment lines:
  # expect-exit: N          the exit status (default 0)
  # expect-stderr: TEXT     TEXT appears in stderr (repeatable; {script} stands for the script path)
  # expect-stdout: TEXT     TEXT appears in stdout (repeatable)
  # reject-stderr: TEXT     TEXT must not appear in stderr
  # run-file: PATH          run PATH (relative to the script's folder; may not exist) instead
  # args: ...               extra command-line arguments
"""
import os
import shlex
import subprocess
import sys
import tempfile


def main():
    exe, script = sys.argv[1], sys.argv[2]
    want_exit, want_err, want_out, reject_err, extra = 0, [], [], [], []
    run = script
    with open(script, encoding="utf-8", errors="replace") as f:
        for line in f:
            if not line.startswith("#"):
                break
            body = line[1:].strip()
            key, _, value = body.partition(":")
            value = value.strip()
            if key == "expect-exit":
                want_exit = int(value)
            elif key == "expect-stderr":
                want_err.append(value)
            elif key == "expect-stdout":
                want_out.append(value)
            elif key == "reject-stderr":
                reject_err.append(value)
            elif key == "run-file":
                run = os.path.join(os.path.dirname(script), value)
            elif key == "args":
                extra = shlex.split(value)
    with tempfile.TemporaryDirectory(prefix="veravoz-driver-") as data:
        p = subprocess.run([exe, "script", run, "--data-dir", data] + extra,
                           capture_output=True, text=True, errors="replace", timeout=100)
    failures = []
    if p.returncode != want_exit:
        failures.append(f"exit status {p.returncode}, expected {want_exit}")
    for w in want_err:
        w = w.replace("{script}", run)
        if w not in p.stderr:
            failures.append(f"stderr lacks: {w}")
    for w in reject_err:
        if w in p.stderr:
            failures.append(f"stderr has: {w}")
    for w in want_out:
        if w not in p.stdout:
            failures.append(f"stdout lacks: {w}")
    if failures:
        print("\n".join(failures))
        print("--- stdout\n" + p.stdout + "--- stderr\n" + p.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
