// CPCL text, barcodes and 2D symbols: the commands that carry caller text.
//
// Printable texts arrive as UTF-16 and travel in the narrow code page. Each
// is converted before anything is sent, so a conversion that runs out of
// memory (-4) never leaves half a command on the printer.
#include <string_view>

#include "base/text_convert.h"
#include "core/c_boundary.h"
#include "core/transfer.h"
#include "cpcl/cpcl_lines.h"

using namespace quintara;
using namespace quintara::cpcl;

extern "C" QUINTARA_API int CPCL_AddText(PrinterHandle handle, int rotation, const char* font,
                                         int size, int x, int y, const char16_t* text) {
  return WithPort(handle, {font, text}, [&](Lease& port) {
    const auto head = TextHead(rotation, font, size, x, y);
    if (!head) return int{QUINTARA_ERROR_ARGUMENT};
    const std::string converted = WideToAnsi(std::u16string_view(text));
    return Send(port, head, converted, kLineEnd);
  });
}

extern "C" QUINTARA_API int CPCL_AddBarCode(PrinterHandle handle, int vertical, int type, int width,
                                            int ratio, int height, int x, int y,
                                            const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    auto line = BarCodeHead(vertical, type, width, ratio, height, x, y);
    if (!line) return int{QUINTARA_ERROR_ARGUMENT};
    // One line in one write, however long the data makes it; the data is
    // appended rather than formatted, so every byte of it arrives.
    line->append(WideToAnsi(std::u16string_view(data))).append(kLineEnd);
    return Send(port, line);
  });
}

extern "C" QUINTARA_API int CPCL_AddBarCodeText(PrinterHandle handle, int on, int font, int size,
                                                int offset) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, BarCodeTextLine(on, font, size, offset)); });
}

extern "C" QUINTARA_API int CPCL_AddQRCode(PrinterHandle handle, int vertical, int x, int y,
                                           int model, int unit, int level, const char16_t* text) {
  return WithPort(handle, {text}, [&](Lease& port) {
    const auto head = QrHead(vertical, x, y, model, unit, level);
    if (!head) return int{QUINTARA_ERROR_ARGUMENT};
    const std::string converted = WideToAnsi(std::u16string_view(text));
    return Send(port, head, converted, kQrEnd);
  });
}

extern "C" QUINTARA_API int CPCL_AddPDF417(PrinterHandle handle, int vertical, int x, int y,
                                           int moduleWidth, int moduleHeight, int columns,
                                           int security, const char16_t* text) {
  return WithPort(handle, {text}, [&](Lease& port) {
    const std::string converted = WideToAnsi(std::u16string_view(text));
    return Send(
        port, Pdf417Block(vertical, x, y, moduleWidth, moduleHeight, columns, security, converted));
  });
}
