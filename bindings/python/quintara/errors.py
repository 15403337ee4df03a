"""Result codes and the exceptions they raise."""

from __future__ import annotations

import enum

from ._library import library


class Result(enum.IntEnum):
    """The library's result codes (a failed USB write gives the positive
    system error number instead)."""

    OK = 0
    ARGUMENT = -1
    HANDLE = -2
    UNSUPPORTED = -3
    NO_MEMORY = -4
    IMAGE = -5
    DEVICE = -8
    WRITE = -9
    NO_REPLY = -11
    NO_USB_PRINTER = -17
    ACKNOWLEDGE = -18
    BUFFER_SMALL = -19
    PORT_LIST = -21


def result_text(code: int) -> str:
    """The library's sentence for a result code (GetResultText)."""
    return library().GetResultText(int(code)).decode("utf-8", "replace")


class QuintaraError(Exception):
    """A call of the library failed. `code` is its result code, `function`
    the export that returned it; str() is the library's sentence for it."""

    def __init__(self, code: int, function: str = "") -> None:
        self.code = int(code)
        self.function = function
        super().__init__(result_text(self.code))

    def __str__(self) -> str:
        return self.args[0]

    def __repr__(self) -> str:
        return f"{type(self).__name__}(code={self.code}, function={self.function!r})"


class ArgumentError(QuintaraError, ValueError):
    """An argument out of range, a NULL pointer or a port string that is not recognised (-1)."""


class HandleError(QuintaraError):
    """The handle is released or has no port attached (-2)."""


class UnsupportedError(QuintaraError):
    """The port or printer does not support the operation (-3)."""


class ImageError(QuintaraError):
    """The image file cannot be loaded or converted (-5)."""


class PortError(QuintaraError, OSError):
    """The device failed to open, a write failed, no USB printer matched, the
    serial ports cannot be listed (-8, -9, -17, -21), or a USB write failed
    with the system's error number (a positive code)."""


class NoReplyError(QuintaraError):
    """The printer gave no usable reply or acknowledgement, or a file to send
    is missing or unreadable (-11, -18)."""


_CLASSES: dict[int, type[QuintaraError]] = {
    Result.ARGUMENT: ArgumentError,
    Result.HANDLE: HandleError,
    Result.UNSUPPORTED: UnsupportedError,
    Result.IMAGE: ImageError,
    Result.DEVICE: PortError,
    Result.WRITE: PortError,
    Result.NO_USB_PRINTER: PortError,
    Result.PORT_LIST: PortError,
    Result.NO_REPLY: NoReplyError,
    Result.ACKNOWLEDGE: NoReplyError,
}


def error_for(code: int, function: str = "") -> QuintaraError:
    """The exception for a failed result code."""
    if code > 0:
        return PortError(code, function)
    return _CLASSES.get(code, QuintaraError)(code, function)


def check(code: int, function: str = "") -> int:
    """Raises for a negative code; gives back the others."""
    if code < 0:
        raise error_for(code, function)
    return code


def check_ok(code: int, function: str = "") -> None:
    """Raises for every code but 0 (a write result: positive is a USB error)."""
    if code != 0:
        raise error_for(code, function)
