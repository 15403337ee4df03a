"""The README's Python example, run as it stands."""

from __future__ import annotations

import re
from pathlib import Path

import pytest

import quintara
import quintara.testing

README = Path(__file__).resolve().parents[3] / "README.md"


def readme_example() -> str:
    text = README.read_text(encoding="utf-8")
    section = text.split("\n## Python\n", 1)[1].split("\n## ", 1)[0]
    match = re.search(r"```python\n(.*?)```", section, re.S)
    assert match, "no Python example in the README's Python section"
    return match.group(1)


def test_the_example_is_ten_lines() -> None:
    lines = [line for line in readme_example().splitlines() if line.strip()]
    assert len(lines) <= 10


def test_the_example_prints_a_receipt_reads_the_status_and_reports_a_bad_port(
    monkeypatch: pytest.MonkeyPatch, capsys: pytest.CaptureFixture[str]
) -> None:
    jobs: list[bytes] = []

    class Recording(quintara.testing.Emulator):
        """The example's emulator, keeping its job before it goes."""

        def __exit__(self, *exc: object) -> None:
            jobs.extend(self.wait_for_jobs(1))
            super().__exit__(*exc)

    monkeypatch.setattr(quintara.testing, "Emulator", Recording)
    exec(compile(readme_example(), "README.md", "exec"), {})
    out = capsys.readouterr().out.splitlines()

    assert out[0] == "status: " + repr(quintara.PrinterStatus.FIXED_1 | quintara.PrinterStatus.FIXED_4)
    assert out[1] == "-1 " + quintara.result_text(-1)
    (job,) = jobs
    # The UTF-8 text went through the code tables: ü and ß of table 0.
    assert "Grüße".encode("cp437") in job
    assert b"\x1d(k" in job and b"1P0https://example.com/receipt/42" in job
    assert job.endswith(b"\x10\x04\x01" * 2)
