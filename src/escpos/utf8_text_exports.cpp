// Receipt text in UTF-8: the library encodes it into the code tables the
// handle's printer has, and remembers which table the printer is in.
#include "core/c_boundary.h"
#include "core/transfer.h"
#include "escpos/escpos_commands.h"
#include "escpos/receipt_text.h"
#include "escpos/text_settings.h"

using namespace quintara;
using namespace quintara::escpos;

extern "C" QUINTARA_API int PrintTextUtf8(PrinterHandle handle, const char* utf8, int alignment,
                                          int size) {
  return WithPort(handle, {utf8}, [&](Lease& port) -> int {
    const std::shared_ptr<ReceiptText> state = ReceiptTextOf(handle);
    if (!state) return QUINTARA_ERROR_HANDLE;  // released since the lease was taken
    std::lock_guard lock(state->mutex);
    const std::string_view input(utf8);
    // ASCII is the same bytes in every table: it goes out as it is, as
    // PrintText sends it, and leaves the table as it was.
    const bool ascii = IsAscii(input);
    std::optional<EncodedText> text;
    if (!ascii) {
      text = EncodeText(input, *state->tables, state->current);
      if (!text) return QUINTARA_ERROR_ARGUMENT;
    }

    int result = Send(port, Justify(alignment), CharacterSize(size));
    if (result != QUINTARA_OK) return result;
    if (ascii) {
      result = Send(port, input);
    } else {
      result = Send(port, text->bytes);
      // A text cut short leaves the printer in a table we cannot know.
      state->current = result == QUINTARA_OK ? text->table : kUnknownTable;
    }
    if (result != QUINTARA_OK) return result;
    // The same resets as PrintText.
    return RestoreTextSettings(port, alignment, size);
  });
}

extern "C" QUINTARA_API int SetPrinterCodeTables(PrinterHandle handle, const char* tables) {
  return WithHandle(handle, {tables}, [&]() -> int {
    std::optional<CodeTableSet> set = CodeTableSet::Parse(tables);
    if (!set) return QUINTARA_ERROR_ARGUMENT;
    auto declared = std::make_shared<const CodeTableSet>(std::move(*set));
    const std::shared_ptr<ReceiptText> state = ReceiptTextOf(handle);
    if (!state) return QUINTARA_ERROR_HANDLE;
    std::lock_guard lock(state->mutex);
    state->tables = std::move(declared);
    return QUINTARA_OK;
  });
}
