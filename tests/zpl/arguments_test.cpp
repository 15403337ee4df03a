// Every ZPL export with a handle that is not registered, and every text or
// buffer pointer left NULL: the exact code, and nothing sent.
#include <gtest/gtest.h>

#include "zpl_pieces.h"

namespace quintara::testing::zpl {
namespace {

// The handle is left open in the call, so one row can be run with an unknown handle, NULL, a
// handle without a port or a working printer. The name is only for the failure trace.
struct NamedCall {
  const char* name;
  Call call;
};

// Each export once with arguments that are otherwise valid.
const std::vector<NamedCall>& EveryExport() {
  // The lambdas sit in a table that lives until the program ends, so the buffer they write to has
  // to live as long. Being static, it can also be used without a capture.
  static char reply[200];
  // Good arguments matter here. With a bad one in the row, a -1 could hide whether the handle is
  // checked first. The image path names a file that is not expected to exist, so ZPL_PrintImage
  // has to answer for the handle before the file counts.
  static const std::vector<NamedCall> calls = {
      {"ZPL_StartFormat", [](auto h) { return ZPL_StartFormat(h); }},
      {"ZPL_EndFormat", [](auto h) { return ZPL_EndFormat(h); }},
      {"ZPL_FieldHexadecimalIndicator",
       [](auto h) { return ZPL_FieldHexadecimalIndicator(h, '_'); }},
      {"ZPL_SetUserFontName", [](auto h) { return ZPL_SetUserFontName(h, u"R:F.TTF", 'A'); }},
      {"ZPL_Text", [](auto h) { return ZPL_Text(h, 0, 0, 0, 0, 1, 1, u"t"); }},
      {"ZPL_ScalableFontText",
       [](auto h) { return ZPL_ScalableFontText(h, 0, 0, '0', 0, 1, 1, u"t"); }},
      {"ZPL_Text_Block", [](auto h) { return ZPL_Text_Block(h, 0, 0, 0, 0, 1, 1, 1, 1, u"t"); }},
      {"ZPL_AztecBarcode",
       [](auto h) { return ZPL_AztecBarcode(h, 0, 0, 0, 1, 'N', 0, 'N', 1, u"1"); }},
      {"ZPL_BarCode11",
       [](auto h) { return ZPL_BarCode11(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', u"1"); }},
      {"ZPL_BarCode25",
       [](auto h) { return ZPL_BarCode25(h, 'I', 0, 0, 0, 2, 9, 'Y', 'N', 'N', u"1"); }},
      {"ZPL_BarCode39",
       [](auto h) { return ZPL_BarCode39(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', u"1"); }},
      {"ZPL_BarCode49", [](auto h) { return ZPL_BarCode49(h, 0, 0, 0, 2, 9, 'Y', 'A', u"1"); }},
      {"ZPL_PlanetCode", [](auto h) { return ZPL_PlanetCode(h, 0, 0, 0, 2, 9, 'Y', 'N', u"1"); }},
      {"ZPL_Pdf417", [](auto h) { return ZPL_Pdf417(h, 0, 0, 0, 2, 9, 1, 2, 3, 'N', u"1"); }},
      {"ZPL_CodeEan8", [](auto h) { return ZPL_CodeEan8(h, 0, 0, 0, 2, 9, 'Y', 'N', u"1"); }},
      {"ZPL_UpceCode", [](auto h) { return ZPL_UpceCode(h, 0, 0, 0, 2, 9, 'Y', 'N', u"1"); }},
      {"ZPL_BarCode93",
       [](auto h) { return ZPL_BarCode93(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', u"1"); }},
      {"ZPL_BarCode128",
       [](auto h) { return ZPL_BarCode128(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', 'N', u"1"); }},
      {"ZPL_CodeEan13", [](auto h) { return ZPL_CodeEan13(h, 0, 0, 0, 2, 9, 'Y', 'N', u"1"); }},
      {"ZPL_MicroPdf417", [](auto h) { return ZPL_MicroPdf417(h, 0, 0, 0, 2, 9, 1, u"1"); }},
      {"ZPL_AnsiCodebar",
       [](auto h) { return ZPL_AnsiCodebar(h, 0, 0, 0, 2, 9, 'Y', 'N', 'A', 'B', u"1"); }},
      {"ZPL_LogMarsBarcode",
       [](auto h) { return ZPL_LogMarsBarcode(h, 0, 0, 0, 2, 9, 'N', u"1"); }},
      {"ZPL_MsiBarcode",
       [](auto h) { return ZPL_MsiBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 'A', 'N', u"1"); }},
      {"ZPL_PlesseyBarcode",
       [](auto h) { return ZPL_PlesseyBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', u"1"); }},
      {"ZPL_QRCode", [](auto h) { return ZPL_QRCode(h, 0, 0, 0, 2, 5, 'Q', 0, '7', u"1"); }},
      {"ZPL_UpcExtensions",
       [](auto h) { return ZPL_UpcExtensions(h, 0, 0, 0, 2, 9, 'Y', 'N', u"1"); }},
      {"ZPL_UpcaBarcode",
       [](auto h) { return ZPL_UpcaBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', u"1"); }},
      {"ZPL_DataMatrixBarcode",
       [](auto h) { return ZPL_DataMatrixBarcode(h, 0, 0, 0, 4, 200, 0, 0, 6, 1, u"1"); }},
      {"ZPL_PostalBarcode",
       [](auto h) { return ZPL_PostalBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 0, u"1"); }},
      {"ZPL_GraphicBox", [](auto h) { return ZPL_GraphicBox(h, 0, 0, 9, 9, 1, 0); }},
      {"ZPL_GraphicCircle", [](auto h) { return ZPL_GraphicCircle(h, 0, 0, 9, 1); }},
      {"ZPL_GraphicDiagonalLine",
       [](auto h) { return ZPL_GraphicDiagonalLine(h, 0, 0, 'R', 9, 9, 1); }},
      {"ZPL_GraphicEllipse", [](auto h) { return ZPL_GraphicEllipse(h, 0, 0, 9, 9, 1); }},
      {"ZPL_GraphicSymbol", [](auto h) { return ZPL_GraphicSymbol(h, 0, 0, 0, 9, 9, 'A'); }},
      {"ZPL_PrintImage", [](auto h) { return ZPL_PrintImage(h, 0, 0, u"/nonexistent.png"); }},
      {"ZPL_SetChangeFontEncoding", [](auto h) { return ZPL_SetChangeFontEncoding(h, 28); }},
      {"ZPL_SetChangeCaret", [](auto h) { return ZPL_SetChangeCaret(h, '^'); }},
      {"ZPL_SetChangeDelimiter", [](auto h) { return ZPL_SetChangeDelimiter(h, ','); }},
      {"ZPL_SetChangeDefaultFont", [](auto h) { return ZPL_SetChangeDefaultFont(h, 'A', 9, 5); }},
      {"ZPL_SetChangeTilde", [](auto h) { return ZPL_SetChangeTilde(h, '~'); }},
      {"ZPL_HostStatusReturn", [](auto h) { return ZPL_HostStatusReturn(h, reply); }},
      {"ZPL_SetMediaSensorCalibration", [](auto h) { return ZPL_SetMediaSensorCalibration(h); }},
      {"ZPL_SetDiagnosticsMode", [](auto h) { return ZPL_SetDiagnosticsMode(h, 1); }},
      {"ZPL_SetPowerOnReset", [](auto h) { return ZPL_SetPowerOnReset(h); }},
      {"ZPL_SetLabelHome", [](auto h) { return ZPL_SetLabelHome(h, 0, 0); }},
      {"ZPL_SetLabelLength", [](auto h) { return ZPL_SetLabelLength(h, 100); }},
      {"ZPL_SetLabelReversePrint", [](auto h) { return ZPL_SetLabelReversePrint(h, 'N'); }},
      {"ZPL_SetLabelShift", [](auto h) { return ZPL_SetLabelShift(h, 0); }},
      {"ZPL_SetLabelTop", [](auto h) { return ZPL_SetLabelTop(h, 0); }},
      {"ZPL_SetPrintMode", [](auto h) { return ZPL_SetPrintMode(h, 'T', 'N'); }},
      {"ZPL_SetMediaTracking", [](auto h) { return ZPL_SetMediaTracking(h, 'Y', 0); }},
      {"ZPL_SetMediaType", [](auto h) { return ZPL_SetMediaType(h, 'D'); }},
      {"ZPL_SlewToHomePosition", [](auto h) { return ZPL_SlewToHomePosition(h, 1); }},
      {"ZPL_SetPrintingMirrorImage", [](auto h) { return ZPL_SetPrintingMirrorImage(h, 'N'); }},
      {"ZPL_SetPrintOrientation", [](auto h) { return ZPL_SetPrintOrientation(h, 0); }},
      {"ZPL_SetPrintQuantity", [](auto h) { return ZPL_SetPrintQuantity(h, 1, 0, 1, 'N'); }},
      {"ZPL_SetPrintRate", [](auto h) { return ZPL_SetPrintRate(h, 4, 4, 4); }},
      {"ZPL_SetPrintWidth", [](auto h) { return ZPL_SetPrintWidth(h, 812); }},
      {"ZPL_SetSerialCommunications",
       [](auto h) { return ZPL_SetSerialCommunications(h, 9600, 8, 'N', 1, 'X'); }},
      {"ZPL_SetPrintDarkness", [](auto h) { return ZPL_SetPrintDarkness(h, 15); }},
      {"ZPL_SetSerializationField",
       [](auto h) { return ZPL_SetSerializationField(h, 0, 0, u"d", u"1", u"1"); }},
      {"ZPL_SetTearOffAdjustPosition", [](auto h) { return ZPL_SetTearOffAdjustPosition(h, 0); }},
  };
  // Returned by reference, so the size check and the loops of both handle tests read the same
  // single table.
  return calls;
}

// Neither handle belongs to a printer, so there is no port to inspect and the return code is the
// whole check.
TEST(ZplArguments, UnknownHandleIsMinusTwo) {
  // A row added to or dropped from the table stops the test here, so a new export needs both its
  // row and a new count. ASSERT ends the test before the loop could pass on a short table.
  ASSERT_EQ(EveryExport().size(), 62u);
  for (const NamedCall& c : EveryExport()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(UnknownHandle()), QUINTARA_ERROR_HANDLE);
    // NULL is tried apart from the unknown handle because both must give the same -2, not the -1
    // that a NULL text or buffer gives.
    EXPECT_EQ(c.call(nullptr), QUINTARA_ERROR_HANDLE);
  }
}

// The handle is registered this time, but no port was opened on it. The exports must tell that
// apart from a working printer and answer -2, the same code as for a handle nobody knows.
TEST(ZplArguments, HandleWithoutPortIsMinusTwo) {
  // One handle serves all the rows, so a refused call must also leave it fit for the next row to
  // get the same answer.
  PrinterHandle h = InitPrinter(u"no port");
  for (const NamedCall& c : EveryExport()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(h), QUINTARA_ERROR_HANDLE);
  }
  // The loop uses EXPECT, which records a failure and goes on, so the handle is released here even
  // when a row has failed.
  ReleasePrinter(h);
}

// NULL must be found before the first piece is sent, whatever else is wrong. An unknown 2 of 5
// type alone gives -1 only after the origin and ^BY are out, as the barcode tests show, so the row
// with type 'x' and NULL data passes only if the data is checked earlier.
TEST(ZplArguments, NullPointerIsMinusOneAndNothingIsSent) {
  // ZPL_SetSerializationField takes three pointers, and each is NULL in turn while the other two
  // are good. A mask that cannot be converted fails only after the origin and the data have gone
  // out, but a NULL one must stop the call before either.
  const std::vector<NamedCall> calls = {
      {"ZPL_SetUserFontName", [](auto h) { return ZPL_SetUserFontName(h, nullptr, 'A'); }},
      {"ZPL_Text", [](auto h) { return ZPL_Text(h, 0, 0, 0, 0, 1, 1, nullptr); }},
      {"ZPL_Text with a bad font too",
       [](auto h) { return ZPL_Text(h, 0, 0, 99, 0, 1, 1, nullptr); }},
      {"ZPL_ScalableFontText",
       [](auto h) { return ZPL_ScalableFontText(h, 0, 0, '0', 0, 1, 1, nullptr); }},
      {"ZPL_Text_Block", [](auto h) { return ZPL_Text_Block(h, 0, 0, 0, 0, 1, 1, 1, 1, nullptr); }},
      {"ZPL_BarCode128",
       [](auto h) { return ZPL_BarCode128(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', 'N', nullptr); }},
      {"ZPL_BarCode25 with a bad type too",
       [](auto h) { return ZPL_BarCode25(h, 'x', 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); }},
      {"ZPL_QRCode", [](auto h) { return ZPL_QRCode(h, 0, 0, 0, 2, 5, 'Q', 0, '7', nullptr); }},
      {"ZPL_DataMatrixBarcode",
       [](auto h) { return ZPL_DataMatrixBarcode(h, 0, 0, 0, 4, 200, 0, 0, 6, 1, nullptr); }},
      {"ZPL_PrintImage", [](auto h) { return ZPL_PrintImage(h, 0, 0, nullptr); }},
      {"ZPL_HostStatusReturn", [](auto h) { return ZPL_HostStatusReturn(h, nullptr); }},
      {"ZPL_SetSerializationField mask",
       [](auto h) { return ZPL_SetSerializationField(h, 0, 0, nullptr, u"1", u"1"); }},
      {"ZPL_SetSerializationField increment",
       [](auto h) { return ZPL_SetSerializationField(h, 0, 0, u"d", nullptr, u"1"); }},
      {"ZPL_SetSerializationField data",
       [](auto h) { return ZPL_SetSerializationField(h, 0, 0, u"d", u"1", nullptr); }},
  };
  for (const NamedCall& c : calls) {
    SCOPED_TRACE(c.name);
    // A new printer for each row, so the recorded writes and read count belong to this call alone
    // and an earlier row cannot disturb them.
    TestPrinter<> printer;
    EXPECT_EQ(c.call(printer.handle()), QUINTARA_ERROR_ARGUMENT);
    // The return code alone would not do: a call could send the field origin, then find the NULL
    // and still return -1, leaving a half-written field at the printer.
    EXPECT_TRUE(printer.port().writes.empty());
    // This counts most for ZPL_HostStatusReturn, whose pointer is a buffer for the reply and not a
    // text. Reading the port first and then finding nowhere to put the bytes would lose them.
    EXPECT_EQ(printer.port().readCalls, 0);
    // An unknown handle is still answered first.
    EXPECT_EQ(c.call(UnknownHandle()), QUINTARA_ERROR_HANDLE);
  }
}

// Every barcode member hands its data to the one field writer, which checks
// it first; a call of each shows that none passes another pointer.
TEST(ZplArguments, EveryBarcodeRefusesNullData) {
  // These 19 symbols and the Code 128, QR and Data Matrix rows of the test above make up the 22
  // barcode exports. Type '2' is a known 2 of 5 type, so here the NULL data is the only thing
  // wrong. A new barcode export needs a row in one of the two lists.
  const std::vector<NamedCall> calls = {
      {"Aztec", [](auto h) { return ZPL_AztecBarcode(h, 0, 0, 0, 1, 'N', 0, 'N', 1, nullptr); }},
      {"11", [](auto h) { return ZPL_BarCode11(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); }},
      {"25", [](auto h) { return ZPL_BarCode25(h, '2', 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); }},
      {"39", [](auto h) { return ZPL_BarCode39(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); }},
      {"49", [](auto h) { return ZPL_BarCode49(h, 0, 0, 0, 2, 9, 'Y', 'A', nullptr); }},
      {"Planet", [](auto h) { return ZPL_PlanetCode(h, 0, 0, 0, 2, 9, 'Y', 'N', nullptr); }},
      {"PDF417", [](auto h) { return ZPL_Pdf417(h, 0, 0, 0, 2, 9, 1, 2, 3, 'N', nullptr); }},
      {"EAN-8", [](auto h) { return ZPL_CodeEan8(h, 0, 0, 0, 2, 9, 'Y', 'N', nullptr); }},
      {"UPC-E", [](auto h) { return ZPL_UpceCode(h, 0, 0, 0, 2, 9, 'Y', 'N', nullptr); }},
      {"93", [](auto h) { return ZPL_BarCode93(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); }},
      {"EAN-13", [](auto h) { return ZPL_CodeEan13(h, 0, 0, 0, 2, 9, 'Y', 'N', nullptr); }},
      {"MicroPDF417", [](auto h) { return ZPL_MicroPdf417(h, 0, 0, 0, 2, 9, 1, nullptr); }},
      {"Codabar",
       [](auto h) { return ZPL_AnsiCodebar(h, 0, 0, 0, 2, 9, 'Y', 'N', 'A', 'B', nullptr); }},
      {"LOGMARS", [](auto h) { return ZPL_LogMarsBarcode(h, 0, 0, 0, 2, 9, 'N', nullptr); }},
      {"MSI", [](auto h) { return ZPL_MsiBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 'A', 'N', nullptr); }},
      {"Plessey",
       [](auto h) { return ZPL_PlesseyBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); }},
      {"UPC extensions",
       [](auto h) { return ZPL_UpcExtensions(h, 0, 0, 0, 2, 9, 'Y', 'N', nullptr); }},
      {"UPC-A", [](auto h) { return ZPL_UpcaBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 'N', nullptr); }},
      {"Postal", [](auto h) { return ZPL_PostalBarcode(h, 0, 0, 0, 2, 9, 'Y', 'N', 0, nullptr); }},
  };
  // Unlike the test above, this loop does not try the unknown handle again; the first test already
  // does that for each of these exports.
  for (const NamedCall& c : calls) {
    SCOPED_TRACE(c.name);
    // RunOnPrinter returns the code together with what reached the port, so both can be checked
    // after the call.
    Sent sent = RunOnPrinter(c.call);
    EXPECT_EQ(sent.result, QUINTARA_ERROR_ARGUMENT);
    // In a good call the data is the fourth of five pieces, or the third of four without ^BY. No
    // writes at all therefore means that the data was checked before the origin was sent, not when
    // its own turn came.
    EXPECT_TRUE(sent.writes.empty());
  }
}

}  // namespace
}  // namespace quintara::testing::zpl
