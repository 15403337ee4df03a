// ESC/POS text, character and user-defined character exports.
#include <cstring>

#include "core/registry.h"
#include "escpos/escpos_send.h"

using namespace quintara;
using namespace quintara::escpos;

extern "C" QUINTARA_API int PrinterInitialize(PrinterHandle handle) {
  return SendCommand(handle, Initialize());
}

extern "C" QUINTARA_API int PrintAndFeedLine(PrinterHandle handle) {
  return SendCommand(handle, LineFeed());
}

// The handle is tested before the range, so an unusable handle is the error reported even if the
// count is bad too. The limit is what one byte holds: 256 would be cut to 0.
extern "C" QUINTARA_API int FeedLine(PrinterHandle handle, int lines) {
  if (RegistryPort(handle) == nullptr) return QUINTARA_ERROR_HANDLE;
  // Compared as unsigned, so every negative count is out of range too.
  if (static_cast<unsigned>(lines) > static_cast<unsigned>(kMaxFeedLines))
    return QUINTARA_ERROR_ARGUMENT;
  return SendCommand(handle, FeedLines(lines));
}

// A setting made here does not outlast a successful PrintText call, which sends its own alignment
// and ends with the printer at 0.
extern "C" QUINTARA_API int SetAlign(PrinterHandle handle, int alignment) {
  return SendCommand(handle, Justify(alignment));
}

// The low byte of `on` is sent as it is, with no reduction to 0 or 1, so 256 would go out as 0.
extern "C" QUINTARA_API int SetTextBold(PrinterHandle handle, int on) {
  return SendCommand(handle, Emphasis(on));
}

extern "C" QUINTARA_API int SetTextFont(PrinterHandle handle, int font) {
  return SendCommand(handle, Font(font));
}

extern "C" QUINTARA_API int SetTextLineSpace(PrinterHandle handle, int spacing) {
  return SendCommand(handle, LineSpacing(spacing));
}

extern "C" QUINTARA_API int SetCharacterPitch(PrinterHandle handle, int spacing) {
  return SendCommand(handle, CharacterPitch(spacing));
}

extern "C" QUINTARA_API int SetCodePage(PrinterHandle handle, int table) {
  return SendCommand(handle, CodeTable(table));
}

extern "C" QUINTARA_API int SetInternationalCharacter(PrinterHandle handle, int set) {
  return SendCommand(handle, InternationalSet(set));
}

extern "C" QUINTARA_API int SetAbsolutePrintPosition(PrinterHandle handle, int position) {
  return SendCommand(handle, AbsolutePosition(position));
}

// Negative offsets work through two's complement: -10 is 0xFFF6, sent as F6 FF.
extern "C" QUINTARA_API int SetRelativeHorizontal(PrinterHandle handle, int offset) {
  return SendCommand(handle, RelativePosition(offset));
}

extern "C" QUINTARA_API int PrintSelfTest(PrinterHandle handle) {
  return SendCommand(handle, SelfTest());
}

extern "C" QUINTARA_API int DeleteUserDefinedCharacter(PrinterHandle handle, int code) {
  return SendCommand(handle, CancelUserCharacter(code));
}

extern "C" QUINTARA_API int EnableUserDefinedCharacter(PrinterHandle handle, int on) {
  return SendCommand(handle, UserCharacterSet(on));
}

// The caller's bytes must hold everything that follows the three-byte head, since they are passed
// on without being examined. A length of 0 with a non-null pointer is accepted and sends the head
// alone.
extern "C" QUINTARA_API int DefineUserDefinedCharacters(PrinterHandle handle, const void* data,
                                                        int length) {
  return Guarded([&] {
    if (RegistryPort(handle) == nullptr) return int{QUINTARA_ERROR_HANDLE};
    // A negative length has to be refused before the cast to size_t below, where -1 would become a
    // huge count.
    if (data == nullptr || length < 0) return int{QUINTARA_ERROR_ARGUMENT};
    constexpr auto head = DefineUserCharactersHead();
    return SendPieces(handle, {Piece(head), Piece(static_cast<const std::uint8_t*>(data),
                                                  static_cast<std::size_t>(length))});
  });
}

// The text is the only piece sent. No line feed, alignment or size goes with it, so it prints
// under whatever settings are in force.
extern "C" QUINTARA_API int PrintTextS(PrinterHandle handle, const char* text) {
  return Guarded([&] {
    if (RegistryPort(handle) == nullptr) return int{QUINTARA_ERROR_HANDLE};
    if (text == nullptr) return int{QUINTARA_ERROR_ARGUMENT};
    return SendPieces(handle, {AsPiece(text)});
  });
}

// With alignment 1 and size 0x11, the first send is 1B 61 01 00, 1D 21 11 and the text; then 1B 61
// 00 00 and 1D 21 00 follow as two further sends.
extern "C" QUINTARA_API int PrintText(PrinterHandle handle, const char* text, int alignment,
                                      int size) {
  return Guarded([&] {
    if (RegistryPort(handle) == nullptr) return int{QUINTARA_ERROR_HANDLE};
    if (text == nullptr) return int{QUINTARA_ERROR_ARGUMENT};
    const auto justify = Justify(alignment);
    const auto characterSize = CharacterSize(size);
    // Settings go ahead of the text in the same call, and both are sent even when 0, so earlier
    // settings do not affect this text.
    int result = SendPieces(handle, {Piece(justify), Piece(characterSize), AsPiece(text)});
    if (result != QUINTARA_OK) return result;
    // Leave the printer as the text found it: left-justified, normal size.
    // A negative size is not undone (only sizes above 0 count as changed).
    if (alignment != 0) {
      constexpr auto left = Justify(0);
      result = SendPieces(handle, {Piece(left)});
      if (result != QUINTARA_OK) return result;
    }
    // When neither reset is needed, `result` still holds the outcome of the text send.
    if (size > 0) {
      constexpr auto normal = CharacterSize(0);
      result = SendPieces(handle, {Piece(normal)});
    }
    return result;
  });
}
