// TSPL barcodes and 2D symbols. The printer encodes the symbols; the library
// picks the keywords and letters from its tables (an index outside a table
// is -1, nothing sent) and tests the other arguments the rows name.
#include "core/c_boundary.h"
#include "core/transfer.h"
#include "tspl/tspl_commands.h"

using namespace quintara;
using namespace quintara::tspl;

extern "C" QUINTARA_API int TSPL_BarCode(PrinterHandle handle, int x, int y, int type,
                                         const char* content, int height, int readable,
                                         int rotation, int narrow, int wide) {
  return WithPort(handle, {}, [&](Lease& port) {
    const std::optional<const char*> keyword = BarCodeKeyword(type);
    const std::optional<int> degrees = Lookup(kRotations, rotation);
    LineOf<kBarCode> line;
    if (keyword && degrees)
      line = Format<kBarCode>(x, y, *keyword, height, readable, *degrees, narrow, wide, content);
    return Send(port, line);
  });
}

extern "C" QUINTARA_API int TSPL_QrCode(PrinterHandle handle, int x, int y, int cellWidth,
                                        int level, int mode, int rotation, int model, int mask,
                                        const char* content) {
  return WithPort(handle, {}, [&](Lease& port) {
    const std::optional<char> levelLetter = Lookup(kQrLevels, level);
    const std::optional<int> degrees = Lookup(kRotations, rotation);
    const std::optional<const char*> modelText = Lookup(kQrModels, model);
    const std::optional<char> modeLetter = Lookup(kQrModes, mode);
    LineOf<kQrCode> line;
    if (levelLetter && degrees && modelText && modeLetter)
      line = Format<kQrCode>(x, y, *levelLetter, cellWidth, *modeLetter, *degrees, *modelText, mask,
                             content);
    return Send(port, line);
  });
}

extern "C" QUINTARA_API int TSPL_PDF417(PrinterHandle handle, int x, int y, int width, int height,
                                        int rotation, const char* options, const char* content) {
  // The rotation is written as given: PDF417 takes degrees, not an index.
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, Format<kPdf417>(x, y, width, height, rotation, options, content));
  });
}

extern "C" QUINTARA_API int TSPL_Dmatrix(PrinterHandle handle, int x, int y, int width, int height,
                                         const char* content, int moduleSize, int rows,
                                         int columns) {
  return WithPort(handle, {content}, [&](Lease& port) {
    const auto head = Format<kDmatrixHead>(x, y, width, height, moduleSize, rows, columns);
    return Send(port, head, content, kCloseQuote);
  });
}
