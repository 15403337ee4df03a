// ESC/POS one-dimensional barcodes (GS k) and 2D symbols (GS ( k).
#include <cstring>

#include "core/c_boundary.h"
#include "core/transfer.h"
#include "escpos/escpos_commands.h"
#include "escpos/receipt_text.h"

using namespace quintara;
using namespace quintara::escpos;

extern "C" QUINTARA_API int PrintBarCode(PrinterHandle handle, int type, const char* data,
                                         int width, int height, int alignment, int hriPosition) {
  return WithPort(handle, {data}, [&](Lease& port) {
    // Looking one byte past the limit is enough to know the text is too long.
    const std::string_view text(data, strnlen(data, kMaxBarCodeText + 1));
    // No command for a text too long: -1, nothing sent.
    int result = Send(port, BarCode(type, text, width, height, alignment, hriPosition));
    NoteTable(handle, 0, result);  // the barcode job starts and ends with ESC @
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

namespace {

bool Within(int value, int low, int high) {
  return value >= low && value <= high;
}

// The caller's bytes, `length` of them; NUL bytes are data like any other.
std::span<const std::uint8_t> DataOf(const char* data, int length) {
  return {reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)};
}

// Sends a justified symbol's commands, then puts the justification back to
// the left, as after every justified command.
template <class... Commands>
int SendJustified(Lease& port, int alignment, const Commands&... commands) {
  int result = Send(port, Justify(alignment), commands...);
  if (result == QUINTARA_OK && alignment != 0) result = Send(port, Justify(0));
  return result;
}

}  // namespace

extern "C" QUINTARA_API int PrintQRCode(PrinterHandle handle, const char* data, int length,
                                        int moduleSize, int errorLevel, int alignment) {
  return WithPort(handle, {data}, [&](Lease& port) -> int {
    if (!Within(length, 1, static_cast<int>(kMaxCommonQrData)) ||
        !Within(moduleSize, 1, kMaxQrModuleSize) || !Within(errorLevel, 0, kMaxQrErrorLevel) ||
        !Within(alignment, 0, 2))
      return QUINTARA_ERROR_ARGUMENT;
    const auto store = SymbolStore(kSymbolQrCommon, DataOf(data, length));
    return SendJustified(port, alignment, QrModel2(),
                         SymbolSetting(kSymbolQrCommon, 0x43, moduleSize),
                         QrErrorLevelCommon(errorLevel), store, SymbolPrint(kSymbolQrCommon));
  });
}

extern "C" QUINTARA_API int PrintPDF417(PrinterHandle handle, const char* data, int length,
                                        int columns, int rows, int moduleWidth, int rowHeight,
                                        int errorLevel, int alignment) {
  return WithPort(handle, {data}, [&](Lease& port) -> int {
    if (!Within(length, 1, static_cast<int>(kMaxPdf417Data)) ||
        !Within(columns, 0, kMaxPdf417Columns) ||
        !(rows == 0 || Within(rows, kMinPdf417Rows, kMaxPdf417Rows)) ||
        !Within(moduleWidth, kMinPdf417Module, kMaxPdf417Module) ||
        !Within(rowHeight, kMinPdf417Module, kMaxPdf417Module) ||
        !Within(errorLevel, 0, kMaxPdf417ErrorLevel) || !Within(alignment, 0, 2))
      return QUINTARA_ERROR_ARGUMENT;
    const auto store = SymbolStore(kSymbolPdf417, DataOf(data, length));
    return SendJustified(port, alignment, SymbolSetting(kSymbolPdf417, 0x41, columns),
                         SymbolSetting(kSymbolPdf417, 0x42, rows),
                         SymbolSetting(kSymbolPdf417, 0x43, moduleWidth),
                         SymbolSetting(kSymbolPdf417, 0x44, rowHeight),
                         Pdf417ErrorLevel(errorLevel), store, SymbolPrint(kSymbolPdf417));
  });
}
