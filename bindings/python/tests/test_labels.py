"""Label printer calls (TSPL, CPCL, ZPL) through Python, checked by the
bytes the emulator recorded, and their queries read back as typed values."""

from __future__ import annotations

import threading
from pathlib import Path

import pytest
from conftest import print_job

import quintara
from quintara import LabelStatus
from quintara.testing import Emulator

# (name, what the printer is asked, the bytes the job must hold)
CASES = [
    (
        "tspl setup with a gap sensor",
        lambda p: p.tspl.setup(4, 8, 100, 150, 1, 3, 0),
        b"SIZE 100 mm,150 mm\r\nSPEED 4\r\nDENSITY 8\r\nGAP 3 mm,0 mm\r\n",
    ),
    (
        "tspl text, by keyword",
        lambda p: p.tspl.text(
            x=10, y=20, font="3", content="Hi", rotation=0, x_multiplier=1, y_multiplier=2, alignment=0
        ),
        b'TEXT 10,20,"3",0,1,2,0,"Hi"\r\n',
    ),
    ("tspl clear and print", lambda p: (p.tspl.clear_buffer(), p.tspl.print(1, 2)), b"CLS\r\nPRINT 1,2\r\n"),
    (
        "tspl bitmap of caller-packed rows",
        lambda p: p.tspl.bitmap(5, 6, 2, 2, 0, b"\x00\xff\x0f\xf0"),
        b"BITMAP 5,6,2,2,0,\x00\xff\x0f\xf0",
    ),
    ("cpcl label start", lambda p: p.cpcl.add_label(0, 400, 1), b"! 0 200 200 400 1\r\n"),
    (
        "cpcl text in UTF-16 from str",
        lambda p: p.cpcl.add_text(0, "4", 0, 30, 40, "Label"),
        b"T 4 0 30 40 Label\r\n",
    ),
    ("cpcl print", lambda p: p.cpcl.print(), b"PRINT\r\n"),
    (
        "cpcl graphics of caller-packed rows",
        lambda p: p.cpcl.add_image_data(0, 1, 2, 7, 8, b"\x81\x42"),
        b"COMPRESSED-GRAPHICS 1 2 7 8 \x81\x42\r\n",
    ),
    (
        "zpl format with a field",
        lambda p: (p.zpl.start_format(), p.zpl.graphic_box(10, 20, 100, 50, 3, 0), p.zpl.end_format()),
        b"^XA\r\n^FO10,20\r\n^GB100,50,3,B,0\r\n^FS\r\n^XZ\r\n",
    ),
    ("zpl darkness zero-filled", lambda p: p.zpl.set_print_darkness(5), b"~SD05\r\n"),
    ("label diagnostics: sleep time", lambda p: p.zpl.set_printer_sleep_time(7), b"SET SLEEP 7\r\n"),
]


@pytest.mark.parametrize("send, expected", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_commands_send_their_bytes(emulator: Emulator, send, expected: bytes) -> None:
    assert print_job(emulator, send) == expected


def test_utf16_texts_follow_the_ansi_code_page(emulator: Emulator) -> None:
    quintara.set_ansi_code_page("CP1252")
    try:
        job = print_job(emulator, lambda p: p.zpl.text(0, 0, 1, 0, 20, 20, "Grüße"))
    finally:
        quintara.set_ansi_code_page("")
    assert job.endswith(b"^FDGr\xfc\xdfe^FS\r\n")


@pytest.mark.parametrize(
    "send",
    [lambda p: p.tspl.bitmap(0, 0, 2, 2, 0, b"\x00\x00\x00"), lambda p: p.cpcl.add_image_data(0, 3, 1, 0, 0, b"ab")],
    ids=["tspl", "cpcl"],
)
def test_a_raster_shorter_than_its_size_is_refused_before_the_call(emulator: Emulator, send) -> None:
    with pytest.raises(ValueError, match="needs"):
        print_job(emulator, send)


@pytest.mark.parametrize("language", ["tspl", "cpcl", "zpl"])
def test_label_status_reads_as_named_bits(language: str) -> None:
    with Emulator("--label-status", "0x95") as emulator, quintara.Printer(emulator.port_string) as p:
        status = getattr(p, language).status()
    assert status == LabelStatus(0x95)
    assert (status.head_open, status.paper_jam, status.paper_out, status.ribbon_out, status.paused, status.error) == (
        True,
        False,
        True,
        False,
        True,
        True,
    )
    assert not status.ready


def test_tspl_identity_queries() -> None:
    with Emulator("--serial", "QE4242", "--ribbon", "1") as emulator, quintara.Printer(emulator.port_string) as p:
        assert p.tspl.serial_number() == "QE4242"
        assert p.tspl.ribbon() is True


def test_diagnostic_reports_come_back_as_a_dict() -> None:
    with Emulator("--report", "REPDPI=300") as emulator, quintara.Printer(emulator.port_string) as p:
        report = p.zpl.report()
    assert report == {
        "ip_address": "192.168.1.100",
        "odometer": "1234",
        "label_length": "30",
        "label_width": "40",
        "serial_number": "QE00000001",
        "mac_address": "02:51:45:00:00:01",
        "name": "QE-EMULATOR",
        "firmware_version": "V1.00 EMU",
        "dpi": "300",
        "model": "QE-4T",
    }


def test_host_status_comes_back_as_three_lines_of_fields(emulator: Emulator) -> None:
    with quintara.Printer(emulator.port_string) as p:
        lines = p.zpl.host_status()
    assert len(lines) == 3 and all(len(fields) > 1 for fields in lines)
    assert all(not any(c in "\x02\x03\r\n" for c in "".join(fields)) for fields in lines)


@pytest.mark.parametrize("kind", ["font", "firmware"])
def test_downloads_report_progress_on_the_callers_thread(emulator: Emulator, tmp_path: Path, kind: str) -> None:
    source = tmp_path / "FONT1.TTF"
    content = bytes(range(256)) * 5  # three blocks of 512 bytes
    source.write_bytes(content)
    seen: list[tuple[float, int]] = []
    job = print_job(emulator, lambda p: getattr(p.zpl, kind)(source, lambda v: seen.append((v, threading.get_ident()))))
    assert {thread for _, thread in seen} == {threading.get_ident()}
    values = [v for v, _ in seen]
    assert values[-1] == 0.0 and values[-2] == pytest.approx(1.0) and values[:-1] == sorted(values[:-1])
    if kind == "firmware":
        assert job == content
    else:
        assert job.startswith(b'DOWNLOAD F,"FONT1.TTF",1280,') and job.endswith(content)
        assert (emulator.jobs_folder / "flash" / "FONT1.TTF").read_bytes() == content


def test_an_exception_in_a_progress_callable_is_raised_after_the_call(emulator: Emulator, tmp_path: Path) -> None:
    source = tmp_path / "firmware.bin"
    source.write_bytes(b"x" * 2000)
    calls = []

    def progress(value: float) -> None:
        calls.append(value)
        raise KeyError("stop")

    with quintara.Printer(emulator.port_string) as p, pytest.raises(KeyError, match="stop"):
        p.zpl.firmware(source, progress)
    assert len(calls) == 1  # later calls are not made once one has raised
