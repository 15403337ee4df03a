"""Finding libquintara.so and declaring every export on it once."""

from __future__ import annotations

import ctypes
import ctypes.util
import os
from pathlib import Path
from typing import Optional

from ._declarations import EXPORTS


class NetDeviceRecord(ctypes.Structure):
    """A network printer's settings as discovery carries them (23 bytes)."""

    _pack_ = 1
    _fields_ = [
        ("mac", ctypes.c_ubyte * 6),
        ("fixed1", ctypes.c_ubyte * 2),
        ("ip", ctypes.c_ubyte * 4),
        ("mask", ctypes.c_ubyte * 4),
        ("gateway", ctypes.c_ubyte * 4),
        ("fixed2", ctypes.c_ubyte * 2),
        ("dhcp", ctypes.c_ubyte),
    ]


DOWNLOAD_PROGRESS = ctypes.CFUNCTYPE(None, ctypes.c_float)
DIAGNOSTIC_HANDLER = ctypes.CFUNCTYPE(None, ctypes.c_int, ctypes.c_char_p, ctypes.c_void_p)
NET_DEVICE_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.POINTER(NetDeviceRecord), ctypes.c_void_p)

# Each C type of the header as ctypes sees it. Texts go as c_char_p: a
# UTF-16 text is handed over as its UTF-16LE bytes with two zero bytes.
C_TYPES: dict[str, object] = {
    "void": None,
    "int": ctypes.c_int,
    "unsigned int": ctypes.c_uint,
    "float": ctypes.c_float,
    "PrinterHandle": ctypes.c_void_p,
    "PrinterHandle*": ctypes.POINTER(ctypes.c_void_p),
    "const char*": ctypes.c_char_p,
    "char*": ctypes.c_char_p,
    "const char16_t*": ctypes.c_char_p,
    "const void*": ctypes.c_char_p,
    "void*": ctypes.c_void_p,
    "int*": ctypes.POINTER(ctypes.c_int),
    "const unsigned char*": ctypes.POINTER(ctypes.c_ubyte),
    "const char* const*": ctypes.POINTER(ctypes.c_char_p),
    "const char16_t* const*": ctypes.POINTER(ctypes.c_char_p),
    "DownloadProgress": DOWNLOAD_PROGRESS,
    "QuintaraDiagnosticHandler": DIAGNOSTIC_HANDLER,
    "NetDeviceCallback": NET_DEVICE_CALLBACK,
}

LIBRARY_NAME = "libquintara.so"


def candidates() -> list[str]:
    """Where the library is looked for, in order: QUINTARA_LIBRARY, beside
    the package (a copy installed with it), then the system's paths."""
    found: list[str] = []
    named = os.environ.get("QUINTARA_LIBRARY")
    if named:
        found.append(named)
    here = Path(__file__).resolve().parent
    for folder in (here, here.parent):
        found.extend(str(p) for p in sorted(folder.glob(LIBRARY_NAME + "*")))
    system = ctypes.util.find_library("quintara")
    found.append(system or LIBRARY_NAME)
    return found


def load() -> ctypes.CDLL:
    """Loads the first library that opens and declares its exports."""
    errors = []
    named = os.environ.get("QUINTARA_LIBRARY")
    for path in candidates():
        try:
            library = ctypes.CDLL(path)
        except OSError as error:
            errors.append(f"{path}: {error}")
            if named and path == named:
                # A library named on purpose is not silently replaced.
                break
            continue
        declare(library)
        return library
    raise ImportError("quintara: cannot load " + LIBRARY_NAME + " (" + "; ".join(errors) + ")")


def declare(library: ctypes.CDLL) -> None:
    """Gives every export of the header its argument and result types.
    An export the loaded library lacks (an older build) is left out; calling
    it raises AttributeError."""
    for export in EXPORTS:
        try:
            function = getattr(library, export.name)
        except AttributeError:
            continue
        function.restype = C_TYPES[export.result]
        function.argtypes = [C_TYPES[t] for t, _ in export.parameters]


_library: Optional[ctypes.CDLL] = None


def library() -> ctypes.CDLL:
    """The loaded library (loaded on first use)."""
    global _library
    if _library is None:
        _library = load()
    return _library
