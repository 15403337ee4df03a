// ESC/POS one-dimensional barcodes (GS k) and 2D symbols (GS ( k).
#include <cstring>

#include "core/c_boundary.h"
#include "core/transfer.h"
#include "escpos/escpos_commands.h"

using namespace quintara;
using namespace quintara::escpos;

extern "C" QUINTARA_API int PrintBarCode(PrinterHandle handle, int type, const char* data,
                                         int width, int height, int alignment, int hriPosition) {
  return WithPort(handle, {data}, [&](Lease& port) {
    // Looking one byte past the limit is enough to know the text is too long.
    const std::string_view text(data, strnlen(data, kMaxBarCodeText + 1));
    // No command for a text too long: -1, nothing sent.
    int result = Send(port, BarCode(type, text, width, height, alignment, hriPosition));
    // As after every justified command, a non-left alignment is reset explicitly.
    if (result == QUINTARA_OK && alignment != 0) result = Send(port, Justify(0));
    return result;
  });
}

namespace {

int SendPdf417(Lease& port, const std::vector<std::uint8_t>& store, int errorCorrection,
               int moduleSize, int rowHeight) {
  return Send(port, Pdf417ModuleWidth(moduleSize), Pdf417RowHeight(rowHeight),
              Pdf417ErrorCorrection(errorCorrection), store, Pdf417Print());
}

int SendQr(Lease& port, const std::vector<std::uint8_t>& store, int errorCorrection,
           int moduleSize) {
  return Send(port, QrModuleSize(moduleSize), QrErrorLevel(errorCorrection), store, QrPrint());
}

}  // namespace

extern "C" QUINTARA_API int PrintSymbol(PrinterHandle handle, int type, const char* data,
                                        int errorCorrection, int moduleSize, int rowHeight,
                                        int alignment) {
  return WithPort(handle, {data}, [&](Lease& port) -> int {
    const std::string_view text(data, strnlen(data, kMaxQrData + 1));
    // The store command is built before anything is sent: data too long for
    // its length field is refused whole (-1), and a store buffer that cannot
    // be obtained surfaces as bad_alloc, which the boundary reports as -4.
    std::optional<std::vector<std::uint8_t>> store;
    if (type == kSymbolPdf417) {
      store = Pdf417Store(text);
    } else if (type == kSymbolQr) {
      store = QrStore(text);
    }
    if ((type == kSymbolPdf417 || type == kSymbolQr) && !store) return QUINTARA_ERROR_ARGUMENT;

    int result = Send(port, Justify(alignment));
    if (result != QUINTARA_OK) return result;
    if (type == kSymbolPdf417) {
      result = SendPdf417(port, *store, errorCorrection, moduleSize, rowHeight);
    } else if (type == kSymbolQr) {
      result = SendQr(port, *store, errorCorrection, moduleSize);
    } else {
      return QUINTARA_ERROR_ARGUMENT;  // the justification has gone out already
    }
    if (result == QUINTARA_OK && alignment != 0) result = Send(port, Justify(0));
    return result;
  });
}
