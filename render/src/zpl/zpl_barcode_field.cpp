// A ZPL barcode field: the symbology's row of the language table, the
// command's parameters and the ^BY defaults make the symbol, which Zint
// encodes; it is drawn turned by its orientation.
#include <zint.h>

#include <algorithm>
#include <cctype>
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

namespace {

using languages::zpl::Barcode;
using languages::zpl::Reading;

// A parameter's place among the arguments; one past them for a parameter
// the command does not have, so that the default holds.
std::size_t At(int place) {
  return static_cast<std::size_t>(place == languages::zpl::kNone ? 99 : place);
}

// The data and the options of a symbology whose row reads more than its
// data and check digit; why the field cannot be drawn, or "".
std::string ReadSymbology(const Barcode& row, const std::vector<std::string>& a,
                          SymbolSpec& wanted) {
  const languages::zpl::Places& at = row.at;
  switch (row.reading) {
    case Reading::kCode128:
      if (FlagArg(a, At(at.mode), 'N') == 'D' ||
          (wanted.data.size() > 0 && wanted.data[0] == '(')) {
        wanted.symbology = BARCODE_GS1_128;
        wanted.inputMode = GS1_MODE | GS1PARENS_MODE;
      } else if (FlagArg(a, At(at.mode), 'N') == 'N') {
        wanted.data = Code128Data(wanted.data);
      }
      break;
    case Reading::kCodabar:
      wanted.data = std::string(1, FlagArg(a, At(at.start), 'A')) + wanted.data +
                    std::string(1, FlagArg(a, At(at.stop), 'A'));
      break;
    case Reading::kQrCode: {
      // "QA," and the data: the error correction letter, A(utomatic) or M(anual).
      const std::string d = wanted.data;
      char level = FlagArg(a, At(at.level), 'Q');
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
      const int mask = IntArg(a, At(at.mask), -1);
      if (mask >= 0 && mask <= 7) wanted.option3 = (mask + 1) << 8;
      break;
    }
    case Reading::kPdf417: {
      const std::size_t security = At(at.security), rows = At(at.rows);
      wanted.option1 = IntArg(a, security, -1) >= 0 ? std::clamp(IntArg(a, security, 0), 0, 8) : -1;
      wanted.option2 = std::clamp(IntArg(a, At(at.columns), 0), 0, 30);
      if (IntArg(a, rows, 0) >= 3) wanted.option3 = std::clamp(IntArg(a, rows, 0), 3, 90);
      if (FlagArg(a, At(at.truncate), 'N') == 'Y') wanted.symbology = BARCODE_PDF417COMP;
      break;
    }
    case Reading::kDataMatrix:
      wanted.option2 = DataMatrixSize(IntArg(a, At(at.rows), 0), IntArg(a, At(at.columns), 0));
      break;
    case Reading::kAztec: AztecSize(IntArg(a, At(at.size), 0), wanted); break;
    case Reading::kPostal:
      wanted.symbology = languages::zpl::PostalZint(FlagArg(a, At(at.type), '0'));
      break;
    case Reading::kMaxiCode: {
      const int mode = std::clamp(IntArg(a, At(at.mode), 2), 2, 6);
      wanted.option1 = mode;
      // Modes 2 and 3 open with the class of service (3 digits), the
      // country (3 digits) and the postal code (9 digits, or 6 characters in
      // mode 3); Zint wants them as postal code, country, class.
      const std::size_t head = mode == 2 ? 15 : mode == 3 ? 12 : 0;
      if (head > 0 && wanted.data.size() >= head) {
        std::string postal = wanted.data.substr(6, head - 6);
        while (!postal.empty() && postal.back() == ' ') postal.pop_back();
        wanted.primary = postal + wanted.data.substr(3, 3) + wanted.data.substr(0, 3);
        wanted.data.erase(0, head);
      }
      const int symbols = IntArg(a, At(at.symbols), 1);
      if (symbols > 1) {
        wanted.structuredCount = std::clamp(symbols, 2, 8);
        wanted.structuredIndex = std::clamp(IntArg(a, At(at.symbol), 1), 1, wanted.structuredCount);
      }
      break;
    }
    case Reading::kDataBar: {
      int type = IntArg(a, At(at.type), 1);
      if (type < 1 || type > 12) type = 1;
      const int segments = IntArg(a, At(at.segments), languages::zpl::kDataBarSegments);
      const bool stacked = segments >= 2 && segments < languages::zpl::kDataBarSegments;
      wanted.symbology = languages::zpl::DataBarZint(type, stacked);
      if (stacked) wanted.option2 = segments / 2;
      if (type >= 6) wanted.inputMode = GS1_MODE;
      if (wanted.data.find('(') != std::string::npos) wanted.inputMode = GS1_MODE | GS1PARENS_MODE;
      if (type >= 7) {
        // A composite: the linear part, "|", and the 2D part.
        const std::size_t bar = wanted.data.find('|');
        if (bar == std::string::npos) return "composite without its 2D part after \"|\"";
        wanted.primary = wanted.data.substr(0, bar);
        wanted.data = wanted.data.substr(bar + 1);
        wanted.option1 = type == 12 ? 3 : -1;
      }
      break;
    }
    case Reading::kPlain: break;
  }
  return "";
}

// The check digit the command asks the renderer to add.
int CheckOption(const Barcode& row, const std::vector<std::string>& a) {
  if (row.check == languages::zpl::Check::kSelection) {
    const char check = FlagArg(a, At(row.at.check), 'B');
    return check == 'A' ? 0 : check == 'B' ? 1 : check == 'C' ? 2 : 4;
  }
  return FlagArg(a, At(row.at.check), 'N') == 'Y' ? 1 : 0;
}

}  // namespace

void Format::DrawBarcodeField() {
  const auto& a = field.args;
  const std::string& command = field.command;
  const Barcode* row = languages::zpl::FindBarcode(command);
  if (row == nullptr) {
    session_.Note(field.offset, "^" + command, languages::zpl::NotDrawnReason(command));
    return;
  }
  if (field.data.empty()) return;
  const languages::zpl::Places& at = row->at;
  SymbolSpec wanted;
  wanted.symbology = row->zint;
  wanted.data = field.data;
  if (at.check != languages::zpl::kNone) wanted.option2 = CheckOption(*row, a);
  if (const std::string why = ReadSymbology(*row, a, wanted); !why.empty()) {
    session_.Note(field.offset, "^" + command, "not drawn: " + why);
    return;
  }
  if (wanted.data.empty()) return;
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session_.Note(field.offset, "^" + command, "not drawn: " + error);
    return;
  }
  const char orientation = FlagArg(a, At(at.orientation), 0);
  const int turns =
      Turns(orientation == 'N' || orientation == 'R' || orientation == 'I' || orientation == 'B'
                ? orientation
                : 0);
  const int module = std::clamp(moduleWidth, 1, kMaxModule);
  if (row->matrix) {
    int mw = module, mh = module;
    const std::size_t place = At(at.module);
    switch (row->module) {
      case languages::zpl::Module::kModuleWidth: break;
      case languages::zpl::Module::kMagnified:
        mw = mh = std::clamp(IntArg(a, place, 2), 1, 10) * session_.Scaled(1);
        break;
      case languages::zpl::Module::kSquare:
        mw = mh =
            std::clamp(IntArg(a, place, row->moduleFallback > 0 ? row->moduleFallback : module), 1,
                       kMaxModule);
        break;
      case languages::zpl::Module::kRowHeight:
        mh = std::clamp(IntArg(a, place, module * 3), 1, kMaxModule);
        break;
    }
    // MaxiCode is a fixed size, about an inch across, whatever the job asks.
    Put(wanted.symbology == BARCODE_MAXICODE ? DrawMaxiCode(modules, session_.Scaled(7))
                                             : DrawMatrix(modules, mw, mh),
        turns, 0, 0, false);
    return;
  }
  BarcodeLook look;
  look.narrow = module;
  look.wide = static_cast<int>(std::lround(module * std::clamp(ratio, 2.0, 3.0)));
  look.height = std::clamp(IntArg(a, At(at.height), barHeight), 1, kMaxPageHeight);
  if (row->heightPerRow) look.height *= std::max(1, modules.rows);
  if (row->reading == Reading::kDataBar) {
    // The height asked for is a single row's; stacked and composite symbols
    // keep Zint's proportions, a module being the magnification.
    look.narrow = std::clamp(IntArg(a, At(at.module), session_.Scaled(2)), 1, 10);
    look.height = std::clamp(IntArg(a, At(at.height), 25), 1, kMaxPageHeight);
    if (modules.rows > 1)
      look.height = std::clamp(static_cast<int>(std::lround(modules.height * look.narrow)), 1,
                               kMaxSymbolSide);
  }
  const bool line = row->readable && FlagArg(a, At(at.line), 'Y') == 'Y';
  const bool above = FlagArg(a, At(at.above), 'N') == 'Y';
  look.readable = !line ? Readable::kNone : above ? Readable::kAbove : Readable::kBelow;
  // The line grows with the module width: capitals 7.5 modules tall, 2.5
  // modules below the bars; EAN and UPC digits 5.5 modules tall, 2 below.
  const bool retail = wanted.symbology == BARCODE_EANX || wanted.symbology == BARCODE_UPCA ||
                      wanted.symbology == BARCODE_UPCE;
  look.symbology = wanted.symbology;
  look.textCellHeight = CellHeightForCap(session_.fonts(), (module * (retail ? 11 : 15) + 1) / 2);
  look.textCellWidth = look.textCellHeight / 2;
  look.textGap = retail ? 2 * module : (module * 5 + 1) / 2;
  const DrawnBarcode drawn =
      render::DrawBarcode(modules, HasTwoWidths(wanted.symbology), look, session_.fonts());
  const int barsBottom = drawn.barsTop + look.height - 1;
  if (field.baseline)
    Put(drawn.bitmap, turns, drawn.barsLeft, barsBottom, true);
  else if (retail)
    // The bars stand at the field's origin, the digits outside them to its left.
    Put(drawn.bitmap, turns, drawn.barsLeft, drawn.barsTop, true);
  else
    Put(drawn.bitmap, turns, 0, 0, false);
}

}  // namespace quintara::render::zpl
