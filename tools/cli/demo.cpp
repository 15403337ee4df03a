// quintara demo PORT [--lang ...]: a sample receipt or label, to see that a
// printer prints and to compare what each language does.
#include <quintara.h>

#include <cstdio>
#include <string>

#include "cli_error.h"
#include "commands.h"
#include "printer.h"

namespace cli {
namespace {

// Prints one sample in the language chosen on the command line. The callback constructs a Printer
// and hands it to one function per language, which sends the sample as a series of library calls
// on the printer's handle. Every call's result code goes through Printer::Check with a phrase
// naming the step. The three label functions put the same elements at the same coordinates, so
// their output can be compared side by side. Within each function the order matters: set up or
// start the label, draw, then print.
constexpr const char* kTracking = "QA-000123";
constexpr const char* kUrl = "https://example.com/t/QA-000123";
// The same two texts in UTF-16, which the ZPL and CPCL calls take where the others take char
// strings. Change both forms together, or the samples stop matching.
constexpr const char16_t* kTrackingW = u"QA-000123";
constexpr const char16_t* kUrlW = u"https://example.com/t/QA-000123";

// "Grüße · Ελλάδα · Привет · shalom · dar" in five scripts (Latin, Greek,
// Cyrillic, Hebrew, Arabic; escaped so no editor reorders it), which
// the library encodes into the printer's code tables. The printer lays
// characters out left to right, so the Hebrew and Arabic words are given in
// the order they are seen ("shalom", "dar": letters that take no joining
// forms).
constexpr const char* kGreeting =
    "Gr\u00FC\u00DFe \u00B7 \u0395\u03BB\u03BB\u03AC\u03B4\u03B1 \u00B7 "
    "\u041F\u0440\u0438\u0432\u0435\u0442 \u00B7 \u05DD\u05D5\u05DC\u05E9 \u00B7 "
    "\u0631\u0627\u062F\n";

// The receipt is set for 80 mm paper: 576 dots at 203 dpi, 48 columns of
// font A (12-dot characters), the paper quintara render draws by default.
constexpr std::size_t kReceiptColumns = 48;
constexpr const char* kReceiptPaper = "80 mm paper: 48 columns of font A, 576 dots at 203 dpi";
// Every label is 100 x 75 mm, and says so in its own commands.
constexpr const char* kLabelPaper = "100 x 75 mm label: 800 x 600 dots at 203 dpi";

// `left` and `right` at the two ends of a receipt line, with its line feed.
std::string ReceiptRow(const std::string& left, const std::string& right) {
  const std::size_t used = left.size() + right.size();
  const std::size_t gap = used < kReceiptColumns ? kReceiptColumns - used : 1;
  return left + std::string(gap, ' ') + right + "\n";
}

// Header, lines, total, barcode, QR code, cut.
void Receipt(const Printer& p) {
  PrinterHandle h = p.handle();
  p.Check("initialising", PrinterInitialize(h));
  p.Check("printing text", PrintText(h, "QUINTARA DEMO\n", 1, 0x11));
  p.Check("printing text", PrintText(h, "Sample receipt\n", 1, 0));
  p.Check("feeding", FeedLine(h, 1));
  const std::string lines[] = {
      ReceiptRow("2 x Flat white", "7.60"), ReceiptRow("1 x Almond croissant", "3.25"),
      ReceiptRow("1 x Sparkling water", "2.50"), std::string(kReceiptColumns, '-') + "\n"};
  for (const std::string& line : lines) p.Check("printing text", PrintTextS(h, line.c_str()));
  p.Check("printing text", SetTextBold(h, 1));
  // Double height only: the amount stays in the last columns.
  p.Check("printing text", PrintText(h, ReceiptRow("TOTAL EUR", "13.35").c_str(), 0, 0x01));
  p.Check("printing text", SetTextBold(h, 0));
  p.Check("feeding", FeedLine(h, 1));
  p.Check("printing text", PrintTextUtf8(h, kGreeting, 1, 0));
  p.Check("feeding", FeedLine(h, 1));
  // Code 128 (type 73) in code set B, text below; QR code (type 49), centred.
  p.Check("printing a barcode", PrintBarCode(h, 73, "{BQA-000123", 2, 60, 1, 2));
  p.Check("printing a QR code", PrintSymbol(h, 49, kUrl, 49, 6, 0, 1));
  p.Check("printing text", PrintText(h, "Thank you!\n", 1, 0));
  p.Check("cutting", CutPaperWithDistance(h, 0));
}

// 100 x 75 mm at 203 dpi: 800 x 600 dots. A frame, two lines of text, a
// Code 128 barcode and a QR code.
void TsplLabel(const Printer& p) {
  PrinterHandle h = p.handle();
  p.Check("setting up the label", TSPL_Setup(h, 4, 8, 100, 75, 1, 3, 0));
  // The printer's image buffer keeps what was drawn before. It is cleared after the size is set
  // and before the first element, or old elements could print on this label.
  p.Check("clearing the label", TSPL_ClearBuffer(h));
  // Takes two opposite corners: 16 to 784 across and 16 to 584 down leaves a margin of 16 dots on
  // each side of the 800 x 600 label.
  p.Check("drawing the frame", TSPL_Box(h, 16, 16, 784, 584, 4, 0));
  p.Check("printing text", TSPL_Text(h, 40, 40, "3", "QUINTARA DEMO", 0, 2, 2, 0));
  p.Check("printing text", TSPL_Text(h, 40, 120, "2", "Sample label", 0, 1, 1, 0));
  p.Check("printing a barcode", TSPL_BarCode(h, 40, 200, 0, kTracking, 120, 2, 0, 2, 2));
  p.Check("printing a QR code", TSPL_QrCode(h, 560, 200, 6, 1, 0, 0, 1, 0, kUrl));
  p.Check("printing the label", TSPL_Print(h, 1, 1));
}

void ZplLabel(const Printer& p) {
  PrinterHandle h = p.handle();
  p.Check("starting the label", ZPL_StartFormat(h));
  p.Check("setting the label size", ZPL_SetPrintWidth(h, 800));
  p.Check("setting the label size", ZPL_SetLabelLength(h, 600));
  p.Check("drawing the frame", ZPL_GraphicBox(h, 16, 16, 768, 568, 4, 0));
  p.Check("printing text", ZPL_Text(h, 40, 40, 0, 0, 50, 50, u"QUINTARA DEMO"));
  p.Check("printing text", ZPL_Text(h, 40, 120, 0, 0, 30, 30, u"Sample label"));
  p.Check("printing a barcode",
          ZPL_BarCode128(h, 40, 200, 0, 2, 120, 'Y', 'N', 'N', 'N', kTrackingW));
  p.Check("printing a QR code", ZPL_QRCode(h, 560, 200, 0, 2, 6, 'M', 0, '7', kUrlW));
  p.Check("printing the label", ZPL_EndFormat(h));
}

void CpclLabel(const Printer& p) {
  PrinterHandle h = p.handle();
  p.Check("starting the label", CPCL_AddLabel(h, 0, 600, 1));
  // The header gives the height; the width has a line of its own, with no
  // function for it in the library.
  static constexpr char kPageWidth[] = "PAGE-WIDTH 800\r\n";
  p.Check("setting the label size", WriteData(h, kPageWidth, sizeof kPageWidth - 1));
  p.Check("drawing the frame", CPCL_AddBox(h, 16, 16, 784, 584, 4));
  p.Check("printing text", CPCL_AddText(h, 0, "4", 0, 40, 40, u"QUINTARA DEMO"));
  p.Check("printing text", CPCL_AddText(h, 0, "7", 0, 40, 120, u"Sample label"));
  // Code 128 (type 20) with its text below, then the text turned off again.
  p.Check("printing a barcode", CPCL_AddBarCodeText(h, 1, 7, 0, 5));
  p.Check("printing a barcode", CPCL_AddBarCode(h, 0, 20, 2, 1, 120, 40, 200, kTrackingW));
  p.Check("printing a barcode", CPCL_AddBarCodeText(h, 0, 0, 0, 0));
  p.Check("printing a QR code", CPCL_AddQRCode(h, 0, 560, 200, 2, 6, 2, kUrlW));
  p.Check("printing the label", CPCL_Print(h));
}

}  // namespace

void AddDemoCommand(CLI::App& app, Report&) {
  struct Args {
    std::string port;
    Language lang = Language::kEscPos;
  };
  // Static because CLI11 fills it and runs the callback while parsing, after this function has
  // returned. The callback can use it without a capture for the same reason.
  static Args args;
  CLI::App* cmd = app.add_subcommand("demo", "print a sample receipt or label");
  AddPortArgument(*cmd, args.port);
  AddLanguageOption(*cmd, args.lang);
  cmd->footer(R"(Examples:
  quintara demo 192.168.1.50
  quintara demo NET,192.168.1.60 --lang zpl

The receipt (escpos) is set for 80 mm paper: 48 columns of font A, 576 dots
at 203 dpi, the width quintara render draws receipts at by default. The
labels (tspl, zpl, cpcl) are 100 x 75 mm: 800 x 600 dots at 203 dpi, a size
each label states in its own commands.)");
  cmd->callback([] {
    Printer printer(args.port);
    switch (args.lang) {
      case Language::kEscPos: Receipt(printer); break;
      case Language::kTspl: TsplLabel(printer); break;
      case Language::kZpl: ZplLabel(printer); break;
      case Language::kCpcl: CpclLabel(printer); break;
      case Language::kAuto: break;  // not among the choices
    }
    const bool receipt = args.lang == Language::kEscPos;
    std::printf("sample %s printed on %s (%s, %s)\n", receipt ? "receipt" : "label",
                printer.device().c_str(), LanguageTitle(args.lang),
                receipt ? kReceiptPaper : kLabelPaper);
  });
}

}  // namespace cli
