// TSPL drawing: shapes, text in the resident fonts (1-8) and the scalable
// one, text blocks, bitmaps in TSPL's polarity (a 0 bit prints), barcodes
// and 2D symbols. Fields turn clockwise about their reference point.
#include "tspl/tspl_label.h"

#include <zint.h>

#include <algorithm>
#include <cmath>

#include "core/barcode_field.h"
#include "core/symbols.h"
#include "core/text_args.h"
#include "core/text_block.h"
#include "languages/tspl.h"

namespace quintara::render::tspl {
namespace {

// The language tables name Zint's symbologies by number (they include no
// Zint header); these are the numbers of Zint's own names, for every
// language's table.
namespace zint = languages::zint;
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
              zint::kAztecRunes == BARCODE_AZRUNE);

struct Cell {
  int width, height;
};
// The resident fonts "1" to "8" at 203 dpi.
constexpr Cell kFonts[] = {{8, 12},  {12, 20}, {16, 24}, {24, 32},
                           {32, 48}, {14, 19}, {21, 27}, {14, 25}};

std::string Content(std::string_view arg) {
  // \["] stands for a double quote inside the content.
  std::string out;
  const std::string_view text = Unquote(arg);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 4) == "\\[\"]") {
      out += '"';
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

Label::Label(Session& session) : session_(session), page_(session, "CP850") {}

void Label::Size(int width, int height, std::size_t offset) {
  page_.SetSize(width > 0 ? width : page_.width(), height > 0 ? height : page_.height());
  // A new size takes effect with the next image buffer.
  if (!page_.drawn()) page_.Drop();
  (void)offset;
}

void Label::Clear(std::size_t offset) {
  // The blank buffer is made when it is first drawn on or printed; its size
  // is settled (and noted when cut) here.
  page_.Clear(offset);
}

void Label::Print(std::size_t offset) {
  page_.Print(offset);
}

void Label::Finish(std::size_t offset, bool cutShort) {
  page_.Finish(offset, page_.drawn(), cutShort,
               {"the job ends inside a command: the label is drawn as far as it goes",
                "the label was drawn but no PRINT came"},
               [&] { page_.Print(offset); });
}

bool Label::MayDraw(std::size_t offset, std::string_view command) {
  return page_.MayDraw(offset, command);
}

int Label::X(std::string_view v) const {
  return Number(v, 0) + referenceX;
}
int Label::Y(std::string_view v) const {
  return Number(v, 0) + referenceY + shiftY;
}

bool Label::Bar(const Args& a) {
  if (a.size() < 4) return false;
  page_.DrawOn(0).FillRect(X(a[0]), Y(a[1]), Number(a[2], 0), Number(a[3], 0));
  return true;
}

bool Label::Box(const Args& a) {
  if (a.size() < 5) return false;
  const int x = X(a[0]), y = Y(a[1]);
  page_.DrawOn(0).Frame(x, y, X(a[2]) - x, Y(a[3]) - y, Number(a[4], 1),
                        a.size() > 5 ? Number(a[5], 0) : 0);
  return true;
}

bool Label::Circle(const Args& a) {
  if (a.size() < 4) return false;
  const int d = Number(a[2], 0);
  page_.DrawOn(0).Ellipse(X(a[0]), Y(a[1]), d, d, Number(a[3], 1));
  return true;
}

bool Label::Ellipse(const Args& a) {
  if (a.size() < 5) return false;
  page_.DrawOn(0).Ellipse(X(a[0]), Y(a[1]), Number(a[2], 0), Number(a[3], 0), Number(a[4], 1));
  return true;
}

bool Label::Diagonal(const Args& a) {
  if (a.size() < 5) return false;
  page_.DrawOn(0).Line(X(a[0]), Y(a[1]), X(a[2]), Y(a[3]), Number(a[4], 1));
  return true;
}

bool Label::Area(const Args& a, Ink ink) {
  if (a.size() < 4) return false;
  page_.DrawOn(0).FillRect(X(a[0]), Y(a[1]), Number(a[2], 0), Number(a[3], 0), ink);
  return true;
}

namespace {

// A line of TSPL text in a font: a resident font by number, or the
// scalable font (any other name) whose multipliers are point sizes.
struct LineFont {
  bool cells = false;
  int cellWidth = 0, cellHeight = 0;  // resident fonts
  int height = 0, percent = 0;        // the scalable font

  LineFont(Session& s, std::string_view font, int xMul, int yMul) {
    const int number = IsNumber(font) ? Number(font, 0) : 0;
    if (number >= 1 && number <= 8) {
      cells = true;
      const Cell cell = kFonts[number - 1];
      cellWidth = s.Scaled(cell.width) * std::clamp(xMul, 1, 10);
      cellHeight = s.Scaled(cell.height) * std::clamp(yMul, 1, 10);
      return;
    }
    height = std::max(
        1, static_cast<int>(std::lround(std::clamp(yMul, 1, 1000) * s.media().dpi / 72.0)));
    percent = std::clamp(xMul, 1, 1000) * 100 / std::clamp(yMul, 1, 1000);
  }
  LineSize Size(Fonts& fonts, std::u32string_view text) const {
    return cells ? fonts.CellsSize(text, cellWidth, cellHeight, 0, Face::kMono)
                 : fonts.ProportionalSize(text, height, percent, Face::kSans);
  }
  void Draw(Fonts& fonts, Bitmap& into, std::int64_t x, std::int64_t y,
            std::u32string_view text) const {
    if (cells)
      fonts.DrawCells(into, x, y, text, cellWidth, cellHeight, 0, Face::kMono);
    else
      fonts.DrawProportional(into, x, y, text, height, percent, Face::kSans);
  }
  int Advance(Fonts& fonts, char32_t c) const {
    return cells ? cellWidth : fonts.ProportionalAdvance(c, height, percent, Face::kSans);
  }
};

}  // namespace

bool Label::Text(const Args& a, std::size_t offset) {
  // TEXT x,y,"font",rotation,x-mul,y-mul,[alignment,]"content"
  if (a.size() < 7) return false;
  (void)offset;
  const std::u32string text = page_.Decode(Content(a.back()));
  const LineFont font(session_, Unquote(a[2]), Number(a[4], 1), Number(a[5], 1));
  Fonts& fonts = session_.fonts();
  const LineSize line = font.Size(fonts, text);
  const int alignment = a.size() >= 8 ? Number(a[6], 0) : 0;
  const int w = line.width;
  const int anchor = alignment == 2 ? w / 2 : alignment == 3 ? std::max(0, w - 1) : 0;
  std::int64_t left, top;
  TurnedOrigin(line.width, line.height, LabelPage::Turns(Number(a[3], 0)), anchor, 0, X(a[0]),
               Y(a[1]), left, top);
  DrawSeen(page_.DrawOn(0), line.width, line.height, LabelPage::Turns(Number(a[3], 0)), left, top,
           Put::kOr, [&](Bitmap& part, std::int64_t px, std::int64_t py) {
             font.Draw(fonts, part, -px, -py, text);
           });
  return true;
}

bool Label::Block(const Args& a, std::size_t offset) {
  // BLOCK x,y,width,height,"font",rotation,x-mul,y-mul,[space,]alignment,[fit,]"content"
  if (a.size() < 10) return false;
  const int width = std::clamp(Number(a[2], 0), 1, kMaxLineWidth);
  // No block is drawn taller than the label's longer side.
  const int longest = std::max(page_.Canvas(offset).width(), page_.Canvas(offset).height());
  const int height = std::clamp(Number(a[3], 0), 1, longest);
  const LineFont font(session_, Unquote(a[4]), Number(a[6], 1), Number(a[7], 1));
  int space = 0, alignment = 0;
  if (a.size() == 10) {
    alignment = Number(a[8], 0);
  } else {
    space = Number(a[8], 0);
    alignment = Number(a[9], 0);
  }
  const std::u32string text = page_.Decode(Content(a.back()));
  Fonts& fonts = session_.fonts();
  const std::int64_t lineHeight = font.Size(fonts, U"").height;
  const std::int64_t step = lineHeight + std::clamp(space, -kMaxGlyph, kMaxGlyph);
  std::int64_t left, top;
  const int turns = LabelPage::Turns(Number(a[5], 0));
  TurnedOrigin(width, height, turns, 0, 0, X(a[0]), Y(a[1]), left, top);
  // The lines are laid out one by one, drawn where they cross the part of
  // the block that is seen, and no further than it.
  DrawSeen(page_.DrawOn(offset), width, height, turns, left, top, Put::kOr,
           [&](Bitmap& part, std::int64_t px, std::int64_t py) {
             std::int64_t y = 0;
             WrapLines(
                 text, width, [&](char32_t c) { return font.Advance(fonts, c); }, 0, U'\\',
                 [&](std::u32string_view l) {
                   if (y + lineHeight > height) return false;
                   if (step <= 0 && y + lineHeight <= py)
                     return false;  // this and the lines after are above the part
                   if (y + lineHeight > py && y < py + part.height()) {
                     if (!session_.KeepDrawing(offset, "BLOCK")) return false;
                     std::int64_t x = 0;
                     if (alignment == 2 || alignment == 3) {
                       const int lineWidth = font.Size(fonts, l).width;
                       x = alignment == 2 ? (width - lineWidth) / 2 : width - lineWidth;
                     }
                     font.Draw(fonts, part, x - px, y - py, l);
                   }
                   y += step;
                   return true;
                 });
           });
  return true;
}

void Label::Raster(int x, int y, int bytesPerRow, int rows, int mode, const std::uint8_t* data) {
  // A 0 bit prints: the rows are inverted into the printed-is-1 form.
  const std::size_t size = static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(rows);
  std::vector<std::uint8_t> inverted(data, data + size);
  for (auto& b : inverted) b = static_cast<std::uint8_t>(~b);
  const Put put = mode == 1 ? Put::kOr : mode == 2 ? Put::kXor : Put::kReplace;
  page_.DrawOn(0).DrawRows(inverted.data(), static_cast<std::size_t>(bytesPerRow), bytesPerRow * 8,
                           rows, x + referenceX, y + referenceY + shiftY, put);
}

namespace {

// "128M" content picks code sets with "!" and three digits; Zint picks them itself.
std::string ManualCode128(std::string_view content) {
  std::string out;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '!' && i + 3 < content.size() + 1 && IsNumber(content.substr(i + 1, 3))) {
      i += 3;
      continue;
    }
    out += content[i];
  }
  return out;
}

}  // namespace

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
  if (type == "128M") wanted.data = ManualCode128(wanted.data);
  if (found->zint == BARCODE_GS1_128) wanted.inputMode = GS1_MODE | GS1PARENS_MODE;
  if (found->mainDigits > 0 && wanted.data.size() > static_cast<std::size_t>(found->mainDigits)) {
    // Zint takes the add-on after a "+".
    const auto n = static_cast<std::size_t>(found->mainDigits);
    std::string joined(wanted.data, 0, n);
    joined.push_back('+');
    joined.append(wanted.data, n, std::string::npos);
    wanted.data = std::move(joined);
  }
  if (found->zint == BARCODE_CODE39 && std::any_of(wanted.data.begin(), wanted.data.end(),
                                                   [](char c) { return c >= 'a' && c <= 'z'; }))
    wanted.symbology = BARCODE_EXCODE39;
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session_.Note(offset, "BARCODE", "not drawn: " + error);
    return true;
  }
  BarcodeLook look;
  look.narrow = Number(a[6], 2);
  look.wide = std::max(look.narrow, Number(a[7], look.narrow * 2));
  look.height = std::clamp(Number(a[3], 50), 1, kMaxPageHeight);
  const int readable = Number(a[4], 0);
  look.readable = readable == 0 ? Readable::kNone : Readable::kBelow;
  look.textAlign = readable == 1 ? 0 : readable == 3 ? 2 : 1;
  look.textCellWidth = session_.Scaled(12);
  look.textCellHeight = session_.Scaled(20);
  const bool twoWidths = HasTwoWidths(wanted.symbology);
  if (!twoWidths) look.wide = look.narrow;
  const DrawnBarcode drawn = DrawBarcode(modules, twoWidths, look, session_.fonts());
  page_.Place(0, drawn.bitmap, LabelPage::Turns(Number(a[5], 0)), drawn.barsLeft, 0, X(a[0]),
              Y(a[1]));
  return true;
}

bool Label::QrCode(const Args& a, std::size_t offset) {
  // QRCODE x,y,ECC,cell,mode,rotation,[model,mask,]"content"
  if (a.size() < 7) return false;
  SymbolSpec wanted;
  wanted.symbology = BARCODE_QRCODE;
  const std::string level = Upper(a[2]);
  wanted.option1 = level == "M" ? 2 : level == "Q" ? 3 : level == "H" ? 4 : 1;
  for (std::size_t i = 6; i + 1 < a.size(); ++i) {
    const std::string option = Upper(a[i]);
    // The mask: S0 to S7; S8 leaves the choice to the encoder.
    if (option.size() == 2 && option[0] == 'S' && option[1] >= '0' && option[1] <= '7')
      wanted.option3 = (option[1] - '0' + 1) << 8;
    if (option == "M1") session_.Note(offset, "QRCODE", "model 1 drawn as model 2");
  }
  wanted.data = Content(a.back());
  if (Upper(a[4]) == "M" && !wanted.data.empty()) {
    // Manual mode: a data type letter first (N, A, K; B with a 4-digit length).
    wanted.data.erase(0, wanted.data[0] == 'B' || wanted.data[0] == 'b'
                             ? std::min<std::size_t>(5, wanted.data.size())
                             : 1);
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
  int module = 2, rowHeight = 0;
  for (std::size_t i = 5; i + 1 < a.size(); ++i) {
    const std::string option = Upper(a[i]);
    if (option.empty()) continue;
    const int value = Number(std::string_view(option).substr(1), 0);
    switch (option[0]) {
      case 'E': wanted.option1 = std::clamp(value, 0, 8); break;
      case 'W': module = value; break;
      case 'H': rowHeight = value; break;
      case 'R': wanted.option3 = std::clamp(value, 3, 90); break;
      case 'C': wanted.option2 = std::clamp(value, 1, 30); break;
      case 'T':
        if (value == 1) wanted.symbology = BARCODE_PDF417COMP;
        break;
      default: break;
    }
  }
  wanted.data = Content(a.back());
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session_.Note(offset, "PDF417", "not drawn: " + error);
    return true;
  }
  module = std::clamp(module, 1, kMaxModule);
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
  if (a.size() >= 8) {
    const std::string_view m = a[4];
    module = Number(m.substr(m.empty() || (m[0] != 'x' && m[0] != 'X') ? 0 : 1), 6);
    wanted.option2 = DataMatrixSize(Number(a[5], 0), Number(a[6], 0));
  }
  wanted.data = Content(a.back());
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty()) {
    session_.Note(offset, "DMATRIX", "not drawn: " + error);
    return true;
  }
  module = std::clamp(module, 1, kMaxModule);
  page_.Place(0, DrawMatrix(modules, module, module), 0, 0, 0, X(a[0]), Y(a[1]));
  return true;
}

}  // namespace quintara::render::tspl
