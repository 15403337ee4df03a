// Drawing a ZPL field at its end (^FS, or the next field's origin or ^XZ
// when it has none): text in font 0 (scalable) or the bitmap fonts, text
// blocks, barcodes and 2D symbols, boxes, circles, ellipses, diagonals,
// graphic symbols and graphics. A field's origin (^FO) is the top
// left of its turned box; ^FT puts text by its baseline and barcodes by the
// bottom of their bars. ^LH adds, ^LS shifts left, ^LT moves down.
#include "zpl/zpl_format.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/barcode_field.h"
#include "core/symbols.h"
#include "core/text_args.h"
#include "core/text_block.h"
#include "languages/zpl.h"

namespace quintara::render::zpl {
namespace {

struct BitmapFont {
  char name;
  int height, width, gap;  // at 203 dpi: the character matrix and the space after it
};
constexpr BitmapFont kBitmapFonts[] = {
    {'A', 9, 5, 1},   {'B', 11, 7, 2},  {'C', 18, 10, 2}, {'D', 18, 10, 2}, {'E', 28, 15, 5},
    {'F', 26, 13, 3}, {'G', 60, 40, 8}, {'H', 21, 13, 6}, {'P', 20, 18, 0}, {'Q', 28, 24, 0},
    {'R', 35, 31, 0}, {'S', 40, 35, 0}, {'T', 48, 42, 0}, {'U', 59, 53, 0}, {'V', 80, 71, 0}};

const BitmapFont* FindBitmapFont(const std::string& name) {
  if (name.size() != 1) return nullptr;
  for (const BitmapFont& f : kBitmapFonts)
    if (f.name == name[0]) return &f;
  return nullptr;
}

char Flag(const std::vector<std::string>& args, std::size_t i, char fallback) {
  if (i >= args.size() || args[i].empty()) return fallback;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(args[i][0])));
}

int Int(const std::vector<std::string>& args, std::size_t i, int fallback) {
  if (i >= args.size() || Trim(args[i]).empty()) return fallback;
  return Number(args[i], fallback);
}

}  // namespace

Format::Format(Session& session) : session_(session) {}

int Format::Turns(char orientation) const {
  switch (orientation == 0 ? defaultOrientation : orientation) {
    case 'R': return 1;
    case 'I': return 2;
    case 'B': return 3;
    default: return 0;
  }
}

Bitmap& Format::Canvas(std::size_t offset) {
  if (canvas_.empty()) {
    const int w = width > 0 ? width : session_.media().labelWidth;
    const int h = length > 0 ? length : session_.media().labelHeight;
    canvas_ = session_.NewCanvas(w, h, offset);
  }
  return canvas_;
}

void Format::Start(std::size_t offset) {
  (void)offset;
  inFormat_ = true;
  drawn_ = false;
  canvas_ = Bitmap();
  field = Field{};
}

void Format::End(std::size_t offset) {
  if (field.kind != FieldKind::kNone || field.hasData) FinishField();
  if (drawn_ && !session_.PageKept()) {
    session_.EmitPage(Bitmap(), 0, offset);  // counted, not made
  } else if (drawn_) {
    Bitmap& canvas = Canvas(offset);
    Bitmap out = invert ? Rotate(canvas, 2) : canvas;
    if (mirror) out = Mirror(out);
    session_.EmitPage(out, out.height(), offset);
  }
  inFormat_ = false;
  drawn_ = false;
  canvas_ = Bitmap();
  field = Field{};
}

void Format::Finish(std::size_t offset, bool cutShort) {
  if (!inFormat_ || (!drawn_ && field.kind == FieldKind::kNone)) return;
  if (cutShort) {
    session_.Note(offset, "end of job", "the job ends inside a format: drawn as far as it goes");
    End(offset);
    return;
  }
  session_.Note(offset, "end of job", "a format without ^XZ is not printed");
}

std::u32string Format::Decode(const std::string& bytes) {
  return session_.codePages().Decode(bytes, codePage, "CP850");
}

void Format::Origin(int turns, std::int64_t width, std::int64_t height, std::int64_t anchorX,
                    std::int64_t anchorY, bool byBaseline, std::int64_t& fieldLeft,
                    std::int64_t& fieldTop) const {
  const std::int64_t x = homeX + field.x - shift, y = homeY + field.y + top;
  if (byBaseline) {
    TurnedOrigin(width, height, turns, anchorX, anchorY, x, y, fieldLeft, fieldTop);
  } else {
    // ^FO: the turned field's top-left.
    fieldLeft = x;
    fieldTop = y;
  }
}

render::Put Format::FieldPut() const {
  return (field.reverse || reversePrint) ? render::Put::kXor : render::Put::kOr;
}

void Format::Put(const Bitmap& drawn, int turns, int anchorX, int anchorY, bool byBaseline) {
  Bitmap& canvas = Canvas(field.offset);
  std::int64_t left, turnedTop;
  Origin(turns, drawn.width(), drawn.height(), anchorX, anchorY, byBaseline, left, turnedTop);
  DrawTurnedAt(canvas, drawn, turns, left, turnedTop, FieldPut());
  drawn_ = true;
}

void Format::FinishField() {
  const bool content = field.hasData || field.kind != FieldKind::kNone;
  if (content && !session_.MayDraw(field.offset, FieldName())) {
    // Not drawn, but the label is still printed with what it has.
    drawn_ = true;
    field = Field{};
    return;
  }
  switch (field.kind) {
    case FieldKind::kBarcode: DrawBarcodeField(); break;
    case FieldKind::kBox:
    case FieldKind::kCircle:
    case FieldKind::kEllipse:
    case FieldKind::kDiagonal:
    case FieldKind::kSymbol: DrawShape(); break;
    case FieldKind::kGraphic:
      if (field.graphic && !field.graphic->empty()) {
        // Magnified only where it lands on the label.
        const int mx = field.magnifyX, my = field.magnifyY;
        const Bitmap& graphic = *field.graphic;
        const std::int64_t w = std::int64_t{graphic.width()} * mx,
                           h = std::int64_t{graphic.height()} * my;
        std::int64_t left, turnedTop;
        Origin(0, w, h, 0, 0, false, left, turnedTop);
        DrawSeen(Canvas(field.offset), w, h, 0, left, turnedTop, FieldPut(),
                 [&](Bitmap& part, std::int64_t px, std::int64_t py) {
                   ScaleInto(part, graphic, mx, my, -px, -py);
                 });
        drawn_ = true;
      }
      break;
    case FieldKind::kText:
    case FieldKind::kNone:
      if (field.hasData) DrawText();
      break;
  }
  // The font and orientation of ^A last for the field only; the rest of
  // the format keeps its defaults.
  field = Field{};
}

std::string Format::FieldName() const {
  if (!field.command.empty()) return "^" + field.command;
  if (field.kind == FieldKind::kGraphic) return "^GF";
  return "^FD";
}

void Format::DrawText() {
  const std::u32string text = Decode(field.data);
  std::string font = field.font.empty() ? defaultFont : field.font;
  if (font.size() == 1) {
    auto alias = fontAliases.find(font[0]);
    if (alias != fontAliases.end()) font = alias->second;
  }
  const BitmapFont* bitmapFont = FindBitmapFont(font);
  const int height = field.height > 0 ? field.height : (field.font.empty() ? defaultHeight : 0);
  const int width = field.width > 0 ? field.width : (field.font.empty() ? defaultWidth : 0);
  // One line of text: its box, its drawing at a place, and each
  // character's advance, for wrapping.
  Fonts& fonts = session_.fonts();
  std::function<LineSize(std::u32string_view)> size;
  std::function<void(Bitmap&, std::int64_t, std::int64_t, std::u32string_view)> draw;
  std::function<int(char32_t)> advance;
  if (bitmapFont != nullptr) {
    const int baseH = session_.Scaled(bitmapFont->height),
              baseW = session_.Scaled(bitmapFont->width);
    const int gap = session_.Scaled(bitmapFont->gap);
    const int mh =
        std::clamp(height > 0 ? static_cast<int>(std::lround(double(height) / baseH)) : 1, 1, 10);
    const int mw =
        std::clamp(width > 0 ? static_cast<int>(std::lround(double(width) / baseW)) : mh, 1, 10);
    size = [=, &fonts](std::u32string_view t) {
      return fonts.CellsSize(t, baseW * mw, baseH * mh, gap * mw, Face::kMono);
    };
    draw = [=, &fonts](Bitmap& into, std::int64_t x, std::int64_t y, std::u32string_view t) {
      fonts.DrawCells(into, x, y, t, baseW * mw, baseH * mh, gap * mw, Face::kMono);
    };
    advance = [=](char32_t) { return (baseW + gap) * mw; };
  } else {
    // The scalable font: a height, and a width that stretches it.
    const int h =
        std::clamp(height > 0 ? height : (width > 0 ? width : session_.Scaled(15)), 1, kMaxGlyph);
    const int w = width > 0 ? width : h;
    const int percent = std::clamp(80 * w / std::max(1, h), 1, 1000);
    size = [=, &fonts](std::u32string_view t) {
      return fonts.ProportionalSize(t, h, percent, Face::kSansBold);
    };
    draw = [=, &fonts](Bitmap& into, std::int64_t x, std::int64_t y, std::u32string_view t) {
      fonts.DrawProportional(into, x, y, t, h, percent, Face::kSansBold);
    };
    advance = [=, &fonts](char32_t c) {
      return fonts.ProportionalAdvance(c, h, percent, Face::kSansBold);
    };
  }
  const int turns = Turns(field.orientation);
  Bitmap& canvas = Canvas(field.offset);
  drawn_ = true;
  std::int64_t left, turnedTop;
  if (!field.block) {
    const LineSize line = size(text);
    Origin(turns, line.width, line.height, 0, line.baseline, field.baseline, left, turnedTop);
    DrawSeen(canvas, line.width, line.height, turns, left, turnedTop, FieldPut(),
             [&](Bitmap& part, std::int64_t px, std::int64_t py) { draw(part, -px, -py, text); });
    return;
  }
  // ^FB and ^TB: lines wrapped to the block's width, "\&" a line break.
  std::u32string withBreaks;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\\' && i + 1 < text.size() && text[i + 1] == U'&') {
      withBreaks += U'\n';
      ++i;
    } else {
      withBreaks += text[i];
    }
  }
  const int blockWidth = std::clamp(field.blockWidth, 1, kMaxLineWidth);
  const auto maxLines = static_cast<std::size_t>(std::clamp(field.blockLines, 1, 9999));
  // Every line is as tall as the font; the block's height and, with ^FT, its
  // place depend on how many lines there are, which a first pass counts
  // without keeping any.
  const LineSize blank = size(U""), filled = size(U" ");
  const std::int64_t lineHeight = filled.height, step = lineHeight + field.blockSpacing;
  bool lastEmpty = true;
  const auto lines = static_cast<std::int64_t>(
      WrapLines(withBreaks, blockWidth, advance, maxLines, 0, [&](std::u32string_view l) {
        lastEmpty = l.empty();
        return true;
      }));
  const std::int64_t total = lines * step;
  const std::int64_t asked =
      field.blockHeight > 0 ? field.blockHeight : std::max<std::int64_t>(1, total);
  // No block is drawn taller than the label's longer side.
  const std::int64_t blockHeight =
      std::clamp<std::int64_t>(asked, 1, std::max(canvas.width(), canvas.height()));
  // With ^FT a block stands on the baseline of its last line.
  const std::int64_t baseline = (lines - 1) * step + (lastEmpty ? blank.baseline : filled.baseline);
  Origin(turns, blockWidth, blockHeight, 0, baseline, field.baseline, left, turnedTop);
  DrawSeen(canvas, blockWidth, blockHeight, turns, left, turnedTop, FieldPut(),
           [&](Bitmap& part, std::int64_t px, std::int64_t py) {
             // The second pass draws the lines over the part and stops past it.
             std::int64_t index = 0;
             WrapLines(withBreaks, blockWidth, advance, maxLines, 0, [&](std::u32string_view l) {
               const std::int64_t y = index++ * step;
               if (step > 0 && y >= py + part.height())
                 return false;  // this and the lines after are below
               if (step < 0 && y + lineHeight <= py) return false;  // and above
               if (y + lineHeight <= py || y >= py + part.height()) return true;
               if (!session_.KeepDrawing(field.offset, "^FB")) return false;
               std::int64_t x = 0;
               if (field.blockJustify == 'C' || field.blockJustify == 'R') {
                 const int lineWidth = size(l).width;
                 x = field.blockJustify == 'C' ? (blockWidth - lineWidth) / 2
                                               : blockWidth - lineWidth;
               }
               draw(part, x - px, y - py, l);
               return true;
             });
           });
}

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
                       ? languages::zpl::PostalZint(Flag(a, languages::zpl::kPostalTypeAt, '0'))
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
      if (Flag(a, 5, 'N') == 'D' || (wanted.data.size() > 0 && wanted.data[0] == '(')) {
        wanted.symbology = BARCODE_GS1_128;
        wanted.inputMode = GS1_MODE | GS1PARENS_MODE;
      } else if (Flag(a, 5, 'N') == 'N') {
        wanted.data = Code128Data(wanted.data);
      }
      break;
    case BARCODE_CODE39:
      if (Flag(a, checkAt, 'N') == 'Y') wanted.option2 = 1;
      break;
    case BARCODE_C25INTER:
      if (Flag(a, checkAt, 'N') == 'Y') wanted.option2 = 1;
      break;
    case BARCODE_CODE11: wanted.option2 = Flag(a, checkAt, 'N') == 'Y' ? 1 : 0; break;
    case BARCODE_MSI_PLESSEY: {
      const char check = Flag(a, checkAt, 'B');
      wanted.option2 = check == 'A' ? 0 : check == 'B' ? 1 : check == 'C' ? 2 : 4;
      break;
    }
    case BARCODE_CODABAR:
      wanted.data = std::string(1, Flag(a, 5, 'A')) + wanted.data + std::string(1, Flag(a, 6, 'A'));
      break;
    case BARCODE_QRCODE: {
      // "QA," and the data: the error correction letter, A(utomatic) or M(anual).
      const std::string& d = field.data;
      char level = Flag(a, 3, 'Q');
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
      const int mask = Int(a, 4, -1);
      if (mask >= 0 && mask <= 7) wanted.option3 = (mask + 1) << 8;
      break;
    }
    case BARCODE_PDF417:
      wanted.option1 = Int(a, 2, -1) >= 0 ? std::clamp(Int(a, 2, 0), 0, 8) : -1;
      wanted.option2 = std::clamp(Int(a, 3, 0), 0, 30);
      if (Int(a, 4, 0) >= 3) wanted.option3 = std::clamp(Int(a, 4, 0), 3, 90);
      if (Flag(a, 5, 'N') == 'Y') wanted.symbology = BARCODE_PDF417COMP;
      break;
    case BARCODE_DATAMATRIX: wanted.option2 = DataMatrixSize(Int(a, 4, 0), Int(a, 3, 0)); break;
    case BARCODE_AZTEC: {
      const int size = Int(a, 3, 0);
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
  const int turns = Turns(Flag(a, 0, 0) == 'N' || Flag(a, 0, 0) == 'R' || Flag(a, 0, 0) == 'I' ||
                                  Flag(a, 0, 0) == 'B'
                              ? Flag(a, 0, 0)
                              : 0);
  const int module = std::clamp(moduleWidth, 1, kMaxModule);
  if (row->matrix) {
    int mw = module, mh = module;
    if (command == "BQ") mw = mh = std::clamp(Int(a, 2, 2), 1, 10) * session_.Scaled(1);
    if (command == "BX") mw = mh = std::clamp(Int(a, 1, module), 1, kMaxModule);
    if (command == "B0" || command == "BO") mw = mh = std::clamp(Int(a, 1, 2), 1, kMaxModule);
    if (command == "B7" || command == "BF" || command == "BB")
      mh = std::clamp(Int(a, 1, module * 3), 1, kMaxModule);
    Put(DrawMatrix(modules, mw, mh), turns, 0, 0, false);
    return;
  }
  BarcodeLook look;
  look.narrow = module;
  look.wide = static_cast<int>(std::lround(module * std::clamp(ratio, 2.0, 3.0)));
  look.height = std::clamp(Int(a, heightAt, barHeight), 1, kMaxPageHeight);
  if (command == "B4") look.height *= std::max(1, modules.rows);
  const bool line = Flag(a, lineAt, 'Y') == 'Y';
  const bool above = Flag(a, aboveAt, 'N') == 'Y';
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

void Format::DrawShape() {
  // Shapes are drawn straight onto the label, clipped there, whatever their
  // size; white ones clear, reversed ones invert.
  const auto& a = field.args;
  const bool white = Flag(a, 3, 'B') == 'W';
  const Ink ink = white                             ? Ink::kWhite
                  : (field.reverse || reversePrint) ? Ink::kInvert
                                                    : Ink::kBlack;
  Bitmap& canvas = Canvas(field.offset);
  const int x = homeX + field.x - shift, y = homeY + field.y + top;
  switch (field.kind) {
    case FieldKind::kBox: {
      const int t = std::max(1, Int(a, 2, 1));
      const int w = std::max(Int(a, 0, t), t), h = std::max(Int(a, 1, t), t);
      const int rounding = std::clamp(Int(a, 4, 0), 0, 8);
      canvas.Frame(x, y, w, h, t, static_cast<int>(std::int64_t{rounding} * std::min(w, h) / 16),
                   ink);
      break;
    }
    case FieldKind::kCircle: {
      const int d = std::max(1, Int(a, 0, 3));
      canvas.Ellipse(x, y, d, d, std::clamp(Int(a, 1, 1), 1, d), ink);
      break;
    }
    case FieldKind::kEllipse: {
      const int w = std::max(1, Int(a, 0, 3)), h = std::max(1, Int(a, 1, 3));
      canvas.Ellipse(x, y, w, h, std::clamp(Int(a, 2, 1), 1, std::max(w, h)), ink);
      break;
    }
    case FieldKind::kDiagonal: {
      const int t = std::max(1, Int(a, 2, 1));
      const double w = std::max(Int(a, 0, t), t), h = std::max(Int(a, 1, t), t);
      // R (or /) leans right: from the bottom left to the top right.
      const char lean = Flag(a, 4, 'R');
      const bool right = lean == 'R' || lean == '/';
      const double px[4] = {double(x), double(x) + t, x + w, x + w - t};
      const double pyRight[4] = {y + h, y + h, double(y), double(y)};
      const double pyLeft[4] = {double(y), double(y), y + h, y + h};
      canvas.FillQuad(px, right ? pyRight : pyLeft, ink);
      break;
    }
    case FieldKind::kSymbol: {
      // ^GS o,h,w with the symbol letter as field data.
      const int h = std::clamp(Int(a, 1, session_.Scaled(20)), 1, kMaxGlyph);
      const int w = std::clamp(Int(a, 2, h), 1, kMaxGlyph);
      const char letter = field.data.empty() ? 'A' : field.data[0];
      const char32_t* text = letter == 'A'   ? U"\u00AE"
                             : letter == 'B' ? U"\u00A9"
                             : letter == 'C' ? U"\u2122"
                             : letter == 'D' ? U"\u24CA"
                                             : U"CSA";
      Put(session_.fonts().Proportional(text, h, 100 * w / h, Face::kSans).bitmap,
          Turns(Flag(a, 0, 0)), 0, 0, false);
      return;
    }
    default: return;
  }
  drawn_ = true;
}

}  // namespace quintara::render::zpl
