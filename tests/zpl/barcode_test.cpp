// The 22 ZPL barcode fields: each member's pieces in order, with the
// argument orders the commands take, and where a barcode field stops.
#include <gtest/gtest.h>

#include "zpl_pieces.h"

namespace quintara::testing::zpl {
namespace {

// Every char argument gets its own letter, so a swapped pair shows: print
// line 'P', line above 'A', check digit 'K', mode 'M', start / stop 'S' / 'T'.
// Orientation 90 is 'R'; x 1, y 2, module width 3, height 4 throughout.
const Bytes kOrigin = FieldOrigin(1, 2);
// The module width goes out as a write of its own, ahead of the symbology command, and never
// appears among that command's parameters.
const Bytes kModule = S("^BY3\r\n");
// The calls pass this text as UTF-16, u"123", and the port is expected to receive it as plain
// bytes.
const Bytes kData = FieldData("123");

// Origin, ^BY, the symbology command, the data, the separator.
std::vector<Bytes> WithModule(const char* command) {
  // One element stands for one write, so an export that joined ^BY and its command into a single
  // write would fail here although the printer would get the same bytes.
  return {kOrigin, kModule, S(command), kData, kSeparator};
}
// The symbols that take no module width.
std::vector<Bytes> WithoutModule(const char* command, const Bytes& data = kData) {
  // Aztec, QR and Data Matrix use this form. The data is a parameter because the QR export puts
  // QA, in front of the caller's text, so 123 becomes QA,123.
  return {kOrigin, S(command), data, kSeparator};
}

// The letters make the reordering visible. ZPL_BarCode11 is called with 90, 3, 4, P, A, K and must
// send ^B1R,K,4,P,A: 90 becomes R, 3 moves into ^BY3, and K jumps ahead of the height.
TEST(ZplBarcodes, EveryMemberWritesItsPiecesInOrder) {
  // Values that must not show up are tested by their absence: K is missing from the ^BI and ^BJ
  // commands, and the 12345 given to ZPL_QRCode appears in none of its pieces.
  ExpectWrites({
      {"ZPL_AztecBarcode ends in 0 and has no ^BY",
       [](auto h) { return ZPL_AztecBarcode(h, 1, 2, 90, 7, 'E', 23, 'U', 5, u"123"); },
       WithoutModule("^B0R,7,E,23,U,5,0\r\n")},
      {"ZPL_BarCode11 puts the check digit second",
       [](auto h) { return ZPL_BarCode11(h, 1, 2, 90, 3, 4, 'P', 'A', 'K', u"123"); },
       WithModule("^B1R,K,4,P,A\r\n")},
      {"ZPL_BarCode25 type 2",
       [](auto h) { return ZPL_BarCode25(h, '2', 1, 2, 90, 3, 4, 'P', 'A', 'K', u"123"); },
       WithModule("^B2R,4,P,A,K\r\n")},
      {"ZPL_BarCode25 type I drops the check digit",
       [](auto h) { return ZPL_BarCode25(h, 'I', 1, 2, 90, 3, 4, 'P', 'A', 'K', u"123"); },
       WithModule("^BIR,4,P,A\r\n")},
      {"ZPL_BarCode25 type J drops the check digit",
       [](auto h) { return ZPL_BarCode25(h, 'J', 1, 2, 90, 3, 4, 'P', 'A', 'K', u"123"); },
       WithModule("^BJR,4,P,A\r\n")},
      {"ZPL_BarCode39 puts the check digit second",
       [](auto h) { return ZPL_BarCode39(h, 1, 2, 90, 3, 4, 'P', 'A', 'K', u"123"); },
       WithModule("^B3R,K,4,P,A\r\n")},
      {"ZPL_BarCode49", [](auto h) { return ZPL_BarCode49(h, 1, 2, 90, 3, 4, 'P', 'M', u"123"); },
       WithModule("^B4R,4,P,M\r\n")},
      {"ZPL_PlanetCode", [](auto h) { return ZPL_PlanetCode(h, 1, 2, 90, 3, 4, 'P', 'A', u"123"); },
       WithModule("^B5R,4,P,A\r\n")},
      {"ZPL_Pdf417", [](auto h) { return ZPL_Pdf417(h, 1, 2, 90, 3, 4, 5, 6, 7, 'T', u"123"); },
       WithModule("^B7R,4,5,6,7,T\r\n")},
      {"ZPL_CodeEan8", [](auto h) { return ZPL_CodeEan8(h, 1, 2, 90, 3, 4, 'P', 'A', u"123"); },
       WithModule("^B8R,4,P,A\r\n")},
      {"ZPL_UpceCode", [](auto h) { return ZPL_UpceCode(h, 1, 2, 90, 3, 4, 'P', 'A', u"123"); },
       WithModule("^B9R,4,P,A\r\n")},
      {"ZPL_BarCode93 puts the check digit last",
       [](auto h) { return ZPL_BarCode93(h, 1, 2, 90, 3, 4, 'P', 'A', 'K', u"123"); },
       WithModule("^BAR,4,P,A,K\r\n")},
      {"ZPL_BarCode128",
       [](auto h) { return ZPL_BarCode128(h, 1, 2, 90, 3, 4, 'P', 'A', 'K', 'M', u"123"); },
       WithModule("^BCR,4,P,A,K,M\r\n")},
      {"ZPL_CodeEan13", [](auto h) { return ZPL_CodeEan13(h, 1, 2, 90, 3, 4, 'P', 'A', u"123"); },
       WithModule("^BER,4,P,A\r\n")},
      {"ZPL_MicroPdf417 takes an int mode",
       [](auto h) { return ZPL_MicroPdf417(h, 1, 2, 90, 3, 4, 33, u"123"); },
       WithModule("^BFR,4,33\r\n")},
      {"ZPL_AnsiCodebar always has N second",
       [](auto h) { return ZPL_AnsiCodebar(h, 1, 2, 90, 3, 4, 'P', 'A', 'S', 'T', u"123"); },
       WithModule("^BKR,N,4,P,A,S,T\r\n")},
      {"ZPL_LogMarsBarcode",
       [](auto h) { return ZPL_LogMarsBarcode(h, 1, 2, 90, 3, 4, 'A', u"123"); },
       WithModule("^BLR,4,A\r\n")},
      {"ZPL_MsiBarcode puts the check digit selection second",
       [](auto h) { return ZPL_MsiBarcode(h, 1, 2, 90, 3, 4, 'P', 'A', 'K', 'M', u"123"); },
       WithModule("^BMR,K,4,P,A,M\r\n")},
      {"ZPL_PlesseyBarcode puts the check digit second",
       [](auto h) { return ZPL_PlesseyBarcode(h, 1, 2, 90, 3, 4, 'P', 'A', 'K', u"123"); },
       WithModule("^BPR,K,4,P,A\r\n")},
      {"ZPL_QRCode prefixes QA, and ignores its eighth argument",
       [](auto h) { return ZPL_QRCode(h, 1, 2, 90, 2, 5, 'H', 12345, '7', u"123"); },
       WithoutModule("^BQR,2,5,H,7\r\n", FieldData("QA,123"))},
      {"ZPL_UpcExtensions",
       [](auto h) { return ZPL_UpcExtensions(h, 1, 2, 90, 3, 4, 'P', 'A', u"123"); },
       WithModule("^BSR,4,P,A\r\n")},
      {"ZPL_UpcaBarcode puts the check digit last",
       [](auto h) { return ZPL_UpcaBarcode(h, 1, 2, 90, 3, 4, 'P', 'A', 'K', u"123"); },
       WithModule("^BUR,4,P,A,K\r\n")},
      {"ZPL_DataMatrixBarcode has ~ seventh and no ^BY",
       [](auto h) { return ZPL_DataMatrixBarcode(h, 1, 2, 90, 10, 200, 0, 0, 6, 1, u"123"); },
       WithoutModule("^BXR,10,200,0,0,6,~,1\r\n")},
      {"ZPL_PostalBarcode takes an int code type",
       [](auto h) { return ZPL_PostalBarcode(h, 1, 2, 90, 3, 4, 'P', 'A', 3, u"123"); },
       WithModule("^BZR,4,P,A,3\r\n")},
  });
}

// Realistic values, plus the edge cases the distinct letters above cannot show: an empty text,
// angles other than 90, and a char argument of zero.
TEST(ZplBarcodes, ExamplesAsPrintersGetThem) {
  // An empty QR text still sends the QA, prefix. 180 degrees becomes I, while 45 falls back to N.
  // In the last row the check digit is NUL and comes second, so the command piece ends at ^B3N,
  // and loses its height, flags and line end; data and separator still follow.
  ExpectWrites({
      {"Code 128",
       [](auto h) { return ZPL_BarCode128(h, 50, 60, 0, 2, 100, 'Y', 'N', 'N', 'N', u"12345"); },
       {FieldOrigin(50, 60), S("^BY2\r\n"), S("^BCN,100,Y,N,N,N\r\n"), FieldData("12345"),
        kSeparator}},
      {"2 of 5",
       [](auto h) { return ZPL_BarCode25(h, '2', 0, 0, 90, 3, 80, 'Y', 'N', 'Y', u"1234"); },
       {FieldOrigin(0, 0), S("^BY3\r\n"), S("^B2R,80,Y,N,Y\r\n"), FieldData("1234"), kSeparator}},
      {"QR code",
       [](auto h) { return ZPL_QRCode(h, 10, 10, 0, 2, 5, 'Q', 0, '7', u"abc"); },
       {FieldOrigin(10, 10), S("^BQN,2,5,Q,7\r\n"), FieldData("QA,abc"), kSeparator}},
      {"QR code with an empty text",
       [](auto h) { return ZPL_QRCode(h, 10, 10, 0, 2, 5, 'Q', 0, '7', u""); },
       {FieldOrigin(10, 10), S("^BQN,2,5,Q,7\r\n"), S("^FDQA,"), kSeparator}},
      {"Data Matrix upside down",
       [](auto h) { return ZPL_DataMatrixBarcode(h, 0, 0, 180, 10, 200, 0, 0, 6, 1, u"x"); },
       {FieldOrigin(0, 0), S("^BXI,10,200,0,0,6,~,1\r\n"), FieldData("x"), kSeparator}},
      {"an angle that is not a right angle is N",
       [](auto h) { return ZPL_CodeEan13(h, 0, 0, 45, 2, 50, 'Y', 'N', u"590123412345"); },
       {FieldOrigin(0, 0), S("^BY2\r\n"), S("^BEN,50,Y,N\r\n"), FieldData("590123412345"),
        kSeparator}},
      {"a NUL char ends the command piece",
       [](auto h) { return ZPL_BarCode39(h, 0, 0, 0, 2, 50, 'Y', 'N', 0, u"A"); },
       {FieldOrigin(0, 0), S("^BY2\r\n"), S("^B3N,"), FieldData("A"), kSeparator}},
  });
}

// The type is looked at only when the command itself is due, so two pieces are already out by
// then. NULL data, in contrast, is refused before anything is sent.
TEST(ZplBarcodes, UnknownTwoOfFiveTypeStopsAfterTheModuleWidth) {
  // Matching is exact: lower case i and j are as unknown as 3, B or 0. The int{} casts give the
  // list a single element type, which the loop needs to deduce it.
  for (int type : {int{'i'}, int{'j'}, int{'3'}, int{'B'}, 0}) {
    // Names the failing type in the output as a number, for example 105 for i.
    SCOPED_TRACE(type);
    Sent sent = RunOnPrinter(
        [&](auto h) { return ZPL_BarCode25(h, type, 1, 2, 0, 3, 80, 'Y', 'N', 'Y', u"12"); });
    EXPECT_EQ(sent.result, QUINTARA_ERROR_ARGUMENT);
    // The field stays open on the printer's side: neither data nor separator follows the module
    // width.
    EXPECT_TRUE(SamePieces(sent.writes, {kOrigin, kModule}));
  }
  // The type is the low byte of its int.
  Sent sent = RunOnPrinter(
      [](auto h) { return ZPL_BarCode25(h, 0x100 + 'I', 1, 2, 0, 3, 80, 'Y', 'N', 'Y', u"12"); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  EXPECT_TRUE(SamePieces(sent.writes,
                         {kOrigin, kModule, S("^BIN,80,Y,N\r\n"), FieldData("12"), kSeparator}));
}

// Covers both shapes of field, since a failed write has to end the export wherever it happens.
TEST(ZplBarcodes, StopAtTheFirstFailedWrite) {
  // The five-piece shape, with ^BY.
  ExpectStopsAtFirstFailure(
      [](auto h) { return ZPL_BarCode128(h, 1, 2, 90, 3, 4, 'P', 'A', 'K', 'M', u"123"); },
      WithModule("^BCR,4,P,A,K,M\r\n"));
  // The four-piece shape, without ^BY and with prefixed data.
  ExpectStopsAtFirstFailure(
      [](auto h) { return ZPL_QRCode(h, 1, 2, 90, 2, 5, 'H', 0, '7', u"123"); },
      WithoutModule("^BQR,2,5,H,7\r\n", FieldData("QA,123")));
}

}  // namespace
}  // namespace quintara::testing::zpl
