// Every barcode and 2D symbol each language's commands ask for is drawn so
// that an independent decoder (ZXingReader) reads back its data: the
// symbology tables, module widths, ratios and data conventions of each
// interpreter.
#include <gtest/gtest.h>

#include "library_jobs.h"
#include "render_support.h"
#include "support/files.h"

namespace quintara::testing::render {
namespace {

// Runs complete print jobs in ESC/POS, TSPL, ZPL and CPCL through the renderer and checks that a
// separate decoder gets the expected text out of the picture. Small builders wrap one symbol
// command in the least job its language needs, and Cases() pairs each job with a format name and
// the text to be read. The parameterised test then renders a job, crops the page to its ink,
// decodes that and compares the text. Without the decoder on the machine the tests skip instead of
// failing.
struct SymbolCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  Language language;
  // The whole job as bytes, not as a C string: some ESC/POS jobs hold zero bytes in their middle.
  Bytes job;
  const char* format;  // ZXing's name
  const char* text;    // what it reads: check digits included, Codabar's start and stop left out
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SymbolCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const SymbolCase& c, std::ostream* os) {
  *os << c.name;
}

// Resets the printer, sets height 80 and module width 2, then sends the counted form of GS k. The
// count is a single byte in the command, so data must stay below 256 characters; the closing line
// feed ends the line.
Bytes EscPosBarcode(int type, std::string_view data) {
  return Cat(
      {B({0x1B, '@', 0x1D, 'h', 80, 0x1D, 'w', 2, 0x1D, 'k', type, static_cast<int>(data.size())}),
       Text(data), B({'\n'})});
}

// The body is one or more whole commands without the last line end, which is added here. CLS comes
// before it because it empties the image buffer, and PRINT must follow it.
std::string Tspl(const std::string& body) {
  return "SIZE 80 mm,40 mm\r\nCLS\r\n" + body + "\r\nPRINT 1\r\n";
}
// The body holds the ^BY and ^B commands and ends with its ^FD data: the ^FS added here closes
// that field. The field origin is set already, at 40,40.
std::string Zpl(const std::string& body) {
  return "^XA^PW640^LL320^FO40,40" + body + "^FS^XZ";
}
// The first line gives offset 0, 200 by 200 dpi, a height of 320 dots and one copy. A body may
// span several lines, as the QR and PDF-417 cases do with their data and end lines.
std::string Cpcl(const std::string& body) {
  return "! 0 200 200 320 1\r\nPW 640\r\n" + body + "\r\nPRINT\r\n";
}

// Where the printer adds the check digit, the job leaves it out and the expected text has it. For
// EAN-13 590123412345 the weighted sum is 17 + 3 * 22 = 83, so 7 is appended. TSPL's 39C adds a
// modulo 43 character: A, B and C count 10 + 11 + 12 = 33, which is X. In ESC/POS Code 128 set C
// each byte is a pair of digits, so 0x0C 0x22 0x38 reads as 123456.
std::vector<SymbolCase> Cases() {
  return {
      // ESC/POS GS k, counted forms 65-73, and the NUL-terminated form.
      {"EscPosUpcA", Language::kEscPos, EscPosBarcode(65, "01234567890"), "UPC-A", "012345678905"},
      {"EscPosUpcE", Language::kEscPos, EscPosBarcode(66, "0123456"), "UPC-E", "01234565"},
      {"EscPosEan13", Language::kEscPos, EscPosBarcode(67, "590123412345"), "EAN-13",
       "5901234123457"},
      {"EscPosEan8", Language::kEscPos, EscPosBarcode(68, "9638507"), "EAN-8", "96385074"},
      {"EscPosCode39", Language::kEscPos, EscPosBarcode(69, "ABC-123"), "Code39", "ABC-123"},
      {"EscPosItf", Language::kEscPos, EscPosBarcode(70, "12345670"), "ITF", "12345670"},
      {"EscPosCodabar", Language::kEscPos, EscPosBarcode(71, "A40156B"), "Codabar", "40156"},
      {"EscPosCode93", Language::kEscPos, EscPosBarcode(72, "CODE93"), "Code93", "CODE93"},
      {"EscPosCode128SetB", Language::kEscPos, EscPosBarcode(73, "{BShop-42"), "Code128",
       "Shop-42"},
      {"EscPosCode128SetC", Language::kEscPos, EscPosBarcode(73, "{C\x0C\x22\x38"), "Code128",
       "123456"},
      {"EscPosNulTerminated", Language::kEscPos,
       Cat({B({0x1B, '@', 0x1D, 'w', 2, 0x1D, 'k', 4}), Text("NUL"), B({0, '\n'})}), "Code39",
       "NUL"},
      {"EscPosPdf417", Language::kEscPos,
       Capture([](PrinterHandle h) { return PrintSymbol(h, 48, "receipt 42", 50, 3, 3, 0); }),
       "PDF417", "receipt 42"},
      // The pL pH form of GS ( k, as other printers' drivers send it.
      {"EscPosQrLongForm", Language::kEscPos,
       Cat({B({0x1D, '(', 'k', 4, 0, 49, 65, 50, 0,    0x1D, '(', 'k', 3, 0,  49, 67, 6,
               0x1D, '(', 'k', 3, 0, 49, 69, 49, 0x1D, '(',  'k', 8,   0, 49, 80, 48}),
            Text("hello"), B({0x1D, '(', 'k', 3, 0, 49, 81, 48})}),
       "QRCode", "hello"},
      {"EscPosQrShortForm", Language::kEscPos,
       Capture([](PrinterHandle h) { return PrintSymbol(h, 49, "hello", 49, 6, 0, 0); }), "QRCode",
       "hello"},
      // TSPL BARCODE keywords, QRCODE, PDF417, DMATRIX.
      {"Tspl128", Language::kTspl, Text(Tspl("BARCODE 40,40,\"128\",80,0,0,2,2,\"Label-7\"")),
       "Code128", "Label-7"},
      {"Tspl39C", Language::kTspl, Text(Tspl("BARCODE 40,40,\"39C\",80,0,0,2,5,\"ABC\"")), "Code39",
       "ABCX"},
      {"Tspl93", Language::kTspl, Text(Tspl("BARCODE 40,40,\"93\",80,0,0,2,2,\"TSPL93\"")),
       "Code93", "TSPL93"},
      {"TsplEan13", Language::kTspl,
       Text(Tspl("BARCODE 40,40,\"EAN13\",80,0,0,2,2,\"590123412345\"")), "EAN-13",
       "5901234123457"},
      {"TsplUpcA", Language::kTspl, Text(Tspl("BARCODE 40,40,\"UPCA\",80,0,0,2,2,\"01234567890\"")),
       "UPC-A", "012345678905"},
      {"Tspl25", Language::kTspl, Text(Tspl("BARCODE 40,40,\"25\",80,0,0,2,5,\"123456\"")), "ITF",
       "123456"},
      {"TsplCoda", Language::kTspl, Text(Tspl("BARCODE 40,40,\"CODA\",80,0,0,2,5,\"A123B\"")),
       "Codabar", "123"},
      {"TsplQr", Language::kTspl, Text(Tspl("QRCODE 40,40,H,5,A,0,M2,S3,\"tspl qr\"")), "QRCode",
       "tspl qr"},
      {"TsplPdf417", Language::kTspl, Text(Tspl("PDF417 40,40,400,200,0,E3,W2,H6,\"tspl pdf\"")),
       "PDF417", "tspl pdf"},
      {"TsplDmatrix", Language::kTspl, Text(Tspl("DMATRIX 40,40,200,200,x6,18,18,\"tspl dm\"")),
       "DataMatrix", "tspl dm"},
      // ZPL ^B commands with ^BY.
      {"Zpl128", Language::kZpl, Text(Zpl("^BY2^BCN,80,N,N,N,A^FDZebra-1")), "Code128", "Zebra-1"},
      {"Zpl128Subsets", Language::kZpl, Text(Zpl("^BY2^BCN,80,N^FD>:AB>5123456")), "Code128",
       "AB123456"},
      {"Zpl39", Language::kZpl, Text(Zpl("^BY2,3^B3N,N,80,N^FDCODE39")), "Code39", "CODE39"},
      {"Zpl93", Language::kZpl, Text(Zpl("^BY2^BAN,80,N^FDZPL93")), "Code93", "ZPL93"},
      {"ZplEan13", Language::kZpl, Text(Zpl("^BY2^BEN,80,N^FD590123412345")), "EAN-13",
       "5901234123457"},
      {"ZplEan8", Language::kZpl, Text(Zpl("^BY2^B8N,80,N^FD9638507")), "EAN-8", "96385074"},
      {"ZplUpcA", Language::kZpl, Text(Zpl("^BY2^BUN,80,N^FD01234567890")), "UPC-A",
       "012345678905"},
      {"ZplUpcE", Language::kZpl, Text(Zpl("^BY2^B9N,80,N^FD0123456")), "UPC-E", "01234565"},
      {"ZplInterleaved", Language::kZpl, Text(Zpl("^BY2,3^B2N,80,N^FD12345670")), "ITF",
       "12345670"},
      {"ZplCodabar", Language::kZpl, Text(Zpl("^BY2,3^BKN,N,80,N,N,A,B^FD40156")), "Codabar",
       "40156"},
      {"ZplQr", Language::kZpl, Text(Zpl("^BQN,2,5^FDHA,zpl qr")), "QRCode", "zpl qr"},
      {"ZplPdf417", Language::kZpl, Text(Zpl("^BY2^B7N,6,3,4^FDzpl pdf")), "PDF417", "zpl pdf"},
      {"ZplDataMatrix", Language::kZpl, Text(Zpl("^BXN,6,200^FDzpl dm")), "DataMatrix", "zpl dm"},
      // The library's ^BX names the tilde as its escape character.
      {"ZplDataMatrixFromTheLibrary", Language::kZpl, Capture([](PrinterHandle h) {
         // Each call runs only if the one before returned 0, and the first other code is handed
         // back to Capture.
         int rc = ZPL_StartFormat(h);
         if (rc == 0) rc = ZPL_DataMatrixBarcode(h, 40, 40, 0, 8, 200, 0, 0, 6, 1, u"library dm");
         return rc != 0 ? rc : ZPL_EndFormat(h);
       }),
       "DataMatrix", "library dm"},
      {"ZplAztec", Language::kZpl, Text(Zpl("^B0N,6,N,0,N,1^FDzpl aztec")), "Aztec", "zpl aztec"},
      // CPCL BARCODE types, QR and PDF-417.
      {"Cpcl128", Language::kCpcl, Text(Cpcl("BARCODE 128 2 1 80 40 40 Cpcl-9")), "Code128",
       "Cpcl-9"},
      {"Cpcl39", Language::kCpcl, Text(Cpcl("BARCODE 39 2 2 80 40 40 CPCL39")), "Code39", "CPCL39"},
      {"Cpcl93", Language::kCpcl, Text(Cpcl("BARCODE 93 2 1 80 40 40 CPCL93")), "Code93", "CPCL93"},
      {"CpclEan13", Language::kCpcl, Text(Cpcl("BARCODE EAN13 2 1 80 40 40 590123412345")),
       "EAN-13", "5901234123457"},
      {"CpclI2of5", Language::kCpcl, Text(Cpcl("BARCODE I2OF5 2 2 80 40 40 12345670")), "ITF",
       "12345670"},
      {"CpclCodabar", Language::kCpcl, Text(Cpcl("BARCODE CODABAR 2 2 80 40 40 A40156B")),
       "Codabar", "40156"},
      {"CpclQr", Language::kCpcl, Text(Cpcl("B QR 40 40 M 2 U 5\r\nLA,cpcl qr\r\nENDQR")), "QRCode",
       "cpcl qr"},
      {"CpclPdf417", Language::kCpcl,
       Text(Cpcl("B PDF-417 40 40 XD 2 YD 6 C 3 S 2\r\ncpcl pdf\r\nENDPDF")), "PDF417", "cpcl pdf"},
  };
}

// Empty because the cases share no state; it only gives the test its parameter.
class SymbolDecodes : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(SymbolDecodes, DecoderReadsTheData) {
  // Checked before any rendering, and the returned text becomes the skip message.
  if (const std::string missing = MissingDecoder(); !missing.empty()) GTEST_SKIP() << missing;
  const SymbolCase& c = GetParam();
  const Result r = RenderJob(c.job, c.language);
  // Has to stop the test, since pages[0] is read below.
  ASSERT_EQ(r.pages.size(), 1u);
  // The streamed message is evaluated only when the expectation fails, so a run without notes does
  // not call front() on an empty list.
  EXPECT_EQ(r.noteCount, 0u) << r.notes.front().command << ": " << r.notes.front().reason;
  const Page& page = r.pages[0];
  TempDir dir;
  // The decoder finds a small symbol on a large white page less reliably
  // than on its own: it reads the printed area.
  const auto decoded = DecodeArea(page, c.format, InkBox(page), dir.path());
  // Fatal as well, because the next line dereferences the result.
  ASSERT_TRUE(decoded.has_value()) << "nothing read";
  EXPECT_EQ(decoded->text, c.text);
}

// ValuesIn copies the table, so the temporary vector from Cases() may go away. A test is then
// called, for example, Languages/SymbolDecodes.DecoderReadsTheData/ZplQr.
INSTANTIATE_TEST_SUITE_P(Languages, SymbolDecodes, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintara::testing::render
