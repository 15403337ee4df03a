// CPCL barcodes, QR codes and PDF417 symbols.
#include <zint.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/barcode_field.h"
#include "core/symbols.h"
#include "core/text_args.h"
#include "cpcl/cpcl_label.h"
#include "languages/cpcl.h"

namespace quintara::render::cpcl {
namespace {

// The wide-to-narrow ratio of a CPCL ratio code: 0-4 give 1.5:1 to 3.5:1,
// 20-30 give 2.0:1 to 3.0:1.
double Ratio(int code) {
  // Worked values: code 0 gives 1.5, code 1 gives 2.0 and code 4 gives 3.5.
  if (code >= 0 && code <= 4) return 1.5 + 0.5 * code;
  // Dividing by 10.0 rather than 10 keeps the fraction, so code 25 gives 2.5 and not 2.
  if (code >= 20 && code <= 30) return code / 10.0;
  // Codes outside both ranges, such as 7 or 31, are drawn at 2:1 rather than refused.
  return 2.0;
}

// Zint's QR error-correction level (1-4) for a level letter; M for another.
int QrLevel(char letter) {
  const auto& letters = languages::cpcl::kQrLevelLetters;  // H first
  // The level counts down from the size of the table, so with four letters H at index 0 gives 4
  // and the last letter gives 1.
  for (std::size_t i = 0; i < letters.size(); ++i)
    if (letters[i] == letter) return static_cast<int>(letters.size() - i);
  return 2;
}

}  // namespace

void Label::Barcode(bool vertical, const Tokens& t, std::size_t start) {
  // B type width ratio height x y data
  const std::string name = vertical ? "VBARCODE" : "BARCODE";
  // Eight tokens reach up to t[7], the first word of the data, so this check covers the fixed
  // indexes used below.
  if (t.size() < 8) return session.Note(start, name, "malformed barcode command");
  const std::string type = Upper(t[1]);
  const languages::cpcl::Barcode* found = languages::cpcl::FindBarcode(type);
  if (found == nullptr) return session.Note(start, name, "symbology \"" + type + "\" not drawn");
  SymbolSpec wanted;
  wanted.symbology = found->zint;
  wanted.option2 = found->check;
  // The line was split at spaces, so data that holds spaces arrives as several tokens and is put
  // together again with one space between them.
  std::string data(t[7]);
  for (std::size_t i = 8; i < t.size(); ++i) {
    data += ' ';  // not `" " + std::string(...)`: a false GCC 12 -Wrestrict (bug 105329)
    data += t[i];
  }
  // The last addOn characters become the add-on, set off by the "+" that Zint expects. With addOn
  // 2, "01234567890512" becomes "012345678905+12". Data no longer than the add-on itself is left
  // as it is.
  if (found->addOn > 0 && data.size() > static_cast<std::size_t>(found->addOn)) {
    const std::size_t n = data.size() - static_cast<std::size_t>(found->addOn);
    std::string joined(data, 0, n);
    joined.push_back('+');
    joined.append(data, n, std::string::npos);
    data = std::move(joined);
  }
  // GS1PARENS_MODE lets the data mark its application identifiers with round brackets, as in
  // "(01)", where Zint otherwise expects square ones.
  if (wanted.symbology == BARCODE_GS1_128) wanted.inputMode = GS1_MODE | GS1PARENS_MODE;
  wanted.data = data;
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty())
    return session.Note(start, name, "not drawn: " + error);
  BarcodeLook look;
  // The width is clamped before it is multiplied by unit, so the limit applies to the number in
  // the command and not to the scaled size.
  look.narrow = std::clamp(Number(t[2], 1), 1, kMaxModule) * unit;
  // The wide bar is worked out from the narrow one after scaling, then rounded to whole dots:
  // narrow 3 with ratio code 25 gives 7.5, so 8. An unreadable ratio falls back to code 1, which
  // is 2:1.
  look.wide = static_cast<int>(std::lround(look.narrow * Ratio(Number(t[3], 1))));
  look.height = std::clamp(Number(t[4], 50), 1, kMaxPageHeight) * unit;
  if (barcodeText) {
    // The clamp keeps the font a valid index into kFonts. Sizes count from 0, so one is added
    // below to turn size 0 into a magnification of 1.
    const int font = std::clamp(barcodeTextFont, 0, 7);
    const int size = std::clamp(barcodeTextSize, 0, 7) + 1;
    look.readable = Readable::kBelow;
    look.textCellWidth = session.Scaled(kFonts[font].width) * size;
    look.textCellHeight = session.Scaled(kFonts[font].height) * size;
    look.textGap = std::clamp(barcodeTextOffset, 0, 1000);
    look.symbology = wanted.symbology;
  }
  const bool twoWidths = HasTwoWidths(wanted.symbology);
  const DrawnBarcode drawn = DrawBarcode(modules, twoWidths, look, session.fonts());
  // A vertical barcode reads upwards from (x, y), its bottom left corner.
  Place(drawn.bitmap, vertical ? 3 : 0, U(t[5]), U(t[6]), drawn.barsLeft);
  session.Trace(start, name, [&] {
    return type + " at " + std::string(t[5]) + "," + std::string(t[6]) + " " + Excerpt(data);
  });
}

void Label::Qr(bool vertical, const Tokens& t, std::size_t start) {
  // B QR x y M model U unit, then data lines ("MA,data") until ENDQR.
  const std::string name = vertical ? "VBARCODE QR" : "BARCODE QR";
  int cell = 6;
  // The options start after "B QR x y" and are looked for by keyword, in any order. Stopping one
  // token early means that a "U" always has a value after it, and the last "U" wins.
  for (std::size_t i = 4; i + 1 < t.size(); ++i)
    if (Upper(t[i]) == "U") cell = Number(t[i + 1], 6);
  std::string data;
  char level = 'M';
  bool first = true;
  // The data lines are taken from the same reader that feeds the command loop, and before MayDraw
  // is asked. Leaving early would make the loop run the symbol's data as commands.
  while (!lines.done()) {
    const std::string_view line = lines.Next();
    if (Upper(Trim(line)) == languages::cpcl::kQrEnd) break;
    std::string_view d = line;
    const std::size_t comma = d.find(',');
    // A comma among the first four characters ends a prefix that is not part of the data:
    // "MA,HELLO" sets level M and leaves "HELLO". The level is taken from the first line only.
    if (comma != std::string_view::npos && comma <= 3) {
      if (first && comma >= 1)
        level = static_cast<char>(std::toupper(static_cast<unsigned char>(d[0])));
      d = d.substr(comma + 1);
    }
    // Lines are joined with nothing between them, unlike PDF417 data, which keeps its line breaks.
    data.append(d);
    first = false;
  }
  if (!session.MayDraw(start, name)) return;
  SymbolSpec wanted;
  wanted.symbology = BARCODE_QRCODE;
  wanted.data = data;
  wanted.option1 = QrLevel(level);
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty())
    return session.Note(start, name, "not drawn: " + error);
  const int module = std::clamp(cell, 1, 32) * unit;
  const Bitmap symbol = DrawMatrix(modules, module, module);
  // There is no check on the number of tokens in this command, so a missing coordinate counts as
  // 0.
  const int x = t.size() > 2 ? U(t[2]) : 0, y = t.size() > 3 ? U(t[3]) : 0;
  PlaceUpright(symbol, vertical, x, y, start);
  session.Trace(start, name, [&] {
    return "at " + std::to_string(x) + "," + std::to_string(y) + " " + Excerpt(data);
  });
}

void Label::Pdf417(bool vertical, const Tokens& t, std::size_t start) {
  // B PDF-417 x y XD n YD n C n S n, then the data until ENDPDF.
  const std::string name = vertical ? "VBARCODE PDF-417" : "BARCODE PDF-417";
  // The starting values of columns and security, 0 and -1, leave the choice to Zint.
  int xd = 2, yd = 6, columns = 0, security = -1;
  for (std::size_t i = 4; i + 1 < t.size(); ++i) {
    const std::string key = Upper(t[i]);
    if (key == "XD") xd = Number(t[i + 1], 2);
    if (key == "YD") yd = Number(t[i + 1], 6);
    if (key == "C") columns = Number(t[i + 1], 0);
    if (key == "S") security = Number(t[i + 1], -1);
  }
  std::string data;
  // As with QR data, all lines up to the end marker are consumed before anything can stop the
  // drawing.
  while (!lines.done()) {
    const std::string_view line = lines.Next();
    if (Upper(Trim(line)) == languages::cpcl::kPdf417End) break;
    // The break goes before a line and only once there is data, so "A" and "B" give "A\r\nB"
    // without a trailing break, and empty lines at the start add nothing.
    if (!data.empty()) data += "\r\n";
    data.append(line);
  }
  if (!session.MayDraw(start, name)) return;
  SymbolSpec wanted;
  wanted.symbology = BARCODE_PDF417;
  wanted.data = data;
  // Any negative security becomes -1, Zint's automatic level; 0 to 8 are passed on and larger
  // values become 8.
  wanted.option1 = security >= 0 ? std::clamp(security, 0, 8) : -1;
  wanted.option2 = std::clamp(columns, 0, 30);
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty())
    return session.Note(start, name, "not drawn: " + error);
  const Bitmap symbol = DrawMatrix(modules, std::clamp(xd, 1, kMaxModule) * unit,
                                   std::clamp(yd, 1, kMaxModule) * unit);
  const int x = t.size() > 2 ? U(t[2]) : 0, y = t.size() > 3 ? U(t[3]) : 0;
  PlaceUpright(symbol, vertical, x, y, start);
  session.Trace(start, name, [&] {
    return "at " + std::to_string(x) + "," + std::to_string(y) + " " + Excerpt(data);
  });
}

}  // namespace quintara::render::cpcl
