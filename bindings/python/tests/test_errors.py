"""Failures raise QuintaraError of the right kind with the library's
sentence; the library's printed lines reach the logging module; a printer's
handle is released on every way out."""

from __future__ import annotations

import gc
import logging
import socket
from pathlib import Path
from typing import Callable, Iterator

import pytest

import quintara
from quintara.testing import Emulator


@pytest.fixture
def refused_port() -> Iterator[str]:
    """A loopback port bound but not listening: a connect to it is refused."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        yield f"NET,127.0.0.1,{s.getsockname()[1]}"


def on_loopback(call: Callable[[quintara.Printer], object]) -> Callable[[Path, str], object]:
    def run(tmp: Path, _refused: str) -> object:
        with quintara.Printer("VP") as p:
            return call(p)

    return run


def released(call: Callable[[quintara.Printer], object]) -> Callable[[Path, str], object]:
    def run(tmp: Path, _refused: str) -> object:
        p = quintara.Printer("VP")
        p.open()
        p.release()
        return call(p)

    return run


# (name, the failing call, the class it raises, the code)
CASES = [
    ("unknown port prefix", lambda tmp, _: quintara.Printer("NOPE,1").open(), quintara.ArgumentError, -1),
    ("NET without an address", lambda tmp, _: quintara.Printer("NET").open(), quintara.ArgumentError, -1),
    ("connect refused", lambda tmp, refused: quintara.Printer(refused).open(), quintara.PortError, -8),
    (
        "loopback in synchronous mode",
        lambda tmp, _: quintara.Printer("VP", sync=True).open(),
        quintara.UnsupportedError,
        -3,
    ),
    ("image file missing", on_loopback(lambda p: p.escpos.image("/nonexistent/logo.png")), quintara.ImageError, -5),
    ("status with no reply", on_loopback(lambda p: p.escpos.status()), quintara.NoReplyError, -11),
    ("label status with no reply", on_loopback(lambda p: p.tspl.status()), quintara.NoReplyError, -11),
    ("read on loopback", on_loopback(lambda p: p.read(16)), quintara.UnsupportedError, -3),
    ("font file missing", on_loopback(lambda p: p.zpl.font("/nonexistent/font.ttf")), quintara.NoReplyError, -11),
    ("value out of range", on_loopback(lambda p: p.escpos.feed_line(256)), quintara.ArgumentError, -1),
    ("call after release", released(lambda p: p.escpos.cut()), quintara.HandleError, -2),
]


@pytest.mark.parametrize("call, cls, code", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_failures_raise_their_class_with_the_librarys_sentence(
    tmp_path: Path, refused_port: str, call, cls: type, code: int
) -> None:
    with pytest.raises(cls) as raised:
        call(tmp_path, refused_port)
    error = raised.value
    assert isinstance(error, quintara.QuintaraError)
    assert error.code == code
    assert str(error) == quintara.result_text(code)
    assert str(error) == quintara.library().GetResultText(code).decode()


@pytest.mark.parametrize(
    "send",
    [lambda p: p.escpos.text("before\0after"), lambda p: p.zpl.set_user_font_name("R:A\0B.TTF", ord("A")),
     lambda p: p.tspl.set_code_page(b"12\x0052")],
    ids=["UTF-8 text", "UTF-16 text", "narrow bytes"],
)
def test_a_text_with_a_zero_is_refused_not_cut_short(send) -> None:
    with quintara.Printer("VP") as p, pytest.raises(ValueError, match="zero"):
        send(p)


def test_result_text_of_unknown_and_system_codes() -> None:
    assert quintara.result_text(-1000) == "Unknown result code."
    # A positive code is the system's error text (a failed USB write).
    assert quintara.result_text(5) == "Input/output error"
    assert isinstance(quintara.errors.error_for(5), quintara.PortError)


def test_library_lines_go_to_the_quintara_logger(caplog: pytest.LogCaptureFixture) -> None:
    caplog.set_level(logging.INFO, logger="quintara")
    with quintara.Printer("VP") as p, pytest.raises(quintara.NoReplyError):
        p.escpos.firmware("/nonexistent/firmware.bin")
    lines = [(r.name, r.levelno, r.getMessage()) for r in caplog.records]
    assert any(n == "quintara" and level == logging.WARNING and m.startswith("open fail: ") for n, level, m in lines)
    assert all(not m.endswith("\n") for _, _, m in lines)


def test_the_handle_is_released_when_the_printer_is_collected(emulator: Emulator) -> None:
    p = quintara.Printer(emulator.port_string)
    p.open()
    p.write(b"collected")
    del p
    gc.collect()
    # Releasing closed the connection, which completes the job.
    assert emulator.wait_for_jobs(1) == [b"collected"]


def test_leaving_the_block_releases_even_on_an_exception(emulator: Emulator) -> None:
    with pytest.raises(RuntimeError):
        with quintara.Printer(emulator.port_string) as p:
            p.write(b"partial")
            raise RuntimeError("application failure")
    assert p.handle is None
    assert emulator.wait_for_jobs(1) == [b"partial"]


def test_a_printer_reopens_after_close(emulator: Emulator) -> None:
    p = quintara.Printer(emulator.port_string, model="receipt-80", sync=True)
    try:
        p.open()
        p.write(b"first")
        p.close()
        with pytest.raises(quintara.HandleError):
            p.write(b"closed")
        p.open()
        p.write(b"second")
    finally:
        p.release()
    assert emulator.wait_for_jobs(2) == [b"first", b"second"]


def test_read_gives_what_the_printer_answered(emulator: Emulator) -> None:
    with quintara.Printer(emulator.port_string) as p:
        p.write(b"\x10\x04\x01")
        assert p.read(16, timeout=10) == b"\x12"


def test_read_after_the_printer_closed_the_connection_gives_nothing() -> None:
    with socket.socket() as server:
        server.bind(("127.0.0.1", 0))
        server.listen(1)
        with quintara.Printer(f"NET,127.0.0.1,{server.getsockname()[1]}") as p:
            peer, _ = server.accept()
            peer.sendall(b"bye")
            peer.close()
            assert p.read(16, timeout=60) == b"bye"
            assert p.read(16, timeout=60) == b""
