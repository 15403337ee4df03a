"""The SDK's printer emulator for an application's own tests.

    from quintara.testing import Emulator

    def test_receipt():
        with Emulator() as emulator:
            with quintara.Printer(emulator.port_string) as p:
                p.escpos.text("Hello\\n")
            assert emulator.wait_for_jobs(1) == [b"Hello\\n"]
"""

from __future__ import annotations

import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import threading
import time
from pathlib import Path
from typing import Optional, Sequence

EMULATOR_NAME = "quintara-emulator"


def _library_folder() -> Optional[Path]:
    """The folder of the libquintara.so this process loaded."""
    from ._library import library

    library()
    try:
        with open("/proc/self/maps", encoding="utf-8", errors="replace") as maps:
            for line in maps:
                path = line.split(maxsplit=5)[-1].strip()
                if "/libquintara.so" in path:
                    return Path(path).parent
    except OSError:
        pass
    return None


def find_emulator() -> str:
    """QUINTARA_EMULATOR, then PATH, then beside the library (its folder,
    the bin folder of its prefix, or a build tree's tools/emulator)."""
    named = os.environ.get("QUINTARA_EMULATOR")
    if named:
        return named
    on_path = shutil.which(EMULATOR_NAME)
    if on_path:
        return on_path
    folder = _library_folder()
    if folder is not None:
        for candidate in (
            folder / EMULATOR_NAME,
            folder.parent / "bin" / EMULATOR_NAME,
            folder.parent.parent / "bin" / EMULATOR_NAME,
            folder.parent / "tools" / "emulator" / EMULATOR_NAME,
        ):
            if candidate.is_file() and os.access(candidate, os.X_OK):
                return str(candidate)
    raise FileNotFoundError(f"{EMULATOR_NAME} not found: set QUINTARA_EMULATOR or put it on PATH")


class EmulatorError(RuntimeError):
    """The emulator did not start, or a wait for it ran out."""


_PREVIEW_LINE = re.compile(r"^(job-\d+): (preview |no preview|preview not drawn)")
_JOB_LINE = re.compile(r"^(job-\d+) from ")


class Emulator:
    """quintara-emulator on a free loopback port, in a folder of its own.

    `port_string` opens a printer on it. Each connection is one job:
    jobs() gives the recorded ones (oldest first, each complete once its
    connection closed), and with render=True previews() gives each job's
    pages as PNG files' bytes. wait_for_jobs() and wait_for_previews() wait
    until that many are there. `options` are passed to the emulator as they
    are ("--status", "0x1E", "--serial", "QE42", ...)."""

    def __init__(
        self,
        *options: str,
        render: bool = False,
        directory: Optional[os.PathLike[str] | str] = None,
        executable: Optional[str] = None,
        start_timeout: float = 10.0,
    ) -> None:
        self.options: Sequence[str] = options
        self.render = render
        self.executable = executable
        self.start_timeout = start_timeout
        self._given_directory = directory
        self.directory: Optional[Path] = None
        self.port = 0
        self._process: Optional[subprocess.Popen[bytes]] = None
        self._log: list[str] = []
        self._changed = threading.Condition()
        self._reader: Optional[threading.Thread] = None
        self._log_closed = False

    # ---- life cycle -------------------------------------------------------

    def start(self) -> "Emulator":
        if self._given_directory is not None:
            self.directory = Path(self._given_directory)
            self.directory.mkdir(parents=True, exist_ok=True)
        else:
            self.directory = Path(tempfile.mkdtemp(prefix="quintara-emulator-"))
        command = [self.executable or find_emulator(), "--listen", "127.0.0.1:0", "--out", str(self.jobs_folder)]
        if self.render:
            command += ["--render", str(self.previews_folder)]
        command += list(self.options)
        self._process = subprocess.Popen(
            command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE
        )
        self._reader = threading.Thread(target=self._read_log, name="quintara-emulator-log", daemon=True)
        self._reader.start()
        line = self._first_line()
        match = re.match(r"listening on 127\.0\.0\.1:(\d+)\n", line)
        if not match:
            self.stop()
            log = self.log()
            self._remove_directory()
            raise EmulatorError(f"no \"listening on\" line: {line!r}; log: {log!r}")
        self.port = int(match.group(1))
        return self

    def _first_line(self) -> str:
        assert self._process is not None and self._process.stdout is not None
        out = self._process.stdout.fileno()
        deadline = time.monotonic() + self.start_timeout
        data = b""
        while b"\n" not in data:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([out], [], [], left)[0]:
                break
            chunk = os.read(out, 256)
            if not chunk:
                break
            data += chunk
        return data.decode("utf-8", "replace")

    def _read_log(self) -> None:
        assert self._process is not None and self._process.stderr is not None
        for raw in self._process.stderr:
            with self._changed:
                self._log.append(raw.decode("utf-8", "replace").rstrip("\n"))
                self._changed.notify_all()
        with self._changed:
            self._log_closed = True
            self._changed.notify_all()

    def stop(self) -> Optional[int]:
        """Stops the emulator (SIGTERM: it completes every job file first)
        and gives its exit status."""
        process, self._process = self._process, None
        status = None
        if process is not None:
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
            try:
                status = process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                process.kill()
                status = process.wait()
            if process.stdout:
                process.stdout.close()
        if self._reader is not None:
            self._reader.join()
            self._reader = None
        if process is not None and process.stderr:
            process.stderr.close()
        return status

    def __enter__(self) -> "Emulator":
        return self.start()

    def __exit__(self, *exc: object) -> None:
        self.stop()
        self._remove_directory()

    def _remove_directory(self) -> None:
        """Removes the folder the emulator was given when it made it itself."""
        if self._given_directory is None and self.directory is not None:
            shutil.rmtree(self.directory, ignore_errors=True)

    # ---- what it recorded ---------------------------------------------------

    @property
    def port_string(self) -> str:
        """The port string of the emulator ("NET,127.0.0.1,PORT")."""
        return f"NET,127.0.0.1,{self.port}"

    @property
    def jobs_folder(self) -> Path:
        assert self.directory is not None
        return self.directory / "jobs"

    @property
    def previews_folder(self) -> Path:
        assert self.directory is not None
        return self.directory / "previews"

    def log(self) -> list[str]:
        """The emulator's log lines so far."""
        with self._changed:
            return list(self._log)

    def _job_files(self) -> list[Path]:
        if not self.jobs_folder.is_dir():
            return []
        return sorted(self.jobs_folder.glob("job-*.bin"))

    def jobs(self) -> list[bytes]:
        """The bytes of each job recorded so far, oldest first."""
        return [p.read_bytes() for p in self._job_files()]

    def _finished_previews(self) -> list[str]:
        with self._changed:
            return [m.group(1) for line in self._log if (m := _PREVIEW_LINE.match(line))]

    def previews(self) -> list[list[bytes]]:
        """For each job whose preview is done, oldest first, its pages as PNG
        files' bytes (an empty list for a job that drew nothing)."""
        names = sorted(set(self._finished_previews()))
        return [
            [p.read_bytes() for p in sorted(self.previews_folder.glob(f"{name}-*.png"), key=_page_number)]
            for name in names
        ]

    def _wait(self, done, timeout: float, what: str) -> None:
        deadline = time.monotonic() + timeout
        with self._changed:
            while not done():
                left = deadline - time.monotonic()
                if left <= 0 or self._log_closed:
                    raise EmulatorError(f"waited {timeout} s for {what}; log: {self._log!r}")
                self._changed.wait(left)

    def wait_for_jobs(self, count: int, timeout: float = 10.0) -> list[bytes]:
        """Waits until `count` jobs are recorded (their connections closed) and
        gives all jobs."""
        def done() -> bool:
            return sum(1 for line in self._log if _JOB_LINE.match(line)) >= count

        self._wait(done, timeout, f"{count} job(s)")
        return self.jobs()

    def wait_for_previews(self, count: int, timeout: float = 30.0) -> list[list[bytes]]:
        """Waits until `count` jobs' previews are drawn and gives them all."""
        if not self.render:
            raise EmulatorError("the emulator was started without render=True")

        def done() -> bool:
            return len({m.group(1) for line in self._log if (m := _PREVIEW_LINE.match(line))}) >= count

        self._wait(done, timeout, f"{count} preview(s)")
        return self.previews()


def _page_number(path: Path) -> int:
    return int(path.stem.rsplit("-", 1)[1])
