// ESC/POS characters: cells of font A (12 x 24 dots at 203 dpi) and font B
// (9 x 17), magnified by GS ! and ESC !, emphasised, underlined, reversed,
// turned, and user-defined characters in place of the font's.
#include <algorithm>

#include "escpos/escpos_printer.h"
#include "languages/code_tables.h"

namespace quintara::render::escpos {
namespace {

namespace tables = quintara::languages::code_tables;

// The bytes 0x80-0xFF of the table ESC t `number` selects in the numbering
// the library encodes text with; a number outside it prints as CP437.
const tables::UpperHalf& UpperHalfOf(int number) {
  const tables::CodeTable* table = tables::FindTable(number);
  const tables::Charset* charset = table != nullptr ? tables::FindCharset(table->charset) : nullptr;
  return charset != nullptr ? *charset->upper : tables::kCp437;
}

}  // namespace

Printer::Printer(Session& s, int width) : session(s), paper(s, width) {
  Initialize();
}

void Printer::Initialize() {
  font = 0;
  widthTimes = heightTimes = 1;
  bold = reverse = upsideDown = turned = false;
  underline = 0;
  rightSpacing = 0;
  codeTable = 0;
  unitX = unitY = 1;
  tabs.clear();
  userCharacters = false;
  barWidth = 3;
  // Scaled here because Barcode uses the height as it stands, whereas it scales barWidth itself.
  barHeight = session.Scaled(162);
  hriPosition = hriFont = 0;
  paper.justification = 0;
  paper.leftMargin = 0;
  paper.areaWidth = 0;
  paper.lineSpacing = session.Scaled(30);
  if (paper.inPageMode()) paper.LeavePageMode();
}

int Printer::CellWidth() const {
  return session.Scaled(font == 1 ? 9 : 12);
}
int Printer::CellHeight() const {
  return session.Scaled(font == 1 ? 17 : 24);
}

void Printer::Text(Bytes text, std::size_t offset) {
  if (!session.MayDraw(offset, "text")) return;
  // A byte the table maps to nothing is drawn as the character of its value.
  const tables::UpperHalf& upper = UpperHalfOf(codeTable);
  std::u32string chars(text.size(), U'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = tables::Decode(upper, text[i]);
    chars[i] = c != 0 ? c : text[i];
  }
  const int cellW = CellWidth() * widthTimes, cellH = CellHeight() * heightTimes;
  const int spacing = static_cast<int>(rightSpacing * unitX) * widthTimes;
  const int advance = std::max(1, cellW + spacing);
  // A cell wider (or, turned, taller) than any page is drawn only as far as
  // a page reaches: past it nothing is seen, and it is wider than any line
  // all the same.
  constexpr int kFarthest = kMaxPageHeight + 1;
  const int cellWidth = std::min(advance, kFarthest), cellHeight = std::min(cellH, kFarthest);
  const Face face = bold ? Face::kMonoBold : Face::kMono;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (paper.LineOutOfSight()) {
      const int w = turned ? cellHeight : cellWidth, h = turned ? cellWidth : cellHeight;
      paper.AddSpaceToLine(w, h, w);
      continue;
    }
    if (!session.KeepDrawing(offset + i, "text")) return;
    Bitmap cell(cellWidth, cellHeight);
    auto user = userCharacters ? userGlyphs.find({font, text[i]}) : userGlyphs.end();
    if (user != userGlyphs.end()) {
      ScaleInto(cell, user->second, widthTimes, heightTimes, 0, 0);
    } else if (chars[i] != U' ') {
      session.fonts().DrawCells(cell, 0, 0, std::u32string_view(&chars[i], 1), cellW, cellH, 0,
                                face);
    }
    if (underline > 0) cell.FillRect(0, cellH - underline, advance, underline);
    if (reverse) cell.FillRect(0, 0, advance, cellH, Ink::kInvert);
    if (turned) cell = Rotate(cell, 1);
    if (upsideDown) cell = Rotate(cell, 2);
    const int step = cell.width();
    paper.AddToLine(cell, step, offset + i);
  }
}

void Printer::Tab(std::size_t offset) {
  const int advance =
      CellWidth() * widthTimes + static_cast<int>(rightSpacing * unitX) * widthTimes;
  const int x = paper.linePosition();
  if (tabs.empty()) {
    // Every 8 characters of font A.
    const int step = 8 * session.Scaled(12);
    paper.SetLinePosition((x / step + 1) * step);
    return;
  }
  for (int stop : tabs) {
    if (stop * advance > x) {
      paper.SetLinePosition(stop * advance);
      return;
    }
  }
  session.Note(offset, "HT", "no tab stop right of the position");
}

// Reads without checking the length, so `data` must be a whole definition, one for which
// UserCharactersLength does not return 0.
void Printer::DefineUserCharacters(Bytes data, std::size_t offset) {
  const int y = data[0], c1 = data[1], c2 = data[2];
  if (y < 1 || y > 4 || c1 > c2) {
    session.Note(offset, "ESC &", "character height of " + std::to_string(y) + " bytes not drawn");
    return;
  }
  std::size_t at = 3;
  for (int c = c1; c <= c2; ++c) {
    const int x = data[at++];
    Bitmap glyph(x, y * 8);
    // Columns run left to right, each y bytes from the top with the high bit uppermost: for y 3,
    // column 2 and row 10 are in byte 7, bit 5.
    for (int col = 0; col < x; ++col)
      for (int row = 0; row < y * 8; ++row)
        if ((data[at + static_cast<std::size_t>(col * y + row / 8)] >> (7 - row % 8)) & 1)
          glyph.Set(col, row);
    at += static_cast<std::size_t>(x * y);
    // Scaled to the output resolution once here, so Text has only the magnification left to apply.
    userGlyphs[{font, c}] = Scale(glyph, session.Scaled(1), session.Scaled(1));
  }
}

}  // namespace quintara::render::escpos
