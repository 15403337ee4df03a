#include "escpos/receipt_text.h"

#include "quintara.h"

namespace quintara::escpos {

std::shared_ptr<ReceiptText> ReceiptTextOf(PrinterHandle handle) {
  return RegistryReceiptText(handle, [] { return std::make_shared<ReceiptText>(); });
}

void NoteTable(PrinterHandle handle, int table, int result) {
  const bool asNew = table == 0 && result == QUINTARA_OK;
  const std::shared_ptr<ReceiptText> state =
      asNew ? RegistryReceiptText(handle, nullptr) : ReceiptTextOf(handle);
  if (!state || result == QUINTARA_ERROR_ARGUMENT) return;
  std::lock_guard lock(state->mutex);
  state->current = result == QUINTARA_OK ? table : kUnknownTable;
}

}  // namespace quintara::escpos
