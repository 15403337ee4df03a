// What every ZPL export shares: the orientation letter, the font table, the
// formatting of one command, and the field writer (origin, commands, data,
// separator), which stops at the first write that fails.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_format.h"
#include "core/lease.h"
#include "core/transfer.h"

namespace quintara::zpl {

// The ZPL orientation letter for an angle in degrees, by exact comparison:
// 90 'R', 180 'I', 270 'B', every other value (0, 360, -90, 45) 'N'.
constexpr char OrientationLetter(int degrees) {
  switch (degrees) {
    case 90: return 'R';
    case 180: return 'I';
    case 270: return 'B';
    default: return 'N';
  }
}

// The one-character font names selectable by index in the text exports.
inline constexpr std::array<char, 16> kZplFontTable = {'0', 'A', 'B', 'C', 'D', 'E', 'F', 'G',
                                                       'H', 'P', 'Q', 'R', 'S', 'T', 'U', 'V'};

// The font name for an index, or nothing outside 0-15.
constexpr std::optional<char> ZplFont(int index) {
  if (index < 0 || index >= static_cast<int>(kZplFontTable.size())) return std::nullopt;
  return kZplFontTable[static_cast<std::size_t>(index)];
}

// A "char" argument: the low byte of its int, written as that one byte.
constexpr int CharArg(int value) {
  return static_cast<unsigned char>(value);
}

// Commands are formatted whole with FormatString, however long a caller's
// text makes them, and written with their string length: a zero byte from a
// char argument ends the piece there, as it ends any C string.
inline Piece CommandPiece(const std::string& command) {
  return AsPiece(command.c_str());
}

// "^FO x,y" CR LF.
std::string FieldOrigin(int x, int y);
// "^FD", the prefix and the text in the narrow code page, no line end.
// Throws bad_alloc when the converted text cannot be allocated.
std::string FieldData(const char16_t* text, std::u16string_view prefix = {});

// The field sequence on a leased port: the origin goes out when the field is
// made, then each piece in order, each in its own write, then the separator.
// After a failed write nothing more is written and that write's result is
// the field's result.
class Field {
 public:
  Field(Lease& port, int x, int y)
      : port_(port), result_(Send(port, CommandPiece(FieldOrigin(x, y)))) {}

  // One piece, in its own write: bytes as they are, or a formatted command.
  Field& Command(Piece piece);
  Field& Command(const std::string& command) { return Command(CommandPiece(command)); }
  // The field data (FieldData): -1 for a NULL text, or -4 with nothing
  // written when the converted text cannot be allocated.
  Field& Data(const char16_t* text, std::u16string_view prefix = {});
  // "^FS" CR LF; the field's result.
  int Finish();
  int Finish(const char16_t* text, std::u16string_view prefix = {}) {
    return Data(text, prefix).Finish();
  }
  // A check that failed after the origin went out: the code, unless a write
  // had failed already (then that write's result).
  int Refuse(int code) const { return result_ != QUINTARA_OK ? result_ : code; }
  int result() const { return result_; }

 private:
  Lease& port_;
  int result_;
};

}  // namespace quintara::zpl
