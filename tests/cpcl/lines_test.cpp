// The CPCL exports that send one line: the exact line in one write, the
// range checks at their boundaries, and the checks made before anything is
// sent (handle first, then arguments).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cpcl_fixture.h"

namespace quintara::testing {
namespace {

// The longest int in decimal, 11 characters with its sign.
constexpr int kMin = std::numeric_limits<int>::min();

// One accepted command. The same row drives three tests: the exact bytes on a working port, the
// error of a failing port, and the refusal of unusable handles. A row therefore has to be valid in
// its arguments and go out in a single write.
struct LineCase {
  const char* name;
  // The export with its arguments already bound; only the handle is left open, so each test can
  // choose the printer it runs on.
  Call call;
  // The whole write, CR LF included; for PDF417 it is three lines joined.
  Bytes expected;
};

// Built once, at the first call from a running test, when the kCrLf that Line() reads is already
// initialised. The rows use different numbers where order matters: AddLabel with -8, 240, 3 must
// give "! -8 200 200 240 3", which shows that the two 200s are fixed and that the height comes
// before the count. Empty barcode data is accepted and leaves the space after the last number in
// place.
const std::vector<LineCase>& LineCases() {
  static const std::vector<LineCase> cases = {
      // Label structure.
      {"AddLabel 0 400 1", [](auto h) { return CPCL_AddLabel(h, 0, 400, 1); },
       Line("! 0 200 200 400 1")},
      {"AddLabel keeps each number in its place",
       [](auto h) { return CPCL_AddLabel(h, -8, 240, 3); }, Line("! -8 200 200 240 3")},
      {"Abort", [](auto h) { return CPCL_Abort(h); }, Line("ABORT")},
      {"Print", [](auto h) { return CPCL_Print(h); }, Line("PRINT")},
      {"NextLabelPos", [](auto h) { return CPCL_NextLabelPos(h); }, Line("FORM")},

      // Alignment keywords, both ends of the table.
      {"SetAlign 0", [](auto h) { return CPCL_SetAlign(h, 0); }, Line("LEFT")},
      {"SetAlign 1", [](auto h) { return CPCL_SetAlign(h, 1); }, Line("CENTER")},
      {"SetAlign 2", [](auto h) { return CPCL_SetAlign(h, 2); }, Line("RIGHT")},

      // Barcodes: the keyword table's ends and a middle entry, both orientations.
      {"AddBarCode 128", [](auto h) { return CPCL_AddBarCode(h, 0, 20, 1, 1, 50, 10, 20, u"123"); },
       Line("BARCODE 128 1 1 50 10 20 123")},
      {"AddBarCode type 0 vertical",
       [](auto h) { return CPCL_AddBarCode(h, 1, 0, 2, 3, 60, 5, 6, u"04210000526"); },
       Line("VBARCODE UPCA 2 3 60 5 6 04210000526")},
      {"AddBarCode type 13",
       [](auto h) { return CPCL_AddBarCode(h, 0, 13, 1, 2, 40, 0, 0, u"AB"); },
       Line("BARCODE 39C 1 2 40 0 0 AB")},
      {"AddBarCode type 29", [](auto h) { return CPCL_AddBarCode(h, 0, 29, 1, 1, 30, 7, 8, u"A"); },
       Line("BARCODE FIM 1 1 30 7 8 A")},
      {"AddBarCode with empty data",
       [](auto h) { return CPCL_AddBarCode(h, 0, 20, 1, 1, 50, 10, 20, u""); },
       Line("BARCODE 128 1 1 50 10 20 ")},
      {"AddBarCodeText on", [](auto h) { return CPCL_AddBarCodeText(h, 1, 7, 0, 5); },
       Line("BARCODE-TEXT 7 0 5")},
      {"AddBarCodeText 0 is off", [](auto h) { return CPCL_AddBarCodeText(h, 0, 7, 0, 5); },
       Line("BARCODE-TEXT OFF")},
      {"AddBarCodeText 2 is off", [](auto h) { return CPCL_AddBarCodeText(h, 2, 7, 0, 5); },
       Line("BARCODE-TEXT OFF")},

      // PDF417: three lines in one write.
      {"AddPDF417", [](auto h) { return CPCL_AddPDF417(h, 0, 10, 20, 2, 6, 3, 2, u"ABC"); },
       Cat({Line("BARCODE PDF-417 10 20 XD 2 YD 6 C 3 S 2"), Line("ABC"), Line("ENDPDF")})},
      {"AddPDF417 vertical", [](auto h) { return CPCL_AddPDF417(h, 1, 1, 2, 3, 4, 5, 6, u"x"); },
       Cat({Line("VBARCODE PDF-417 1 2 XD 3 YD 4 C 5 S 6"), Line("x"), Line("ENDPDF")})},
      {"AddPDF417 vertical 2 is horizontal",
       [](auto h) { return CPCL_AddPDF417(h, 2, 1, 2, 3, 4, 5, 6, u"x"); },
       Cat({Line("BARCODE PDF-417 1 2 XD 3 YD 4 C 5 S 6"), Line("x"), Line("ENDPDF")})},

      // Shapes; the longest numeric line there is arrives whole.
      {"AddBox", [](auto h) { return CPCL_AddBox(h, 0, 10, 200, 110, 2); },
       Line("BOX 0 10 200 110 2")},
      {"AddLine", [](auto h) { return CPCL_AddLine(h, 5, 6, 300, 6, 3); },
       Line("LINE 5 6 300 6 3")},
      {"AddInverseLine", [](auto h) { return CPCL_AddInverseLine(h, 0, 50, 400, 50, 40); },
       Line("INVERSE-LINE 0 50 400 50 40")},
      {"AddInverseLine with the widest numbers",
       [](auto h) { return CPCL_AddInverseLine(h, kMin, kMin, kMin, kMin, kMin); },
       Line("INVERSE-LINE -2147483648 -2147483648 -2147483648 -2147483648 -2147483648")},

      // Settings with ranges, at both ends.
      {"SetFontSize 0 0", [](auto h) { return CPCL_SetFontSize(h, 0, 0); }, Line("SETMAG 0 0")},
      {"SetFontSize 16 16", [](auto h) { return CPCL_SetFontSize(h, 16, 16); },
       Line("SETMAG 16 16")},
      {"SetFontSize 2 3", [](auto h) { return CPCL_SetFontSize(h, 2, 3); }, Line("SETMAG 2 3")},
      {"SetDensity 0", [](auto h) { return CPCL_SetDensity(h, 0); }, Line("CONTRAST 0")},
      {"SetDensity 3", [](auto h) { return CPCL_SetDensity(h, 3); }, Line("CONTRAST 3")},

      // Unchecked settings: any number, negative ones too.
      {"SetSpeed 5", [](auto h) { return CPCL_SetSpeed(h, 5); }, Line("SPEED 5")},
      {"SetTextSpacing -1", [](auto h) { return CPCL_SetTextSpacing(h, -1); }, Line("SETSP -1")},
      {"SetLeftMargin 40", [](auto h) { return CPCL_SetLeftMargin(h, 40); }, Line("LMARGIN 40")},
      {"SetTextBold 2", [](auto h) { return CPCL_SetTextBold(h, 2); }, Line("SETBOLD 2")},
      {"PreFeed 10", [](auto h) { return CPCL_PreFeed(h, 10); }, Line("PREFEED 10")},
      {"PostFeed 20", [](auto h) { return CPCL_PostFeed(h, 20); }, Line("POSTFEED 20")},
      {"SetTextUnderline 5 is on", [](auto h) { return CPCL_SetTextUnderline(h, 5); },
       Line("UNDERLINE ON")},
      {"SetTextUnderline -1 is on", [](auto h) { return CPCL_SetTextUnderline(h, -1); },
       Line("UNDERLINE ON")},
      {"SetTextUnderline 0 is off", [](auto h) { return CPCL_SetTextUnderline(h, 0); },
       Line("UNDERLINE OFF")},
  };
  return cases;
}

TEST(CpclLine, SendsItsLineInOneWrite) {
  for (const auto& c : LineCases()) {
    SCOPED_TRACE(c.name);
    Sent sent = RunOnPrinter(c.call);
    EXPECT_EQ(sent.result, QUINTARA_OK);
    // A list of one piece means exactly one write. The port splits writes at 256 bytes, so a row
    // added to the table must stay within that; the widest INVERSE-LINE has 13 + 5 x 11 + 4 + 2 =
    // 74 bytes.
    EXPECT_TRUE(SamePieces(sent.writes, {c.expected}));
  }
}

TEST(CpclLine, ReturnsThePortFailure) {
  for (const auto& c : LineCases()) {
    SCOPED_TRACE(c.name);
    // The 1 is the number of the write that fails, counted from 1.
    Sent sent = RunOnPrinter(c.call, 1);
    EXPECT_EQ(sent.result, QUINTARA_ERROR_WRITE);
    // The port records the failed attempt too, so a count of one means that the command was
    // neither retried nor followed by more data.
    EXPECT_EQ(sent.writes.size(), 1u);
  }
}

// The calls are made directly because RunOnPrinter would supply a working handle of its own. The
// arguments in these rows are valid, so only the handle can cause the error.
TEST(CpclLine, RefusesAnUnknownHandleOrOneWithoutPort) {
  PrinterHandle portless = InitPrinter(u"no port");
  // With a null handle the portless check below would merely repeat the nullptr check, hence the
  // fatal assertion.
  ASSERT_NE(portless, nullptr);
  for (const auto& c : LineCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(UnknownHandle()), QUINTARA_ERROR_HANDLE);
    EXPECT_EQ(c.call(nullptr), QUINTARA_ERROR_HANDLE);
    EXPECT_EQ(c.call(portless), QUINTARA_ERROR_HANDLE);
  }
  // Reached even when a row fails, since the loop uses EXPECT, which does not leave the test.
  ReleasePrinter(portless);
}

// Every range the commands check, just past each end, and every pointer they
// need: -1 with nothing sent.
struct RefusedCase {
  const char* name;
  // Exactly one argument is bad in each row, so a refusal can be put down to that argument. No
  // expected result is stored because it is the same for the whole table.
  Call call;
};

// The limits pair with the accepted ends in LineCases: alignment 0 to 2, barcode type 0 to 29,
// magnification 0 to 16 for each of its two numbers, density 0 to 3. Rotation runs from 0 to 3,
// and INT_MIN is added because it cannot be negated within an int. A vertical flag of 2 is refused
// for barcodes only; the QR and PDF417 commands take it as horizontal.
const std::vector<RefusedCase>& RefusedCases() {
  static const std::vector<RefusedCase> cases = {
      {"SetAlign 3", [](auto h) { return CPCL_SetAlign(h, 3); }},
      {"SetAlign -1", [](auto h) { return CPCL_SetAlign(h, -1); }},
      {"AddText rotation 4", [](auto h) { return CPCL_AddText(h, 4, "4", 0, 0, 0, u"A"); }},
      {"AddText rotation -1", [](auto h) { return CPCL_AddText(h, -1, "4", 0, 0, 0, u"A"); }},
      {"AddText rotation INT_MIN",
       [](auto h) { return CPCL_AddText(h, kMin, "4", 0, 0, 0, u"A"); }},
      {"AddText NULL font", [](auto h) { return CPCL_AddText(h, 0, nullptr, 0, 0, 0, u"A"); }},
      {"AddText NULL text", [](auto h) { return CPCL_AddText(h, 0, "4", 0, 0, 0, nullptr); }},
      {"AddBarCode vertical 2",
       [](auto h) { return CPCL_AddBarCode(h, 2, 20, 1, 1, 50, 0, 0, u"1"); }},
      {"AddBarCode vertical -1",
       [](auto h) { return CPCL_AddBarCode(h, -1, 20, 1, 1, 50, 0, 0, u"1"); }},
      {"AddBarCode type 30",
       [](auto h) { return CPCL_AddBarCode(h, 0, 30, 1, 1, 50, 0, 0, u"1"); }},
      {"AddBarCode type -1",
       [](auto h) { return CPCL_AddBarCode(h, 0, -1, 1, 1, 50, 0, 0, u"1"); }},
      {"AddBarCode NULL data",
       [](auto h) { return CPCL_AddBarCode(h, 0, 20, 1, 1, 50, 0, 0, nullptr); }},
      {"AddQRCode level 4", [](auto h) { return CPCL_AddQRCode(h, 0, 0, 0, 2, 6, 4, u"A"); }},
      {"AddQRCode level -1", [](auto h) { return CPCL_AddQRCode(h, 0, 0, 0, 2, 6, -1, u"A"); }},
      {"AddQRCode NULL text", [](auto h) { return CPCL_AddQRCode(h, 0, 0, 0, 2, 6, 0, nullptr); }},
      {"AddPDF417 NULL text",
       [](auto h) { return CPCL_AddPDF417(h, 0, 0, 0, 2, 6, 3, 2, nullptr); }},
      {"SetFontSize 17 1", [](auto h) { return CPCL_SetFontSize(h, 17, 1); }},
      {"SetFontSize 1 17", [](auto h) { return CPCL_SetFontSize(h, 1, 17); }},
      {"SetFontSize -1 0", [](auto h) { return CPCL_SetFontSize(h, -1, 0); }},
      {"SetFontSize 0 -1", [](auto h) { return CPCL_SetFontSize(h, 0, -1); }},
      {"SetDensity 4", [](auto h) { return CPCL_SetDensity(h, 4); }},
      {"SetDensity -1", [](auto h) { return CPCL_SetDensity(h, -1); }},
  };
  return cases;
}

// Runs on a working printer, so the argument is the only reason to refuse.
TEST(CpclArguments, OutOfRangeOrNullIsRefusedBeforeAnythingIsSent) {
  for (const auto& c : RefusedCases()) {
    SCOPED_TRACE(c.name);
    Sent sent = RunOnPrinter(c.call);
    EXPECT_EQ(sent.result, QUINTARA_ERROR_ARGUMENT);
    // Matters most for the commands that send several pieces: AddText writes its head first, so a
    // null text has to be noticed before that write, or the printer would be left with half a
    // command.
    EXPECT_TRUE(sent.writes.empty());
  }
}

// Handle and argument are both wrong in each call, so the result reveals the order of the checks.
// The handle test on LineCases cannot show this, as its arguments are valid.
TEST(CpclArguments, TheHandleIsCheckedFirst) {
  for (const auto& c : RefusedCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(UnknownHandle()), QUINTARA_ERROR_HANDLE);
  }
}

}  // namespace
}  // namespace quintara::testing
