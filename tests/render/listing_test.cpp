// The listing of a job's commands, the language told from the bytes, and
// text in the code page the job selected.
#include <gtest/gtest.h>

#include <algorithm>

#include "library_jobs.h"
#include "render_support.h"

namespace quintara::testing::render {
namespace {

TEST(Explain, EachCommandOnOneLineWithOffsetLanguageNameAndArguments) {
  const Bytes job = Capture([](PrinterHandle h) {
    // Each call runs only while rc is 0, so the first error is what Capture sees and fails on.
    int rc = PrinterInitialize(h);
    if (rc == 0) rc = PrintText(h, "Total 12.50\n", 1, 0x11);
    if (rc == 0) rc = PrintSymbol(h, 49, "https://example.com/r/1", 49, 4, 0, 0);
    if (rc == 0) rc = CutPaper(h, 1);
    return rc;
  });
  std::vector<std::string> lines = quintara::render::Explain(job, Language::kAuto);
  ASSERT_GE(lines.size(), 8u);
  // The last line sums the job up.
  EXPECT_EQ(lines.back(), "escpos, 1 page 576 x " + std::to_string(RenderJob(job).pages[0].height));
  // The summary has no offset or language columns, so it must go before the loop checks them.
  lines.pop_back();
  // Each line: the offset right-aligned in 8 columns, two spaces, the
  // language in 6, two spaces, the command.
  for (const std::string& l : lines) {
    // 8 + 2 + 6 + 2 = 18 columns come before the command, so l[18], its first character, exists
    // only in a line longer than that.
    ASSERT_GT(l.size(), 18u) << l;
    // The next check lets a column of blanks pass, so this one asks for a digit, though anywhere
    // in the line.
    EXPECT_NE(l.find_first_of("0123456789"), std::string::npos) << l;
    EXPECT_EQ(l.substr(0, 8).find_first_not_of(" 0123456789"), std::string::npos) << l;
    EXPECT_EQ(l.substr(8, 10), "  escpos  ") << l;
    EXPECT_NE(l[18], ' ') << l;
  }
  // Gives the first line that holds `part`, or lines.end() when none does; the offset and padding
  // in some parts pin the columns too.
  auto find = [&](const std::string& part) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_NE(find("       0  escpos  ESC @"), lines.end());
  EXPECT_NE(find("GS !            character size 2 x 2"), lines.end());
  EXPECT_NE(find("text            \"Total 12.50\""), lines.end());
  // The short GS ( k form this library sends is read as a QR code.
  EXPECT_NE(find("store QR code data \"https://example.com/r/1\" (23 bytes)"), lines.end());
  EXPECT_NE(find("print QR code"), lines.end());
  EXPECT_NE(find("GS V            cut"), lines.end());
}

TEST(Explain, SkippedCommandsSayWhy) {
  // ^XA takes bytes 0 to 2 and ^FO1,2 bytes 3 to 8, so ^QQ starts at offset 9, the number both its
  // line and the summary must give.
  const std::vector<std::string> lines =
      quintara::render::Explain(Text("^XA^FO1,2^QQ^FDx^FS^XZ"), Language::kZpl);
  ASSERT_GE(lines.size(), 2u);
  const auto skipped = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("^QQ") != std::string::npos;
  });
  // Must stop here when nothing matched, as the checks below dereference the iterator.
  ASSERT_NE(skipped, lines.end());
  EXPECT_NE(skipped->find("       9  zpl     ^QQ"), std::string::npos) << *skipped;
  EXPECT_NE(skipped->find("skipped: unknown command"), std::string::npos) << *skipped;
  EXPECT_NE(lines.back().find("1 command skipped: ^QQ at 9 (unknown command)"), std::string::npos)
      << lines.back();
}

struct DetectCase {
  // Becomes the test's name suffix, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  Bytes job;
  Language language;
};
void PrintTo(const DetectCase& c, std::ostream* os) {
  *os << c.name;
}

class Detection : public ::testing::TestWithParam<DetectCase> {};

TEST_P(Detection, LanguageIsToldFromTheBytes) {
  EXPECT_EQ(quintara::render::DetectLanguage(GetParam().job), GetParam().language);
}

// The less plain cases: a ZPL job may start with a line break, ESC ! ? leads with the same byte as
// the receipt yet the job is TSPL, and an empty job counts as ESC/POS.
INSTANTIATE_TEST_SUITE_P(
    Jobs, Detection,
    ::testing::Values(
        DetectCase{"Receipt", B({0x1B, '@', 'H', 'i', '\n', 0x1D, 'V', 1}), Language::kEscPos},
        DetectCase{"ZplFormat", Text("\r\n^XA^FO10,10^FDx^FS^XZ"), Language::kZpl},
        DetectCase{"ZplControlCommand", Text("~HS\r\n"), Language::kZpl},
        DetectCase{"CpclLabel", Text("! 0 200 200 400 1\r\nPRINT\r\n"), Language::kCpcl},
        DetectCase{"CpclLineMode", Text("! U1 setvar \"device.languages\" \"zpl\"\r\n"),
                   Language::kCpcl},
        DetectCase{"TsplLabel", Text("SIZE 100 mm,60 mm\r\nGAP 3 mm,0 mm\r\nCLS\r\n"),
                   Language::kTspl},
        DetectCase{"TsplAfterStatusRequest",
                   Cat({B({0x1B, '!', '?'}), Text("\r\nCLS\r\nPRINT 1\r\n")}), Language::kTspl},
        DetectCase{"Empty", {}, Language::kEscPos}),
    [](const auto& info) { return std::string(info.param.name); });

// The same character drawn from the code pages that hold it: the pictures
// are the same.
struct CodePageCase {
  const char* name;
  Language language;
  Bytes first, second;
};
void PrintTo(const CodePageCase& c, std::ostream* os) {
  *os << c.name;
}

class CodePages : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePages, SameCharacterFromTwoCodePagesDrawsTheSame) {
  const CodePageCase& c = GetParam();
  // Both jobs run in the language the case names, not one told from the bytes, so only the code
  // page choice and the character's bytes differ.
  const Result a = RenderJob(c.first, c.language), b = RenderJob(c.second, c.language);
  ASSERT_EQ(a.pages.size(), 1u);
  ASSERT_EQ(b.pages.size(), 1u);
  // Two blank pages would also be equal, so the glyph must first be seen to print more than 50
  // dots.
  EXPECT_GT(a.pages[0].PrintedDots(), 50u);
  EXPECT_EQ(a.pages[0].bits, b.pages[0].bits);
}

// Each pair spells é once for each code page: the UTF-8 jobs send the two bytes C3 A9, their
// Windows-1252 partners the single byte E9.
INSTANTIATE_TEST_SUITE_P(
    Languages, CodePages,
    ::testing::Values(
        // é: 0xE9 in Windows-1252 (ESC t 16), 0x82 in PC850 (ESC t 2).
        CodePageCase{"EscPos", Language::kEscPos, B({0x1B, 't', 16, 0xE9, '\n'}),
                     B({0x1B, 't', 2, 0x82, '\n'})},
        // ^CI28 is UTF-8, ^CI27 Windows-1252.
        CodePageCase{"Zpl", Language::kZpl, Text("^XA^CI28^FO10,10^A0N,40,40^FD\xC3\xA9^FS^XZ"),
                     Text("^XA^CI27^FO10,10^A0N,40,40^FD\xE9^FS^XZ")},
        CodePageCase{"Tspl", Language::kTspl,
                     Text("SIZE 20 mm,10 mm\r\nCODEPAGE UTF-8\r\nCLS\r\nTEXT "
                          "10,10,\"3\",0,1,1,\"\xC3\xA9\"\r\nPRINT 1\r\n"),
                     Text("SIZE 20 mm,10 mm\r\nCODEPAGE 1252\r\nCLS\r\nTEXT "
                          "10,10,\"3\",0,1,1,\"\xE9\"\r\nPRINT 1\r\n")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintara::testing::render
