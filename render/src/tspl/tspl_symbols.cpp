// TSPL barcodes and 2D symbols, turned clockwise about their reference
// point.
#include <zint.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/barcode_field.h"
#include "core/symbols.h"
#include "core/text_args.h"
#include "languages/tspl.h"
#include "tspl/tspl_label.h"

namespace quintara::render::tspl {
namespace {

// The language tables name Zint's symbologies by number (they include no
// Zint header); these are the numbers of Zint's own names, for every
// language's table.
namespace zint = languages::zint;
namespace lang = languages::tspl;
// A number that differs from the included Zint header stops the build here; without this check the
// wrong symbology would be drawn with no error. A constant added to the tables needs its own
// comparison in this list.
static_assert(zint::kCode11 == BARCODE_CODE11 && zint::kC25Standard == BARCODE_C25STANDARD &&
              zint::kC25Inter == BARCODE_C25INTER && zint::kC25Logic == BARCODE_C25LOGIC &&
              zint::kC25Ind == BARCODE_C25IND && zint::kCode39 == BARCODE_CODE39 &&
              zint::kExCode39 == BARCODE_EXCODE39 && zint::kEanx == BARCODE_EANX &&
              zint::kGs1_128 == BARCODE_GS1_128 && zint::kCodabar == BARCODE_CODABAR &&
              zint::kCode128 == BARCODE_CODE128 && zint::kDpLeit == BARCODE_DPLEIT &&
              zint::kDpIdent == BARCODE_DPIDENT && zint::kCode49 == BARCODE_CODE49 &&
              zint::kCode93 == BARCODE_CODE93 && zint::kTelepen == BARCODE_TELEPEN &&
              zint::kUpcA == BARCODE_UPCA && zint::kUpcE == BARCODE_UPCE &&
              zint::kPostnet == BARCODE_POSTNET && zint::kMsiPlessey == BARCODE_MSI_PLESSEY &&
              zint::kFim == BARCODE_FIM && zint::kLogmars == BARCODE_LOGMARS &&
              zint::kPdf417 == BARCODE_PDF417 && zint::kQrCode == BARCODE_QRCODE &&
              zint::kDataMatrix == BARCODE_DATAMATRIX && zint::kEan14 == BARCODE_EAN14 &&
              zint::kPlanet == BARCODE_PLANET && zint::kMicroPdf417 == BARCODE_MICROPDF417 &&
              zint::kPlessey == BARCODE_PLESSEY && zint::kTelepenNum == BARCODE_TELEPEN_NUM &&
              zint::kItf14 == BARCODE_ITF14 && zint::kAztec == BARCODE_AZTEC &&
              zint::kCodablockF == BARCODE_CODABLOCKF &&
              zint::kUsPsIntelligentMail == BARCODE_USPS_IMAIL &&
              zint::kAztecRunes == BARCODE_AZRUNE && zint::kMaxiCode == BARCODE_MAXICODE &&
              zint::kDbarOmn == BARCODE_DBAR_OMN && zint::kDbarLtd == BARCODE_DBAR_LTD &&
              zint::kDbarExp == BARCODE_DBAR_EXP && zint::kDbarStk == BARCODE_DBAR_STK &&
              zint::kDbarOmnStk == BARCODE_DBAR_OMNSTK &&
              zint::kDbarExpStk == BARCODE_DBAR_EXPSTK && zint::kEanxCc == BARCODE_EANX_CC &&
              zint::kGs1_128Cc == BARCODE_GS1_128_CC && zint::kUpcACc == BARCODE_UPCA_CC &&
              zint::kUpcECc == BARCODE_UPCE_CC);

// "128M" content picks code sets with "!" and three digits; Zint picks them itself.
std::string ManualCode128(std::string_view content) {
  // Example: "!105AB!1001" gives "AB1". A "!" with no number after it stays in the data.
  std::string out;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '!' && i + 3 < content.size() + 1 && IsNumber(content.substr(i + 1, 3))) {
      // The loop's own step passes the "!", and these three pass the digits.
      i += 3;
      continue;
    }
    out += content[i];
  }
  return out;
}

// Zint's QR error-correction level (1-4) for a level letter; L for another.
int QrLevel(std::string_view letter) {
  // Zint counts levels from 1, so the letter at index 2 of the table gives 3. The match is
  // case-sensitive, and the caller upper-cases the letter first.
  for (std::size_t i = 0; i < lang::kQrLevels.size(); ++i)
    if (letter.size() == 1 && letter[0] == lang::kQrLevels[i]) return static_cast<int>(i) + 1;
  return 1;
}

}  // namespace

// False means too few arguments. An unknown type or a failed encoding leaves a note and still
// returns true, and the other symbol commands below do the same. The content is taken from the end
// of the arguments, so the optional ones before it do not move it.
bool Label::Barcode(const Args& a, std::size_t offset) {
  // BARCODE x,y,"type",height,readable,rotation,narrow,wide,[alignment,]"content"
  if (a.size() < 9) return false;
  const std::string type = Upper(Unquote(a[2]));
  const languages::tspl::Barcode* found = languages::tspl::FindBarcode(type);
  if (found == nullptr) {
    session_.Note(offset, "BARCODE", "symbology \"" + type + "\" not drawn");
    return true;
  }
  SymbolSpec wanted;
  wanted.symbology = found->zint;
  wanted.option2 = found->check;
  wanted.data = Content(a.back());
  // Limited to this one row, since in other types "!" and digits are ordinary data.
  if (found->index == lang::kManualCode128) wanted.data = ManualCode128(wanted.data);
  // With GS1PARENS_MODE Zint takes application identifiers in parentheses, as in "(01)", instead
  // of its usual square brackets.
  if (found->zint == BARCODE_GS1_128) wanted.inputMode = GS1_MODE | GS1PARENS_MODE;
  // For a row with 12 main digits, "12345678901255" becomes "123456789012+55". Data no longer than
  // the main digits has no add-on and is left alone.
  if (found->mainDigits > 0 && wanted.data.size() > static_cast<std::size_t>(found->mainDigits)) {
    // Zint takes the add-on after a "+".
    const auto n = static_cast<std::size_t>(found->mainDigits);
    std::string joined(wanted.data, 0, n);
    joined.push_back('+');
    joined.append(wanted.data, n, std::string::npos);
    wanted.data = std::move(joined);
  }
  // Plain Code 39 has no lower-case letters; the extended form writes them as pairs of characters.
  // Only the wanted symbology changes, not the table row, so the drawing code below must go by
  // wanted.symbology.
  if (found->zint == BARCODE_CODE39 && std::any_of(wanted.data.begin(), wanted.data.end(),
                                                   [](char c) { return c >= 'a' && c <= 'z'; }))
    wanted.symbology = BARCODE_EXCODE39;
  Modules modules;
  // Encode returns an empty string on success and the reason on failure; the modules are used only
  // after success.
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session_.Note(offset, "BARCODE", "not drawn: " + error);
    return true;
  }
  BarcodeLook look;
  look.narrow = Number(a[6], 2);
  // Wide bars are never thinner than narrow ones: narrow 3 with wide 2 gives 3, and narrow 3 with
  // no readable wide value gives 6.
  look.wide = std::max(look.narrow, Number(a[7], look.narrow * 2));
  look.height = std::clamp(Number(a[3], 50), 1, kMaxPageHeight);
  const int readable = Number(a[4], 0);
  look.readable = readable == 0 ? Readable::kNone : Readable::kBelow;
  // Readable 1, 2 and 3 become alignments 0, 1 and 2, and any other value gives 1. For 0 the
  // alignment has no effect, as no line is drawn.
  look.textAlign = readable == 1 ? 0 : readable == 3 ? 2 : 1;
  // 12 by 20 dots is also the cell of resident font "2" in the text code, scaled from 203 dpi in
  // the same way.
  look.textCellWidth = session_.Scaled(12);
  look.textCellHeight = session_.Scaled(20);
  look.symbology = wanted.symbology;
  const bool twoWidths = HasTwoWidths(wanted.symbology);
  // The wide argument matters only to symbologies built from two bar widths; for the rest it must
  // not alter the bars.
  if (!twoWidths) look.wide = look.narrow;
  const DrawnBarcode drawn = DrawBarcode(modules, twoWidths, look, session_.fonts());
  // Passing barsLeft as the anchor puts the bars at the reference point, even when digits to their
  // left make the bitmap wider.
  page_.Place(0, drawn.bitmap, LabelPage::Turns(Number(a[5], 0)), drawn.barsLeft, 0, X(a[0]),
              Y(a[1]));
  return true;
}

bool Label::QrCode(const Args& a, std::size_t offset) {
  // QRCODE x,y,ECC,cell,mode,rotation,[model,mask,]"content"
  if (a.size() < 7) return false;
  SymbolSpec wanted;
  wanted.symbology = BARCODE_QRCODE;
  wanted.option1 = QrLevel(Upper(a[2]));
  // The options may come in any order. The loop stops before the last argument, so content that
  // looks like an option is not read as one.
  for (std::size_t i = 6; i + 1 < a.size(); ++i) {
    const std::string option = Upper(a[i]);
    // Zint keeps the mask in the bits from 8 up, with 0 there meaning its own choice, so the mask
    // number is stored plus one: mask 3 gives 4 << 8, or 1024.
    if (option.size() == 2 && option[0] == lang::kQrMaskLetter && option[1] >= '0' &&
        option[1] < '0' + lang::kQrMasks)
      wanted.option3 = (option[1] - '0' + 1) << 8;
    if (option == lang::kQrModels[0]) session_.Note(offset, "QRCODE", "model 1 drawn as model 2");
  }
  wanted.data = Content(a.back());
  if (Upper(a[4]) == std::string(1, lang::kQrManual) && !wanted.data.empty()) {
    // Manual mode: the data type letter goes, and the count after the bytes type.
    const bool bytes =
        std::toupper(static_cast<unsigned char>(wanted.data[0])) == lang::kQrBytesType;
    // The cut is capped at the length of the data, so a short bytes header leaves it empty.
    // Another type loses just its letter: "A123" becomes "123".
    wanted.data.erase(0, bytes ? std::min(1 + lang::kQrBytesCountDigits, wanted.data.size()) : 1);
  }
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session_.Note(offset, "QRCODE", "not drawn: " + error);
    return true;
  }
  const int cell = std::clamp(Number(a[3], 4), 1, kMaxModule);
  page_.Place(0, DrawMatrix(modules, cell, cell), LabelPage::Turns(Number(a[5], 0)), 0, 0, X(a[0]),
              Y(a[1]));
  return true;
}

bool Label::Pdf417(const Args& a, std::size_t offset) {
  // PDF417 x,y,width,height,rotation,[options,]"content"
  if (a.size() < 6) return false;
  SymbolSpec wanted;
  wanted.symbology = BARCODE_PDF417;
  // A row height of 0 means none was given. It is settled after the loop because its default
  // depends on the module width, which may come in a later option.
  int module = 2, rowHeight = 0;
  for (std::size_t i = 5; i + 1 < a.size(); ++i) {
    const std::string option = Upper(a[i]);
    if (option.empty()) continue;
    const lang::Pdf417OptionRow* row = lang::FindPdf417Option(option[0]);
    if (row == nullptr) continue;
    // A letter without a number reads as 0 and is then brought into the row's range. When an
    // option is repeated, the last one holds.
    const int value = std::clamp(Number(std::string_view(option).substr(1), 0), row->min, row->max);
    switch (row->option) {
      case lang::Pdf417Option::kErrorLevel: wanted.option1 = value; break;
      case lang::Pdf417Option::kModuleWidth: module = value; break;
      case lang::Pdf417Option::kRowHeight: rowHeight = value; break;
      case lang::Pdf417Option::kRows: wanted.option3 = value; break;
      case lang::Pdf417Option::kColumns: wanted.option2 = value; break;
      case lang::Pdf417Option::kTruncated:
        // Zint has truncated PDF417 as a symbology of its own, not as an option.
        if (value == 1) wanted.symbology = BARCODE_PDF417COMP;
        break;
    }
  }
  wanted.data = Content(a.back());
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session_.Note(offset, "PDF417", "not drawn: " + error);
    return true;
  }
  module = std::clamp(module, 1, kMaxModule);
  // Rows default to three modules tall, so a module of 2 dots gives rows of 6.
  rowHeight = rowHeight > 0 ? rowHeight : module * 3;
  page_.Place(0, DrawMatrix(modules, module, rowHeight), LabelPage::Turns(Number(a[4], 0)), 0, 0,
              X(a[0]), Y(a[1]));
  return true;
}

bool Label::DataMatrix(const Args& a, std::size_t offset) {
  // DMATRIX x,y,width,height,[xm,rows,columns,]"content"
  if (a.size() < 5) return false;
  SymbolSpec wanted;
  wanted.symbology = BARCODE_DATAMATRIX;
  int module = 6;
  // Module, rows and columns count only when all three are there, which makes eight arguments with
  // the content. Otherwise the module stays 6 and the size is left unset.
  if (a.size() >= 8) {
    const std::string_view m = a[4];
    const bool lettered =
        !m.empty() && std::tolower(static_cast<unsigned char>(m[0])) == lang::kDmatrixModuleLetter;
    // The letter is optional and is cut off before the number is read. The argument is lower-cased
    // for the test, so the table's letter must be lower case too.
    module = Number(m.substr(lettered ? 1 : 0), 6);
    wanted.option2 = DataMatrixSize(Number(a[5], 0), Number(a[6], 0));
  }
  wanted.data = Content(a.back());
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session_.Note(offset, "DMATRIX", "not drawn: " + error);
    return true;
  }
  module = std::clamp(module, 1, kMaxModule);
  // The command has no rotation argument, so the symbol is placed unturned.
  page_.Place(0, DrawMatrix(modules, module, module), 0, 0, 0, X(a[0]), Y(a[1]));
  return true;
}

bool Label::Aztec(const Args& a, std::size_t offset) {
  // AZTEC x,y,rotation,[size,ecp,flg,menu,multi,rev,]"content"
  if (a.size() < 4) return false;
  // The last argument is the content, so an index that reaches it gives the fallback. With six
  // arguments, option(5, 0) is 0 whatever the content says.
  auto option = [&](std::size_t i, int fallback) {
    return i + 1 < a.size() ? Number(a[i], fallback) : fallback;
  };
  SymbolSpec wanted;
  wanted.symbology = BARCODE_AZTEC;
  AztecSize(option(4, 0), wanted);
  wanted.data = Content(a.back());
  const int symbols = option(7, 1);
  // One command draws one symbol: the first of a structured append set, marked as 1 of the count.
  // Aztec allows at most 26 symbols in a set.
  if (symbols > 1) {
    wanted.structuredCount = std::min(symbols, 26);
    wanted.structuredIndex = 1;
  }
  if (option(5, 0) != 0) session_.Note(offset, "AZTEC", "escape sequences drawn as they are");
  if (option(6, 0) != 0) session_.Note(offset, "AZTEC", "menu symbol drawn as a plain one");
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session_.Note(offset, "AZTEC", "not drawn: " + error);
    return true;
  }
  const int module = std::clamp(option(3, 6), 1, kMaxModule);
  Bitmap drawn = DrawMatrix(modules, module, module);
  if (option(8, 0) == 1) {
    // Reversed: light modules on a dark square a module larger all round.
    Bitmap reversed(drawn.width() + 2 * module, drawn.height() + 2 * module);
    reversed.FillRect(0, 0, reversed.width(), reversed.height());
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (drawn.Get(x, y)) reversed.FillRect(x + module, y + module, 1, 1, Ink::kWhite);
    drawn = std::move(reversed);
  }
  page_.Place(0, drawn, LabelPage::Turns(Number(a[2], 0)), 0, 0, X(a[0]), Y(a[1]));
  return true;
}

bool Label::MaxiCode(const Args& a, std::size_t offset) {
  // MAXICODE x,y,mode,[class,country,postal code,]"content"
  if (a.size() < 4) return false;
  SymbolSpec wanted;
  wanted.symbology = BARCODE_MAXICODE;
  wanted.option1 = std::clamp(Number(a[2], 2), 2, 6);
  // Only modes 2 and 3 carry a primary message. Zint wants postal code, country, class, the
  // reverse of the command's order: "001", "840", "123456789" gives "123456789840001".
  if ((wanted.option1 == 2 || wanted.option1 == 3) && a.size() >= 7)
    wanted.primary = Content(a[5]) + Content(a[4]) + Content(a[3]);
  wanted.data = Content(a.back());
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session_.Note(offset, "MAXICODE", "not drawn: " + error);
    return true;
  }
  // The size follows the resolution alone, as the command has no module size; it has no rotation
  // either.
  page_.Place(0, DrawMaxiCode(modules, session_.Scaled(7)), 0, 0, 0, X(a[0]), Y(a[1]));
  return true;
}

bool Label::DataBar(const Args& a, std::size_t offset) {
  // RSS x,y,"sym",rotation,module,separator,[segments,]"content"
  if (a.size() < 7) return false;
  const std::string type = Upper(Unquote(a[2]));
  const lang::DataBar* found = lang::FindDataBar(type);
  if (found == nullptr) {
    session_.Note(offset, "RSS", "symbology \"" + type + "\" not drawn");
    return true;
  }
  SymbolSpec wanted;
  wanted.symbology = found->zint;
  wanted.data = Content(a.back());
  if (found->expanded) {
    wanted.inputMode = GS1_MODE;
    const int segments = a.size() >= 8 ? Number(a[6], lang::kDataBarSegments) : 0;
    // Expanded symbols of fewer segments than a full row are stacked.
    if (segments >= 2 && segments < lang::kDataBarSegments) {
      wanted.symbology = BARCODE_DBAR_EXPSTK;
      // Zint counts columns of two segments each, so 8 segments make 4 columns.
      wanted.option2 = segments / 2;
    } else if (found->zint == BARCODE_DBAR_EXPSTK) {
      // With no segments argument, a value below 2 or a full row, the symbol is a single row, even
      // if the table names the stacked form.
      wanted.symbology = BARCODE_DBAR_EXP;
    }
  }
  // This holds for all the types here, not just the expanded ones, and replaces the plain GS1 mode
  // set above.
  if (wanted.data.find('(') != std::string::npos) wanted.inputMode = GS1_MODE | GS1PARENS_MODE;
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session_.Note(offset, "RSS", "not drawn: " + error);
    return true;
  }
  // Rows Zint leaves to share its whole height get the symbology's own.
  float rows = 0;
  // Gives each row an entry; the added ones are 0 and are filled in by the loop.
  modules.rowHeights.resize(static_cast<std::size_t>(modules.rows), 0.0f);
  for (float& h : modules.rowHeights) {
    if (h <= 0) h = static_cast<float>(found->rowModules);
    rows += h;
  }
  // The total must agree with the rows just set. Rows of 0, 1 and 0 with 33 modules from the table
  // make 67, which at 2 dots a module is 134 dots high.
  modules.height = rows;
  const int module = std::clamp(Number(a[4], 2), 1, 10);
  const int height = std::clamp(static_cast<int>(std::lround(rows * module)), 1, kMaxSymbolSide);
  page_.Place(0, DrawBars(modules, module, module, height, false),
              LabelPage::Turns(Number(a[3], 0)), 0, 0, X(a[0]), Y(a[1]));
  return true;
}

}  // namespace quintara::render::tspl
