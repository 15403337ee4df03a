"""Local listings and discovery, as dataclasses."""

from __future__ import annotations

import os
import re
import shutil
import subprocess
import sys
from typing import Iterator

import pytest

import quintara
from quintara.testing import find_emulator


def test_serial_ports_are_numbered_as_com_names() -> None:
    ports = quintara.list_serial_ports()
    assert all(isinstance(p, quintara.SerialPort) for p in ports)
    assert [p.name for p in ports] == [f"COM{n}" for n in range(1, len(ports) + 1)]
    assert all(re.fullmatch(r"/dev/\S+", p.device) for p in ports)
    # USB printers go through the same record decoding; most machines have none.
    assert all(re.fullmatch(r"USB\d{3}", p.port_name) for p in quintara.list_printers())


@pytest.fixture
def linked_namespaces() -> Iterator[tuple[str, str]]:
    """Two network namespaces joined by a veth link (10.77.0.1 and .2/24), so
    broadcasts stay off the machine's own network."""
    if os.geteuid() != 0 or not shutil.which("ip"):
        pytest.skip("network namespaces need root and ip (iproute2)")
    host, peer = f"qpy-host-{os.getpid()}", f"qpy-peer-{os.getpid()}"
    made = []

    def ip(*args: str) -> None:
        subprocess.run(["ip", *args], check=True, capture_output=True)

    try:
        for name in (host, peer):
            ip("netns", "add", name)
            made.append(name)
        ip("link", "add", "qpy0", "netns", host, "type", "veth", "peer", "name", "qpy1", "netns", peer)
        for name, link, address in ((host, "qpy0", "10.77.0.1/24"), (peer, "qpy1", "10.77.0.2/24")):
            ip("-n", name, "addr", "add", address, "brd", "+", "dev", link)
            ip("-n", name, "link", "set", link, "up")
            ip("-n", name, "link", "set", "lo", "up")
    except subprocess.CalledProcessError as error:
        for name in made:
            subprocess.run(["ip", "netns", "del", name], capture_output=True)
        pytest.skip(f"cannot make network namespaces: {error.stderr.decode().strip()}")
    yield host, peer
    for name in made:
        subprocess.run(["ip", "netns", "del", name], capture_output=True)


def test_discovery_finds_the_emulator_and_gives_it_new_settings(linked_namespaces: tuple[str, str]) -> None:
    host, peer = linked_namespaces
    settings = ["--mac", "02:51:45:00:00:07", "--ip", "192.168.7.9", "--mask", "255.255.0.0",
                "--gateway", "192.168.7.1", "--dhcp", "1"]
    responder = subprocess.Popen(
        ["ip", "netns", "exec", peer, find_emulator(), "--listen", "127.0.0.1:0", "--discovery", *settings],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
    )
    try:
        assert responder.stdout is not None
        assert responder.stdout.readline().startswith("listening on ")
        assert responder.stdout.readline().startswith("discovery on ")
        search = (
            "import quintara\n"
            "print(repr(quintara.discover(timeout=1)))\n"
            "quintara.set_network('02:51:45:00:00:07', '10.20.30.40', '255.255.255.0', '10.20.30.1', dhcp=False)\n"
            "print(repr(quintara.discover(timeout=1)))\n"
        )
        run = subprocess.run(["ip", "netns", "exec", host, sys.executable, "-c", search],
                             capture_output=True, text=True, env=os.environ)
    finally:
        responder.terminate()
        responder.wait()
    assert run.returncode == 0, run.stderr
    found = quintara.NetDevice(mac="02:51:45:00:00:07", ip="192.168.7.9", mask="255.255.0.0", gateway="192.168.7.1",
                               dhcp=1)
    readdressed = quintara.NetDevice(mac="02:51:45:00:00:07", ip="10.20.30.40", mask="255.255.255.0",
                                     gateway="10.20.30.1", dhcp=0)
    assert run.stdout.splitlines() == [repr([found]), repr([readdressed])]
