// ZPL barcode fields. Every symbology is the same field: origin, "^BY" with
// the module width (all but Aztec, QR and Data Matrix), the symbology's own
// command, the data, the separator. Each export only formats its command;
// the printer encodes the data.
#include "core/c_boundary.h"
#include "zpl/zpl_field.h"

using namespace quintara;
using namespace quintara::zpl;

namespace {

// The symbols without a module width take none.
constexpr std::optional<int> kNoModuleWidth = std::nullopt;

// A barcode field. No command (an unknown symbology type) refuses with -1
// after the origin and "^BY" went out.
int BarcodeField(Lease& port, int x, int y, std::optional<int> moduleWidth,
                 const std::optional<std::string>& command, const char16_t* data,
                 std::u16string_view dataPrefix = {}) {
  Field field(port, x, y);
  if (moduleWidth) field.Command(FormatString("^BY%d\r\n", *moduleWidth));
  if (!command) return field.Refuse(QUINTARA_ERROR_ARGUMENT);
  return field.Command(*command).Finish(data, dataPrefix);
}

// Shorthands for the argument lists below.
constexpr char L(int orientation) { return OrientationLetter(orientation); }
constexpr int C(int value) { return CharArg(value); }

// Three layouts are shared by several symbologies, which differ only in the
// command's letter `code` (their exports are the rows at the end):
// ^B5, ^B8, ^B9, ^BE, ^BS: height, print line, line above.
int LinesBarcode(char code, Lease& port, int x, int y, int orientation, int moduleWidth, int height,
                 int printLine, int lineAbove, const char16_t* data) {
  return BarcodeField(
      port, x, y, moduleWidth,
      FormatString("^B%c%c,%d,%c,%c\r\n", code, L(orientation), height, C(printLine), C(lineAbove)),
      data);
}

// ^B1, ^B3, ^BP: the check digit comes after the line flags in the
// parameters but second in the command.
int CheckFirstBarcode(char code, Lease& port, int x, int y, int orientation, int moduleWidth,
                      int height, int printLine, int lineAbove, int checkDigit,
                      const char16_t* data) {
  return BarcodeField(port, x, y, moduleWidth,
                      FormatString("^B%c%c,%c,%d,%c,%c\r\n", code, L(orientation), C(checkDigit),
                                   height, C(printLine), C(lineAbove)),
                      data);
}

// ^BA, ^BU: the check digit last, in parameter order.
int CheckLastBarcode(char code, Lease& port, int x, int y, int orientation, int moduleWidth,
                     int height, int printLine, int lineAbove, int checkDigit,
                     const char16_t* data) {
  return BarcodeField(port, x, y, moduleWidth,
                      FormatString("^B%c%c,%d,%c,%c,%c\r\n", code, L(orientation), height,
                                   C(printLine), C(lineAbove), C(checkDigit)),
                      data);
}

}  // namespace

extern "C" QUINTARA_API int ZPL_AztecBarcode(PrinterHandle handle, int x, int y, int orientation,
                                             int magnification, int extendedChannel,
                                             int errorControl, int menuSymbol, int symbolCount,
                                             const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, kNoModuleWidth,
                        FormatString("^B0%c,%d,%c,%d,%c,%d,0\r\n", L(orientation), magnification,
                                     C(extendedChannel), errorControl, C(menuSymbol), symbolCount),
                        data);
  });
}

// The type comes first: '2' interleaved, 'I' industrial, 'J' standard 2 of 5
// (upper case only); the last two take no check digit.
extern "C" QUINTARA_API int ZPL_BarCode25(PrinterHandle handle, int type, int x, int y,
                                          int orientation, int moduleWidth, int height,
                                          int printLine, int lineAbove, int checkDigit,
                                          const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    std::optional<std::string> command;
    switch (C(type)) {
      case '2':
        command = FormatString("^B2%c,%d,%c,%c,%c\r\n", L(orientation), height, C(printLine),
                               C(lineAbove), C(checkDigit));
        break;
      case 'I':
      case 'J':
        command = FormatString("^B%c%c,%d,%c,%c\r\n", C(type), L(orientation), height, C(printLine),
                               C(lineAbove));
        break;
      default: break;
    }
    return BarcodeField(port, x, y, moduleWidth, command, data);
  });
}

extern "C" QUINTARA_API int ZPL_BarCode49(PrinterHandle handle, int x, int y, int orientation,
                                          int moduleWidth, int height, int printLine,
                                          int startingMode, const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(
        port, x, y, moduleWidth,
        FormatString("^B4%c,%d,%c,%c\r\n", L(orientation), height, C(printLine), C(startingMode)),
        data);
  });
}

extern "C" QUINTARA_API int ZPL_Pdf417(PrinterHandle handle, int x, int y, int orientation,
                                       int moduleWidth, int rowHeight, int securityLevel,
                                       int columns, int rows, int truncate, const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, moduleWidth,
                        FormatString("^B7%c,%d,%d,%d,%d,%c\r\n", L(orientation), rowHeight,
                                     securityLevel, columns, rows, C(truncate)),
                        data);
  });
}

extern "C" QUINTARA_API int ZPL_BarCode128(PrinterHandle handle, int x, int y, int orientation,
                                           int moduleWidth, int height, int printLine,
                                           int lineAbove, int checkDigit, int mode,
                                           const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, moduleWidth,
                        FormatString("^BC%c,%d,%c,%c,%c,%c\r\n", L(orientation), height,
                                     C(printLine), C(lineAbove), C(checkDigit), C(mode)),
                        data);
  });
}

extern "C" QUINTARA_API int ZPL_MicroPdf417(PrinterHandle handle, int x, int y, int orientation,
                                            int moduleWidth, int height, int mode,
                                            const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, moduleWidth,
                        FormatString("^BF%c,%d,%d\r\n", L(orientation), height, mode), data);
  });
}

extern "C" QUINTARA_API int ZPL_AnsiCodebar(PrinterHandle handle, int x, int y, int orientation,
                                            int moduleWidth, int height, int printLine,
                                            int lineAbove, int startCharacter, int stopCharacter,
                                            const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(
        port, x, y, moduleWidth,
        FormatString("^BK%c,N,%d,%c,%c,%c,%c\r\n", L(orientation), height, C(printLine),
                     C(lineAbove), C(startCharacter), C(stopCharacter)),
        data);
  });
}

extern "C" QUINTARA_API int ZPL_LogMarsBarcode(PrinterHandle handle, int x, int y, int orientation,
                                               int moduleWidth, int height, int lineAbove,
                                               const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, moduleWidth,
                        FormatString("^BL%c,%d,%c\r\n", L(orientation), height, C(lineAbove)),
                        data);
  });
}

// As in ^B1, the check digit selection comes second in the command.
extern "C" QUINTARA_API int ZPL_MsiBarcode(PrinterHandle handle, int x, int y, int orientation,
                                           int moduleWidth, int height, int printLine,
                                           int lineAbove, int checkDigitSelection,
                                           int checkDigitInLine, const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(
        port, x, y, moduleWidth,
        FormatString("^BM%c,%c,%d,%c,%c,%c\r\n", L(orientation), C(checkDigitSelection), height,
                     C(printLine), C(lineAbove), C(checkDigitInLine)),
        data);
  });
}

// The eighth argument has no effect; the data always starts with "QA,"
// whatever error correction goes into ^BQ.
extern "C" QUINTARA_API int ZPL_QRCode(PrinterHandle handle, int x, int y, int orientation,
                                       int model, int magnification, int errorCorrection,
                                       int unused, int mask, const char16_t* data) {
  (void)unused;
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, kNoModuleWidth,
                        FormatString("^BQ%c,%d,%d,%c,%c\r\n", L(orientation), model, magnification,
                                     C(errorCorrection), C(mask)),
                        data, u"QA,");
  });
}

extern "C" QUINTARA_API int ZPL_DataMatrixBarcode(PrinterHandle handle, int x, int y,
                                                  int orientation, int moduleHeight, int quality,
                                                  int columns, int rows, int format,
                                                  int aspectRatio, const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, kNoModuleWidth,
                        FormatString("^BX%c,%d,%d,%d,%d,%d,~,%d\r\n", L(orientation), moduleHeight,
                                     quality, columns, rows, format, aspectRatio),
                        data);
  });
}

extern "C" QUINTARA_API int ZPL_PostalBarcode(PrinterHandle handle, int x, int y, int orientation,
                                              int moduleWidth, int height, int printLine,
                                              int lineAbove, int codeType, const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, moduleWidth,
                        FormatString("^BZ%c,%d,%c,%c,%d\r\n", L(orientation), height, C(printLine),
                                     C(lineAbove), codeType),
                        data);
  });
}

// The members of the three shared layouts, one row each: the export's name
// and its command letter.
#define LINES_BARCODE(name, code)                                                             \
  extern "C" QUINTARA_API int name(PrinterHandle handle, int x, int y, int orientation,       \
                                   int moduleWidth, int height, int printLine, int lineAbove, \
                                   const char16_t* data) {                                    \
    return WithPort(handle, {data}, [&](Lease& port) {                                        \
      return LinesBarcode(code, port, x, y, orientation, moduleWidth, height, printLine,      \
                          lineAbove, data);                                                   \
    });                                                                                       \
  }
#define CHECK_DIGIT_BARCODE(name, layout, code)                                               \
  extern "C" QUINTARA_API int name(PrinterHandle handle, int x, int y, int orientation,       \
                                   int moduleWidth, int height, int printLine, int lineAbove, \
                                   int checkDigit, const char16_t* data) {                    \
    return WithPort(handle, {data}, [&](Lease& port) {                                        \
      return layout(code, port, x, y, orientation, moduleWidth, height, printLine, lineAbove, \
                    checkDigit, data);                                                        \
    });                                                                                       \
  }

LINES_BARCODE(ZPL_PlanetCode, '5')
LINES_BARCODE(ZPL_CodeEan8, '8')
LINES_BARCODE(ZPL_UpceCode, '9')
LINES_BARCODE(ZPL_CodeEan13, 'E')
LINES_BARCODE(ZPL_UpcExtensions, 'S')
CHECK_DIGIT_BARCODE(ZPL_BarCode11, CheckFirstBarcode, '1')
CHECK_DIGIT_BARCODE(ZPL_BarCode39, CheckFirstBarcode, '3')
CHECK_DIGIT_BARCODE(ZPL_PlesseyBarcode, CheckFirstBarcode, 'P')
CHECK_DIGIT_BARCODE(ZPL_BarCode93, CheckLastBarcode, 'A')
CHECK_DIGIT_BARCODE(ZPL_UpcaBarcode, CheckLastBarcode, 'U')

#undef LINES_BARCODE
#undef CHECK_DIGIT_BARCODE
