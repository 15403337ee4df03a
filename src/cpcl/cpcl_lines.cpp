#include "cpcl/cpcl_lines.h"

#include "base/text_format.h"
#include "cpcl/cpcl_keywords.h"

namespace quintara::cpcl {
namespace {

// Only 1 selects the vertical form of a command; every other value the
// horizontal one.
const char* Oriented(int vertical, const char* horizontal, const char* rotated) {
  return vertical == 1 ? rotated : horizontal;
}

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

std::string Shape(const char* keyword, int x0, int y0, int x1, int y1, int width) {
  return FormatString("%s %d %d %d %d %d\r\n", keyword, x0, y0, x1, y1, width);
}

std::string Setting(const char* keyword, int value) {
  return FormatString("%s %d\r\n", keyword, value);
}

}  // namespace

// Only offset, height and quantity vary: 0, 400 and 1 give "! 0 200 200 400 1".
std::string LabelLine(int offset, int height, int quantity) {
  return FormatString("! %d 200 200 %d %d\r\n", offset, height, quantity);
}

// Alignment 1 gives CENTER; -1 and 3 fall outside the table and give no line.
std::optional<std::string> AlignLine(int alignment) {
  const auto keyword = KeywordAt(kAlignmentKeywords, alignment);
  if (!keyword) return std::nullopt;
  return FormatString("%s\r\n", *keyword);
}

// The font goes through %s, so it must point to a terminated string. It is not compared with any
// list of fonts.
std::optional<std::string> TextHead(int rotation, const char* font, int size, int x, int y) {
  const auto keyword = KeywordAt(kRotationKeywords, rotation);
  if (!keyword) return std::nullopt;
  return FormatString("%s %s %d %d %d ", *keyword, font, size, x, y);
}

std::optional<std::string> BarCodeHead(int vertical, int type, int width, int ratio, int height,
                                       int x, int y) {
  if (!InRange(vertical, 0, 1)) return std::nullopt;
  const auto keyword = BarCodeKeyword(type);
  if (!keyword) return std::nullopt;
  return FormatString("%s %s %d %d %d %d %d ", Oriented(vertical, "BARCODE", "VBARCODE"), *keyword,
                      width, ratio, height, x, y);
}

// With on at 2 or -1 the result is OFF too, and font, size and offset are ignored.
std::string BarCodeTextLine(int on, int font, int size, int offset) {
  if (on != 1) return "BARCODE-TEXT OFF\r\n";
  return FormatString("BARCODE-TEXT %d %d %d\r\n", font, size, offset);
}

// Level 0 selects H, the most robust, and 3 selects L; level 4 gives no head. The block stays open
// until kQrEnd is sent after the data.
std::optional<std::string> QrHead(int vertical, int x, int y, int model, int unit, int level) {
  const auto letter = KeywordAt(kQrLevelLetters, level);
  if (!letter) return std::nullopt;
  // The level letter is followed by A (automatic data mode) and a comma.
  return FormatString("%s %d %d M %d U %d \r\n%cA,", Oriented(vertical, "B QR", "VB QR"), x, y,
                      model, unit, *letter);
}

// Unlike QrHead, this returns a closed block, so nothing has to be sent after it. The numbers are
// not checked.
std::string Pdf417Block(int vertical, int x, int y, int moduleWidth, int moduleHeight, int columns,
                        int security, std::string_view data) {
  std::string block = FormatString("%s PDF-417 %d %d XD %d YD %d C %d S %d\r\n",
                                   Oriented(vertical, "BARCODE", "VBARCODE"), x, y, moduleWidth,
                                   moduleHeight, columns, security);
  // The data is appended rather than formatted, so every byte of it arrives.
  block.append(data).append("\r\nENDPDF\r\n");
  return block;
}

std::string BoxLine(int x0, int y0, int x1, int y1, int width) {
  return Shape("BOX", x0, y0, x1, y1, width);
}

std::string LineLine(int x0, int y0, int x1, int y1, int width) {
  return Shape("LINE", x0, y0, x1, y1, width);
}

std::string InverseLineLine(int x0, int y0, int x1, int y1, int width) {
  return Shape("INVERSE-LINE", x0, y0, x1, y1, width);
}

// One side out of range refuses the whole line: 16 by 16 passes, 16 by 17 does not.
std::optional<std::string> MagnificationLine(int width, int height) {
  if (!InRange(width, 0, kMaxMagnification) || !InRange(height, 0, kMaxMagnification))
    return std::nullopt;
  return FormatString("SETMAG %d %d\r\n", width, height);
}

std::optional<std::string> ContrastLine(int level) {
  if (!InRange(level, 0, kMaxContrast)) return std::nullopt;
  return Setting("CONTRAST", level);
}

std::string SpeedLine(int speed) {
  return Setting("SPEED", speed);
}
std::string SpacingLine(int spacing) {
  return Setting("SETSP", spacing);
}
std::string LeftMarginLine(int margin) {
  return Setting("LMARGIN", margin);
}
std::string BoldLine(int bold) {
  return Setting("SETBOLD", bold);
}
std::string PreFeedLine(int dots) {
  return Setting("PREFEED", dots);
}
std::string PostFeedLine(int dots) {
  return Setting("POSTFEED", dots);
}

std::string UnderlineLine(int on) {
  return FormatString("UNDERLINE %s\r\n", on != 0 ? "ON" : "OFF");
}

// The trailing space is the last byte before binary data, so no line end may be added here. The
// rows that follow must amount to bytesPerRow * rows bytes: 2 and 3 call for 6.
std::string GraphicsHeader(int vertical, int bytesPerRow, int rows, int x, int y) {
  return FormatString("%s %d %d %d %d ",
                      Oriented(vertical, "COMPRESSED-GRAPHICS", "VCOMPRESSED-GRAPHICS"),
                      bytesPerRow, rows, x, y);
}

}  // namespace quintara::cpcl
