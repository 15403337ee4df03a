// A ZPL barcode field: the symbology's row of the language table, the
// command's parameters and the ^BY defaults make the symbol, which Zint
// encodes; it is drawn turned by its orientation.
#include <zint.h>

#include <algorithm>
#include <cmath>

#include "core/barcode_field.h"
#include "core/symbols.h"
#include "languages/zpl.h"
#include "zpl/zpl_format.h"

namespace quintara::render::zpl {
namespace {

// ^BC data in mode N: ">" and a character start or switch code sets, or
// stand for FNC1; Zint picks the code sets itself.
std::string Code128Data(const std::string& data) {
  std::string out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '>' && i + 1 < data.size()) {
      const char next = data[++i];
      if (next == '0')
        out += '>';
      else if (next == '=')
        out += '~';
      continue;
    }
    out += data[i];
  }
  return out;
}

}  // namespace

void Format::DrawBarcodeField() {
  const auto& a = field.args;
  const std::string& command = field.command;
  const languages::zpl::Barcode* row = languages::zpl::FindBarcode(command);
  if (row == nullptr) {
    session_.Note(field.offset, "^" + command, "symbology not drawn by this renderer");
    return;
  }
  if (field.data.empty()) return;
  const int zint = row == &languages::zpl::kPostal
                       ? languages::zpl::PostalZint(FlagArg(a, languages::zpl::kPostalTypeAt, '0'))
                       : row->zint;
  SymbolSpec wanted;
  wanted.symbology = zint;
  wanted.data = field.data;
  // Where the command keeps its height, its readable-line flags and its
  // check digit (a place past the parameters when it has none: the
  // defaults).
  const auto at = [](int place) {
    return static_cast<std::size_t>(place == languages::zpl::kNone ? 99 : place);
  };
  const std::size_t heightAt = at(row->heightAt), lineAt = at(row->lineAt),
                    aboveAt = at(row->aboveAt);
  const std::size_t checkAt = at(row->checkAt);
  switch (zint) {
    case BARCODE_CODE128:
      if (FlagArg(a, 5, 'N') == 'D' || (wanted.data.size() > 0 && wanted.data[0] == '(')) {
        wanted.symbology = BARCODE_GS1_128;
        wanted.inputMode = GS1_MODE | GS1PARENS_MODE;
      } else if (FlagArg(a, 5, 'N') == 'N') {
        wanted.data = Code128Data(wanted.data);
      }
      break;
    case BARCODE_CODE39:
      if (FlagArg(a, checkAt, 'N') == 'Y') wanted.option2 = 1;
      break;
    case BARCODE_C25INTER:
      if (FlagArg(a, checkAt, 'N') == 'Y') wanted.option2 = 1;
      break;
    case BARCODE_CODE11: wanted.option2 = FlagArg(a, checkAt, 'N') == 'Y' ? 1 : 0; break;
    case BARCODE_MSI_PLESSEY: {
      const char check = FlagArg(a, checkAt, 'B');
      wanted.option2 = check == 'A' ? 0 : check == 'B' ? 1 : check == 'C' ? 2 : 4;
      break;
    }
    case BARCODE_CODABAR:
      wanted.data =
          std::string(1, FlagArg(a, 5, 'A')) + wanted.data + std::string(1, FlagArg(a, 6, 'A'));
      break;
    case BARCODE_QRCODE: {
      // "QA," and the data: the error correction letter, A(utomatic) or M(anual).
      const std::string& d = field.data;
      char level = FlagArg(a, 3, 'Q');
      std::size_t start = 0;
      const std::size_t comma = d.find(',');
      if (comma != std::string::npos && comma <= 3) {
        if (comma >= 1) level = static_cast<char>(std::toupper(static_cast<unsigned char>(d[0])));
        start = comma + 1;
        if (comma >= 2 && (d[1] == 'M' || d[1] == 'm') && start < d.size()) {
          const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(d[start])));
          start += type == 'B' ? 5 : 1;
        }
      }
      wanted.data = start < d.size() ? d.substr(start) : std::string();
      wanted.option1 = level == 'L' ? 1 : level == 'M' ? 2 : level == 'H' ? 4 : 3;
      const int mask = IntArg(a, 4, -1);
      if (mask >= 0 && mask <= 7) wanted.option3 = (mask + 1) << 8;
      break;
    }
    case BARCODE_PDF417:
      wanted.option1 = IntArg(a, 2, -1) >= 0 ? std::clamp(IntArg(a, 2, 0), 0, 8) : -1;
      wanted.option2 = std::clamp(IntArg(a, 3, 0), 0, 30);
      if (IntArg(a, 4, 0) >= 3) wanted.option3 = std::clamp(IntArg(a, 4, 0), 3, 90);
      if (FlagArg(a, 5, 'N') == 'Y') wanted.symbology = BARCODE_PDF417COMP;
      break;
    case BARCODE_DATAMATRIX:
      wanted.option2 = DataMatrixSize(IntArg(a, 4, 0), IntArg(a, 3, 0));
      break;
    case BARCODE_AZTEC: {
      const int size = IntArg(a, 3, 0);
      if (size >= 1 && size <= 99)
        wanted.option1 = size <= 10 ? 1 : size <= 23 ? 2 : size <= 36 ? 3 : 4;
      if (size >= 101 && size <= 104) wanted.option2 = size - 100;
      if (size >= 201 && size <= 232) wanted.option2 = size - 200 + 4;
      if (size == 300) wanted.symbology = BARCODE_AZRUNE;
      break;
    }
    default: break;
  }
  if (wanted.data.empty()) return;
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session_.Note(field.offset, "^" + command, "not drawn: " + error);
    return;
  }
  const int turns = Turns(FlagArg(a, 0, 0) == 'N' || FlagArg(a, 0, 0) == 'R' ||
                                  FlagArg(a, 0, 0) == 'I' || FlagArg(a, 0, 0) == 'B'
                              ? FlagArg(a, 0, 0)
                              : 0);
  const int module = std::clamp(moduleWidth, 1, kMaxModule);
  if (row->matrix) {
    int mw = module, mh = module;
    if (command == "BQ") mw = mh = std::clamp(IntArg(a, 2, 2), 1, 10) * session_.Scaled(1);
    if (command == "BX") mw = mh = std::clamp(IntArg(a, 1, module), 1, kMaxModule);
    if (command == "B0" || command == "BO") mw = mh = std::clamp(IntArg(a, 1, 2), 1, kMaxModule);
    if (command == "B7" || command == "BF" || command == "BB")
      mh = std::clamp(IntArg(a, 1, module * 3), 1, kMaxModule);
    Put(DrawMatrix(modules, mw, mh), turns, 0, 0, false);
    return;
  }
  BarcodeLook look;
  look.narrow = module;
  look.wide = static_cast<int>(std::lround(module * std::clamp(ratio, 2.0, 3.0)));
  look.height = std::clamp(IntArg(a, heightAt, barHeight), 1, kMaxPageHeight);
  if (command == "B4") look.height *= std::max(1, modules.rows);
  const bool line = FlagArg(a, lineAt, 'Y') == 'Y';
  const bool above = FlagArg(a, aboveAt, 'N') == 'Y';
  look.readable = !line ? Readable::kNone : above ? Readable::kAbove : Readable::kBelow;
  if (zint == BARCODE_POSTNET || zint == BARCODE_PLANET || zint == BARCODE_USPS_IMAIL)
    look.readable = Readable::kNone;
  look.textCellHeight = std::max(session_.Scaled(18), 9 * module);
  look.textCellWidth = look.textCellHeight / 2;
  const DrawnBarcode drawn =
      render::DrawBarcode(modules, HasTwoWidths(wanted.symbology), look, session_.fonts());
  const int barsBottom = drawn.barsTop + look.height - 1;
  if (field.baseline)
    Put(drawn.bitmap, turns, drawn.barsLeft, barsBottom, true);
  else
    Put(drawn.bitmap, turns, 0, 0, false);
}
}  // namespace quintara::render::zpl
