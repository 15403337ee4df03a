"""A pytest fixture for an application's own tests: put

    pytest_plugins = ["quintara.pytest_plugin"]

in its conftest.py, and a test that takes `quintara_emulator` gets a
running quintara.testing.Emulator, stopped (and its folder removed) after
the test.
"""

from __future__ import annotations

from typing import Iterator

import pytest

from .testing import Emulator


@pytest.fixture
def quintara_emulator() -> Iterator[Emulator]:
    with Emulator() as emulator:
        yield emulator
