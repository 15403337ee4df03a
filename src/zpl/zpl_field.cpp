/*
 * Builds ZPL commands and writes them to a printer handle, each in one SendPieces call. Field
 * chains these writes: its constructor sends the origin, and Command and Data do nothing once
 * result_ is no longer QUINTARA_OK. Finish sends the separator through Command, so it obeys the
 * same rule and returns the first failure.
 */
#include "zpl/zpl_field.h"

#include <new>

#include "core/registry.h"
#include "core/text_convert.h"

namespace quintara::zpl {

namespace {

constexpr std::string_view kFieldSeparator = "^FS\r\n";

}  // namespace

int SendCommand(PrinterHandle handle, const std::string& command) {
  return SendPieces(handle, {CommandPiece(command)});
}

int WriteFieldOrigin(PrinterHandle handle, int x, int y) {
  return SendCommand(handle, FormatString("^FO%d,%d\r\n", x, y));
}

int WriteFieldData(PrinterHandle handle, const char16_t* text, std::u16string_view prefix) {
  if (text == nullptr) return QUINTARA_ERROR_ARGUMENT;
  std::string piece;
  try {
    std::u16string wide(prefix);
    wide += text;
    piece = "^FD" + WideToAnsi(wide);
  } catch (const std::bad_alloc&) {
    return QUINTARA_ERROR_NO_MEMORY;
  }
  // Outside the try, so QUINTARA_ERROR_NO_MEMORY stands for a failure while building the text,
  // before anything was written.
  return SendPieces(handle, {AsPiece(piece)});
}

Field& Field::Command(Piece piece) {
  if (result_ == QUINTARA_OK) result_ = SendPieces(handle_, {piece});
  return *this;
}

Field& Field::Data(const char16_t* text, std::u16string_view prefix) {
  if (result_ == QUINTARA_OK) result_ = WriteFieldData(handle_, text, prefix);
  return *this;
}

int Field::Finish() {
  return Command(AsPiece(kFieldSeparator)).result_;
}

}  // namespace quintara::zpl
