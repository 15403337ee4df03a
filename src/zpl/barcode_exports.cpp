// ZPL barcode fields. Every symbology is the same field: origin, "^BY" with
// the module width (the symbologies whose row asks for it: all but Aztec,
// QR and Data Matrix), the symbology's own command as its row of the
// language table formats it, the data, the separator. Each export only
// formats its command; the printer encodes the data.
#include "core/c_boundary.h"
#include "languages/formats.h"
#include "languages/zpl.h"
#include "zpl/zpl_field.h"

using namespace quintara;
using namespace quintara::zpl;

namespace {

// The row of a ^B command, named by its letters, whose format is checked
// against the arguments at compile time.
template <class... Args>
struct CheckedRow {
  const languages::zpl::Barcode* row;
  consteval CheckedRow(const char* command) : row(&languages::zpl::Row(command)) {
    if (!languages::FormatTakes<Args...>(row->format))
      throw "the arguments do not fit the row's format";
  }
};

// A formatted ^B command, and whether "^BY" goes before it.
struct BarcodeCommand {
  std::string text;
  bool moduleWidth;
};

template <class... Args>
BarcodeCommand Command(std::type_identity_t<CheckedRow<Args...>> checked, Args... args) {
  return {FormatString(checked.row->format, args...), checked.row->moduleWidth};
}

// A barcode field. No command (an unknown symbology type) refuses with -1
// after the origin and "^BY" went out.
int BarcodeField(Lease& port, int x, int y, int moduleWidth, bool sendsModuleWidth,
                 const std::optional<std::string>& command, const char16_t* data,
                 std::u16string_view dataPrefix = {}) {
  Field field(port, x, y);
  if (sendsModuleWidth) field.Command(FormatString("^BY%d\r\n", moduleWidth));
  if (!command) return field.Refuse(QUINTARA_ERROR_ARGUMENT);
  return field.Command(*command).Finish(data, dataPrefix);
}
int BarcodeField(Lease& port, int x, int y, int moduleWidth, const BarcodeCommand& command,
                 const char16_t* data, std::u16string_view dataPrefix = {}) {
  return BarcodeField(port, x, y, moduleWidth, command.moduleWidth, command.text, data, dataPrefix);
}

// The symbols without a module width take none.
constexpr int kNoModuleWidth = 0;

// The orientation letter of an angle, and a one-character parameter (the
// low byte of its int).
constexpr char Orientation(int degrees) {
  return OrientationLetter(degrees);
}
constexpr char Flag(int value) {
  return static_cast<char>(CharArg(value));
}

// Three layouts are shared by several symbologies, which differ only in the
// command (their exports are the rows at the end):
// ^B5, ^B8, ^B9, ^BE, ^BS: height, print line, line above.
using LinesRow = CheckedRow<char, int, char, char>;
int LinesBarcode(LinesRow row, Lease& port, int x, int y, int orientation, int moduleWidth,
                 int height, int printLine, int lineAbove, const char16_t* data) {
  return BarcodeField(
      port, x, y, moduleWidth,
      Command(row, Orientation(orientation), height, Flag(printLine), Flag(lineAbove)), data);
}

// ^B1, ^B3, ^BP: the check digit comes after the line flags in the
// parameters but second in the command.
using CheckFirstRow = CheckedRow<char, char, int, char, char>;
int CheckFirstBarcode(CheckFirstRow row, Lease& port, int x, int y, int orientation,
                      int moduleWidth, int height, int printLine, int lineAbove, int checkDigit,
                      const char16_t* data) {
  return BarcodeField(port, x, y, moduleWidth,
                      Command(row, Orientation(orientation), Flag(checkDigit), height,
                              Flag(printLine), Flag(lineAbove)),
                      data);
}

// ^BA, ^BU: the check digit last, in parameter order.
using CheckLastRow = CheckedRow<char, int, char, char, char>;
int CheckLastBarcode(CheckLastRow row, Lease& port, int x, int y, int orientation, int moduleWidth,
                     int height, int printLine, int lineAbove, int checkDigit,
                     const char16_t* data) {
  return BarcodeField(port, x, y, moduleWidth,
                      Command(row, Orientation(orientation), height, Flag(printLine),
                              Flag(lineAbove), Flag(checkDigit)),
                      data);
}

}  // namespace

extern "C" QUINTARA_API int ZPL_AztecBarcode(PrinterHandle handle, int x, int y, int orientation,
                                             int magnification, int extendedChannel,
                                             int errorControl, int menuSymbol, int symbolCount,
                                             const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, kNoModuleWidth,
                        Command<char, int, char, int, char, int>(
                            "B0", Orientation(orientation), magnification, Flag(extendedChannel),
                            errorControl, Flag(menuSymbol), symbolCount),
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
    std::optional<BarcodeCommand> command;
    switch (Flag(type)) {
      case '2':
        command = Command<char, int, char, char, char>("B2", Orientation(orientation), height,
                                                       Flag(printLine), Flag(lineAbove),
                                                       Flag(checkDigit));
        break;
      case 'I':
        command = Command<char, int, char, char>("BI", Orientation(orientation), height,
                                                 Flag(printLine), Flag(lineAbove));
        break;
      case 'J':
        command = Command<char, int, char, char>("BJ", Orientation(orientation), height,
                                                 Flag(printLine), Flag(lineAbove));
        break;
      default: break;
    }
    // The three take the module width; an unknown type still sends it.
    if (!command) return BarcodeField(port, x, y, moduleWidth, true, std::nullopt, data);
    return BarcodeField(port, x, y, moduleWidth, *command, data);
  });
}

extern "C" QUINTARA_API int ZPL_BarCode49(PrinterHandle handle, int x, int y, int orientation,
                                          int moduleWidth, int height, int printLine,
                                          int startingMode, const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, moduleWidth,
                        Command<char, int, char, char>("B4", Orientation(orientation), height,
                                                       Flag(printLine), Flag(startingMode)),
                        data);
  });
}

extern "C" QUINTARA_API int ZPL_Pdf417(PrinterHandle handle, int x, int y, int orientation,
                                       int moduleWidth, int rowHeight, int securityLevel,
                                       int columns, int rows, int truncate, const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(
        port, x, y, moduleWidth,
        Command<char, int, int, int, int, char>("B7", Orientation(orientation), rowHeight,
                                                securityLevel, columns, rows, Flag(truncate)),
        data);
  });
}

extern "C" QUINTARA_API int ZPL_BarCode128(PrinterHandle handle, int x, int y, int orientation,
                                           int moduleWidth, int height, int printLine,
                                           int lineAbove, int checkDigit, int mode,
                                           const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, moduleWidth,
                        Command<char, int, char, char, char, char>(
                            "BC", Orientation(orientation), height, Flag(printLine),
                            Flag(lineAbove), Flag(checkDigit), Flag(mode)),
                        data);
  });
}

extern "C" QUINTARA_API int ZPL_MicroPdf417(PrinterHandle handle, int x, int y, int orientation,
                                            int moduleWidth, int height, int mode,
                                            const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, moduleWidth,
                        Command<char, int, int>("BF", Orientation(orientation), height, mode),
                        data);
  });
}

extern "C" QUINTARA_API int ZPL_AnsiCodebar(PrinterHandle handle, int x, int y, int orientation,
                                            int moduleWidth, int height, int printLine,
                                            int lineAbove, int startCharacter, int stopCharacter,
                                            const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, moduleWidth,
                        Command<char, int, char, char, char, char>(
                            "BK", Orientation(orientation), height, Flag(printLine),
                            Flag(lineAbove), Flag(startCharacter), Flag(stopCharacter)),
                        data);
  });
}

extern "C" QUINTARA_API int ZPL_LogMarsBarcode(PrinterHandle handle, int x, int y, int orientation,
                                               int moduleWidth, int height, int lineAbove,
                                               const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(
        port, x, y, moduleWidth,
        Command<char, int, char>("BL", Orientation(orientation), height, Flag(lineAbove)), data);
  });
}

// As in ^B1, the check digit selection comes second in the command.
extern "C" QUINTARA_API int ZPL_MsiBarcode(PrinterHandle handle, int x, int y, int orientation,
                                           int moduleWidth, int height, int printLine,
                                           int lineAbove, int checkDigitSelection,
                                           int checkDigitInLine, const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(port, x, y, moduleWidth,
                        Command<char, char, int, char, char, char>(
                            "BM", Orientation(orientation), Flag(checkDigitSelection), height,
                            Flag(printLine), Flag(lineAbove), Flag(checkDigitInLine)),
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
    return BarcodeField(
        port, x, y, kNoModuleWidth,
        Command<char, int, int, char, char>("BQ", Orientation(orientation), model, magnification,
                                            Flag(errorCorrection), Flag(mask)),
        data, u"QA,");
  });
}

extern "C" QUINTARA_API int ZPL_DataMatrixBarcode(PrinterHandle handle, int x, int y,
                                                  int orientation, int moduleHeight, int quality,
                                                  int columns, int rows, int format,
                                                  int aspectRatio, const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(
        port, x, y, kNoModuleWidth,
        Command<char, int, int, int, int, int, int>("BX", Orientation(orientation), moduleHeight,
                                                    quality, columns, rows, format, aspectRatio),
        data);
  });
}

extern "C" QUINTARA_API int ZPL_PostalBarcode(PrinterHandle handle, int x, int y, int orientation,
                                              int moduleWidth, int height, int printLine,
                                              int lineAbove, int codeType, const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return BarcodeField(
        port, x, y, moduleWidth,
        Command<char, int, char, char, int>("BZ", Orientation(orientation), height, Flag(printLine),
                                            Flag(lineAbove), codeType),
        data);
  });
}

// The members of the three shared layouts, one row each: the export's name
// and its command.
#define LINES_BARCODE(name, command)                                                          \
  extern "C" QUINTARA_API int name(PrinterHandle handle, int x, int y, int orientation,       \
                                   int moduleWidth, int height, int printLine, int lineAbove, \
                                   const char16_t* data) {                                    \
    return WithPort(handle, {data}, [&](Lease& port) {                                        \
      return LinesBarcode(command, port, x, y, orientation, moduleWidth, height, printLine,   \
                          lineAbove, data);                                                   \
    });                                                                                       \
  }
#define CHECK_DIGIT_BARCODE(name, layout, command)                                               \
  extern "C" QUINTARA_API int name(PrinterHandle handle, int x, int y, int orientation,          \
                                   int moduleWidth, int height, int printLine, int lineAbove,    \
                                   int checkDigit, const char16_t* data) {                       \
    return WithPort(handle, {data}, [&](Lease& port) {                                           \
      return layout(command, port, x, y, orientation, moduleWidth, height, printLine, lineAbove, \
                    checkDigit, data);                                                           \
    });                                                                                          \
  }

LINES_BARCODE(ZPL_PlanetCode, "B5")
LINES_BARCODE(ZPL_CodeEan8, "B8")
LINES_BARCODE(ZPL_UpceCode, "B9")
LINES_BARCODE(ZPL_CodeEan13, "BE")
LINES_BARCODE(ZPL_UpcExtensions, "BS")
CHECK_DIGIT_BARCODE(ZPL_BarCode11, CheckFirstBarcode, "B1")
CHECK_DIGIT_BARCODE(ZPL_BarCode39, CheckFirstBarcode, "B3")
CHECK_DIGIT_BARCODE(ZPL_PlesseyBarcode, CheckFirstBarcode, "BP")
CHECK_DIGIT_BARCODE(ZPL_BarCode93, CheckLastBarcode, "BA")
CHECK_DIGIT_BARCODE(ZPL_UpcaBarcode, CheckLastBarcode, "BU")

#undef LINES_BARCODE
#undef CHECK_DIGIT_BARCODE
