// ESC/POS one-dimensional barcodes (GS k) and 2D symbols (GS ( k).
#include <cstring>

#include "core/registry.h"
#include "escpos/escpos_send.h"

using namespace quintara;
using namespace quintara::escpos;

extern "C" QUINTARA_API int PrintBarCode(PrinterHandle handle, int type, const char* data, int width,
                                         int height, int alignment, int hriPosition) {
  return Guarded([&] {
    if (RegistryPort(handle) == nullptr) return int{QUINTARA_ERROR_HANDLE};
    if (data == nullptr) return int{QUINTARA_ERROR_ARGUMENT};
    // Looking one byte past the limit is enough to know the text is too long.
    const std::string_view text(data, strnlen(data, kMaxBarCodeText + 1));
    const auto command = BarCode(type, text, width, height, alignment, hriPosition);
    if (!command) return int{QUINTARA_ERROR_ARGUMENT};
    int result = SendPieces(handle, {command->view()});
    // As after every justified command, a non-left alignment is reset explicitly.
    if (result == QUINTARA_OK && alignment != 0) {
      constexpr auto left = Justify(0);
      result = SendPieces(handle, {Piece(left)});
    }
    return result;
  });
}

namespace {

int SendPdf417(PrinterHandle handle, const std::vector<std::uint8_t>& store, int errorCorrection,
               int moduleSize, int rowHeight) {
  constexpr auto print = Pdf417Print();
  const auto width = Pdf417ModuleWidth(moduleSize);
  const auto rows = Pdf417RowHeight(rowHeight);
  const auto correction = Pdf417ErrorCorrection(errorCorrection);
  return SendPieces(handle, {Piece(width), Piece(rows), Piece(correction), Piece(store),
                             Piece(print)});
}

int SendQr(PrinterHandle handle, const std::vector<std::uint8_t>& store, int errorCorrection,
           int moduleSize) {
  constexpr auto print = QrPrint();
  const auto size = QrModuleSize(moduleSize);
  const auto level = QrErrorLevel(errorCorrection);
  return SendPieces(handle, {Piece(size), Piece(level), Piece(store), Piece(print)});
}

}  // namespace

extern "C" QUINTARA_API int PrintSymbol(PrinterHandle handle, int type, const char* data,
                                        int errorCorrection, int moduleSize, int rowHeight,
                                        int alignment) {
  return Guarded([&] {
    if (RegistryPort(handle) == nullptr) return int{QUINTARA_ERROR_HANDLE};
    if (data == nullptr) return int{QUINTARA_ERROR_ARGUMENT};
    const std::string_view text(data, strnlen(data, kMaxQrData + 1));
    // The store command is built before anything is sent: data too long for
    // its length field is refused whole (-1), and a store buffer that cannot
    // be obtained surfaces as bad_alloc, which Guarded reports as -4.
    std::optional<std::vector<std::uint8_t>> store;
    if (type == kSymbolPdf417) {
      store = Pdf417Store(text);
    } else if (type == kSymbolQr) {
      store = QrStore(text);
    }
    if ((type == kSymbolPdf417 || type == kSymbolQr) && !store) return int{QUINTARA_ERROR_ARGUMENT};

    const auto justify = Justify(alignment);
    int result = SendPieces(handle, {Piece(justify)});
    if (result != QUINTARA_OK) return result;
    if (type == kSymbolPdf417) {
      result = SendPdf417(handle, *store, errorCorrection, moduleSize, rowHeight);
    } else if (type == kSymbolQr) {
      result = SendQr(handle, *store, errorCorrection, moduleSize);
    } else {
      return int{QUINTARA_ERROR_ARGUMENT};  // the justification has gone out already
    }
    if (result == QUINTARA_OK && alignment != 0) {
      constexpr auto left = Justify(0);
      result = SendPieces(handle, {Piece(left)});
    }
    return result;
  });
}
