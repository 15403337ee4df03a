"""Python values as the C interface takes them."""

from __future__ import annotations

import ctypes
import os
from typing import Any, Callable, Optional

from ._library import DOWNLOAD_PROGRESS


def _no_zero(text: Any) -> None:
    # The library reads a text up to its first zero: refused here rather
    # than cut short there.
    if "\0" in text if isinstance(text, str) else b"\0" in text:
        raise ValueError("a text for the printer cannot hold a zero character")


def narrow(value: Any) -> bytes:
    """A narrow text: str as UTF-8, a path by its bytes, bytes as they are."""
    if isinstance(value, str):
        raw = value.encode("utf-8")
    elif isinstance(value, os.PathLike):
        raw = os.fsencode(value)
    elif isinstance(value, (bytes, bytearray, memoryview)):
        raw = bytes(value)
    else:
        raise TypeError(f"expected str or bytes, got {type(value).__name__}")
    _no_zero(raw)
    return raw


def wide(value: Any) -> bytes:
    """A UTF-16 text, ended by a zero unit; a path by its name as text."""
    if isinstance(value, os.PathLike):
        value = os.fspath(value)
    if isinstance(value, bytes):
        value = os.fsdecode(value)
    if not isinstance(value, str):
        raise TypeError(f"expected str, got {type(value).__name__}")
    _no_zero(value)
    return value.encode("utf-16-le", "surrogatepass") + b"\0\0"


def data(value: Any) -> bytes:
    """Bytes to send as they are (str as UTF-8)."""
    if isinstance(value, str):
        return value.encode("utf-8")
    if isinstance(value, (bytes, bytearray, memoryview)):
        return bytes(value)
    raise TypeError(f"expected bytes, got {type(value).__name__}")


_BY_TYPE: dict[str, Callable[[Any], Any]] = {
    "int": int,
    "const char*": narrow,
    "const char16_t*": wide,
    "const void*": data,
}


def argument(ctype: str, value: Any) -> Any:
    """One argument for a parameter of the given C type."""
    convert = _BY_TYPE.get(ctype)
    return convert(value) if convert else value


class Progress:
    """A progress callable as the library calls it. The library calls it on
    the caller's thread inside the download; an exception it raises cannot
    unwind through C, so it is kept and raised once the call returns."""

    def __init__(self, callback: Optional[Callable[[float], Any]]) -> None:
        self.callback = callback
        self.error: Optional[BaseException] = None
        self.pointer = DOWNLOAD_PROGRESS(self._call) if callback else ctypes.cast(None, DOWNLOAD_PROGRESS)

    def _call(self, value: float) -> None:
        if self.error is not None or self.callback is None:
            return
        try:
            self.callback(value)
        except BaseException as error:  # raised again after the call
            self.error = error

    def raise_error(self) -> None:
        if self.error is not None:
            error, self.error = self.error, None
            raise error
