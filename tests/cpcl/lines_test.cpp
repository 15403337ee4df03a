// The CPCL exports that send one line, as contract rows: the exact line in
// one write, the range checks at their boundaries, and the checks made
// before anything is sent (handle first, then arguments).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cpcl_fixture.h"
#include "support/contract_table.h"

namespace quintara::testing {
namespace {

// Pairs calls to the CPCL exports with the outcome each must have: one table of calls that send a
// line, one of calls that are refused. A row is a name, a generic lambda that receives the printer
// handle, and an expectation made by Sends or Refused. Line appends the CR LF, so rows spell only
// the visible text. Each table sits in a function that the contract macro takes by name. The
// constant below serves both tables, as an accepted coordinate and as a refused rotation.
constexpr int kMin = std::numeric_limits<int>::min();

// Calls that must succeed, with their exact bytes. Arguments within a row mostly differ from each
// other, so two numbers swapped in the output would show: AddLabel with -8, 240 and 3 must give "!
// -8 200 200 240 3", where both 200s come from the command and not from the caller. Keep that when
// adding rows.
const std::vector<ContractRow>& LineRows() {
  // Flags are not read alike across commands. SetTextUnderline treats every tested nonzero value,
  // even -1, as on, whereas AddBarCodeText is on for 1 and off for 2. AddPDF417 takes a vertical
  // of 2 as horizontal, while AddBarCode refuses it in the other table. Barcode types are
  // positions in a keyword list: 0 gives UPCA, 13 gives 39C, 20 gives 128 and 29 gives FIM, so
  // inserting a keyword would shift the later ones. The widest inverse line has five numbers of 11
  // characters each and comes to 74 bytes with its CR LF, which a fixed line buffer would have to
  // hold.
  static const std::vector<ContractRow> rows = {
      // Label structure.
      {"AddLabel 0 400 1", [](auto h) { return CPCL_AddLabel(h, 0, 400, 1); },
       Sends(Line("! 0 200 200 400 1"))},
      {"AddLabel keeps each number in its place",
       [](auto h) { return CPCL_AddLabel(h, -8, 240, 3); }, Sends(Line("! -8 200 200 240 3"))},
      {"Abort", [](auto h) { return CPCL_Abort(h); }, Sends(Line("ABORT"))},
      {"Print", [](auto h) { return CPCL_Print(h); }, Sends(Line("PRINT"))},
      {"NextLabelPos", [](auto h) { return CPCL_NextLabelPos(h); }, Sends(Line("FORM"))},

      // Alignment keywords, both ends of the table.
      {"SetAlign 0", [](auto h) { return CPCL_SetAlign(h, 0); }, Sends(Line("LEFT"))},
      {"SetAlign 1", [](auto h) { return CPCL_SetAlign(h, 1); }, Sends(Line("CENTER"))},
      {"SetAlign 2", [](auto h) { return CPCL_SetAlign(h, 2); }, Sends(Line("RIGHT"))},

      // Barcodes: the keyword table's ends and a middle entry, both orientations.
      {"AddBarCode 128", [](auto h) { return CPCL_AddBarCode(h, 0, 20, 1, 1, 50, 10, 20, u"123"); },
       Sends(Line("BARCODE 128 1 1 50 10 20 123"))},
      {"AddBarCode type 0 vertical",
       [](auto h) { return CPCL_AddBarCode(h, 1, 0, 2, 3, 60, 5, 6, u"04210000526"); },
       Sends(Line("VBARCODE UPCA 2 3 60 5 6 04210000526"))},
      {"AddBarCode type 13",
       [](auto h) { return CPCL_AddBarCode(h, 0, 13, 1, 2, 40, 0, 0, u"AB"); },
       Sends(Line("BARCODE 39C 1 2 40 0 0 AB"))},
      {"AddBarCode type 29", [](auto h) { return CPCL_AddBarCode(h, 0, 29, 1, 1, 30, 7, 8, u"A"); },
       Sends(Line("BARCODE FIM 1 1 30 7 8 A"))},
      {"AddBarCode with empty data",
       [](auto h) { return CPCL_AddBarCode(h, 0, 20, 1, 1, 50, 10, 20, u""); },
       Sends(Line("BARCODE 128 1 1 50 10 20 "))},
      {"AddBarCodeText on", [](auto h) { return CPCL_AddBarCodeText(h, 1, 7, 0, 5); },
       Sends(Line("BARCODE-TEXT 7 0 5"))},
      {"AddBarCodeText 0 is off", [](auto h) { return CPCL_AddBarCodeText(h, 0, 7, 0, 5); },
       Sends(Line("BARCODE-TEXT OFF"))},
      {"AddBarCodeText 2 is off", [](auto h) { return CPCL_AddBarCodeText(h, 2, 7, 0, 5); },
       Sends(Line("BARCODE-TEXT OFF"))},

      // PDF417: three lines in one write.
      {"AddPDF417", [](auto h) { return CPCL_AddPDF417(h, 0, 10, 20, 2, 6, 3, 2, u"ABC"); },
       Sends(Cat({Line("BARCODE PDF-417 10 20 XD 2 YD 6 C 3 S 2"), Line("ABC"), Line("ENDPDF")}))},
      {"AddPDF417 vertical", [](auto h) { return CPCL_AddPDF417(h, 1, 1, 2, 3, 4, 5, 6, u"x"); },
       Sends(Cat({Line("VBARCODE PDF-417 1 2 XD 3 YD 4 C 5 S 6"), Line("x"), Line("ENDPDF")}))},
      {"AddPDF417 vertical 2 is horizontal",
       [](auto h) { return CPCL_AddPDF417(h, 2, 1, 2, 3, 4, 5, 6, u"x"); },
       Sends(Cat({Line("BARCODE PDF-417 1 2 XD 3 YD 4 C 5 S 6"), Line("x"), Line("ENDPDF")}))},

      // Shapes; the longest numeric line there is arrives whole.
      {"AddBox", [](auto h) { return CPCL_AddBox(h, 0, 10, 200, 110, 2); },
       Sends(Line("BOX 0 10 200 110 2"))},
      {"AddLine", [](auto h) { return CPCL_AddLine(h, 5, 6, 300, 6, 3); },
       Sends(Line("LINE 5 6 300 6 3"))},
      {"AddInverseLine", [](auto h) { return CPCL_AddInverseLine(h, 0, 50, 400, 50, 40); },
       Sends(Line("INVERSE-LINE 0 50 400 50 40"))},
      {"AddInverseLine with the widest numbers",
       [](auto h) { return CPCL_AddInverseLine(h, kMin, kMin, kMin, kMin, kMin); },
       Sends(Line("INVERSE-LINE -2147483648 -2147483648 -2147483648 -2147483648 -2147483648"))},

      // Settings with ranges, at both ends.
      {"SetFontSize 0 0", [](auto h) { return CPCL_SetFontSize(h, 0, 0); },
       Sends(Line("SETMAG 0 0"))},
      {"SetFontSize 16 16", [](auto h) { return CPCL_SetFontSize(h, 16, 16); },
       Sends(Line("SETMAG 16 16"))},
      {"SetFontSize 2 3", [](auto h) { return CPCL_SetFontSize(h, 2, 3); },
       Sends(Line("SETMAG 2 3"))},
      {"SetDensity 0", [](auto h) { return CPCL_SetDensity(h, 0); }, Sends(Line("CONTRAST 0"))},
      {"SetDensity 3", [](auto h) { return CPCL_SetDensity(h, 3); }, Sends(Line("CONTRAST 3"))},

      // Unchecked settings: any number, negative ones too.
      {"SetSpeed 5", [](auto h) { return CPCL_SetSpeed(h, 5); }, Sends(Line("SPEED 5"))},
      {"SetTextSpacing -1", [](auto h) { return CPCL_SetTextSpacing(h, -1); },
       Sends(Line("SETSP -1"))},
      {"SetLeftMargin 40", [](auto h) { return CPCL_SetLeftMargin(h, 40); },
       Sends(Line("LMARGIN 40"))},
      {"SetTextBold 2", [](auto h) { return CPCL_SetTextBold(h, 2); }, Sends(Line("SETBOLD 2"))},
      {"PreFeed 10", [](auto h) { return CPCL_PreFeed(h, 10); }, Sends(Line("PREFEED 10"))},
      {"PostFeed 20", [](auto h) { return CPCL_PostFeed(h, 20); }, Sends(Line("POSTFEED 20"))},
      {"SetTextUnderline 5 is on", [](auto h) { return CPCL_SetTextUnderline(h, 5); },
       Sends(Line("UNDERLINE ON"))},
      {"SetTextUnderline -1 is on", [](auto h) { return CPCL_SetTextUnderline(h, -1); },
       Sends(Line("UNDERLINE ON"))},
      {"SetTextUnderline 0 is off", [](auto h) { return CPCL_SetTextUnderline(h, 0); },
       Sends(Line("UNDERLINE OFF"))},
  };
  // The vector is a function-local static, built on the first call, so the returned reference
  // stays valid for the rest of the run.
  return rows;
}

// The macro gets the function's name and not a vector, so the rows are built only when the
// function is called.
QUINTARA_CONTRACT_TABLE(CpclLine, LineRows, Pieces::kWrites);

// Every range the commands check, just past each end, and every pointer they
// need: -1 with nothing sent.
const std::vector<ContractRow>& RefusedRows() {
  // Each row breaks a single rule and keeps its other arguments acceptable, so the refusal can
  // come only from the check being tested. That is why SetFontSize has both 17 1 and 1 17: the
  // limit of 16 applies to each number separately. INT_MIN is tried as a rotation because it has
  // no positive counterpart in an int, so a check that negated the value would go wrong on it.
  // Null data is refused here, whereas empty barcode data is accepted in the other table and sends
  // a line ending in a space. A new range check needs a row for each end here and its accepted
  // limits above.
  static const std::vector<ContractRow> rows = {
      {"SetAlign 3", [](auto h) { return CPCL_SetAlign(h, 3); }, Refused()},
      {"SetAlign -1", [](auto h) { return CPCL_SetAlign(h, -1); }, Refused()},
      {"AddText rotation 4", [](auto h) { return CPCL_AddText(h, 4, "4", 0, 0, 0, u"A"); },
       Refused()},
      {"AddText rotation -1", [](auto h) { return CPCL_AddText(h, -1, "4", 0, 0, 0, u"A"); },
       Refused()},
      {"AddText rotation INT_MIN", [](auto h) { return CPCL_AddText(h, kMin, "4", 0, 0, 0, u"A"); },
       Refused()},
      {"AddText NULL font", [](auto h) { return CPCL_AddText(h, 0, nullptr, 0, 0, 0, u"A"); },
       Refused()},
      {"AddText NULL text", [](auto h) { return CPCL_AddText(h, 0, "4", 0, 0, 0, nullptr); },
       Refused()},
      {"AddBarCode vertical 2",
       [](auto h) { return CPCL_AddBarCode(h, 2, 20, 1, 1, 50, 0, 0, u"1"); }, Refused()},
      {"AddBarCode vertical -1",
       [](auto h) { return CPCL_AddBarCode(h, -1, 20, 1, 1, 50, 0, 0, u"1"); }, Refused()},
      {"AddBarCode type 30", [](auto h) { return CPCL_AddBarCode(h, 0, 30, 1, 1, 50, 0, 0, u"1"); },
       Refused()},
      {"AddBarCode type -1", [](auto h) { return CPCL_AddBarCode(h, 0, -1, 1, 1, 50, 0, 0, u"1"); },
       Refused()},
      {"AddBarCode NULL data",
       [](auto h) { return CPCL_AddBarCode(h, 0, 20, 1, 1, 50, 0, 0, nullptr); }, Refused()},
      {"AddQRCode level 4", [](auto h) { return CPCL_AddQRCode(h, 0, 0, 0, 2, 6, 4, u"A"); },
       Refused()},
      {"AddQRCode level -1", [](auto h) { return CPCL_AddQRCode(h, 0, 0, 0, 2, 6, -1, u"A"); },
       Refused()},
      {"AddQRCode NULL text", [](auto h) { return CPCL_AddQRCode(h, 0, 0, 0, 2, 6, 0, nullptr); },
       Refused()},
      {"AddPDF417 NULL text",
       [](auto h) { return CPCL_AddPDF417(h, 0, 0, 0, 2, 6, 3, 2, nullptr); }, Refused()},
      {"SetFontSize 17 1", [](auto h) { return CPCL_SetFontSize(h, 17, 1); }, Refused()},
      {"SetFontSize 1 17", [](auto h) { return CPCL_SetFontSize(h, 1, 17); }, Refused()},
      {"SetFontSize -1 0", [](auto h) { return CPCL_SetFontSize(h, -1, 0); }, Refused()},
      {"SetFontSize 0 -1", [](auto h) { return CPCL_SetFontSize(h, 0, -1); }, Refused()},
      {"SetDensity 4", [](auto h) { return CPCL_SetDensity(h, 4); }, Refused()},
      {"SetDensity -1", [](auto h) { return CPCL_SetDensity(h, -1); }, Refused()},
  };
  return rows;
}

// Refusals form a suite of their own, so a failing argument check is reported apart from a wrongly
// built line.
QUINTARA_CONTRACT_TABLE(CpclArguments, RefusedRows, Pieces::kWrites);

}  // namespace
}  // namespace quintara::testing
