#!/usr/bin/env python3
"""Writes the package's view of the C interface from include/quintara.h.

Two modules come out of it, both committed so the package needs no header
at run time:

- quintara/_declarations.py: every export with its result type, its
  parameters (C type and name) and the header section it is declared in;
  the loader gives each one its ctypes argtypes and restype from this table.
- quintara/_calls.py: one method per language export whose arguments are
  plain numbers, texts and byte strings, named in Python's way, with the
  header's comment as its docstring. The language classes build on these and
  add by hand the calls that fill buffers, take callbacks or read back.

Run it after changing the header:
    python3 bindings/python/generate.py
The tests run it in memory and fail when the committed modules differ.
"""

from __future__ import annotations

import dataclasses
import keyword
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
HEADER = HERE.parent.parent / "include" / "quintara.h"
PACKAGE = HERE / "quintara"

# C types the loader knows (quintara/_library.py maps each to ctypes).
KNOWN_TYPES = {
    "void",
    "int",
    "unsigned int",
    "float",
    "PrinterHandle",
    "PrinterHandle*",
    "const char*",
    "char*",
    "const char16_t*",
    "const void*",
    "void*",
    "int*",
    "const unsigned char*",
    "const char* const*",
    "const char16_t* const*",
    "DownloadProgress",
    "QuintaraDiagnosticHandler",
    "NetDeviceCallback",
}

# Argument types a generated method can take straight from Python.
PLAIN_ARGUMENTS = {"int", "const char*", "const char16_t*", "const void*"}

# Which language an export without a prefix belongs to: the header's
# sections of the handle, port, listing and discovery calls are the
# package's own (Printer, list_printers, discover); the rest is ESC/POS.
CORE_SECTIONS = (
    "Handles and identity",
    "Ports and raw transfer",
    "Local ports: USB printers and serial ports",
    "Network discovery and addressing",
)
PREFIXES = {"TSPL_": "tspl", "CPCL_": "cpcl", "ZPL_": "zpl"}

# Method names where the mechanical one reads badly.
METHOD_NAMES = {
    ("tspl", "TSPL_BitMap"): "bitmap",
}


@dataclasses.dataclass(frozen=True)
class Export:
    name: str
    result: str
    parameters: tuple[tuple[str, str], ...]
    section: str
    doc: str


_DECLARATION = re.compile(r"QUINTARA_API\s+(?P<result>[\w\s\*]*?)\s*\b(?P<name>\w+)\s*\((?P<params>[^)]*)\)\s*;", re.S)


def _normalise_type(text: str) -> str:
    text = re.sub(r"\s+", " ", text.strip())
    text = re.sub(r"\s*\*", "*", text)
    return text


def _parameter(text: str) -> tuple[str, str]:
    match = re.fullmatch(r"(?P<type>.*?[\s\*])(?P<name>\w+)", text.strip(), re.S)
    if not match:
        raise ValueError(f"cannot read parameter {text!r}")
    return _normalise_type(match["type"]), match["name"]


def _comment_text(comment: str) -> str:
    lines = []
    for line in comment.splitlines():
        line = line.strip()
        line = re.sub(r"^/\*+\s?", "", line)
        line = re.sub(r"\s*\*+/$", "", line)
        line = re.sub(r"^\*\s?", "", line)
        lines.append(line.rstrip())
    return "\n".join(lines).strip()


def parse_header(text: str) -> list[Export]:
    """Every QUINTARA_API prototype in the header, in order, each with the
    comment just above it (if any) and the section it is in."""
    comments = list(re.finditer(r"/\*.*?\*/", text, re.S))
    ends = {m.end(): m.group(0) for m in comments}
    # Comments blanked out (their line ends kept), so a prototype is matched
    # in the code alone.
    code = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    titles = [(m.start(), t.group(1)) for m in comments if (t := re.match(r"/\* ---- (.*?) -+ \*/", m.group(0)))]
    exports: list[Export] = []
    for declaration in _DECLARATION.finditer(code):
        start = declaration.start()
        section = ""
        for position, title in titles:
            if position < start:
                section = title
        above = ends.get(len(text[:start].rstrip()), "")
        doc = "" if above.startswith("/* ----") else _comment_text(above)
        params_text = declaration["params"].strip()
        params = () if params_text in ("", "void") else tuple(_parameter(p) for p in params_text.split(","))
        exports.append(
            Export(
                name=declaration["name"],
                result=_normalise_type(declaration["result"]),
                parameters=params,
                section=section,
                doc=doc,
            )
        )
    return exports


def family_of(export: Export) -> str:
    for prefix, family in PREFIXES.items():
        if export.name.startswith(prefix):
            return family
    if export.section in CORE_SECTIONS:
        return "core"
    return "escpos"


def snake_case(name: str) -> str:
    name = re.sub(r"([a-z0-9])([A-Z])", r"\1_\2", name)
    name = re.sub(r"([A-Z]+)([A-Z][a-z])", r"\1_\2", name)
    return re.sub(r"_+", "_", name).lower().strip("_")


def method_name(export: Export) -> str:
    family = family_of(export)
    if (family, export.name) in METHOD_NAMES:
        return METHOD_NAMES[(family, export.name)]
    bare = export.name
    for prefix in PREFIXES:
        if bare.startswith(prefix):
            bare = bare[len(prefix) :]
    return snake_case(bare)


def derived_lengths(export: Export) -> set[int]:
    """Indexes of `length` parameters that follow a pointer: Python passes
    the byte string alone and the length is taken from it."""
    found = set()
    params = export.parameters
    for i in range(1, len(params)):
        if params[i] == ("int", "length") and params[i - 1][0] in ("const char*", "const void*"):
            found.add(i)
    return found


def is_generated(export: Export) -> bool:
    params = export.parameters
    if family_of(export) == "core" or export.result != "int":
        return False
    if not params or params[0][0] != "PrinterHandle":
        return False
    if not all(t in PLAIN_ARGUMENTS for t, _ in params[1:]):
        return False
    # A buffer whose size the library works out from other arguments
    # (rows times bytes a row) needs a check the language class makes.
    lengths = derived_lengths(export)
    return all(t != "const void*" or i + 1 in lengths for i, (t, _) in enumerate(params))


_PYTHON_TYPES = {"int": "int", "const char*": "Text", "const char16_t*": "str", "const void*": "bytes"}


def parse_version(text: str) -> str:
    """The package version of the header's QUINTARA_VERSION_* lines."""
    parts = [re.search(rf"^#define QUINTARA_VERSION_{p} (\d+)$", text, re.M) for p in ("MAJOR", "MINOR", "PATCH")]
    if not all(parts):
        raise ValueError("the header gives no QUINTARA_VERSION_MAJOR, _MINOR and _PATCH")
    return ".".join(m.group(1) for m in parts if m)


def _render_declarations(exports: list[Export], version: str) -> str:
    out = [
        "# Generated by bindings/python/generate.py from include/quintara.h: do not edit.",
        '"""Every export of libquintara: its name, result type, parameters and section."""',
        "",
        "from typing import NamedTuple",
        "",
        "",
        "class Export(NamedTuple):",
        "    name: str",
        "    result: str",
        "    parameters: tuple[tuple[str, str], ...]",
        "    section: str",
        "",
        "",
        f"VERSION = {version!r}",
        "",
        "EXPORTS: tuple[Export, ...] = (",
    ]
    for e in exports:
        params = "".join(f"({t!r}, {n!r}), " for t, n in e.parameters)
        out.append(f"    Export({e.name!r}, {e.result!r}, ({params}), {e.section!r}),")
    out += [")", ""]
    return "\n".join(out)


def _docstring(text: str, indent: str) -> list[str]:
    text = text.replace("\\", "\\\\").replace('"""', '\\"\\"\\"')
    if not text:
        text = "(no comment in the header)"
    lines = text.splitlines()
    if len(lines) == 1:
        return [f'{indent}"""{lines[0]}"""']
    return [f'{indent}"""{lines[0]}'] + [f"{indent}{line}" if line else "" for line in lines[1:]] + [f'{indent}"""']


def _render_calls(exports: list[Export]) -> str:
    out = [
        "# Generated by bindings/python/generate.py from include/quintara.h: do not edit.",
        '"""The language exports that take plain arguments, one method each.',
        "",
        "Each method sends its command through the printer's handle and returns",
        "None, or raises QuintaraError with the library's result code. Texts in",
        "`str` are sent as UTF-8 where the export takes narrow text (bytes go as",
        "they are) and as UTF-16 where it takes a UTF-16 text, which the library",
        'converts to the code page of set_ansi_code_page()."""',
        "",
        "from __future__ import annotations",
        "",
        "from typing import Any, Union",
        "",
        "from ._convert import data as as_bytes",
        "",
        "Text = Union[str, bytes]",
        "",
        "",
        "class _Calls:",
        '    """The handle and the one way every generated method calls through it."""',
        "",
        "    def __init__(self, printer: Any) -> None:",
        "        self._printer = printer",
        "",
        "    def _call(self, name: str, *args: Any) -> None:",
        "        self._printer._command(name, *args)",
        "",
    ]
    classes = {"escpos": "EscPosCalls", "tspl": "TsplCalls", "cpcl": "CpclCalls", "zpl": "ZplCalls"}
    for family, cls in classes.items():
        out += ["", f"class {cls}(_Calls):", f'    """The {family} exports with plain arguments."""', ""]
        for e in exports:
            if family_of(e) != family or not is_generated(e):
                continue
            lengths = derived_lengths(e)
            args = []
            passed = []
            measured = []
            for i, (ctype, name) in enumerate(e.parameters[1:], start=1):
                py = snake_case(name)
                if keyword.iskeyword(py) or py in ("type", "format", "id", "range", "set"):
                    py += "_"
                if i + 1 in lengths:
                    # Sent as bytes, and its length is theirs.
                    measured.append(f"        {py} = as_bytes({py})")
                    args.append(f"{py}: Text")
                    passed.append(py)
                    continue
                if i in lengths:
                    passed.append(f"len({passed[-1]})")
                    continue
                args.append(f"{py}: {_PYTHON_TYPES[ctype]}")
                passed.append(py)
            signature = ", ".join(["self"] + args)
            out.append(f"    def {method_name(e)}({signature}) -> None:")
            out += _docstring(f"{e.name}: " + e.doc if e.doc else e.name, "        ")
            out += measured
            call = ", ".join([repr(e.name)] + passed)
            out.append(f"        self._call({call})")
            out.append("")
    return "\n".join(out).rstrip() + "\n"


def render(header: str) -> dict[str, str]:
    """The generated modules for the header's text, by file name inside the
    package."""
    exports = parse_header(header)
    for e in exports:
        for t in [e.result] + [t for t, _ in e.parameters]:
            if t not in KNOWN_TYPES:
                raise ValueError(f"{e.name}: the loader does not know the C type {t!r}")
    for family in ("escpos", "tspl", "cpcl", "zpl"):
        names = [method_name(e) for e in exports if family_of(e) == family and is_generated(e)]
        twice = {n for n in names if names.count(n) > 1}
        if twice:
            raise ValueError(f"{family}: two exports make the method name(s) {sorted(twice)}")
    return {
        "_declarations.py": _render_declarations(exports, parse_version(header)),
        "_calls.py": _render_calls(exports),
    }


def main() -> int:
    header = HEADER.read_text(encoding="utf-8")
    for name, text in render(header).items():
        (PACKAGE / name).write_text(text, encoding="utf-8")
    print(f"generate: {len(parse_header(header))} exports from {HEADER}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
