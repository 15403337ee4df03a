"""Label printers: TSPL, CPCL and ZPL."""

from __future__ import annotations

import ctypes
from typing import Any, Callable, Optional, Union

from . import _convert
from ._calls import CpclCalls, TsplCalls, ZplCalls
from .errors import check_ok
from .status import LabelStatus

Bytes = Union[bytes, bytearray, memoryview]


def _label_status(printer: Any, name: str) -> LabelStatus:
    status = ctypes.c_int(0)
    check_ok(printer._call(name, ctypes.byref(status)), name)
    return LabelStatus(status.value)


def _raster(data: Bytes, bytes_per_row: int, rows: int) -> bytes:
    raw = _convert.data(data)
    if bytes_per_row >= 1 and rows >= 1 and len(raw) < bytes_per_row * rows:
        raise ValueError(f"the raster needs {bytes_per_row * rows} bytes, got {len(raw)}")
    return raw


class Tspl(TsplCalls):
    """The TSPL commands of one printer (Printer.tspl): every TSPL export is
    a method named in Python's way (TSPL_Setup is setup(...), TSPL_QrCode is
    qr_code(...)), with these beside them."""

    def status(self) -> LabelStatus:
        """The label printer's status byte."""
        return _label_status(self._printer, "TSPL_GetPrinterStatus")

    def serial_number(self) -> str:
        """The printer's serial number."""
        buffer = ctypes.create_string_buffer(64)
        check_ok(self._printer._call("TSPL_GetSN", buffer), "TSPL_GetSN")
        return buffer.value.decode("utf-8", "replace").rstrip("\r")

    def ribbon(self) -> bool:
        """Whether a ribbon is in use (thermal transfer)."""
        state = ctypes.c_int(0)
        check_ok(self._printer._call("TSPL_GetRibbonState", ctypes.byref(state)), "TSPL_GetRibbonState")
        return state.value != 0

    def bitmap(self, x: int, y: int, bytes_per_row: int, height: int, mode: int, data: Bytes) -> None:
        """BITMAP from rows packed by the caller (a 0 bit prints)."""
        self._call("TSPL_BitMap", x, y, bytes_per_row, height, mode, _raster(data, bytes_per_row, height))


class Cpcl(CpclCalls):
    """The CPCL commands of one printer (Printer.cpcl): every CPCL export is
    a method named in Python's way (CPCL_AddLabel is add_label(...)), with
    these beside them."""

    def status(self) -> LabelStatus:
        """The label printer's status byte."""
        return _label_status(self._printer, "CPCL_GetPrinterStatus")

    def add_image_data(self, vertical: int, bytes_per_row: int, rows: int, x: int, y: int, data: Bytes) -> None:
        """COMPRESSED-GRAPHICS from rows packed by the caller (a 1 bit prints)."""
        self._call("CPCL_AddImageData", vertical, bytes_per_row, rows, x, y, _raster(data, bytes_per_row, rows))


# The diagnostic reports, by the key report() gives them.
REPORTS = {
    "ip_address": "ZPL_GetPrinterIpAddress",
    "odometer": "ZPL_GetPrinterOdometer",
    "label_length": "ZPL_GetLabelLength",
    "label_width": "ZPL_GetLabelWidth",
    "serial_number": "ZPL_GetPrinterSeriesNumber",
    "mac_address": "ZPL_GetPrinterMacAddress",
    "name": "ZPL_GetPrinterName",
    "firmware_version": "ZPL_GetPrinterFirmwareVersion",
    "dpi": "ZPL_GetPrinterDpi",
    "model": "ZPL_GetPrinterModel",
}


class Zpl(ZplCalls):
    """The ZPL commands of one printer (Printer.zpl): every ZPL export is a
    method named in Python's way (ZPL_StartFormat is start_format(),
    ZPL_BarCode128 is bar_code128(...)), with these beside them. The label
    printer diagnostics, configuration and downloads are here too."""

    def status(self) -> LabelStatus:
        """The label printer's status byte."""
        return _label_status(self._printer, "ZPL_GetPrinterStatus")

    def host_status(self) -> list[list[str]]:
        """The host status (~HS): its lines, each as its comma-separated
        fields, without the STX, ETX and line ends."""
        buffer = ctypes.create_string_buffer(256)
        rc = self._printer._call("ZPL_HostStatusReturn", buffer)
        if rc < 0 or rc == 0:
            check_ok(rc if rc < 0 else -11, "ZPL_HostStatusReturn")
        text = buffer.raw[:rc].decode("latin-1")
        lines = []
        for line in text.split("\x03"):
            line = line.strip("\r\n").lstrip("\x02")
            if line:
                lines.append(line.split(","))
        return lines

    def report_value(self, key: str) -> str:
        """One diagnostic report value by its key in REPORTS ("dpi", ...)."""
        name = REPORTS[key]
        buffer = ctypes.create_string_buffer(101)
        check_ok(self._printer._call(name, buffer), name)
        return buffer.value.decode("utf-8", "replace")

    def report(self) -> dict[str, str]:
        """Every diagnostic report value, by key ("ip_address", "odometer",
        "label_length", "label_width", "serial_number", "mac_address",
        "name", "firmware_version", "dpi", "model")."""
        return {key: self.report_value(key) for key in REPORTS}

    def _download(self, name: str, path: Any, progress: Optional[Callable[[float], Any]]) -> None:
        callback = _convert.Progress(progress)
        rc = self._printer._call(name, path, callback.pointer)
        callback.raise_error()
        check_ok(rc, name)

    def firmware(self, path: Any, progress: Optional[Callable[[float], Any]] = None) -> None:
        """Sends a label printer firmware image as it is. `progress` is called
        on this thread with the fraction sent after each 512-byte block, then
        0.0 on success (or the result code, as a float, on failure)."""
        self._download("ZPL_FirmwareUpgrade", path, progress)

    def font(self, path: Any, progress: Optional[Callable[[float], Any]] = None) -> None:
        """Stores a font file in the printer's flash memory under its file
        name; `progress` as for firmware()."""
        self._download("ZPL_FontDownload", path, progress)
