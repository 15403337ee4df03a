"""Receipt printer calls through Python, checked by the bytes the emulator
recorded."""

from __future__ import annotations

import threading
from pathlib import Path

import pytest
from conftest import has_export, print_job, write_png

import quintara
from quintara import Align, BarcodeType, Hri, PaperStatus, PrinterStatus, StatusKind
from quintara.testing import Emulator

ESC, GS = b"\x1b", b"\x1d"

needs_text_exports = pytest.mark.skipif(
    not has_export("PrintTextUtf8"), reason="this libquintara has no PrintTextUtf8, PrintQRCode or PrintPDF417"
)

# (name, what the printer is asked, the bytes the job must hold)
CASES = [
    (
        "generated call: PrintText with alignment and size",
        lambda p: p.escpos.print_text("Hi", 1, 0x11),
        ESC + b"a\x01\x00" + GS + b"!\x11Hi" + ESC + b"a\x00\x00" + GS + b"!\x00",
    ),
    ("keyword arguments: FeedLine", lambda p: p.escpos.feed_line(lines=3), ESC + b"d\x03"),
    (
        "two-byte argument goes low byte first",
        lambda p: p.escpos.set_absolute_print_position(300),
        ESC + b"$\x2c\x01",
    ),
    ("full cut", lambda p: p.escpos.cut(), GS + b"V\x00"),
    ("partial cut", lambda p: p.escpos.cut(partial=True), GS + b"V\x01"),
    ("feed and cut", lambda p: p.escpos.cut(feed=10), GS + b"VB\x0a"),
    (
        "barcode",
        lambda p: p.escpos.barcode("ABCD", BarcodeType.CODE128, width=2, height=80, align=Align.CENTER, hri=Hri.BELOW),
        ESC + b"@" + ESC + b"a\x01" + GS + b"H\x02" + GS + b"w\x02" + GS + b"h\x50" + GS + b"k\x49\x04ABCD"
        + b"\n\n" + ESC + b"@\x00" + ESC + b"a\x00\x00",
    ),
    ("raw write", lambda p: p.write(b"\x00\xffraw"), b"\x00\xffraw"),
    ("raw write of a str, as UTF-8", lambda p: p.write("né"), b"n\xc3\xa9"),
]


@pytest.mark.parametrize("send, expected", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_commands_send_their_bytes(emulator: Emulator, send, expected: bytes) -> None:
    assert print_job(emulator, send) == expected


def test_image_goes_as_raster_bands(emulator: Emulator, tmp_path: Path) -> None:
    # 10 x 2: the first row dark in its first and last pixel, the second all dark.
    png = write_png(tmp_path / "mark.png", ["#........#", "##########"])
    for path in (png, str(png), bytes(png)):
        job = print_job(emulator, lambda p: p.escpos.image(path))
        assert job == GS + b"v0\x00\x02\x00\x02\x00" + b"\x80\x40" + b"\xff\xc0"


def test_nv_images_are_stored_in_list_order(emulator: Emulator, tmp_path: Path) -> None:
    one = write_png(tmp_path / "one.png", ["#"])
    two = write_png(tmp_path / "two.png", [".#"])
    job = print_job(emulator, lambda p: p.escpos.nv_images([one, two]))
    # FS q 2, then each image: 1 x 1 bytes of header, 8 column bytes.
    assert job == b"\x1cq\x02" + b"\x01\x00\x01\x00\x80" + b"\x00" * 7 + b"\x01\x00\x01\x00\x00\x80" + b"\x00" * 6


# The common numbering of ESC t tables, as Python's codecs name them.
COMMON_TABLES = {0: "cp437", 2: "cp850", 3: "cp860", 4: "cp863", 5: "cp865", 13: "cp857", 14: "cp737",
                 15: "iso8859_7", 16: "cp1252", 17: "cp866", 18: "cp852", 19: "cp858", 45: "cp1250",
                 46: "cp1251", 47: "cp1253", 48: "cp1254", 49: "cp1255", 50: "cp1256", 51: "cp1257",
                 52: "cp1258"}


@needs_text_exports
def test_text_is_encoded_into_the_printers_code_tables(emulator: Emulator) -> None:
    job = print_job(emulator, lambda p: p.escpos.text("Grüße €5\n", align=Align.RIGHT, size=0x11))
    head, tail = ESC + b"a\x02\x00" + GS + b"!\x11", ESC + b"a\x00\x00" + GS + b"!\x00"
    assert job.startswith(head) and job.endswith(tail)
    text = job[len(head) : -len(tail)]
    # ü and ß are in table 0 (CP437); the euro sign needs a switch.
    assert text[:8] == b"Gr\x81\xe1e \x1bt" and text[-2:] == b"5\n"
    table, euro = text[8], text[9:-2]
    assert euro.decode(COMMON_TABLES[table]) == "€"


@needs_text_exports
@pytest.mark.parametrize("tables", [{0: "CP437", 17: "CP866"}, "0=CP437,17=CP866"], ids=["mapping", "text"])
def test_declared_code_tables_are_the_ones_used(emulator: Emulator, tables) -> None:
    def send(p: quintara.Printer) -> None:
        p.escpos.code_tables(tables)
        p.escpos.text("Привет €")

    job = print_job(emulator, send)
    # Cyrillic from the one declared table that has it; no table holds the euro sign.
    assert job == ESC + b"a\x00\x00" + GS + b"!\x00" + ESC + b"t\x11" + "Привет ?".encode("cp866")


@needs_text_exports
def test_a_refused_table_list_raises(emulator: Emulator) -> None:
    with quintara.Printer(emulator.port_string) as p, pytest.raises(quintara.ArgumentError):
        p.escpos.code_tables({0: "NO-SUCH-CHARSET"})


@needs_text_exports
@pytest.mark.parametrize("data", [b"https://example.com/r/42", b"with\x00nul"], ids=["text", "nul byte"])
def test_qr_code_uses_the_common_form(emulator: Emulator, data: bytes) -> None:
    job = print_job(emulator, lambda p: p.escpos.qr(data, module_size=5, error_level=quintara.QrLevel.Q))
    store = GS + b"(k" + bytes([(len(data) + 3) & 0xFF, (len(data) + 3) >> 8]) + b"1P0" + data
    assert store in job
    assert GS + b"(k\x03\x001C\x05" in job and GS + b"(k\x03\x001E\x32" in job
    assert job.index(store) < job.index(GS + b"(k\x03\x001Q0")


@needs_text_exports
def test_pdf417_uses_the_common_form(emulator: Emulator) -> None:
    data = b"PDF417 data"
    job = print_job(emulator, lambda p: p.escpos.pdf417(data, columns=4, module_width=2))
    assert GS + b"(k\x03\x000A\x04" in job and GS + b"(k\x03\x000C\x02" in job
    assert GS + b"(k" + bytes([len(data) + 3, 0]) + b"0P0" + data in job
    assert job.index(b"0P0" + data) < job.index(GS + b"(k\x03\x000Q0")


# (status byte the emulator answers, kind asked, the value expected)
STATUS = [
    (0x12, StatusKind.PRINTER, PrinterStatus.FIXED_1 | PrinterStatus.FIXED_4),
    (0x1A, StatusKind.PRINTER, PrinterStatus.FIXED_1 | PrinterStatus.OFFLINE | PrinterStatus.FIXED_4),
    (0x7E, StatusKind.PAPER, PaperStatus.FIXED_1 | PaperStatus.NEAR_END | PaperStatus.FIXED_4 | PaperStatus.PAPER_END),
]


@pytest.mark.parametrize("byte, kind, expected", STATUS)
def test_status_is_a_flag_of_the_kind_asked(byte: int, kind: StatusKind, expected) -> None:
    with Emulator("--status", hex(byte)) as emulator:
        with quintara.Printer(emulator.port_string) as p:
            status = p.escpos.status(kind)
        assert status == expected and type(status) is type(expected)
        assert emulator.wait_for_jobs(1)[0] == (b"\x10\x04" + bytes([kind])) * 2


@pytest.mark.parametrize(
    "options, error, last",
    [((), None, 0.0), (("--firmware-fail",), quintara.NoReplyError, -18.0)],
    ids=["accepted", "refused"],
)
def test_firmware_reports_progress_on_the_callers_thread(tmp_path: Path, options, error, last) -> None:
    image = tmp_path / "firmware.bin"
    image.write_bytes(bytes(range(256)) * 3)
    seen: list[tuple[float, int]] = []
    with Emulator(*options) as emulator, quintara.Printer(emulator.port_string) as p:
        call = lambda: p.escpos.firmware(image, lambda v: seen.append((v, threading.get_ident())))
        if error:
            with pytest.raises(error) as raised:
                call()
            assert raised.value.code == -18
        else:
            call()
    assert {thread for _, thread in seen} == {threading.get_ident()}
    values = [v for v, _ in seen]
    assert values[-1] == last
    if not error:
        assert values[:-1] == sorted(values[:-1]) and values[-2] == pytest.approx(1.0)


@needs_text_exports
def test_a_length_taken_from_str_data_counts_its_utf8_bytes(emulator: Emulator) -> None:
    by_hand = print_job(emulator, lambda p: p.escpos.qr("€uro", module_size=6, error_level=1))
    generated = print_job(emulator, lambda p: p.escpos.print_qr_code("€uro", 6, 1, 0))
    assert by_hand == generated
    assert GS + b"(k\x09\x001P0" + "€uro".encode() in generated
