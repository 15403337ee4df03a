// ZPL shapes and graphics: boxes, circles, ellipses, diagonals and graphic
// symbols drawn straight onto the label, and a field's graphic magnified
// where it lands.
#include <algorithm>

#include "core/symbols.h"
#include "zpl/zpl_format.h"

namespace quintara::render::zpl {

void Format::DrawShape() {
  // Shapes are drawn straight onto the label, clipped there, whatever their
  // size; white ones clear, reversed ones invert.
  const auto& a = field.args;
  const bool white = FlagArg(a, 3, 'B') == 'W';
  const Ink ink = white                             ? Ink::kWhite
                  : (field.reverse || reversePrint) ? Ink::kInvert
                                                    : Ink::kBlack;
  Bitmap& canvas = page.Canvas(field.offset);
  const int x = homeX + field.x - shift, y = homeY + field.y + top;
  switch (field.kind) {
    case FieldKind::kBox: {
      const int t = std::max(1, IntArg(a, 2, 1));
      const int w = std::max(IntArg(a, 0, t), t), h = std::max(IntArg(a, 1, t), t);
      const int rounding = std::clamp(IntArg(a, 4, 0), 0, 8);
      canvas.Frame(x, y, w, h, t, static_cast<int>(std::int64_t{rounding} * std::min(w, h) / 16),
                   ink);
      break;
    }
    case FieldKind::kCircle: {
      const int d = std::max(1, IntArg(a, 0, 3));
      canvas.Ellipse(x, y, d, d, std::clamp(IntArg(a, 1, 1), 1, d), ink);
      break;
    }
    case FieldKind::kEllipse: {
      const int w = std::max(1, IntArg(a, 0, 3)), h = std::max(1, IntArg(a, 1, 3));
      canvas.Ellipse(x, y, w, h, std::clamp(IntArg(a, 2, 1), 1, std::max(w, h)), ink);
      break;
    }
    case FieldKind::kDiagonal: {
      const int t = std::max(1, IntArg(a, 2, 1));
      const double w = std::max(IntArg(a, 0, t), t), h = std::max(IntArg(a, 1, t), t);
      // R (or /) leans right: from the bottom left to the top right.
      const char lean = FlagArg(a, 4, 'R');
      const bool right = lean == 'R' || lean == '/';
      const double px[4] = {double(x), double(x) + t, x + w, x + w - t};
      const double pyRight[4] = {y + h, y + h, double(y), double(y)};
      const double pyLeft[4] = {double(y), double(y), y + h, y + h};
      canvas.FillQuad(px, right ? pyRight : pyLeft, ink);
      break;
    }
    case FieldKind::kSymbol: {
      // ^GS o,h,w with the symbol letter as field data.
      const int h = std::clamp(IntArg(a, 1, session_.Scaled(20)), 1, kMaxGlyph);
      const int w = std::clamp(IntArg(a, 2, h), 1, kMaxGlyph);
      const char letter = field.data.empty() ? 'A' : field.data[0];
      const char32_t* text = letter == 'A'   ? U"\u00AE"
                             : letter == 'B' ? U"\u00A9"
                             : letter == 'C' ? U"\u2122"
                             : letter == 'D' ? U"\u24CA"
                                             : U"CSA";
      Put(session_.fonts().Proportional(text, h, 100 * w / h, Face::kSans).bitmap,
          Turns(FlagArg(a, 0, 0)), 0, 0, false);
      return;
    }
    default: return;
  }
  page.MarkDrawn();
}

void Format::DrawGraphic() {
  if (!field.graphic || field.graphic->empty()) return;
  // Magnified only where it lands on the label.
  const int mx = field.magnifyX, my = field.magnifyY;
  const Bitmap& graphic = *field.graphic;
  const std::int64_t w = std::int64_t{graphic.width()} * mx,
                     h = std::int64_t{graphic.height()} * my;
  PutSeen(w, h, 0, 0, 0, false, [&](Bitmap& part, std::int64_t px, std::int64_t py) {
    ScaleInto(part, graphic, mx, my, -px, -py);
  });
}
}  // namespace quintara::render::zpl
