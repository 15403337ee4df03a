// What a handle remembers about its receipt text: the code tables its
// printer has (SetPrinterCodeTables; the common numbering until then) and
// the table the printer has selected, which the commands that select or
// reset a table keep up to date.
#pragma once

#include <memory>
#include <mutex>

#include "core/registry.h"
#include "escpos/code_table_set.h"
#include "escpos/text_encoder.h"

namespace quintara {

struct ReceiptText {
  // Held for a whole text call, so that two calls on one handle keep the
  // printer's table in step with what each of them sent.
  std::mutex mutex;
  std::shared_ptr<const escpos::CodeTableSet> tables = escpos::CodeTableSet::Common();
  int current = 0;  // the printer's table after ESC @
};

namespace escpos {

// The handle's state, made on first use; nullptr for an unknown handle.
std::shared_ptr<ReceiptText> ReceiptTextOf(PrinterHandle handle);

// Records the table a command has left the printer in; `result` is the
// command's result, and any failure makes the table unknown (some of the
// command may have gone out), except -1, which these commands return only
// before they send anything. A handle without a state yet gets one unless
// the table is 0, which a new state starts from anyway.
void NoteTable(PrinterHandle handle, int table, int result);

}  // namespace escpos
}  // namespace quintara
