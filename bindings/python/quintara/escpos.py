"""Receipt printers (ESC/POS)."""

from __future__ import annotations

import ctypes
import enum
import os
from typing import Any, Callable, Mapping, Optional, Sequence, Union

from . import _convert
from ._calls import EscPosCalls
from .errors import check_ok
from .status import RECEIPT_STATUS, PrinterStatus, StatusKind

Path = Union[str, "os.PathLike[str]", bytes]


class Align(enum.IntEnum):
    LEFT = 0
    CENTER = 1
    RIGHT = 2


class BarcodeType(enum.IntEnum):
    UPC_A = 65
    UPC_E = 66
    EAN13 = 67
    EAN8 = 68
    CODE39 = 69
    ITF = 70
    CODABAR = 71
    CODE93 = 72
    CODE128 = 73


class Hri(enum.IntEnum):
    """Where a barcode's human-readable text goes."""

    NONE = 0
    ABOVE = 1
    BELOW = 2
    BOTH = 3


class QrLevel(enum.IntEnum):
    """QR code error correction: about 7, 15, 25 and 30 % of the symbol."""

    L = 0
    M = 1
    Q = 2
    H = 3


def text_size(width: int = 1, height: int = 1) -> int:
    """The GS ! size byte for characters `width` and `height` times their
    normal size (1-8 each)."""
    if not (1 <= width <= 8 and 1 <= height <= 8):
        raise ValueError("width and height are 1 to 8")
    return (width - 1) << 4 | (height - 1)


class EscPos(EscPosCalls):
    """The ESC/POS commands of one printer (Printer.escpos).

    Beside the calls below, every receipt export is a method named in
    Python's way: PrinterInitialize is printer_initialize(), FeedLine is
    feed_line(lines), SetAlign is set_align(alignment), and so on."""

    def text(self, text: str, align: int = Align.LEFT, size: int = 0) -> None:
        """Prints a UTF-8 text, each character in a code table of the printer
        that holds it (a character none holds goes as "?"). No line feed is
        added. `size` is the GS ! byte (text_size() makes one)."""
        self._call("PrintTextUtf8", _convert.narrow(text), int(align), int(size))

    def code_tables(self, tables: Union[Mapping[Union[int, str], str], str]) -> None:
        """Declares the character code tables this printer has, for text():
        {0: "CP437", 16: "CP1252", "kanji": "GB18030"} (ESC t number, or
        "kanji" for the double-byte mode, to charset), or the same as
        "0=CP437,16=CP1252,kanji=GB18030". Until then, the common numbering."""
        if not isinstance(tables, str):
            tables = ",".join(f"{number}={charset}" for number, charset in tables.items())
        self._call("SetPrinterCodeTables", tables)

    def barcode(
        self,
        data: Union[str, bytes],
        type: int = BarcodeType.CODE128,
        *,
        width: int = 3,
        height: int = 80,
        align: int = Align.LEFT,
        hri: int = Hri.BELOW,
    ) -> None:
        """Prints a one-dimensional barcode (at most 255 bytes of data).
        It resets the printer's settings (ESC @) before and after."""
        self._call("PrintBarCode", int(type), _convert.narrow(data), width, height, int(align), int(hri))

    def qr(
        self,
        data: Union[str, bytes],
        *,
        module_size: int = 6,
        error_level: int = QrLevel.M,
        align: int = Align.LEFT,
    ) -> None:
        """Prints a QR code (model 2) in the GS ( k form every ESC/POS
        printer reads; the data may hold any bytes."""
        raw = _convert.data(data)
        self._call("PrintQRCode", raw, len(raw), module_size, int(error_level), int(align))

    def pdf417(
        self,
        data: Union[str, bytes],
        *,
        columns: int = 0,
        rows: int = 0,
        module_width: int = 3,
        row_height: int = 3,
        error_level: int = 1,
        align: int = Align.LEFT,
    ) -> None:
        """Prints a PDF417 symbol in the GS ( k form; 0 columns or rows lets
        the printer choose."""
        raw = _convert.data(data)
        self._call(
            "PrintPDF417", raw, len(raw), columns, rows, module_width, row_height, int(error_level), int(align)
        )

    def image(self, path: Path, mode: int = 0) -> None:
        """Prints an image file (PNG, JPEG, GIF or BMP) as raster bands;
        mode 1 doubles its width, 2 its height, 3 both."""
        if isinstance(path, bytes):
            self._call("PrintImage", path, mode)
        else:
            self._call("PrintImageW", os.fspath(path), mode)

    def nv_images(self, paths: Sequence[Path]) -> None:
        """Stores the image files in the printer's NV memory as numbers 1, 2,
        ... (print one with print_nv_image_compatible(number, mode))."""
        if paths and all(isinstance(p, bytes) for p in paths):
            # Paths given as bytes name their files by those bytes.
            array = (ctypes.c_char_p * len(paths))(*paths)
            self._call("DefineNVImageCompatible", array, len(paths))
            return
        array = (ctypes.c_char_p * max(len(paths), 1))(*[_convert.wide(p) for p in paths])
        self._call("DefineNVImageCompatibleW", array, len(paths))

    def cut(self, partial: bool = False, *, feed: Optional[int] = None) -> None:
        """Cuts the paper, fully or partially; with `feed`, first feeds to the
        cutter plus that many motion units (GS V 66 n)."""
        if feed is not None:
            self._call("CutPaperWithDistance", feed)
        else:
            self._call("CutPaper", 1 if partial else 0)

    def status(self, kind: StatusKind = StatusKind.PRINTER) -> enum.IntFlag:
        """Asks the printer's real-time status (DLE EOT n). Gives a
        PrinterStatus, OfflineCause, ErrorCause or PaperStatus for the kind
        asked. Raises NoReplyError when the printer does not answer."""
        state = ctypes.c_int(int(kind))
        check_ok(self._printer._call("GetPrinterState", ctypes.byref(state)), "GetPrinterState")
        return RECEIPT_STATUS.get(StatusKind(kind), PrinterStatus)(state.value)

    def firmware(self, path: Path, progress: Optional[Callable[[float], Any]] = None) -> None:
        """Sends a receipt printer firmware file. `progress` is called on this
        thread with the fraction sent after each block, then 0.0 on success
        (or the result code, as a float, on failure)."""
        callback = _convert.Progress(progress)
        rc = self._printer._call("FirmwareUpgrade", _convert.narrow(path), callback.pointer)
        callback.raise_error()
        check_ok(rc, "FirmwareUpgrade")

    def _call(self, name: str, *args: Any) -> None:
        self._printer._command(name, *args)
