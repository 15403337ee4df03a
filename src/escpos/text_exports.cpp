// ESC/POS text, character and user-defined character exports.
#include <cstring>

#include "core/c_boundary.h"
#include "core/transfer.h"
#include "escpos/escpos_commands.h"
#include "escpos/receipt_text.h"
#include "escpos/text_settings.h"

using namespace quintara;
using namespace quintara::escpos;

// The outcome is handed to NoteTable on failure as well as on success, so that call must stay
// ahead of the return, inside the lease.
extern "C" QUINTARA_API int PrinterInitialize(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) {
    const int result = Send(port, Initialize());
    NoteTable(handle, 0, result);  // ESC @ selects table 0
    return result;
  });
}

extern "C" QUINTARA_API int PrintAndFeedLine(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, LineFeed()); });
}

extern "C" QUINTARA_API int FeedLine(PrinterHandle handle, int lines) {
  return WithPort(handle, {}, [&](Lease& port) -> int {
    // Compared as unsigned, so every negative count is out of range too.
    if (static_cast<unsigned>(lines) > static_cast<unsigned>(kMaxFeedLines))
      return QUINTARA_ERROR_ARGUMENT;
    // Zero is within range and is still sent.
    return Send(port, FeedLines(lines));
  });
}

// The alignment goes to the command builder without a range check here. It governs PrintTextS, but
// not PrintText, which sends its own justification first and, when that was not 0, goes back to
// left afterwards.
extern "C" QUINTARA_API int SetAlign(PrinterHandle handle, int alignment) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, Justify(alignment)); });
}

extern "C" QUINTARA_API int SetTextBold(PrinterHandle handle, int on) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, Emphasis(on)); });
}

extern "C" QUINTARA_API int SetTextFont(PrinterHandle handle, int font) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, Font(font)); });
}

extern "C" QUINTARA_API int SetTextLineSpace(PrinterHandle handle, int spacing) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, LineSpacing(spacing)); });
}

extern "C" QUINTARA_API int SetCharacterPitch(PrinterHandle handle, int spacing) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, CharacterPitch(spacing)); });
}

extern "C" QUINTARA_API int SetCodePage(PrinterHandle handle, int table) {
  return WithPort(handle, {}, [&](Lease& port) {
    const int result = Send(port, CodeTable(table));
    // Noted in the form Low(table) gives, not as the caller's int, and only after the send,
    // because NoteTable takes its result.
    NoteTable(handle, Low(table), result);
    return result;
  });
}

extern "C" QUINTARA_API int SetInternationalCharacter(PrinterHandle handle, int set) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, InternationalSet(set)); });
}

extern "C" QUINTARA_API int SetAbsolutePrintPosition(PrinterHandle handle, int position) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, AbsolutePosition(position)); });
}

extern "C" QUINTARA_API int SetRelativeHorizontal(PrinterHandle handle, int offset) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, RelativePosition(offset)); });
}

extern "C" QUINTARA_API int PrintSelfTest(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, SelfTest()); });
}

extern "C" QUINTARA_API int DeleteUserDefinedCharacter(PrinterHandle handle, int code) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, CancelUserCharacter(code)); });
}

extern "C" QUINTARA_API int EnableUserDefinedCharacter(PrinterHandle handle, int on) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, UserCharacterSet(on)); });
}

extern "C" QUINTARA_API int DefineUserDefinedCharacters(PrinterHandle handle, const void* data,
                                                        int length) {
  return WithPort(handle, {data}, [&](Lease& port) -> int {
    // Checked before the cast below, where -1 would become the largest std::size_t. A length of 0
    // passes and sends the head with no data.
    if (length < 0) return QUINTARA_ERROR_ARGUMENT;
    // The head takes no arguments, so whatever varies in the command has to be in the caller's
    // bytes.
    constexpr auto head = DefineUserCharactersHead();
    return Send(port, head,
                Piece(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)));
  });
}

// Sends the caller's bytes alone: no encoding, no justification or size, and no reset afterwards,
// so the text prints with the settings already in force.
extern "C" QUINTARA_API int PrintTextS(PrinterHandle handle, const char* text) {
  return WithPort(handle, {text}, [&](Lease& port) { return Send(port, text); });
}

extern "C" QUINTARA_API int PrintText(PrinterHandle handle, const char* text, int alignment,
                                      int size) {
  return WithPort(handle, {text}, [&](Lease& port) {
    // Settings and text go in one Send; if it fails, the resets are not tried and the printer may
    // keep the new settings.
    int result = Send(port, Justify(alignment), CharacterSize(size), text);
    if (result != QUINTARA_OK) return result;
    // With alignment 1 and size 0 this sends only the justification reset; with both 0 it sends
    // nothing. A failure here is returned even though the text was sent.
    return RestoreTextSettings(port, alignment, size);
  });
}
