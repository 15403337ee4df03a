"""The binding's declarations against include/quintara.h."""

from __future__ import annotations

import re
from pathlib import Path

import pytest

import generate
import quintara
from quintara import _library
from quintara._declarations import EXPORTS

PACKAGE = Path(quintara.__file__).resolve().parent


def test_generated_modules_match_the_header() -> None:
    header = generate.HEADER.read_text(encoding="utf-8")
    for name, text in generate.render(header).items():
        committed = (PACKAGE / name).read_text(encoding="utf-8")
        assert committed == text, f"{name} is out of date: run python3 bindings/python/generate.py"


# Prototypes as the header spells them, and what the parser must read.
PROTOTYPES = [
    (
        "QUINTARA_API int Plain(PrinterHandle handle, int x);",
        ("Plain", "int", (("PrinterHandle", "handle"), ("int", "x"))),
    ),
    (
        "QUINTARA_API const char* Text(void);",
        ("Text", "const char*", ()),
    ),
    (
        "QUINTARA_API int Wrapped(PrinterHandle handle, const char16_t* path,\n"
        "                         DownloadProgress progress);",
        ("Wrapped", "int", (("PrinterHandle", "handle"), ("const char16_t*", "path"), ("DownloadProgress", "progress"))),
    ),
    (
        "QUINTARA_API int Lists(PrinterHandle handle, const char16_t* const* paths, int count);",
        ("Lists", "int", (("PrinterHandle", "handle"), ("const char16_t* const*", "paths"), ("int", "count"))),
    ),
    (
        "QUINTARA_API int Spaced(void *buffer, unsigned int size, int *needed);",
        ("Spaced", "int", (("void*", "buffer"), ("unsigned int", "size"), ("int*", "needed"))),
    ),
    (
        "QUINTARA_API PrinterHandle Make(const char16_t* model);",
        ("Make", "PrinterHandle", (("const char16_t*", "model"),)),
    ),
]


@pytest.mark.parametrize("source, expected", PROTOTYPES, ids=[p[1][0] for p in PROTOTYPES])
def test_parser_reads_each_form_of_prototype(source: str, expected: tuple) -> None:
    (export,) = generate.parse_header(source)
    assert (export.name, export.result, export.parameters) == expected


def test_parser_keeps_the_comment_above_and_the_section() -> None:
    header = (
        "/* ---- ESC/POS things -------- */\n"
        "/* Shared by both below. */\n\n"
        "/* Cuts the paper. */\n"
        "QUINTARA_API int Cut(PrinterHandle handle, int mode);\n"
        "QUINTARA_API int Uncommented(PrinterHandle handle);\n"
        "/* ---- Handles and identity -------- */\n"
        "QUINTARA_API int ClosePort(PrinterHandle handle);\n"
    )
    cut, bare, close = generate.parse_header(header)
    assert (cut.doc, cut.section) == ("Cuts the paper.", "ESC/POS things")
    assert bare.doc == ""
    assert (generate.family_of(cut), generate.family_of(close)) == ("escpos", "core")


def test_a_type_the_loader_does_not_know_stops_generation() -> None:
    header = "#define QUINTARA_VERSION_MAJOR 1\n#define QUINTARA_VERSION_MINOR 2\n#define QUINTARA_VERSION_PATCH 3\n"
    header += "QUINTARA_API int Odd(PrinterHandle handle, double value);\n"
    with pytest.raises(ValueError, match="double"):
        generate.render(header)


def test_every_export_is_declared_on_the_loaded_library() -> None:
    library = quintara.library()
    for export in EXPORTS:
        function = getattr(library, export.name)
        assert function.restype is _library.C_TYPES[export.result], export.name
        assert function.argtypes == [_library.C_TYPES[t] for t, _ in export.parameters], export.name


def test_every_export_is_reachable_from_python() -> None:
    generated = (PACKAGE / "_calls.py").read_text(encoding="utf-8")
    written = "\n".join(
        p.read_text(encoding="utf-8") for p in PACKAGE.glob("*.py") if p.name not in ("_calls.py", "_declarations.py")
    )
    unreached = [
        e.name
        for e in EXPORTS
        if f"self._call({e.name!r}" not in generated and not re.search(rf"[\"'.]{e.name}[\"'(]", written)
    ]
    assert unreached == []
