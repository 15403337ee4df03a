// The TSPL exports that send one command line: its exact text in one write,
// the ranges they test, lines longer than their usual buffer, and failures.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/contract_table.h"
#include "tspl_runs.h"

namespace quintara::testing {
namespace {

// Two tables of rows check what the TSPL line exports do with a call. Each row pairs a lambda that
// calls one export on the handle it is given with the outcome expected, and
// QUINTARA_CONTRACT_TABLE makes tests of the rows. LineRows holds accepted calls with their full
// text, CR LF included; RefusedRows holds calls that must return -1 and send nothing. Texts too
// long to write inline are namespace constants, which the lambdas can name without a capture. They
// sit on either side of a limit, 150 and 151 digits or 7089 and 7090 characters, or are just long
// enough to outgrow a buffer.
const std::string kLongName(120, 'N');
// The accepted side of the TSPL_BarCode content limit; k151Digits below is one byte longer and is
// refused. If the limit moves, both constants and the rows that use them have to move together.
const std::string k150Digits(150, '7');
// The accepted side of the QR content limit. With 28 bytes before it and a quote, CR and LF after
// it, the line is 7120 bytes. That is far more than the 256 bytes one chunk can hold, so its row
// also shows that the chunks still count as a single WriteData call.
const std::string kQrText7089(7089, 'Q');
// 313 characters: 13 of options and 300 of filler. The export writes options as given, with their
// own commas, so the filler needs no meaning to a printer. In its row the line is 17 + 313 + 9 =
// 339 bytes, past both the 200-byte buffer and the 256-byte chunk.
const std::string kLongOptions = "E4,M0,U0,0,0," + std::string(300, 'W');

// The texts are compared byte for byte, so blanks and units count: DIAGONAL has blanks where BAR
// has none, and OFFSET ends in a blank and mm. On/off settings take a nonzero value as on, which
// is why 5 and -1 both give SET RIBBON ON. GAPDETECT writes its lengths only when both are
// nonzero; 300 with 0 gives the bare command, not a single number.
const std::vector<ContractRow>& LineRows() {
  // Built once, on the first call. The expected texts copy kLongName, k150Digits, kQrText7089 and
  // kLongOptions at that moment, so these constants must be defined above any code that could call
  // this function during static initialization.
  static const std::vector<ContractRow> rows = {
      // Fixed texts.
      {"ClearBuffer", [](auto h) { return TSPL_ClearBuffer(h); }, SendsText("CLS\r\n")},
      {"FormFeed", [](auto h) { return TSPL_FormFeed(h); }, SendsText("FORMFEED\r\n")},
      {"Home", [](auto h) { return TSPL_Home(h); }, SendsText("HOME\r\n")},
      {"Learn", [](auto h) { return TSPL_Learn(h); }, SendsText("AUTODETECT\r\n")},
      {"SelfTest", [](auto h) { return TSPL_SelfTest(h); }, SendsText("SELFTEST\r\n")},

      // Drawing.
      {"Bar", [](auto h) { return TSPL_Bar(h, 10, 20, 300, 4); }, SendsText("BAR 10,20,300,4\r\n")},
      {"Bar longer than its 30-byte buffer is sent whole",
       [](auto h) { return TSPL_Bar(h, INT_MIN, INT_MIN, INT_MAX, -1); },
       SendsText("BAR -2147483648,-2147483648,2147483647,-1\r\n")},
      {"Box", [](auto h) { return TSPL_Box(h, 10, 20, 300, 400, 3, 5); },
       SendsText("BOX 10,20,300,400,3,5\r\n")},
      {"Diagonal has a blank after each comma",
       [](auto h) { return TSPL_Diagonal(h, 1, 2, 30, 40, 5); },
       SendsText("DIAGONAL 1, 2, 30, 40, 5\r\n")},
      {"Reverse", [](auto h) { return TSPL_Reverse(h, 5, 6, 70, 80); },
       SendsText("REVERSE 5,6,70,80\r\n")},

      // Printing and paper motion.
      {"Direction", [](auto h) { return TSPL_Direction(h, 1, 0); }, SendsText("DIRECTION 1,0\r\n")},
      {"Print", [](auto h) { return TSPL_Print(h, 2, 3); }, SendsText("PRINT 2,3\r\n")},
      {"Feed 1", [](auto h) { return TSPL_Feed(h, 1); }, SendsText("FEED 1\r\n")},
      {"Feed 9999", [](auto h) { return TSPL_Feed(h, 9999); }, SendsText("FEED 9999\r\n")},
      {"Offset keeps its sign", [](auto h) { return TSPL_Offset(h, -5); },
       SendsText("OFFSET -5 mm\r\n")},

      // Settings.
      {"SetCutter 1", [](auto h) { return TSPL_SetCutter(h, 1); }, SendsText("SET CUTTER 1\r\n")},
      {"SetCutter 65535", [](auto h) { return TSPL_SetCutter(h, 65535); },
       SendsText("SET CUTTER 65535\r\n")},
      {"SetCodePage", [](auto h) { return TSPL_SetCodePage(h, "1252"); },
       SendsText("CODEPAGE 1252\r\n")},
      {"SetCodePage with a name longer than its buffer",
       [](auto h) { return TSPL_SetCodePage(h, kLongName.c_str()); },
       SendsText("CODEPAGE " + kLongName + "\r\n")},
      {"SetRibbon 1", [](auto h) { return TSPL_SetRibbon(h, 1); }, SendsText("SET RIBBON ON\r\n")},
      {"SetRibbon 5 is on", [](auto h) { return TSPL_SetRibbon(h, 5); },
       SendsText("SET RIBBON ON\r\n")},
      {"SetRibbon -1 is on", [](auto h) { return TSPL_SetRibbon(h, -1); },
       SendsText("SET RIBBON ON\r\n")},
      {"SetRibbon 0", [](auto h) { return TSPL_SetRibbon(h, 0); }, SendsText("SET RIBBON OFF\r\n")},
      {"SetTear 2 is on", [](auto h) { return TSPL_SetTear(h, 2); }, SendsText("SET TEAR ON\r\n")},
      {"SetTear 0", [](auto h) { return TSPL_SetTear(h, 0); }, SendsText("SET TEAR OFF\r\n")},
      {"GapDetect with both lengths", [](auto h) { return TSPL_GapDetect(h, 300, 24); },
       SendsText("GAPDETECT 300,24\r\n")},
      {"GapDetect without a paper length", [](auto h) { return TSPL_GapDetect(h, 0, 24); },
       SendsText("GAPDETECT\r\n")},
      {"GapDetect without a gap length", [](auto h) { return TSPL_GapDetect(h, 300, 0); },
       SendsText("GAPDETECT\r\n")},

      // Barcodes and 2D symbols: one line each.
      {"BarCode 128 rotated by index 1",
       [](auto h) { return TSPL_BarCode(h, 10, 10, 0, "12345", 100, 1, 1, 2, 4); },
       SendsText("BARCODE 10,10,\"128\",100,1,90,2,4,\"12345\"\r\n")},
      {"BarCode of 150 bytes longer than its 200-byte buffer",
       [](auto h) {
         // INT_MIN is the longest text an int can have, 11 characters, and the numbers other than
         // type and rotation are written without a range test. Type 14 selects CODA and rotation
         // index 3 selects 270. The content is the fourth argument after the handle but goes last
         // on the line: 92 bytes, then 150 digits, then a quote and CR LF make 245. That outgrows
         // the 200-byte buffer yet still fits one 256-byte chunk.
         return TSPL_BarCode(h, INT_MIN, INT_MIN, 14, k150Digits.c_str(), INT_MIN, INT_MIN, 3,
                             INT_MIN, INT_MIN);
       },
       SendsText("BARCODE -2147483648,-2147483648,\"CODA\",-2147483648,-2147483648,270,-2147483648,"
                 "-2147483648,\"" +
                 k150Digits + "\"\r\n")},
      {"QrCode", [](auto h) { return TSPL_QrCode(h, 20, 30, 6, 2, 0, 0, 1, 7, "AB"); },
       SendsText("QRCODE 20,30,Q,6,A,0,M2,S7,\"AB\"\r\n")},
      {"QrCode with 7089 bytes",
       [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 1, 3, 0, 0, kQrText7089.c_str()); },
       SendsText("QRCODE 0,0,L,1,M,270,M1,S0,\"" + kQrText7089 + "\"\r\n")},
      {"PDF417 with options",
       [](auto h) { return TSPL_PDF417(h, 50, 60, 400, 200, 90, "E4,M0", "hello"); },
       SendsText("PDF417 50,60,400,200,90,E4,M0,\"hello\"\r\n")},
      {"PDF417 with empty options leaves two commas",
       [](auto h) { return TSPL_PDF417(h, 50, 60, 400, 200, 0, "", "hello"); },
       SendsText("PDF417 50,60,400,200,0,,\"hello\"\r\n")},
      {"PDF417 rotation is written as given",
       [](auto h) { return TSPL_PDF417(h, 1, 2, 3, 4, 1, "", "x"); },
       SendsText("PDF417 1,2,3,4,1,,\"x\"\r\n")},
      {"PDF417 longer than its 200-byte buffer",
       [](auto h) { return TSPL_PDF417(h, 1, 2, 3, 4, 0, kLongOptions.c_str(), "data"); },
       SendsText("PDF417 1,2,3,4,0," + kLongOptions + ",\"data\"\r\n")},
      {"a double quote in content goes out unescaped",
       [](auto h) { return TSPL_PDF417(h, 1, 2, 3, 4, 0, "", "say \"hi\""); },
       SendsText("PDF417 1,2,3,4,0,,\"say \"hi\"\"\r\n")},
  };
  return rows;
}

// Each line is one WriteData call, however many chunks it reaches the port in.
QUINTARA_CONTRACT_TABLE(TsplLineCommand, LineRows, Pieces::kWriteDataCalls);

// One byte past k150Digits. Its row keeps type and rotation at 0, both accepted indexes, so only
// the length can be the reason for the refusal.
const std::string k151Digits(151, '7');
// One byte past kQrText7089, used with a cell width of 1 and zeros, all of which the accepted rows
// show to be valid.
const std::string kQrText7090(7090, 'Q');

// Arguments outside a tested range, indexes outside their table, over-long
// content and NULL texts: -1, and nothing reaches the port.
const std::vector<ContractRow>& RefusedRows() {
  // A row spoils one argument and keeps the others valid, so that -1 can be traced to a single
  // test. Keep to this when adding rows: a second bad argument would let the row pass even if the
  // test it is named for were gone. Several rows are the neighbours of accepted ones, such as Feed
  // 0 and 10000 around 1 and 9999, or SetCutter 0 and 65536 around 1 and 65535. Rotation 90 is
  // refused because the argument is an index from 0 to 3, not an angle.
  static const std::vector<ContractRow> rows = {
      {"Feed 0", [](auto h) { return TSPL_Feed(h, 0); }, Refused()},
      {"Feed 10000", [](auto h) { return TSPL_Feed(h, 10000); }, Refused()},
      {"Feed -1", [](auto h) { return TSPL_Feed(h, -1); }, Refused()},
      {"SetCutter 0", [](auto h) { return TSPL_SetCutter(h, 0); }, Refused()},
      {"SetCutter 65536", [](auto h) { return TSPL_SetCutter(h, 65536); }, Refused()},
      {"SetCodePage NULL", [](auto h) { return TSPL_SetCodePage(h, nullptr); }, Refused()},

      {"BarCode type -1", [](auto h) { return TSPL_BarCode(h, 0, 0, -1, "1", 50, 1, 0, 2, 4); },
       Refused()},
      {"BarCode type 35", [](auto h) { return TSPL_BarCode(h, 0, 0, 35, "1", 50, 1, 0, 2, 4); },
       Refused()},
      {"BarCode rotation -1", [](auto h) { return TSPL_BarCode(h, 0, 0, 0, "1", 50, 1, -1, 2, 4); },
       Refused()},
      {"BarCode rotation 4", [](auto h) { return TSPL_BarCode(h, 0, 0, 0, "1", 50, 1, 4, 2, 4); },
       Refused()},
      {"BarCode rotation 90 is not an index",
       [](auto h) { return TSPL_BarCode(h, 0, 0, 0, "1", 50, 1, 90, 2, 4); }, Refused()},
      {"BarCode of 151 bytes",
       [](auto h) { return TSPL_BarCode(h, 0, 0, 0, k151Digits.c_str(), 50, 1, 0, 2, 4); },
       Refused()},
      {"BarCode NULL content",
       [](auto h) { return TSPL_BarCode(h, 0, 0, 0, nullptr, 50, 1, 0, 2, 4); }, Refused()},

      {"QrCode cell width 0", [](auto h) { return TSPL_QrCode(h, 0, 0, 0, 0, 0, 0, 0, 0, "A"); },
       Refused()},
      {"QrCode cell width 11", [](auto h) { return TSPL_QrCode(h, 0, 0, 11, 0, 0, 0, 0, 0, "A"); },
       Refused()},
      {"QrCode level -1", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, -1, 0, 0, 0, 0, "A"); },
       Refused()},
      {"QrCode level 4", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 4, 0, 0, 0, 0, "A"); },
       Refused()},
      {"QrCode mode 2", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 2, 0, 0, 0, "A"); },
       Refused()},
      {"QrCode rotation 4", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 0, 4, 0, 0, "A"); },
       Refused()},
      {"QrCode model 2", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 2, 0, "A"); },
       Refused()},
      {"QrCode mask -1", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 0, -1, "A"); },
       Refused()},
      {"QrCode mask 9", [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 0, 9, "A"); },
       Refused()},
      {"QrCode of 7090 bytes",
       [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 0, 0, kQrText7090.c_str()); },
       Refused()},
      {"QrCode NULL content",
       [](auto h) { return TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 0, 0, nullptr); }, Refused()},

      {"PDF417 NULL options", [](auto h) { return TSPL_PDF417(h, 0, 0, 1, 1, 0, nullptr, "A"); },
       Refused()},
      {"PDF417 NULL content", [](auto h) { return TSPL_PDF417(h, 0, 0, 1, 1, 0, "", nullptr); },
       Refused()},

      {"Text NULL font", [](auto h) { return TSPL_Text(h, 0, 0, nullptr, "A", 0, 1, 1, 0); },
       Refused()},
      {"Text NULL content", [](auto h) { return TSPL_Text(h, 0, 0, "3", nullptr, 0, 1, 1, 0); },
       Refused()},
      {"Block alignment 4",
       [](auto h) { return TSPL_Block(h, 0, 0, 100, 50, "3", "A", 0, 1, 1, 4); }, Refused()},
      {"Block alignment -1",
       [](auto h) { return TSPL_Block(h, 0, 0, 100, 50, "3", "A", 0, 1, 1, -1); }, Refused()},
      {"Block rotation 4",
       [](auto h) { return TSPL_Block(h, 0, 0, 100, 50, "3", "A", 4, 1, 1, 0); }, Refused()},
      {"Block rotation -1",
       [](auto h) { return TSPL_Block(h, 0, 0, 100, 50, "3", "A", -1, 1, 1, 0); }, Refused()},
      {"Block NULL font",
       [](auto h) { return TSPL_Block(h, 0, 0, 100, 50, nullptr, "A", 0, 1, 1, 0); }, Refused()},
      {"Block NULL content",
       [](auto h) { return TSPL_Block(h, 0, 0, 100, 50, "3", nullptr, 0, 1, 1, 0); }, Refused()},
      {"Dmatrix NULL content",
       [](auto h) { return TSPL_Dmatrix(h, 0, 0, 100, 100, nullptr, 4, 0, 0); }, Refused()},
  };
  return rows;
}

// A refused argument does not hide a bad handle.
QUINTARA_CONTRACT_TABLE(TsplRefusedLine, RefusedRows, Pieces::kWriteDataCalls);

}  // namespace
}  // namespace quintara::testing
