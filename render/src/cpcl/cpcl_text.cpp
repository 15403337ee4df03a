// CPCL text: a line in a resident font (0-7) at a size and magnification,
// bold, underlined and spaced as set; and ML's lines in one such font.
#include <algorithm>

#include "core/text_args.h"
#include "cpcl/cpcl_label.h"

namespace quintara::render::cpcl {

void Label::Text(int turns, const Tokens& t, std::string_view line, std::size_t start) {
  // T font size x y data: the data is the rest of the line after y.
  if (t.size() < 5) return session.Note(start, std::string(t[0]), "malformed text command");
  std::size_t pos = 0;
  for (int field = 0; field < 5; ++field) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
  }
  if (pos < line.size()) ++pos;  // the one space before the data
  const std::string_view data = line.substr(std::min(pos, line.size()));
  TextField(turns, t, data, 0, start);
  session.Trace(start, std::string(t[0]), [&] {
    return "font " + std::string(t[1]) + " size " + std::string(t[2]) + " at " + std::string(t[3]) +
           "," + std::string(t[4]) + " " + Excerpt(data);
  });
}

void Label::TextField(int turns, const Tokens& t, std::string_view data, int down,
                      std::size_t start) {
  const int font = IsNumber(t[1]) ? std::clamp(Number(t[1], 0), 0, 7) : 0;
  if (!IsNumber(t[1]))
    session.Note(start, std::string(t[0]), "font \"" + std::string(t[1]) + "\" drawn as font 0");
  const int size = std::clamp(Number(t[2], 0), 0, 7);
  const int cellW = session.Scaled(kFonts[font].width) * magW * (size + 1);
  const int cellH = session.Scaled(kFonts[font].height) * magH * (size + 1);
  const std::u32string chars = page.Decode(data, start);
  const Face face = bold > 0 ? Face::kMonoBold : Face::kMono;
  Fonts& fonts = session.fonts();
  const LineSize line = fonts.CellsSize(chars, cellW, cellH, spacing, face);
  // Bold is the line again a dot further right for each step, underline a
  // bar below the baseline: all cut to the line's box, and drawn only where
  // the line lands on the label.
  const int underlineTop = std::min(line.height - 1, line.baseline + 2),
            underlineRows = std::max(1, cellH / 16);
  PlaceSeen(line.width, line.height, turns, U(t[3]),
            static_cast<int>(
                std::clamp<std::int64_t>(std::int64_t{U(t[4])} + down, -kMaxNumber, kMaxNumber)),
            [&](Bitmap& part, std::int64_t px, std::int64_t py) {
              for (int b = 0; b < std::max(1, bold); ++b)
                fonts.DrawCells(part, b - px, -py, chars, cellW, cellH, spacing, face);
              if (underline)
                part.FillRect(static_cast<int>(-px), static_cast<int>(underlineTop - py),
                              line.width, underlineRows);
            });
}

void Label::MultiLine(int height, std::size_t start) {
  const std::string_view command = Trim(lines.Next());
  const Tokens t = SplitArgs(command, ' ', false);
  const int turns = t.empty() ? -1 : TextTurns(Upper(t[0]));
  if (turns < 0 || t.size() < 5)
    session.Note(start, "ML", "no text command after it: its lines are not drawn");
  bool drawing = turns >= 0 && t.size() >= 5 && session.MayDraw(start, "ML");
  std::int64_t count = 0;
  while (!lines.done()) {
    const std::string_view line = lines.Next();
    if (Upper(Trim(line)) == "ENDML") break;
    // Each line is drawn only where it lands on the label; all are read.
    drawing = drawing && session.KeepDrawing(start, "ML");
    if (drawing)
      TextField(turns, t, line,
                static_cast<int>(std::clamp<std::int64_t>(count * height, -kMaxNumber, kMaxNumber)),
                start);
    ++count;
  }
  session.Trace(start, "ML", [&] { return std::to_string(count) + " lines, " + Excerpt(command); });
}

}  // namespace quintara::render::cpcl
