"""quintara.testing.Emulator: what an application's own tests use."""

from __future__ import annotations

import os
from pathlib import Path

import pytest

import quintara
from quintara.testing import Emulator, EmulatorError, find_emulator


def test_jobs_come_back_oldest_first(emulator: Emulator) -> None:
    for text in (b"one", b"two", b"three"):
        with quintara.Printer(emulator.port_string) as p:
            p.write(text)
    assert emulator.wait_for_jobs(3) == [b"one", b"two", b"three"]


def test_an_open_connection_is_no_job_yet(emulator: Emulator) -> None:
    with quintara.Printer(emulator.port_string) as p:
        p.write(b"still open")
        assert emulator.jobs() == []
    assert emulator.wait_for_jobs(1) == [b"still open"]


def test_previews_are_png_pages_per_job() -> None:
    with Emulator(render=True) as emulator:
        with quintara.Printer(emulator.port_string) as p:
            p.escpos.print_text("Preview\n", 0, 0)
            p.escpos.cut()
        with quintara.Printer(emulator.port_string) as p:
            p.tspl.setup(4, 8, 50, 30, 1, 3, 0)
            for label in range(2):
                p.tspl.clear_buffer()
                p.tspl.bar(10, 10 + label * 40, 100, 20)
                p.tspl.print(1, 1)
        previews = emulator.wait_for_previews(2)
    assert [len(pages) for pages in previews] == [1, 2]
    assert all(page.startswith(b"\x89PNG\r\n\x1a\n") for pages in previews for page in pages)


def test_waits_end_with_an_error_naming_what_was_awaited(emulator: Emulator) -> None:
    with pytest.raises(EmulatorError, match="1 job"):
        emulator.wait_for_jobs(1, timeout=0.2)
    with pytest.raises(EmulatorError, match="render=True"):
        emulator.wait_for_previews(1)


def test_a_refused_option_is_reported() -> None:
    with pytest.raises(EmulatorError, match="unknown option --no-such-option"):
        Emulator("--no-such-option").start()


def test_options_reach_the_emulator() -> None:
    with Emulator("--serial", "QE-OPTION") as emulator, quintara.Printer(emulator.port_string) as p:
        assert p.tspl.serial_number() == "QE-OPTION"


def test_the_emulator_is_found_beside_the_library(monkeypatch: pytest.MonkeyPatch) -> None:
    named = os.environ.get("QUINTARA_EMULATOR")
    if not named:
        pytest.skip("QUINTARA_EMULATOR is not set (ctest sets it)")
    monkeypatch.delenv("QUINTARA_EMULATOR")
    monkeypatch.setenv("PATH", "/nonexistent")
    # In a build tree the library is in src/ and the emulator in tools/emulator/.
    assert Path(find_emulator()).resolve() == Path(named).resolve()
