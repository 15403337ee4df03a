"""Both ways of installing the package give one that imports and loads the
library: pip from the source folder, and cmake --install."""

from __future__ import annotations

import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

SOURCE = Path(__file__).resolve().parents[1]
PYTHON = os.environ.get("QUINTARA_PYTHON", sys.executable)


def imports_from(folder: Path) -> str:
    """Imports quintara with only `folder` on the path, from elsewhere, and
    gives where it came from and the library's version text."""
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["PYTHONPATH"] = str(folder)
    script = "import quintara; print(quintara.__file__); print(quintara.sdk_version())"
    run = subprocess.run([PYTHON, "-c", script], env=env, cwd=folder, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    return run.stdout


def test_pip_installs_it_without_an_index(tmp_path: Path) -> None:
    # Built from a copy, so the build leaves nothing in the source tree.
    source = tmp_path / "source"
    shutil.copytree(SOURCE, source, ignore=shutil.ignore_patterns("tests", "__pycache__", "*.egg-info", "build"))
    target = tmp_path / "site"
    run = subprocess.run(
        [PYTHON, "-m", "pip", "install", "--no-build-isolation", "--no-index", "--no-deps", "--target", str(target),
         str(source)],
        capture_output=True,
        text=True,
    )
    if "No module named pip" in run.stderr:
        pytest.skip(f"{PYTHON} has no pip (Debian package python3-pip)")
    assert run.returncode == 0, run.stdout + run.stderr
    out = imports_from(target)
    assert out.startswith(str(target / "quintara" / "__init__.py"))
    assert "Quintara" in out
    assert list(target.glob("quintara-*.dist-info"))


def test_cmake_install_puts_it_where_python_looks(tmp_path: Path) -> None:
    build = os.environ.get("QUINTARA_BUILD_DIR")
    if not build:
        pytest.skip("QUINTARA_BUILD_DIR is not set (ctest sets it)")
    prefix = tmp_path / "prefix"
    run = subprocess.run(
        ["cmake", "--install", build, "--prefix", str(prefix), "--component", "python"], capture_output=True, text=True
    )
    assert run.returncode == 0, run.stdout + run.stderr
    (package,) = prefix.glob("lib/python3*/*-packages/quintara")
    assert {p.name for p in package.glob("*.py")} >= {"__init__.py", "_declarations.py", "_calls.py", "testing.py"}
    # The interpreter's own package folder under that prefix.
    where = subprocess.run(
        [PYTHON, "-c", "import sysconfig; print(sysconfig.get_path('purelib'))"], capture_output=True, text=True
    ).stdout.strip()
    assert where.endswith(str(package.parent.relative_to(prefix)))
    assert imports_from(package.parent).startswith(str(package / "__init__.py"))
