"""Local printers and ports, and network discovery."""

from __future__ import annotations

import ctypes
import dataclasses
import ipaddress
import math
from typing import Any, Callable

from ._library import NET_DEVICE_CALLBACK, library
from .errors import Result, check, check_ok

_RECORD = 584  # two zero-padded UTF-16 fields: 32 and 260 units


@dataclasses.dataclass(frozen=True)
class UsbPrinter:
    """A USB printer: open it with Printer(f"USB,{port_name}")."""

    description: str
    port_name: str

    @property
    def port_string(self) -> str:
        return f"USB,{self.port_name}"


@dataclasses.dataclass(frozen=True)
class SerialPort:
    """A serial port: open it with Printer(f"{name},9600")."""

    device: str
    name: str


@dataclasses.dataclass(frozen=True)
class NetDevice:
    """A network printer that answered discovery."""

    mac: str
    ip: str
    mask: str
    gateway: str
    dhcp: int

    @property
    def port_string(self) -> str:
        return f"NET,{self.ip}"


def _field(raw: bytes) -> str:
    return raw.decode("utf-16-le", "replace").split("\0", 1)[0]


def _listing(function: Callable[..., int], name: str) -> list[tuple[str, str]]:
    needed = ctypes.c_int(0)
    size = 0
    while True:
        buffer = ctypes.create_string_buffer(max(size, 1))
        rc = function(buffer, size, ctypes.byref(needed))
        if rc == Result.BUFFER_SMALL:
            size = needed.value  # a device came meanwhile: ask again
            continue
        check_ok(rc, name)
        count = min(needed.value, size) // _RECORD
        raw = buffer.raw
        return [
            (_field(raw[i * _RECORD : i * _RECORD + 64]), _field(raw[i * _RECORD + 64 : (i + 1) * _RECORD]))
            for i in range(count)
        ]


def list_printers() -> list[UsbPrinter]:
    """The USB printers on this machine."""
    return [UsbPrinter(*r) for r in _listing(library().ListPrinters, "ListPrinters")]


def list_serial_ports() -> list[SerialPort]:
    """The serial ports on this machine, as COMn names number them."""
    return [SerialPort(*r) for r in _listing(library().ListComPorts, "ListComPorts")]


def _dotted(raw: Any) -> str:
    return str(ipaddress.IPv4Address(bytes(raw)))


def discover(timeout: float = 2.0) -> list[NetDevice]:
    """Broadcasts a search on every network interface and gives the printers
    that answered within about `timeout` seconds (whole seconds, rounded up)."""
    found: list[NetDevice] = []

    def answer(record: Any, _context: object) -> None:
        try:
            r = record.contents
            found.append(
                NetDevice(
                    mac=":".join(f"{b:02X}" for b in r.mac),
                    ip=_dotted(r.ip),
                    mask=_dotted(r.mask),
                    gateway=_dotted(r.gateway),
                    dhcp=r.dhcp,
                )
            )
        except Exception:  # nothing may unwind into the library
            pass

    callback = NET_DEVICE_CALLBACK(answer)
    seconds = -1 if timeout < 0 else math.ceil(timeout)
    check(library().SearchEscNetDevice(seconds, callback, None), "SearchEscNetDevice")
    return found


def set_network(mac: str, ip: str, mask: str, gateway: str, dhcp: bool = False) -> None:
    """Gives the printer with this MAC ("02:51:45:00:00:01") new network
    settings, by broadcast; no answer is awaited."""
    parts = bytes(int(p, 16) for p in mac.replace("-", ":").split(":"))
    if len(parts) != 6:
        raise ValueError(f"not a MAC address: {mac!r}")

    def array(raw: bytes) -> Any:
        return (ctypes.c_ubyte * len(raw))(*raw)

    addresses = [ipaddress.IPv4Address(a).packed for a in (ip, mask, gateway)]
    rc = library().SetEscNetInfo(array(parts), *[array(a) for a in addresses], 1 if dhcp else 0)
    check_ok(rc, "SetEscNetInfo")
