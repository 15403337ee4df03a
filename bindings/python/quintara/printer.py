"""A printer: its handle, its port and the languages it is driven in."""

from __future__ import annotations

import ctypes
import threading
import time
from typing import TYPE_CHECKING, Any, Optional, Union

from . import _convert
from ._declarations import EXPORTS
from ._library import library
from .errors import Result, check, check_ok, error_for

if TYPE_CHECKING:
    from .escpos import EscPos
    from .labels import Cpcl, Tspl, Zpl


def _kinds(parameters: tuple[tuple[str, str], ...]) -> tuple[str, ...]:
    """Each parameter's C type, with a text pointer that is followed by its
    length read as bytes of that length (zero bytes allowed)."""
    kinds = [t for t, _ in parameters]
    for i in range(len(parameters) - 1):
        if parameters[i][0] == "const char*" and parameters[i + 1] == ("int", "length"):
            kinds[i] = "const void*"
    return tuple(kinds)


_PARAMETERS = {e.name: _kinds(e.parameters) for e in EXPORTS}

# The UTF-16 forms of calls this class makes with UTF-8 texts: each does
# what the one it maps to does.
UTF16_FORMS = {"InitPrinter": "PrinterCreator", "OpenPort": "PortOpen"}

Bytes = Union[bytes, bytearray, memoryview]


class Printer:
    """A printer reached through a port string ("NET,192.168.1.50",
    "USB,", "COM1,9600", "LPT1", "VP").

    The port opens when the printer is used as a context manager (or on
    open()); leaving the block closes the port and releases the handle, as
    release() does. The handle is also released when the object is
    collected. One printer is used by one thread at a time (its calls are
    serialised here); several printers may be used on several threads.

        with quintara.Printer("NET,192.168.1.50") as p:
            p.escpos.text("Hello\\n")
            p.escpos.cut()
    """

    def __init__(self, port: str, model: str = "", *, sync: bool = False) -> None:
        self.port = port
        self.model = model
        self.sync = sync
        self._lock = threading.RLock()
        self._handle: Optional[int] = None
        handle = ctypes.c_void_p()
        check(library().PrinterCreator(ctypes.byref(handle), model.encode("utf-8")), "PrinterCreator")
        self._handle = handle.value
        self._languages: dict[str, Any] = {}

    # ---- life cycle -------------------------------------------------------

    def open(self) -> "Printer":
        """Opens the port (OpenPortSync when made with sync=True, else
        asynchronous, with bounded waits). Raises QuintaraError."""
        with self._lock:
            if self.sync:
                rc = library().OpenPortSync(self._handle, _convert.wide(self.port))
                check_ok(rc, "OpenPortSync")
            else:
                check_ok(library().PortOpen(self._handle, _convert.narrow(self.port)), "PortOpen")
        return self

    def close(self) -> None:
        """Closes the port; the handle stays and may open it again. Safe from
        any thread, also while another thread's call on this printer runs
        (that call then fails soon). A loopback port stays attached."""
        handle = self._handle
        if handle is None:
            return
        rc = library().ClosePort(handle)
        if rc not in (Result.OK, Result.HANDLE, Result.UNSUPPORTED):
            raise error_for(rc, "ClosePort")

    def release(self) -> None:
        """Closes the port and frees the handle; the printer cannot be used
        afterwards. Safe to call more than once and from any thread."""
        handle, self._handle = self._handle, None
        if handle is not None:
            library().ReleasePrinter(handle)

    def __enter__(self) -> "Printer":
        try:
            self.open()
        except BaseException:
            self.release()
            raise
        return self

    def __exit__(self, *exc: object) -> None:
        self.release()

    def __del__(self) -> None:
        try:
            self.release()
        except Exception:
            pass

    def __repr__(self) -> str:
        state = "released" if self._handle is None else "open"
        return f"Printer({self.port!r}, model={self.model!r}, {state})"

    # ---- calls --------------------------------------------------------------

    @property
    def handle(self) -> Optional[int]:
        """The library's handle (None once released), for calls of your own."""
        return self._handle

    def _call(self, name: str, *args: Any) -> int:
        """Calls an export with this printer's handle and the arguments
        converted for its parameters; returns its result unchecked."""
        types = _PARAMETERS[name][1:]
        converted = [_convert.argument(t, a) for t, a in zip(types, args)]
        with self._lock:
            return getattr(library(), name)(self._handle, *converted)

    def _command(self, name: str, *args: Any) -> None:
        check_ok(self._call(name, *args), name)

    def write(self, data: Union[Bytes, str]) -> None:
        """Sends bytes as they are, a str as UTF-8 (WriteData)."""
        raw = _convert.data(data)
        self._command("WriteData", raw, len(raw))

    def read(self, size: int = 1024, timeout: Optional[float] = None) -> bytes:
        """Reads at most `size` bytes the printer sent. One read waits as the
        port's reads wait (about 3.5 s on a network port); with a timeout the
        reads go on until data comes or that many seconds have passed.
        b"" when nothing came (or the printer closed the connection)."""
        if size < 0:
            raise ValueError("size must not be negative")
        buffer = ctypes.create_string_buffer(max(size, 1))
        deadline = None if timeout is None else time.monotonic() + timeout
        while True:
            with self._lock:
                rc = library().ReadData(self._handle, buffer, size)
            if rc > 0:
                return buffer.raw[:rc]
            # A network read that timed out gives -1, as a broken one does.
            if rc < 0 and rc != Result.ARGUMENT:
                raise error_for(rc, "ReadData")
            # On a network port 0 is the printer closing the connection;
            # elsewhere it is a wait that ended with nothing.
            closed = rc == 0 and self.port.strip().upper().startswith("NET")
            if closed or deadline is None or time.monotonic() >= deadline:
                return b""

    def read_loop(self, size: int = 1024) -> bytes:
        """As read(), except that on a USB port it waits without a time limit:
        until data comes, the printer is unplugged (b"") or another thread
        calls close() (b"")."""
        buffer = ctypes.create_string_buffer(max(size, 1))
        with self._lock:
            rc = library().ReadDataLoop(self._handle, buffer, size)
        if rc < 0 and rc != Result.ARGUMENT:
            raise error_for(rc, "ReadDataLoop")
        return buffer.raw[:rc] if rc > 0 else b""

    # ---- languages ----------------------------------------------------------

    def _language(self, name: str) -> Any:
        language = self._languages.get(name)
        if language is None:
            from . import escpos, labels

            classes = {"escpos": escpos.EscPos, "tspl": labels.Tspl, "cpcl": labels.Cpcl, "zpl": labels.Zpl}
            language = self._languages[name] = classes[name](self)
        return language

    @property
    def escpos(self) -> "EscPos":
        """Receipt printer commands (ESC/POS)."""
        return self._language("escpos")

    @property
    def tspl(self) -> "Tspl":
        """TSPL label commands and queries."""
        return self._language("tspl")

    @property
    def cpcl(self) -> "Cpcl":
        """CPCL label commands and queries."""
        return self._language("cpcl")

    @property
    def zpl(self) -> "Zpl":
        """ZPL label commands, queries, diagnostics and downloads."""
        return self._language("zpl")
