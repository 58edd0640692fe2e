# The "ok"/"FAIL" lines of the Python checks and their exit status: 1 when
# anything failed.
import sys

failures = 0


def _shown(value):
    return sorted(value) if isinstance(value, set) else value


def fail(what):
    global failures
    failures += 1
    print(f"FAIL - {what}")


def expect(what, got, want):
    if got == want:
        print(f"ok   - {what}")
    else:
        fail(f"{what}: got {_shown(got)!r}, want {_shown(want)!r}")


def finish():
    sys.exit(1 if failures else 0)
