"""What the printers' status queries say, as Python values."""

from __future__ import annotations

import dataclasses
import enum


class StatusKind(enum.IntEnum):
    """Which receipt printer status DLE EOT n asks for."""

    PRINTER = 1
    OFFLINE = 2
    ERROR = 3
    PAPER = 4


class PrinterStatus(enum.IntFlag):
    """DLE EOT 1: the printer."""

    FIXED_1 = 0x02  # always set by the printer
    DRAWER_OPEN = 0x04  # drawer kick-out connector pin 3 high
    OFFLINE = 0x08
    FIXED_4 = 0x10  # always set by the printer
    WAITING_FOR_RECOVERY = 0x20
    FEED_BUTTON = 0x40


class OfflineCause(enum.IntFlag):
    """DLE EOT 2: why the printer is off line."""

    FIXED_1 = 0x02
    COVER_OPEN = 0x04
    FEED_BUTTON = 0x08
    FIXED_4 = 0x10
    PAPER_END_STOP = 0x20
    ERROR = 0x40


class ErrorCause(enum.IntFlag):
    """DLE EOT 3: which error the printer has."""

    FIXED_1 = 0x02
    MECHANICAL = 0x04
    CUTTER = 0x08
    FIXED_4 = 0x10
    UNRECOVERABLE = 0x20
    AUTO_RECOVERABLE = 0x40


class PaperStatus(enum.IntFlag):
    """DLE EOT 4: the paper sensors."""

    FIXED_1 = 0x02
    NEAR_END = 0x0C
    FIXED_4 = 0x10
    PAPER_END = 0x60


RECEIPT_STATUS = {
    StatusKind.PRINTER: PrinterStatus,
    StatusKind.OFFLINE: OfflineCause,
    StatusKind.ERROR: ErrorCause,
    StatusKind.PAPER: PaperStatus,
}


@dataclasses.dataclass(frozen=True)
class LabelStatus:
    """A label printer's status byte (TSPL, CPCL and ZPL printers alike)."""

    raw: int

    @property
    def head_open(self) -> bool:
        """The cover or print head is open (bit 0)."""
        return bool(self.raw & 0x01)

    @property
    def paper_jam(self) -> bool:
        """Bit 1."""
        return bool(self.raw & 0x02)

    @property
    def paper_out(self) -> bool:
        """Bit 2."""
        return bool(self.raw & 0x04)

    @property
    def ribbon_out(self) -> bool:
        """Bit 3."""
        return bool(self.raw & 0x08)

    @property
    def paused(self) -> bool:
        """Off line or paused (bit 4)."""
        return bool(self.raw & 0x10)

    @property
    def error(self) -> bool:
        """Another error (bit 7)."""
        return bool(self.raw & 0x80)

    @property
    def ready(self) -> bool:
        """No bit set: the printer can print."""
        return self.raw == 0
