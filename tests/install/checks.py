"""What the install and package tests share: running a tool, and collecting failures."""

import subprocess
import sys

FAILURES = []


def run(args, cwd=None, timeout=120, env=None):
    try:
        return subprocess.run(args, capture_output=True, text=True, timeout=timeout, cwd=cwd, env=env)
    except FileNotFoundError:
        # A missing checker is a set-up fault; say which, rather than end in a traceback.
        sys.exit(f"{args[0]} is not installed (tools/install-deps.sh installs what the tests need)")


def fail(what, p=None):
    """Notes a failure; with a finished process, its exit status and the end of its output."""
    if p is not None:
        what += f"\n  exit {p.returncode}\n  stdout: {p.stdout[-3000:]}\n  stderr: {p.stderr[-3000:]}"
    FAILURES.append(what)
