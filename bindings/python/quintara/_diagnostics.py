"""The library's printed lines, routed to the `logging` module."""

from __future__ import annotations

import logging

from ._library import DIAGNOSTIC_HANDLER, library

logger = logging.getLogger("quintara")

# Stream 1 is what the library prints on standard output (status lines,
# report and discovery answers), stream 2 what goes to standard error.
_LEVELS = {1: logging.INFO, 2: logging.WARNING}


def _handle(stream: int, line: bytes, _context: object) -> None:
    try:
        text = line.decode("utf-8", "replace").rstrip("\r\n")
        logger.log(_LEVELS.get(stream, logging.INFO), "%s", text)
    except Exception:  # nothing may unwind into the library
        pass


# Kept for the life of the process: the library holds the pointer.
_handler = DIAGNOSTIC_HANDLER(_handle)


def install() -> None:
    """Routes the library's lines to the "quintara" logger."""
    library().SetDiagnosticHandler(_handler, None)
