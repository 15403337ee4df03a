// Every ESC/POS export that sends one fixed command, as contract rows: its
// bytes, in one write, and the result of that write.
#include <gtest/gtest.h>

#include <limits>

#include "escpos_fixture.h"
#include "support/contract_table.h"

namespace quintara::testing {
namespace {

// Holds two tables of calls with their expected outcome, and hands each to QUINTARA_CONTRACT_TABLE
// to be run as tests. SingleRows pairs an export with the exact bytes it sends;
// FeedLineRefusedRows lists counts that must be refused. Many rows pin how an int is cut down to
// the field it travels in. Two-byte fields go low byte first and lose the bits above 15: 300 is
// 0x012C and goes out as 2C 01, 70000 is 0x11170 and goes out as 70 11, and -257 goes out as FF
// FE. A separate test compares the addresses of two exports.
const std::vector<ContractRow>& SingleRows() {
  // Built on the first call and kept until the program ends, so the reference returned stays
  // valid. One-byte fields in these rows keep only the low byte: 360 is 0x168 and is sent as 68,
  // and code page 256 is sent as 0. FeedLine differs: 0 and 255 here are the ends of its accepted
  // range, and anything outside is refused in the second table.
  static const std::vector<ContractRow> rows = {
      // Text and characters.
      {"PrinterInitialize", [](auto h) { return PrinterInitialize(h); }, Sends(B({ESC, '@'}))},
      {"PrintAndFeedLine", [](auto h) { return PrintAndFeedLine(h); }, Sends(B({LF}))},
      {"FeedLine 0", [](auto h) { return FeedLine(h, 0); }, Sends(B({ESC, 'd', 0}))},
      {"FeedLine 255", [](auto h) { return FeedLine(h, 255); }, Sends(B({ESC, 'd', 0xFF}))},
      {"SetAlign 1", [](auto h) { return SetAlign(h, 1); }, Sends(B({ESC, 'a', 1, 0}))},
      {"SetTextBold 1", [](auto h) { return SetTextBold(h, 1); }, Sends(B({ESC, 'E', 1}))},
      {"SetTextFont 1", [](auto h) { return SetTextFont(h, 1); }, Sends(B({ESC, 'M', 1}))},
      {"SetTextLineSpace 30", [](auto h) { return SetTextLineSpace(h, 30); },
       Sends(B({ESC, '3', 30}))},
      {"SetCharacterPitch 2", [](auto h) { return SetCharacterPitch(h, 2); },
       Sends(B({ESC, ' ', 2}))},
      {"SetCodePage 256 keeps the low byte", [](auto h) { return SetCodePage(h, 256); },
       Sends(B({ESC, 't', 0}))},
      {"SetInternationalCharacter 15", [](auto h) { return SetInternationalCharacter(h, 15); },
       Sends(B({ESC, 'R', 15}))},
      {"SetAbsolutePrintPosition 300", [](auto h) { return SetAbsolutePrintPosition(h, 300); },
       Sends(B({ESC, '$', 0x2C, 0x01}))},
      {"SetAbsolutePrintPosition 70000 drops bits above 15",
       [](auto h) { return SetAbsolutePrintPosition(h, 70000); }, Sends(B({ESC, '$', 0x70, 0x11}))},
      {"SetRelativeHorizontal -1", [](auto h) { return SetRelativeHorizontal(h, -1); },
       Sends(B({ESC, '\\', 0xFF, 0xFF}))},
      {"SetRelativeHorizontal -257", [](auto h) { return SetRelativeHorizontal(h, -257); },
       Sends(B({ESC, '\\', 0xFF, 0xFE}))},
      {"PrintSelfTest", [](auto h) { return PrintSelfTest(h); }, Sends(B({US, ESC, US, 0x67}))},
      {"DeleteUserDefinedCharacter 0x41",
       [](auto h) { return DeleteUserDefinedCharacter(h, 0x41); }, Sends(B({ESC, '?', 0x41}))},
      {"EnableUserDefinedCharacter 1", [](auto h) { return EnableUserDefinedCharacter(h, 1); },
       Sends(B({US, ESC, '%', 1}))},

      // Paper motion, page mode and peripherals.
      {"CutPaper 1", [](auto h) { return CutPaper(h, 1); }, Sends(B({GS, 'V', 1}))},
      {"CutPaperWithDistance 300 keeps the low byte",
       [](auto h) { return CutPaperWithDistance(h, 300); }, Sends(B({GS, 'V', 0x42, 0x2C}))},
      {"OpenCashDrawer 0 25 250", [](auto h) { return OpenCashDrawer(h, 0, 25, 250); },
       Sends(B({ESC, 'p', 0x00, 0x19, 0xFA}))},
      {"SelectStandardMode", [](auto h) { return SelectStandardMode(h); }, Sends(B({ESC, 'S'}))},
      {"PrintAndReturnStandardMode", [](auto h) { return PrintAndReturnStandardMode(h); },
       Sends(B({ESC, 'S'}))},
      {"SelectPageMode", [](auto h) { return SelectPageMode(h); }, Sends(B({ESC, 'L'}))},
      {"SetPrintAreaInPageMode 0 0 512 1000",
       [](auto h) { return SetPrintAreaInPageMode(h, 0, 0, 512, 1000); },
       Sends(B({ESC, 'W', 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xE8, 0x03}))},
      {"SetPrintAreaInPageMode keeps each field in its place",
       [](auto h) { return SetPrintAreaInPageMode(h, 0x0102, -1, 0x0304, 0x0506); },
       Sends(B({ESC, 'W', 0x02, 0x01, 0xFF, 0xFF, 0x04, 0x03, 0x06, 0x05}))},
      {"CancelPrintDataInPageMode", [](auto h) { return CancelPrintDataInPageMode(h); },
       Sends(B({CAN}))},
      {"SelectPrintDirectionInPageMode 3",
       [](auto h) { return SelectPrintDirectionInPageMode(h, 3); }, Sends(B({ESC, 'T', 3}))},
      {"SetAbsoluteVerticalPrintPositionInPageMode 513",
       [](auto h) { return SetAbsoluteVerticalPrintPositionInPageMode(h, 513); },
       Sends(B({GS, '$', 0x01, 0x02}))},
      {"PrintDataInPageMode", [](auto h) { return PrintDataInPageMode(h); }, Sends(B({ESC, FF}))},
      {"PositionNextLabel", [](auto h) { return PositionNextLabel(h); }, Sends(B({FF}))},
      {"SetHorizontalAndVerticalMotionUnits 180 360",
       [](auto h) { return SetHorizontalAndVerticalMotionUnits(h, 180, 360); },
       Sends(B({GS, 'P', 0xB4, 0x68}))},
      {"SetPrintSpeed 3", [](auto h) { return SetPrintSpeed(h, 3); },
       Sends(B({GS, '(', 'K', 0x02, 0x00, 0x32, 0x03}))},

      // Black-mark frames: 1F 1B 1F, command, 04 05 06, argument.
      {"EnableBlackMark 1", [](auto h) { return EnableBlackMark(h, 1); },
       Sends(B({US, ESC, US, 0x80, 4, 5, 6, 0x44}))},
      {"EnableBlackMark 7 is on too", [](auto h) { return EnableBlackMark(h, 7); },
       Sends(B({US, ESC, US, 0x80, 4, 5, 6, 0x44}))},
      {"EnableBlackMark 0", [](auto h) { return EnableBlackMark(h, 0); },
       Sends(B({US, ESC, US, 0x80, 4, 5, 6, 0x66}))},
      {"SetBlackMarkDistance 300", [](auto h) { return SetBlackMarkDistance(h, 300); },
       Sends(B({US, ESC, US, 0x81, 4, 5, 6, 0x2C, 0x01}))},
      {"SetBlackMarkDistance 70000 drops bits above 15",
       [](auto h) { return SetBlackMarkDistance(h, 70000); },
       Sends(B({US, ESC, US, 0x81, 4, 5, 6, 0x70, 0x11}))},
      {"SetBlackMarkHeight 40", [](auto h) { return SetBlackMarkHeight(h, 40); },
       Sends(B({US, ESC, US, 0x82, 4, 5, 6, 0x28, 0x00}))},
      {"GoHomeWithBlackMark", [](auto h) { return GoHomeWithBlackMark(h); }, Sends(B({GS, FF}))},
      {"SetBlackMarkAdjust 1 48 40", [](auto h) { return SetBlackMarkAdjust(h, 1, 48, 40); },
       Sends(B({GS, '(', 'F', 0x04, 0x00, 0x01, 0x30, 0x28, 0x00}))},
      {"SetBlackMarkAdjust 2 49 -2", [](auto h) { return SetBlackMarkAdjust(h, 2, 49, -2); },
       Sends(B({GS, '(', 'F', 0x04, 0x00, 0x02, 0x31, 0xFE, 0xFF}))},
  };
  return rows;
}

// Takes the function itself and not its result. A further export of this kind needs only a row in
// SingleRows, with a name that tells it from its neighbours, as the names with arguments in them
// do.
QUINTARA_CONTRACT_TABLE(EscposSingleCommands, SingleRows, Pieces::kWrites);

// The rows above already show that both names send ESC S, and a wrapper that called the other
// function would pass them too. This test asks for more: both names must lead to the same address.
// Giving either one a body of its own breaks it, even if the bytes stay the same.
TEST(EscposSingleCommand, StandardModeHasTwoNamesForOneFunction) {
  // Read through volatile so the comparison is made on the linked addresses.
  int (*volatile first)(PrinterHandle) = &SelectStandardMode;
  // The volatile applies to the pointer variable, not to the function. Without it the compiler may
  // assume that two differently named functions have different addresses and settle the comparison
  // while compiling.
  int (*volatile second)(PrinterHandle) = &PrintAndReturnStandardMode;
  EXPECT_EQ(reinterpret_cast<void*>(first), reinterpret_cast<void*>(second));
}

// Counts outside one byte are refused before anything is sent; the handle
// is checked before the count.
const std::vector<ContractRow>& FeedLineRefusedRows() {
  // Cut to one byte, these counts would look like ordinary commands: 256, 65536 and INT_MIN all
  // end in 00, and -1 ends in FF. A FeedLine that dropped the high bits, as SetCodePage does,
  // would therefore feed 0 or 255 lines without an error. The values sit just past each end of the
  // range and far beyond it.
  static const std::vector<ContractRow> rows = {
      {"FeedLine 256", [](auto h) { return FeedLine(h, 256); }, Refused()},
      {"FeedLine -1", [](auto h) { return FeedLine(h, -1); }, Refused()},
      {"FeedLine 65536", [](auto h) { return FeedLine(h, 1 << 16); }, Refused()},
      {"FeedLine INT_MIN", [](auto h) { return FeedLine(h, std::numeric_limits<int>::min()); },
       Refused()},
  };
  return rows;
}

// Kept as a table of its own, so that the refusals are reported under a different name from the
// commands that are sent.
QUINTARA_CONTRACT_TABLE(EscposFeedLine, FeedLineRefusedRows, Pieces::kWrites);

}  // namespace
}  // namespace quintara::testing
