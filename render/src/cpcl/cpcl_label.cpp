/*
 * Carries one label from its header to its printed copies. The header sets the scale, page size
 * and copy count and resets field settings; the placing methods then shift bitmaps by the label's
 * offset before they reach the page. Printing and the end of the job are handed to the page.
 */
#include "cpcl/cpcl_label.h"

#include <cmath>

#include "core/text_args.h"
#include "languages/cpcl.h"

namespace quintara::render::cpcl {

// A row of 90 degrees gives (4 - 1) % 4 = 3; the modulo turns the 4 that 0 degrees gives back into
// 0.
int TextTurns(std::string_view keyword) {
  const languages::cpcl::TextCommand* row = languages::cpcl::FindTextCommand(keyword);
  if (row == nullptr) return -1;
  // The rows turn counter-clockwise; the page turns clockwise.
  return (4 - row->degrees / 90) % 4;
}

int Label::U(std::string_view v) const {
  return Units(Number(v, 0));
}

// A header with too few tokens returns before changing anything, so an open label stays as it was.
void Label::Header(const Tokens& t, std::size_t start) {
  if (t.size() < 6) return session.Note(start, "!", "malformed label header");
  if (inLabel) session.Note(start, "!", "a new label before PRINT: the one before is not printed");
  inLabel = true;
  offset = Number(t[1], 0);
  const int resolution = std::clamp(Number(t[2], 200), 1, 1200);
  // Whole dots per unit: 203 dpi media at 100 gives 2, and at 600 the rounded 0 is raised to 1.
  // Units() multiplies by this, so it must be set before the page height is converted.
  unit = std::max(1, static_cast<int>(std::lround(double(session.media().dpi) / resolution)));
  // No height: the media's.
  page.SetSize(width, Units(Number(t[4], 0)));
  quantity = Number(t[5], 1);
  page.Drop();
  magW = magH = 1;
  bold = spacing = leftMargin = 0;
  underline = false;
  justify = justifyEnd = 0;
  barcodeText = false;
  session.Trace(start, "!", [&] {
    return "label: offset " + std::string(t[1]) + ", " + std::string(t[2]) + " x " +
           std::string(t[3]) + " dpi, height " + std::string(t[4]) + ", " + std::string(t[5]) +
           " copies";
  });
}

void Label::Print(std::size_t at) {
  page.PrintCopies(at, quantity, "!");
}

void Label::Finish(std::size_t at) {
  page.Finish(at, inLabel, cutShort,
              {"the job ends inside a command: drawn as far as it goes",
               "a label without PRINT is not printed"},
              [&] { Print(at); });
}

void Label::Place(const Bitmap& field, int turns, int x, int y, int anchorX) {
  PlaceSeen(
      field.width(), field.height(), turns, x, y,
      [&](Bitmap& part, std::int64_t px, std::int64_t py) {
        // Copies just the window of the field that starts at (px, py) and has the part's size.
        part.DrawPart(field, {px, py, px + part.width(), py + part.height()}, 0, 0, Put::kReplace);
      },
      anchorX);
}

// Neither branch applies the justification that Place does.
void Label::PlaceUpright(const Bitmap& field, bool vertical, int x, int y, std::size_t at) {
  if (vertical)
    page.Place(at, field, 3, 0, 0, x + offset, y);
  else
    page.DrawOn(at).Draw(field, x + offset + leftMargin, y);
}

}  // namespace quintara::render::cpcl
