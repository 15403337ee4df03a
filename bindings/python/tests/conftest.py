"""Fixtures: the emulator of this build, and printing one job to it."""

from __future__ import annotations

import struct
import zlib
from pathlib import Path
from typing import Callable

import pytest

import quintara
from quintara.testing import Emulator


pytest_plugins = ["quintara.pytest_plugin"]


@pytest.fixture
def emulator(quintara_emulator: Emulator) -> Emulator:
    """The package's own fixture, as an application's tests use it."""
    return quintara_emulator


def print_job(emulator: Emulator, send: Callable[[quintara.Printer], object]) -> bytes:
    """Runs `send` on a printer connected to the emulator and gives the job's
    bytes (the job is complete once the printer is released)."""
    before = len(emulator.jobs())
    with quintara.Printer(emulator.port_string) as printer:
        send(printer)
    return emulator.wait_for_jobs(before + 1)[before]


def has_export(name: str) -> bool:
    return hasattr(quintara.library(), name)


def write_png(path: Path, rows: list[str]) -> Path:
    """A grey PNG of the rows ("#" black, "." white), made here so the test
    does not depend on a picture file."""
    width = len(rows[0])
    raw = b"".join(b"\0" + bytes(0 if c == "#" else 255 for c in row) for row in rows)

    def chunk(kind: bytes, body: bytes) -> bytes:
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, len(rows), 8, 0, 0, 0, 0)
    path.write_bytes(
        b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    )
    return path
