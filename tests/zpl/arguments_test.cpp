// Every ZPL export with a handle that is not registered, and every text or
// buffer pointer left NULL, as contract rows: the exact code, and nothing
// sent.
#include <gtest/gtest.h>

#include "support/contract_table.h"
#include "zpl_pieces.h"

namespace quintara::testing::zpl {
namespace {

// Each export once with arguments that are otherwise valid; what each sends
// is tested with its family.
const std::vector<ContractRow>& EveryExport() {
  // Gives ZPL_HostStatusReturn a pointer that is not NULL, so its row cannot be answered with the
  // -1 that a NULL buffer gets. It is static for two reasons: the lambda can then name it without
  // a capture, and it still exists when the row runs, which is after this function has returned.
  static char reply[200];
  // The arguments after the handle are chosen to give an export no reason of its own to refuse, so
  // that the -2 can only come from the handle. Keep that in mind when adding a row: a NULL text or
  // an unknown type here would mix two errors, and a failure would no longer say which test came
  // first. The image path is the exception that costs nothing, since a bad handle has to be
  // answered before the file matters. HandleChecksOnly gives a row no expected text; the pieces of
  // a successful call belong in the tests of that export's family.
  static const std::vector<ContractRow> rows = {
      {"ZPL_StartFormat", [](auto h) { return ZPL_StartFormat(h); }, HandleChecksOnly()},
      {"ZPL_EndFormat", [](auto h) { return ZPL_EndFormat(h); }, HandleChecksOnly()},
      {"ZPL_FieldHexadecimalIndicator",
       [](auto h) { return ZPL_FieldHexadecimalIndicator(h, '_'); }, HandleChecksOnly()},
      {"ZPL_SetUserFontName", [](auto h) { return ZPL_SetUserFontName(h, u"R:F.TTF", 'A'); },
       HandleChecksOnly()},
      {"ZPL_Text", [](auto h) { return ZPL_Text(h, 0, 0, 0, 0, 1, 1, u"t"); }, HandleChecksOnly()},
      {"ZPL_ScalableFontText",
       [](auto h) { return ZPL_ScalableFontText(h, 0, 0, '0', 0, 1, 1, u"t"); },
       HandleChecksOnly()},
      {"ZPL_Text_Block", [](auto h) { return ZPL_Text_Block(h, 0, 0, 0, 0, 1, 1, 1, 1, u"t"); },
       HandleChecksOnly()},
      {"ZPL_AztecBarcode",
       [](auto h) { return ZPL_AztecBarcode(h, 0, 0, 0, 1, 'N', 0, 'N', 1, u"1"); },
       HandleChecksOnly()},
      {"ZPL_BarCode11", [](auto h) { return ZPL_BarCode11(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_BarCode25",
       [](auto h) { return ZPL_BarCode25(h, 'I', 0, 0, 0, 2, 9, 'Y', 'N', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_BarCode39", [](auto h) { return ZPL_BarCode39(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_BarCode49", [](auto h) { return ZPL_BarCode49(h, 0, 0, 0, 2, 9, 'Y', 'A', u"1"); },
       HandleChecksOnly()},
      {"ZPL_PlanetCode", [](auto h) { return ZPL_PlanetCode(h, 0, 0, 0, 2, 9, 'Y', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_Pdf417", [](auto h) { return ZPL_Pdf417(h, 0, 0, 0, 2, 9, 1, 2, 3, 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_CodeEan8", [](auto h) { return ZPL_CodeEan8(h, 0, 0, 0, 2, 9, 'Y', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_UpceCode", [](auto h) { return ZPL_UpceCode(h, 0, 0, 0, 2, 9, 'Y', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_BarCode93", [](auto h) { return ZPL_BarCode93(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_BarCode128",
       [](auto h) { return ZPL_BarCode128(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_CodeEan13", [](auto h) { return ZPL_CodeEan13(h, 0, 0, 0, 2, 9, 'Y', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_MicroPdf417", [](auto h) { return ZPL_MicroPdf417(h, 0, 0, 0, 2, 9, 1, u"1"); },
       HandleChecksOnly()},
      {"ZPL_AnsiCodebar",
       [](auto h) { return ZPL_AnsiCodebar(h, 0, 0, 0, 2, 9, 'Y', 'N', 'A', 'B', u"1"); },
       HandleChecksOnly()},
      {"ZPL_LogMarsBarcode", [](auto h) { return ZPL_LogMarsBarcode(h, 0, 0, 0, 2, 9, 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_MsiBarcode",
       [](auto h) { return ZPL_MsiBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 'A', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_PlesseyBarcode",
       [](auto h) { return ZPL_PlesseyBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_QRCode", [](auto h) { return ZPL_QRCode(h, 0, 0, 0, 2, 5, 'Q', 0, '7', u"1"); },
       HandleChecksOnly()},
      {"ZPL_UpcExtensions",
       [](auto h) { return ZPL_UpcExtensions(h, 0, 0, 0, 2, 9, 'Y', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_UpcaBarcode",
       [](auto h) { return ZPL_UpcaBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', u"1"); },
       HandleChecksOnly()},
      {"ZPL_DataMatrixBarcode",
       [](auto h) { return ZPL_DataMatrixBarcode(h, 0, 0, 0, 4, 200, 0, 0, 6, 1, u"1"); },
       HandleChecksOnly()},
      {"ZPL_PostalBarcode",
       [](auto h) { return ZPL_PostalBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 0, u"1"); },
       HandleChecksOnly()},
      {"ZPL_GraphicBox", [](auto h) { return ZPL_GraphicBox(h, 0, 0, 9, 9, 1, 0); },
       HandleChecksOnly()},
      {"ZPL_GraphicCircle", [](auto h) { return ZPL_GraphicCircle(h, 0, 0, 9, 1); },
       HandleChecksOnly()},
      {"ZPL_GraphicDiagonalLine",
       [](auto h) { return ZPL_GraphicDiagonalLine(h, 0, 0, 'R', 9, 9, 1); }, HandleChecksOnly()},
      {"ZPL_GraphicEllipse", [](auto h) { return ZPL_GraphicEllipse(h, 0, 0, 9, 9, 1); },
       HandleChecksOnly()},
      {"ZPL_GraphicSymbol", [](auto h) { return ZPL_GraphicSymbol(h, 0, 0, 0, 9, 9, 'A'); },
       HandleChecksOnly()},
      {"ZPL_PrintImage", [](auto h) { return ZPL_PrintImage(h, 0, 0, u"/nonexistent.png"); },
       HandleChecksOnly()},
      {"ZPL_SetChangeFontEncoding", [](auto h) { return ZPL_SetChangeFontEncoding(h, 28); },
       HandleChecksOnly()},
      {"ZPL_SetChangeCaret", [](auto h) { return ZPL_SetChangeCaret(h, '^'); }, HandleChecksOnly()},
      {"ZPL_SetChangeDelimiter", [](auto h) { return ZPL_SetChangeDelimiter(h, ','); },
       HandleChecksOnly()},
      {"ZPL_SetChangeDefaultFont", [](auto h) { return ZPL_SetChangeDefaultFont(h, 'A', 9, 5); },
       HandleChecksOnly()},
      {"ZPL_SetChangeTilde", [](auto h) { return ZPL_SetChangeTilde(h, '~'); }, HandleChecksOnly()},
      {"ZPL_HostStatusReturn", [](auto h) { return ZPL_HostStatusReturn(h, reply); },
       HandleChecksOnly()},
      {"ZPL_SetMediaSensorCalibration", [](auto h) { return ZPL_SetMediaSensorCalibration(h); },
       HandleChecksOnly()},
      {"ZPL_SetDiagnosticsMode", [](auto h) { return ZPL_SetDiagnosticsMode(h, 1); },
       HandleChecksOnly()},
      {"ZPL_SetPowerOnReset", [](auto h) { return ZPL_SetPowerOnReset(h); }, HandleChecksOnly()},
      {"ZPL_SetLabelHome", [](auto h) { return ZPL_SetLabelHome(h, 0, 0); }, HandleChecksOnly()},
      {"ZPL_SetLabelLength", [](auto h) { return ZPL_SetLabelLength(h, 100); }, HandleChecksOnly()},
      {"ZPL_SetLabelReversePrint", [](auto h) { return ZPL_SetLabelReversePrint(h, 'N'); },
       HandleChecksOnly()},
      {"ZPL_SetLabelShift", [](auto h) { return ZPL_SetLabelShift(h, 0); }, HandleChecksOnly()},
      {"ZPL_SetLabelTop", [](auto h) { return ZPL_SetLabelTop(h, 0); }, HandleChecksOnly()},
      {"ZPL_SetPrintMode", [](auto h) { return ZPL_SetPrintMode(h, 'T', 'N'); },
       HandleChecksOnly()},
      {"ZPL_SetMediaTracking", [](auto h) { return ZPL_SetMediaTracking(h, 'Y', 0); },
       HandleChecksOnly()},
      {"ZPL_SetMediaType", [](auto h) { return ZPL_SetMediaType(h, 'D'); }, HandleChecksOnly()},
      {"ZPL_SlewToHomePosition", [](auto h) { return ZPL_SlewToHomePosition(h, 1); },
       HandleChecksOnly()},
      {"ZPL_SetPrintingMirrorImage", [](auto h) { return ZPL_SetPrintingMirrorImage(h, 'N'); },
       HandleChecksOnly()},
      {"ZPL_SetPrintOrientation", [](auto h) { return ZPL_SetPrintOrientation(h, 0); },
       HandleChecksOnly()},
      {"ZPL_SetPrintQuantity", [](auto h) { return ZPL_SetPrintQuantity(h, 1, 0, 1, 'N'); },
       HandleChecksOnly()},
      {"ZPL_SetPrintRate", [](auto h) { return ZPL_SetPrintRate(h, 4, 4, 4); }, HandleChecksOnly()},
      {"ZPL_SetPrintWidth", [](auto h) { return ZPL_SetPrintWidth(h, 812); }, HandleChecksOnly()},
      {"ZPL_SetSerialCommunications",
       [](auto h) { return ZPL_SetSerialCommunications(h, 9600, 8, 'N', 1, 'X'); },
       HandleChecksOnly()},
      {"ZPL_SetPrintDarkness", [](auto h) { return ZPL_SetPrintDarkness(h, 15); },
       HandleChecksOnly()},
      {"ZPL_SetSerializationField",
       [](auto h) { return ZPL_SetSerializationField(h, 0, 0, u"d", u"1", u"1"); },
       HandleChecksOnly()},
      {"ZPL_SetTearOffAdjustPosition", [](auto h) { return ZPL_SetTearOffAdjustPosition(h, 0); },
       HandleChecksOnly()},
  };
  // The same static vector goes out by reference on each call, so the size test and the contract
  // table below look at the same rows, and a caller may keep pointers into it until the program
  // ends.
  return rows;
}

// Guards against a row being dropped or an export being added without one. The test knows only the
// number of rows, not the list of exports, so whoever adds an export has to add its row above and
// raise the number here in the same change: a 63rd export means a 63rd row and 63u.
TEST(ZplArguments, EveryExportIsInTheTable) {
  // The literal is unsigned because size() is; a plain 62 would make the macro compare a signed
  // with an unsigned value, which many compilers warn about.
  ASSERT_EQ(EveryExport().size(), 62u);
}

// An unknown handle, NULL and a handle without a port are each -2.
QUINTARA_CONTRACT_TABLE(ZplHandle, EveryExport, Pieces::kWrites);

// A NULL text or buffer is -1, and nothing is written or read; an unknown
// handle is still answered first.
const std::vector<ContractRow>& NullPointerRows() {
  // These rows depend on the pointer being tested before the first write, not merely before it is
  // used. The row for ZPL_BarCode25 shows the difference: type x alone also returns -1, but only
  // after the field origin and ^BY have gone out, so the NULL data must be found earlier for the
  // port to stay empty. ZPL_SetSerializationField has one row for each of its three pointers, with
  // the other two valid. A mask that cannot be converted fails after origin and data are written,
  // whereas a NULL mask must leave nothing behind.
  static const std::vector<ContractRow> rows = {
      {"ZPL_SetUserFontName", [](auto h) { return ZPL_SetUserFontName(h, nullptr, 'A'); },
       Refused()},
      {"ZPL_Text", [](auto h) { return ZPL_Text(h, 0, 0, 0, 0, 1, 1, nullptr); }, Refused()},
      {"ZPL_Text with a bad font too",
       [](auto h) { return ZPL_Text(h, 0, 0, 99, 0, 1, 1, nullptr); }, Refused()},
      {"ZPL_ScalableFontText",
       [](auto h) { return ZPL_ScalableFontText(h, 0, 0, '0', 0, 1, 1, nullptr); }, Refused()},
      {"ZPL_Text_Block", [](auto h) { return ZPL_Text_Block(h, 0, 0, 0, 0, 1, 1, 1, 1, nullptr); },
       Refused()},
      {"ZPL_BarCode128",
       [](auto h) { return ZPL_BarCode128(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', 'N', nullptr); },
       Refused()},
      {"ZPL_BarCode25 with a bad type too",
       [](auto h) { return ZPL_BarCode25(h, 'x', 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); },
       Refused()},
      {"ZPL_QRCode", [](auto h) { return ZPL_QRCode(h, 0, 0, 0, 2, 5, 'Q', 0, '7', nullptr); },
       Refused()},
      {"ZPL_DataMatrixBarcode",
       [](auto h) { return ZPL_DataMatrixBarcode(h, 0, 0, 0, 4, 200, 0, 0, 6, 1, nullptr); },
       Refused()},
      {"ZPL_PrintImage", [](auto h) { return ZPL_PrintImage(h, 0, 0, nullptr); }, Refused()},
      {"ZPL_HostStatusReturn", [](auto h) { return ZPL_HostStatusReturn(h, nullptr); }, Refused()},
      {"ZPL_SetSerializationField mask",
       [](auto h) { return ZPL_SetSerializationField(h, 0, 0, nullptr, u"1", u"1"); }, Refused()},
      {"ZPL_SetSerializationField increment",
       [](auto h) { return ZPL_SetSerializationField(h, 0, 0, u"d", nullptr, u"1"); }, Refused()},
      {"ZPL_SetSerializationField data",
       [](auto h) { return ZPL_SetSerializationField(h, 0, 0, u"d", u"1", nullptr); }, Refused()},
  };
  // Rows are read through this reference and not copied. Because the vector is static, its lambdas
  // and expectations stay valid however late the tests use them.
  return rows;
}

// Both halves of the expectation matter here. The code alone would not do, because -1 is also the
// answer to a bad argument found halfway through a field; only the empty list of writes proves
// that the pointer was tested first. Since no bytes are expected, it makes no difference to these
// rows whether output is grouped by port write or by WriteData call.
QUINTARA_CONTRACT_TABLE(ZplNullPointer, NullPointerRows, Pieces::kWrites);

// Every barcode member hands its data to the one field writer, which checks
// it first; a call of each shows that none passes another pointer.
const std::vector<ContractRow>& BarcodeNullDataRows() {
  // Holds 19 of the 22 barcode exports. The other three, ZPL_BarCode128, ZPL_QRCode and
  // ZPL_DataMatrixBarcode, have their NULL data rows in NullPointerRows above, so a new barcode
  // export needs a row in one of the two tables. ZPL_BarCode25 is in both: there with an unknown
  // type, here with the valid type 2, so that the NULL pointer is the only thing wrong. The data
  // is the last argument throughout, and the zeros before it are ordinary numbers or positions,
  // not missing pointers.
  static const std::vector<ContractRow> rows = {
      {"Aztec", [](auto h) { return ZPL_AztecBarcode(h, 0, 0, 0, 1, 'N', 0, 'N', 1, nullptr); },
       Refused()},
      {"11", [](auto h) { return ZPL_BarCode11(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); },
       Refused()},
      {"25", [](auto h) { return ZPL_BarCode25(h, '2', 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); },
       Refused()},
      {"39", [](auto h) { return ZPL_BarCode39(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); },
       Refused()},
      {"49", [](auto h) { return ZPL_BarCode49(h, 0, 0, 0, 2, 9, 'Y', 'A', nullptr); }, Refused()},
      {"Planet", [](auto h) { return ZPL_PlanetCode(h, 0, 0, 0, 2, 9, 'Y', 'N', nullptr); },
       Refused()},
      {"PDF417", [](auto h) { return ZPL_Pdf417(h, 0, 0, 0, 2, 9, 1, 2, 3, 'N', nullptr); },
       Refused()},
      {"EAN-8", [](auto h) { return ZPL_CodeEan8(h, 0, 0, 0, 2, 9, 'Y', 'N', nullptr); },
       Refused()},
      {"UPC-E", [](auto h) { return ZPL_UpceCode(h, 0, 0, 0, 2, 9, 'Y', 'N', nullptr); },
       Refused()},
      {"93", [](auto h) { return ZPL_BarCode93(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); },
       Refused()},
      {"EAN-13", [](auto h) { return ZPL_CodeEan13(h, 0, 0, 0, 2, 9, 'Y', 'N', nullptr); },
       Refused()},
      {"MicroPDF417", [](auto h) { return ZPL_MicroPdf417(h, 0, 0, 0, 2, 9, 1, nullptr); },
       Refused()},
      {"Codabar",
       [](auto h) { return ZPL_AnsiCodebar(h, 0, 0, 0, 2, 9, 'Y', 'N', 'A', 'B', nullptr); },
       Refused()},
      {"LOGMARS", [](auto h) { return ZPL_LogMarsBarcode(h, 0, 0, 0, 2, 9, 'N', nullptr); },
       Refused()},
      {"MSI", [](auto h) { return ZPL_MsiBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 'A', 'N', nullptr); },
       Refused()},
      {"Plessey",
       [](auto h) { return ZPL_PlesseyBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); },
       Refused()},
      {"UPC extensions",
       [](auto h) { return ZPL_UpcExtensions(h, 0, 0, 0, 2, 9, 'Y', 'N', nullptr); }, Refused()},
      {"UPC-A", [](auto h) { return ZPL_UpcaBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); },
       Refused()},
      {"Postal", [](auto h) { return ZPL_PostalBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 0, nullptr); },
       Refused()},
  };
  // Static storage again, so that the table macro can hold on to the rows after this call. A row
  // added above is picked up without any other change, as no test counts the rows of this table.
  return rows;
}

// An export that handed on some other pointer than its data would get past the NULL test and start
// its field, so the origin would appear at the port. The empty list of writes catches that even if
// the call went on to fail with -1 for another reason.
QUINTARA_CONTRACT_TABLE(ZplBarcodeNullData, BarcodeNullDataRows, Pieces::kWrites);

}  // namespace
}  // namespace quintara::testing::zpl
