// ESC/POS barcodes (GS k) and 2D symbols (GS ( k, QR code and PDF417),
// encoded by Zint and drawn at the module sizes the job set.
#include <zint.h>

#include <algorithm>

#include "core/barcode_field.h"
#include "core/symbols.h"
#include "escpos/escpos_printer.h"

namespace quintara::render::escpos {
namespace {

// GS k systems 0-6 (NUL-terminated data) and 65-73 (counted data).
int Symbology(int type) {
  switch (type) {
    case 0:
    case 65: return BARCODE_UPCA;
    case 1:
    case 66: return BARCODE_UPCE;
    case 2:
    case 67: return BARCODE_EANX;
    case 3:
    case 68: return BARCODE_EANX;
    case 4:
    case 69: return BARCODE_CODE39;
    case 5:
    case 70: return BARCODE_C25INTER;
    case 6:
    case 71: return BARCODE_CODABAR;
    case 72: return BARCODE_CODE93;
    case 73: return BARCODE_CODE128;
    default: return 0;
  }
}

// Code 128 data of this language chooses code sets with "{A", "{B", "{C"
// (in set C each byte is a number 0-99) and writes "{{" for "{". Zint
// chooses the sets itself; the data and so the decoded text are the same.
std::string Code128Data(std::string_view data) {
  std::string out;
  bool setC = false;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    if (c == '{' && i + 1 < data.size()) {
      const char next = data[++i];
      if (next == 'C')
        setC = true;
      else if (next == 'A' || next == 'B')
        setC = false;
      else if (next == '{')
        out += '{';
      continue;  // FNC and SHIFT codes carry no data
    }
    if (setC) {
      const auto value = static_cast<unsigned char>(c);
      out += static_cast<char>('0' + (value / 10) % 10);
      out += static_cast<char>('0' + value % 10);
    } else {
      out += c;
    }
  }
  return out;
}

bool StartsWithCodeSet(Bytes data) {
  return data.size() >= 2 && data[0] == '{' && (data[1] == 'A' || data[1] == 'B' || data[1] == 'C');
}

Readable FromHri(int position) {
  switch (position) {
    case 1:
    case 49: return Readable::kAbove;
    case 2:
    case 50: return Readable::kBelow;
    case 3:
    case 51: return Readable::kBoth;
    default: return Readable::kNone;
  }
}

}  // namespace

std::string StoredSymbol::Encode(const SymbolSpec& wanted, Modules& modules) {
  if (!encoded_ || !(spec_ == wanted)) {
    error_ = render::Encode(wanted, modules_);
    spec_ = wanted;
    encoded_ = true;
  }
  modules = modules_;
  return error_;
}

void Printer::Barcode(int type, Bytes data, std::size_t offset) {
  const int symbology = Symbology(type);
  if (symbology == 0) {
    session.Note(offset, "GS k", "barcode system " + std::to_string(type) + " not drawn");
    return;
  }
  // The data of Code 128 names its first code set; a printer prints
  // nothing for data that does not.
  if (symbology == BARCODE_CODE128 && !StartsWithCodeSet(data)) {
    session.Note(offset, "GS k",
                 "barcode not printed: Code 128 data must begin with a code set ({A, {B or {C)");
    return;
  }
  if (!session.MayDraw(offset, "GS k")) return;
  SymbolSpec wanted;
  wanted.symbology = symbology;
  wanted.data.assign(data.begin(), data.end());
  if (symbology == BARCODE_CODE128) wanted.data = Code128Data(wanted.data);
  if (symbology == BARCODE_CODE39) {
    // The start and stop characters, when the job gives them, are Zint's own.
    if (wanted.data.size() >= 2 && wanted.data.front() == '*' && wanted.data.back() == '*')
      wanted.data = wanted.data.substr(1, wanted.data.size() - 2);
  }
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session.Note(offset, "GS k", "barcode not drawn: " + error);
    return;
  }
  BarcodeLook look;
  const int n = std::clamp(barWidth, 1, 6);
  look.narrow = session.Scaled(n);
  look.wide = session.Scaled((n * 5 + 1) / 2);
  look.height = std::max(1, barHeight);
  look.readable = FromHri(hriPosition);
  const bool fontB = hriFont == 1 || hriFont == 49;
  look.textCellWidth = session.Scaled(fontB ? 9 : 12);
  look.textCellHeight = session.Scaled(fontB ? 17 : 24);
  look.symbology = wanted.symbology;
  const DrawnBarcode drawn = DrawBarcode(modules, HasTwoWidths(symbology), look, session.fonts());
  if (drawn.bitmap.width() > paper.width())
    session.Note(offset, "GS k", "barcode wider than the paper: cut at its edge");
  paper.Block(drawn.bitmap, offset);
}

void Printer::PrintQr(std::size_t offset) {
  if (!qrStored || qrData.empty()) {
    session.Note(offset, "GS ( k", "QR code printed before any data was stored");
    return;
  }
  SymbolSpec wanted;
  wanted.symbology = BARCODE_QRCODE;
  wanted.data = qrData;
  wanted.option1 = std::clamp(qrLevel, 0, 3) + 1;
  if (qrModel == 1) session.Note(offset, "GS ( k", "QR model 1 drawn as model 2");
  if (!session.MayDraw(offset, "GS ( k")) return;
  Modules modules;
  if (std::string error = storedQr.Encode(wanted, modules); !error.empty()) {
    session.Note(offset, "GS ( k", "QR code not drawn: " + error);
    return;
  }
  const int module = session.Scaled(std::clamp(qrModule, 1, 16));
  paper.Block(DrawMatrix(modules, module, module), offset);
}

void Printer::PrintPdf417(std::size_t offset) {
  if (!pdfStored || pdfData.empty()) {
    session.Note(offset, "GS ( k", "PDF417 printed before any data was stored");
    return;
  }
  SymbolSpec wanted;
  wanted.symbology = pdfOptions == 1 ? BARCODE_PDF417COMP : BARCODE_PDF417;
  wanted.data = pdfData;
  wanted.option1 = pdfLevel;
  wanted.option2 = std::clamp(pdfColumns, 0, 30);
  wanted.option3 = pdfRows == 0 ? 0 : std::clamp(pdfRows, 3, 90);
  if (!session.MayDraw(offset, "GS ( k")) return;
  Modules modules;
  if (std::string error = storedPdf417.Encode(wanted, modules); !error.empty()) {
    session.Note(offset, "GS ( k", "PDF417 not drawn: " + error);
    return;
  }
  const int module = session.Scaled(std::clamp(pdfModule, 1, 8));
  const int rowHeight = module * std::clamp(pdfRowHeight, 1, 8);
  paper.Block(DrawMatrix(modules, module, rowHeight), offset);
}

}  // namespace quintara::render::escpos
