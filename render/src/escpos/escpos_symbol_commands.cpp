// Barcodes (GS k and its settings) and the 2D symbols of GS ( k: QR code and
// PDF417, in the common form (GS ( k pL pH cn fn ...) and in the library's
// short form (GS ( k 0 fn ...), told apart by the lexer.
#include <algorithm>
#include <cmath>

#include "escpos/escpos_command_table.h"

namespace quintara::render::escpos {
namespace {

using namespace keys;

std::string Quoted(Bytes data) {
  return Excerpt(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::string HriPosition(Context& c, const Piece& command) {
  c.printer.hriPosition = command.B(2);
  return Num("HRI position", command.B(2));
}

std::string HriFont(Context& c, const Piece& command) {
  c.printer.hriFont = command.B(2);
  return Num("HRI font", command.B(2));
}

std::string BarHeight(Context& c, const Piece& command) {
  c.printer.barHeight = std::max(1, int{command.B(2)});
  return Num("barcode height", command.B(2));
}

std::string BarWidth(Context& c, const Piece& command) {
  c.printer.barWidth = command.B(2);
  return Num("barcode module width", command.B(2));
}

// GS k m: m 0-6 end their data with NUL, the others give its length first.
std::string Barcode(Context& c, const Piece& command) {
  const int type = command.B(2);
  const Bytes data =
      type <= 6 ? command.From(3, command.length - 4) : command.From(4, command.B(3));
  c.printer.Barcode(type, data, command.offset);
  return Num("barcode system", type) + " " + Quoted(data);
}

// A QR code error-correction level byte (48-51) as its letter.
std::string QrLevelName(int value) {
  if (value >= 48 && value <= 51) return std::string(1, "LMQH"[value - 48]);
  return std::to_string(value);
}

// PDF417 error correction: by level (m 48, n 48-56) or as a ratio of the
// data (m 49, n tenths).
std::string Pdf417Correction(Bytes args) {
  if (args.size() < 4) return "error correction";
  if (args[2] == 48 && args[3] >= 48 && args[3] <= 56)
    return Num("error correction level", args[3] - 48);
  if (args[2] == 49) return "error correction " + std::to_string(args[3] * 10) + " % of the data";
  return "error correction " + std::to_string(args[2]) + " " + std::to_string(args[3]);
}

// What a common-form function does, for the listing: cn, fn and the parameters.
std::string SymbolFunction(Bytes args) {
  const int cn = args[0], fn = args[1];
  const char* symbol = cn == 49 ? "QR code" : cn == 48 ? "PDF417" : nullptr;
  if (symbol == nullptr) return Num("symbol", cn) + ", " + Num("function", fn);
  const int value = args.size() > 2 ? args[2] : 0;
  const std::string s(symbol);
  switch (fn) {
    case 65: return s + (cn == 49 ? Num(" model", value - 48) : Num(" columns", value));
    case 66: return s + Num(" rows", value);
    case 67: return s + (cn == 49 ? Num(" module size", value) : Num(" module width", value));
    case 68: return s + Num(" row height", value);
    case 69:
      if (cn == 49) return s + " error correction " + QrLevelName(value);
      return s + " " + Pdf417Correction(args);
    case 70: return s + Num(" options", value);
    case 80:
      return "store " + s + " data " + Quoted(args.subspan(std::min<std::size_t>(3, args.size())));
    case 81: return "print " + s;
    default: return s + Num(" function", fn);
  }
}

// Applies a common-form function cn fn with its parameters.
void ApplySymbolFunction(Context& c, std::size_t offset, int cn, int fn, Bytes args) {
  Printer& p = c.printer;
  const int a0 = args.empty() ? 0 : args[0];
  if (cn == 49) {  // QR code
    switch (fn) {
      case 65: p.qrModel = a0 == 49 ? 1 : 2; return;
      case 67: p.qrModule = a0; return;
      case 69: p.qrLevel = std::clamp(a0 - 48, 0, 3); return;
      case 80:
        if (!args.empty()) p.qrData.assign(args.begin() + 1, args.end());
        p.qrStored = !args.empty();
        return;
      case 81: p.PrintQr(offset); return;
      default: return;
    }
  }
  if (cn == 48) {  // PDF417
    switch (fn) {
      case 65: p.pdfColumns = a0; return;
      case 66: p.pdfRows = a0; return;
      case 67: p.pdfModule = a0; return;
      case 68: p.pdfRowHeight = a0; return;
      case 69: {
        if (args.size() < 2) return;
        if (args[0] == 48) {
          p.pdfLevel = std::clamp(args[1] - 48, 0, 8);
        } else {
          // A ratio of 10-400 % of the data: the level with about as many
          // correction codewords.
          const double wanted =
              std::max(2.0, args[1] / 10.0 * std::max<double>(1, p.pdfData.size() / 1.5));
          p.pdfLevel = std::clamp(static_cast<int>(std::lround(std::log2(wanted))) - 1, 0, 8);
        }
        return;
      }
      case 70: p.pdfOptions = a0; return;
      case 80:
        if (!args.empty()) p.pdfData.assign(args.begin() + 1, args.end());
        p.pdfStored = !args.empty();
        return;
      case 81: p.PrintPdf417(offset); return;
      default: return;
    }
  }
  if (fn == 81) c.session.Note(offset, "GS ( k", "2D symbol " + std::to_string(cn) + " not drawn");
}

// The library's short form: GS ( k 0 fn, then one parameter, or a two-byte
// length and the data to store.
std::string ShortSymbol(Context& c, const Piece& command) {
  Printer& p = c.printer;
  switch (command.B(4)) {
    case 0x81: p.PrintQr(command.offset); return "print QR code";
    case 0x67: p.qrModule = command.B(5); return Num("QR code module size", command.B(5));
    case 0x69: {
      const int level = command.B(5);
      p.qrLevel = level >= 48 && level <= 51 ? level - 48
                  : level <= 3               ? level
                  : level == 'L'             ? 0
                  : level == 'M'             ? 1
                  : level == 'Q'             ? 2
                  : level == 'H'             ? 3
                                             : 0;
      return "QR code error correction " + std::string(1, "LMQH"[p.qrLevel]);
    }
    default: {
      const Bytes data = command.bytes.subspan(7);
      p.qrData.assign(data.begin(), data.end());
      p.qrStored = true;
      return "store QR code data " + Excerpt(p.qrData);
    }
  }
}

std::string Symbol(Context& c, const Piece& command) {
  if (ShortSymbolForm(command)) return ShortSymbol(c, command);
  const Bytes args = command.bytes.subspan(5);
  ApplySymbolFunction(c, command.offset, args[0], args[1], args.subspan(2));
  return SymbolFunction(args);
}

// clang-format off
const CommandRow kRows[] = {
    {G('H'), nullptr, Kind::kSetting, HriPosition},
    {G('f'), nullptr, Kind::kSetting, HriFont},
    {G('h'), nullptr, Kind::kSetting, BarHeight},
    {G('w'), nullptr, Kind::kSetting, BarWidth},
    {G('k'), nullptr, Kind::kDraws, Barcode},
    {G('(', 'k'), "GS ( k", Kind::kDraws, Symbol},
};
// clang-format on

}  // namespace

std::span<const CommandRow> SymbolCommands() {
  return kRows;
}

}  // namespace quintara::render::escpos
