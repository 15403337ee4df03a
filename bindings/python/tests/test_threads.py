"""Eight threads, each with a printer of its own, at once against one
emulator."""

from __future__ import annotations

import threading

import quintara
from quintara.testing import Emulator

THREADS = 8


def test_eight_threads_each_with_its_own_printer() -> None:
    barrier = threading.Barrier(THREADS)
    results: dict[int, object] = {}

    def work(n: int) -> None:
        try:
            with quintara.Printer(emulator.port_string) as p:
                barrier.wait()
                for line in range(20):
                    p.escpos.print_text_s(f"thread {n} line {line}\n")
                results[n] = p.escpos.status()
                p.zpl.set_print_darkness(n)
        except BaseException as error:  # reported by the main thread
            results[n] = error

    with Emulator() as emulator:
        threads = [threading.Thread(target=work, args=(n,)) for n in range(THREADS)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        assert results == {n: quintara.PrinterStatus.FIXED_1 | quintara.PrinterStatus.FIXED_4 for n in range(THREADS)}
        jobs = emulator.wait_for_jobs(THREADS)
    expected = {
        b"".join(f"thread {n} line {line}\n".encode() for line in range(20))
        + b"\x10\x04\x01" * 2
        + f"~SD{n:02d}\r\n".encode()
        for n in range(THREADS)
    }
    assert set(jobs) == expected
