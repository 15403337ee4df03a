/*
 * Builds the ^FO and ^FD text and writes a field piece by piece; result_ carries the first failure
 * through the chained calls, so later ones write nothing.
 */
#include "zpl/zpl_field.h"

#include <new>

#include "base/text_convert.h"

namespace quintara::zpl {

namespace {

constexpr std::string_view kFieldSeparator = "^FS\r\n";

}  // namespace

std::string FieldOrigin(int x, int y) {
  return FormatString("^FO%d,%d\r\n", x, y);
}

std::string FieldData(const char16_t* text, std::u16string_view prefix) {
  std::u16string wide(prefix);
  // Reads up to the terminating zero, so text must not be NULL; Data checks that before it calls
  // here.
  wide += text;
  return "^FD" + WideToAnsi(wide);
}

Field& Field::Command(Piece piece) {
  if (result_ == QUINTARA_OK) result_ = Send(port_, piece);
  return *this;
}

Field& Field::Data(const char16_t* text, std::u16string_view prefix) {
  if (result_ != QUINTARA_OK) return *this;
  if (text == nullptr) {
    result_ = QUINTARA_ERROR_ARGUMENT;
    return *this;
  }
  std::string piece;
  try {
    piece = FieldData(text, prefix);
  } catch (const std::bad_alloc&) {
    result_ = QUINTARA_ERROR_NO_MEMORY;
    return *this;
  }
  result_ = Send(port_, AsPiece(piece));
  return *this;
}

int Field::Finish() {
  return Command(AsPiece(kFieldSeparator)).result_;
}

}  // namespace quintara::zpl
