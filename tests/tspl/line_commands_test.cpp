// The TSPL exports that send one command line: its exact text in one write,
// the ranges they test, lines longer than their usual buffer, and failures.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tspl_runs.h"

namespace quintara::testing {
namespace {

// One accepted call and the whole line it must send, CR LF included. The sending, failure and
// handle tests all loop over the same table, so a new row is covered by all three.
struct LineCase {
  const char* name;
  Call call;
  std::string expected;
};

// The long texts live at file scope because the lambdas that use them capture nothing, and the
// pointers from c_str() must stay valid whenever a row is run.
const std::string kLongName(120, 'N');
// The longest barcode content that is accepted; k151Digits below is the first length refused.
const std::string k150Digits(150, '7');
// The limit counts bytes, whatever they are: these are letters, though 7089 is the most a QR code
// can hold in digits.
const std::string kQrText7089(7089, 'Q');
// 13 bytes of options plus 300 more, so this argument alone outgrows the 200-byte buffer named in
// its row.
const std::string kLongOptions = "E4,M0,U0,0,0," + std::string(300, 'W');

// The table is built on the first call, while the tests run, when the file-scope strings it reads
// already exist. Being static, it also keeps the returned reference valid for the loops.
const std::vector<LineCase>& LineCases() {
  // Several rows pin down how arguments map to text. QrCode takes the cell width before the level
  // but writes it after: 20, 30, 6, 2, 0, 0, 1, 7 becomes 20,30,Q,6,A,0,M2,S7, where level 2 is Q,
  // mode 0 is A and model 1 is M2. Any non-zero value tried for SetRibbon or SetTear, even -1,
  // means ON. GapDetect drops both numbers when either one is 0. Feed 1 and 9999 and SetCutter 1
  // and 65535 are the ends of their ranges, matched by refusals one step outside.
  static const std::vector<LineCase> cases = {
      // Fixed texts.
      {"ClearBuffer", [](auto h) { return TSPL_ClearBuffer(h); }, "CLS\r\n"},
      {"FormFeed", [](auto h) { return TSPL_FormFeed(h); }, "FORMFEED\r\n"},
      {"Home", [](auto h) { return TSPL_Home(h); }, "HOME\r\n"},
      {"Learn", [](auto h) { return TSPL_Learn(h); }, "AUTODETECT\r\n"},
      {"SelfTest", [](auto h) { return TSPL_SelfTest(h); }, "SELFTEST\r\n"},

      // Drawing.
      {"Bar", [](auto h) { return TSPL_Bar(h, 10, 20, 300, 4); }, "BAR 10,20,300,4\r\n"},
      {"Bar longer than its 30-byte buffer is sent whole",
       [](auto h) { return TSPL_Bar(h, INT_MIN, INT_MIN, INT_MAX, -1); },
       "BAR -2147483648,-2147483648,2147483647,-1\r\n"},
      {"Box", [](auto h) { return TSPL_Box(h, 10, 20, 300, 400, 3, 5); },
       "BOX 10,20,300,400,3,5\r\n"},
      {"Diagonal has a blank after each comma",
       [](auto h) { return TSPL_Diagonal(h, 1, 2, 30, 40, 5); }, "DIAGONAL 1, 2, 30, 40, 5\r\n"},
      {"Reverse", [](auto h) { return TSPL_Reverse(h, 5, 6, 70, 80); }, "REVERSE 5,6,70,80\r\n"},

      // Printing and paper motion.
      {"Direction", [](auto h) { return TSPL_Direction(h, 1, 0); }, "DIRECTION 1,0\r\n"},
      {"Print", [](auto h) { return TSPL_Print(h, 2, 3); }, "PRINT 2,3\r\n"},
      {"Feed 1", [](auto h) { return TSPL_Feed(h, 1); }, "FEED 1\r\n"},
      {"Feed 9999", [](auto h) { return TSPL_Feed(h, 9999); }, "FEED 9999\r\n"},
      {"Offset keeps its sign", [](auto h) { return TSPL_Offset(h, -5); }, "OFFSET -5 mm\r\n"},

      // Settings.
      {"SetCutter 1", [](auto h) { return TSPL_SetCutter(h, 1); }, "SET CUTTER 1\r\n"},
      {"SetCutter 65535", [](auto h) { return TSPL_SetCutter(h, 65535); }, "SET CUTTER 65535\r\n"},
      {"SetCodePage", [](auto h) { return TSPL_SetCodePage(h, "1252"); }, "CODEPAGE 1252\r\n"},
      {"SetCodePage with a name longer than its buffer",
       [](auto h) { return TSPL_SetCodePage(h, kLongName.c_str()); },
       "CODEPAGE " + kLongName + "\r\n"},
      {"SetRibbon 1", [](auto h) { return TSPL_SetRibbon(h, 1); }, "SET RIBBON ON\r\n"},
      {"SetRibbon 5 is on", [](auto h) { return TSPL_SetRibbon(h, 5); }, "SET RIBBON ON\r\n"},
      {"SetRibbon -1 is on", [](auto h) { return TSPL_SetRibbon(h, -1); }, "SET RIBBON ON\r\n"},
      {"SetRibbon 0", [](auto h) { return TSPL_SetRibbon(h, 0); }, "SET RIBBON OFF\r\n"},
      {"SetTear 2 is on", [](auto h) { return TSPL_SetTear(h, 2); }, "SET TEAR ON\r\n"},
      {"SetTear 0", [](auto h) { return TSPL_SetTear(h, 0); }, "SET TEAR OFF\r\n"},
      {"GapDetect with both lengths", [](auto h) { return TSPL_GapDetect(h, 300, 24); },
       "GAPDETECT 300,24\r\n"},
      {"GapDetect without a paper length", [](auto h) { return TSPL_GapDetect(h, 0, 24); },
       "GAPDETECT\r\n"},
      {"GapDetect without a gap length", [](auto h) { return TSPL_GapDetect(h, 300, 0); },
       "GAPDETECT\r\n"},

      // Barcodes and 2D symbols: one line each.
      {"BarCode 128 rotated by index 1",
       [](auto h) { return TSPL_BarCode(h, 10, 10, 0, "12345", 100, 1, 1, 2, 4); },
       "BARCODE 10,10,\"128\",100,1,90,2,4,\"12345\"\r\n"},
      {"BarCode of 150 bytes longer than its 200-byte buffer",
       [](auto h) {
         // Type 14 is written as "CODA" and rotation index 3 as 270. The six INT_MIN values take
         // 11 characters each, the longest an int can print, which brings the line to 245 bytes
         // with its quotes and CR LF, well past 200.
         return TSPL_BarCode(h, INT_MIN, INT_MIN, 14, k150Digits.c_str(), INT_MIN, INT_MIN, 3,
                             INT_MIN, INT_MIN);
       },
       "BARCODE -2147483648,-2147483648,\"CODA\",-2147483648,-2147483648,270,-2147483648,"
       "-2147483648,\"" +
           k150Digits + "\"\r\n"},
      {"QrCode", [](auto h) { return TSPL_QrCode(h, 20, 30, 6, 2, 0, 0, 1, 7, "AB"); },
       "QRCODE 20,30,Q,6,A,0,M2,S7,\"AB\"\r\n"},
      {"QrCode with 7089 bytes",
       [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 1, 3, 0, 0, kQrText7089.c_str()); },
       "QRCODE 0,0,L,1,M,270,M1,S0,\"" + kQrText7089 + "\"\r\n"},
      {"PDF417 with options",
       [](auto h) { return TSPL_PDF417(h, 50, 60, 400, 200, 90, "E4,M0", "hello"); },
       "PDF417 50,60,400,200,90,E4,M0,\"hello\"\r\n"},
      {"PDF417 with empty options leaves two commas",
       [](auto h) { return TSPL_PDF417(h, 50, 60, 400, 200, 0, "", "hello"); },
       "PDF417 50,60,400,200,0,,\"hello\"\r\n"},
      {"PDF417 rotation is written as given",
       [](auto h) { return TSPL_PDF417(h, 1, 2, 3, 4, 1, "", "x"); },
       "PDF417 1,2,3,4,1,,\"x\"\r\n"},
      {"PDF417 longer than its 200-byte buffer",
       [](auto h) { return TSPL_PDF417(h, 1, 2, 3, 4, 0, kLongOptions.c_str(), "data"); },
       "PDF417 1,2,3,4,0," + kLongOptions + ",\"data\"\r\n"},
      {"a double quote in content goes out unescaped",
       [](auto h) { return TSPL_PDF417(h, 1, 2, 3, 4, 0, "", "say \"hi\""); },
       "PDF417 1,2,3,4,0,,\"say \"hi\"\"\r\n"},
  };
  return cases;
}

// The expected list has a single piece, so a long line that outgrew its usual buffer must still
// arrive whole, with its CR LF in the same write.
TEST(TsplLineCommand, SendsItsTextInOneWriteDataCall) {
  for (const auto& c : LineCases()) {
    // Puts the row's name in each failure message; without it, a failure inside a shared helper
    // would not tell which row was running.
    SCOPED_TRACE(c.name);
    ExpectSends(c.call, {S(c.expected)});
  }
}

TEST(TsplLineCommand, ReturnsThePortFailure) {
  for (const auto& c : LineCases()) {
    SCOPED_TRACE(c.name);
    Sent sent = RunOnPrinter(c.call, 1);
    EXPECT_EQ(sent.result, QUINTARA_ERROR_WRITE);
    // The port records a piece before it reports the failure, so the single entry is the failed
    // write itself. A second entry would mean the export retried or carried on.
    EXPECT_EQ(sent.writes.size(), 1u);  // a failed first chunk ends the call
  }
}

// A call that must be turned down. It has no expected text because nothing may be sent.
struct RefusedCase {
  const char* name;
  Call call;
};

// One byte more than the longest accepted contents, 150 for a barcode and 7089 for a QR code, so
// the pairs fix both limits exactly.
const std::string k151Digits(151, '7');
const std::string kQrText7090(7090, 'Q');

// Arguments outside a tested range, indexes outside their table, over-long
// content and NULL texts: -1, and nothing reaches the port.
const std::vector<RefusedCase>& RefusedCases() {
  // Each row spoils one argument, so a refusal points to that check. Numbers sit at the edges:
  // Feed 0 and 10000 lie on either side of 1-9999, and QrCode masks -1 and 9 are tried likewise.
  // BarCode rotation 90 is refused because the argument is an index, where 1 already stands for 90
  // degrees; PDF417 differs and writes its rotation as given. Text, Block and Dmatrix have rows
  // here but none in LineCases, so these tests cover their refusals and handle checks, not their
  // output.
  static const std::vector<RefusedCase> cases = {
      {"Feed 0", [](auto h) { return TSPL_Feed(h, 0); }},
      {"Feed 10000", [](auto h) { return TSPL_Feed(h, 10000); }},
      {"Feed -1", [](auto h) { return TSPL_Feed(h, -1); }},
      {"SetCutter 0", [](auto h) { return TSPL_SetCutter(h, 0); }},
      {"SetCutter 65536", [](auto h) { return TSPL_SetCutter(h, 65536); }},
      {"SetCodePage NULL", [](auto h) { return TSPL_SetCodePage(h, nullptr); }},

      {"BarCode type -1", [](auto h) { return TSPL_BarCode(h, 0, 0, -1, "1", 50, 1, 0, 2, 4); }},
      {"BarCode type 35", [](auto h) { return TSPL_BarCode(h, 0, 0, 35, "1", 50, 1, 0, 2, 4); }},
      {"BarCode rotation -1",
       [](auto h) { return TSPL_BarCode(h, 0, 0, 0, "1", 50, 1, -1, 2, 4); }},
      {"BarCode rotation 4", [](auto h) { return TSPL_BarCode(h, 0, 0, 0, "1", 50, 1, 4, 2, 4); }},
      {"BarCode rotation 90 is not an index",
       [](auto h) { return TSPL_BarCode(h, 0, 0, 0, "1", 50, 1, 90, 2, 4); }},
      {"BarCode of 151 bytes",
       [](auto h) { return TSPL_BarCode(h, 0, 0, 0, k151Digits.c_str(), 50, 1, 0, 2, 4); }},
      {"BarCode NULL content",
       [](auto h) { return TSPL_BarCode(h, 0, 0, 0, nullptr, 50, 1, 0, 2, 4); }},

      {"QrCode cell width 0", [](auto h) { return TSPL_QrCode(h, 0, 0, 0, 0, 0, 0, 0, 0, "A"); }},
      {"QrCode cell width 11", [](auto h) { return TSPL_QrCode(h, 0, 0, 11, 0, 0, 0, 0, 0, "A"); }},
      {"QrCode level -1", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, -1, 0, 0, 0, 0, "A"); }},
      {"QrCode level 4", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 4, 0, 0, 0, 0, "A"); }},
      {"QrCode mode 2", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 2, 0, 0, 0, "A"); }},
      {"QrCode rotation 4", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 0, 4, 0, 0, "A"); }},
      {"QrCode model 2", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 2, 0, "A"); }},
      {"QrCode mask -1", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 0, -1, "A"); }},
      {"QrCode mask 9", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 0, 9, "A"); }},
      {"QrCode of 7090 bytes",
       [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 0, 0, kQrText7090.c_str()); }},
      {"QrCode NULL content",
       [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 0, 0, nullptr); }},

      {"PDF417 NULL options", [](auto h) { return TSPL_PDF417(h, 0, 0, 1, 1, 0, nullptr, "A"); }},
      {"PDF417 NULL content", [](auto h) { return TSPL_PDF417(h, 0, 0, 1, 1, 0, "", nullptr); }},

      {"Text NULL font", [](auto h) { return TSPL_Text(h, 0, 0, nullptr, "A", 0, 1, 1, 0); }},
      {"Text NULL content", [](auto h) { return TSPL_Text(h, 0, 0, "3", nullptr, 0, 1, 1, 0); }},
      {"Block alignment 4",
       [](auto h) { return TSPL_Block(h, 0, 0, 100, 50, "3", "A", 0, 1, 1, 4); }},
      {"Block alignment -1",
       [](auto h) { return TSPL_Block(h, 0, 0, 100, 50, "3", "A", 0, 1, 1, -1); }},
      {"Block rotation 4",
       [](auto h) { return TSPL_Block(h, 0, 0, 100, 50, "3", "A", 4, 1, 1, 0); }},
      {"Block rotation -1",
       [](auto h) { return TSPL_Block(h, 0, 0, 100, 50, "3", "A", -1, 1, 1, 0); }},
      {"Block NULL font",
       [](auto h) { return TSPL_Block(h, 0, 0, 100, 50, nullptr, "A", 0, 1, 1, 0); }},
      {"Block NULL content",
       [](auto h) { return TSPL_Block(h, 0, 0, 100, 50, "3", nullptr, 0, 1, 1, 0); }},
      {"Dmatrix NULL content",
       [](auto h) { return TSPL_Dmatrix(h, 0, 0, 100, 100, nullptr, 4, 0, 0); }},
  };
  return cases;
}

// All checks must come before the first write, since bytes already handed to the port cannot be
// taken back.
TEST(TsplLineCommand, RefusesWithoutSending) {
  for (const auto& c : RefusedCases()) {
    SCOPED_TRACE(c.name);
    ExpectRefused(c.call);
  }
}

// The accepted calls go first: their arguments are good, so only the handle can cause the refusal.
// The refused calls then have two faults at once, such as Feed 0 on a bad handle, which fixes the
// order inside an export: the handle is tested before ranges, table indexes, lengths and null
// texts.
TEST(TsplLineCommand, ChecksTheHandleBeforeAnythingElse) {
  for (const auto& c : LineCases()) {
    SCOPED_TRACE(c.name);
    ExpectRefusesBadHandles(c.call);
  }
  // A refused argument does not hide a bad handle.
  for (const auto& c : RefusedCases()) {
    SCOPED_TRACE(c.name);
    ExpectRefusesBadHandles(c.call);
  }
}

}  // namespace
}  // namespace quintara::testing
