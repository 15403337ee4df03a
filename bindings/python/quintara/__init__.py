"""Python over libquintara: receipt printers (ESC/POS) and label printers
(TSPL, CPCL, ZPL) over TCP, USB, serial, parallel and loopback ports.

    import quintara
    with quintara.Printer("NET,192.168.1.50") as p:
        p.escpos.text("Grüße\\n", align=quintara.Align.CENTER)
        p.escpos.qr("https://example.com")
        p.escpos.cut()

Every failed call raises QuintaraError (ArgumentError, PortError,
NoReplyError, ImageError, ...) with the result code in `.code`. The lines the
library prints go to the logger "quintara". quintara.testing.Emulator starts
the SDK's printer emulator for tests.
"""

from __future__ import annotations

from . import _diagnostics
from ._library import library
from .devices import NetDevice, SerialPort, UsbPrinter, discover, list_printers, list_serial_ports, set_network
from .errors import (
    ArgumentError,
    HandleError,
    ImageError,
    NoReplyError,
    PortError,
    QuintaraError,
    Result,
    UnsupportedError,
    result_text,
)
from .escpos import Align, BarcodeType, Hri, QrLevel, text_size
from .printer import Printer
from ._declarations import VERSION
from .status import ErrorCause, LabelStatus, OfflineCause, PaperStatus, PrinterStatus, StatusKind

__all__ = [
    "Align",
    "ArgumentError",
    "BarcodeType",
    "ErrorCause",
    "HandleError",
    "Hri",
    "ImageError",
    "LabelStatus",
    "NetDevice",
    "NoReplyError",
    "OfflineCause",
    "PaperStatus",
    "PortError",
    "Printer",
    "PrinterStatus",
    "QrLevel",
    "QuintaraError",
    "Result",
    "SerialPort",
    "StatusKind",
    "UnsupportedError",
    "UsbPrinter",
    "copyright_notice",
    "discover",
    "loopback_holds",
    "list_printers",
    "list_serial_ports",
    "result_text",
    "sdk_version",
    "set_ansi_code_page",
    "set_network",
    "text_size",
]

__version__ = VERSION


def sdk_version() -> str:
    """The SDK version text printers and their tools expect (GetSdkVer)."""
    return library().GetSdkVer().decode("ascii")


def copyright_notice() -> str:
    """The library's notice text (GetCopyRight)."""
    return library().GetCopyRight().decode("ascii", "replace")


def loopback_holds(data: bytes) -> bool:
    """Whether the loopback port ("VP") last took exactly these bytes
    (Verifycmd): it keeps the last piece of at most 256 bytes any loopback
    port took, for the whole process."""
    return library().Verifycmd(None, bytes(data), len(data)) == 1


def set_ansi_code_page(name: str = "") -> None:
    """The code page, by iconv name, into which the label languages' UTF-16
    texts are converted, for the whole process ("" for the locale's)."""
    from .errors import check_ok

    check_ok(library().SetAnsiCodePage(name.encode("ascii") if name else None), "SetAnsiCodePage")


_diagnostics.install()
