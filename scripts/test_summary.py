#!/usr/bin/env python3
"""Reads the JUnit file ctest wrote and prints the run in a few lines: the
counts, each skipped test with the reason it gave, and the whole output of
each test that failed. Exit status 1 when a test failed or did not run.

    scripts/test_summary.py RESULTS.xml
"""
import re
import sys
import xml.etree.ElementTree as ET


def skip_reason(output):
    """The message a skipped test gave: GoogleTest's lines after "Skipped",
    otherwise the last line the test printed."""
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if re.search(r": Skipped$", line):
            reason = []
            for follow in lines[i + 1:]:
                if follow.startswith("[") or not follow.strip():
                    break
                reason.append(follow.strip())
            if reason:
                return " ".join(reason)
    tail = [line.strip() for line in lines if line.strip()]
    return tail[-1] if tail else "no reason given"


def main():
    if len(sys.argv) != 2:
        print("usage: test_summary.py RESULTS.xml", file=sys.stderr)
        return 2
    try:
        suite = ET.parse(sys.argv[1]).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"test: no results to read ({error})", file=sys.stderr)
        return 1
    passed, skipped, failed = [], [], []
    for case in suite.iter("testcase"):
        name = case.get("name", "?")
        output = case.findtext("system-out") or ""
        skip = case.find("skipped")
        skip_message = skip.get("message", "") if skip is not None else ""
        if skip_message == "SKIP_REGULAR_EXPRESSION_MATCHED" or case.get("status") == "disabled":
            # The test ran and said it skipped (or was disabled on purpose).
            skipped.append((name, skip_reason(output)))
        elif case.get("status") == "notrun":
            # ctest could not start it: a missing program, a failed fixture.
            failed.append((name, (skip_message or "did not run") + "\n" + output))
        elif case.get("status") == "run" and case.find("failure") is None:
            passed.append(name)
        else:
            failed.append((name, output))
    total = len(passed) + len(skipped) + len(failed)
    print(f"test: {total} tests in {suite.get('time', '?')} s: {len(passed)} passed, "
          f"{len(skipped)} skipped, {len(failed)} failed")
    for name, reason in skipped:
        print(f"test: skipped {name}: {reason}")
    for name, output in failed:
        print(f"test: FAILED {name}; its output:")
        sys.stdout.write(output if output.endswith("\n") or not output else output + "\n")
    if failed:
        print("test: failed: " + ", ".join(name for name, _ in failed))
    return 1 if failed or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
