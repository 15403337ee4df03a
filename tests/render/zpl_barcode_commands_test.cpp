// Every ^B command of ZPL is drawn, or the render notes that it is not:
// never a field left out in silence.
#include <gtest/gtest.h>

#include "render_support.h"

namespace quintara::testing::render {
namespace {

struct CommandCase {
  const char* command;  // with its parameters
  const char* data;
  bool drawn;
};
void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.command;
}

class ZplBarcodeCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ZplBarcodeCommand, IsDrawnOrNoted) {
  const CommandCase& c = GetParam();
  const std::string job = std::string("^XA^PW800^LL600^FO40,40^BY2") + c.command + "^FD" + c.data +
                          "^FS^FO780,580^GB20,20,4^FS^XZ";
  const Result r = RenderJob(Text(job), Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u);
  const std::string name = std::string(c.command).substr(0, 3);
  bool noted = false;
  for (const auto& note : r.notes) {
    noted = noted || note.command == name;
    if (c.drawn) ADD_FAILURE() << note.command << ": " << note.reason;
  }
  // A box in the far corner makes the label print whatever the field does.
  const Box field = InkBox(r.pages[0], Box{0, 0, 760, 560});
  if (c.drawn) {
    EXPECT_FALSE(field.empty()) << "nothing drawn";
  } else {
    EXPECT_TRUE(field.empty());
    EXPECT_TRUE(noted) << "not drawn, and no note says so";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ZplBarcodeCommand,
    ::testing::Values(
        CommandCase{"^B0N,4,N,0", "AZ", true}, CommandCase{"^B1N,N,60,Y,N", "0123", true},
        CommandCase{"^B2N,60,Y,N,N", "1234", true}, CommandCase{"^B3N,N,60,Y,N", "ABC", true},
        CommandCase{"^B4N,20,N", "ABC", true}, CommandCase{"^B5N,60,N,N", "12345678901", true},
        CommandCase{"^B7N,3,5,,,N", "pdf", true}, CommandCase{"^B8N,60,Y,N", "1234567", true},
        CommandCase{"^B9N,60,Y,N", "0123456", true}, CommandCase{"^BAN,60,Y,N,N", "ABC", true},
        CommandCase{"^BBN,10", "CODABLOCK", true}, CommandCase{"^BCN,60,Y,N,N", "ABC", true},
        CommandCase{"^BD4", "maxi", true}, CommandCase{"^BEN,60,Y,N", "590123412345", true},
        CommandCase{"^BFN,4,1", "micro", true}, CommandCase{"^BIN,60,Y,N", "1234", true},
        CommandCase{"^BJN,60,Y,N", "1234", true}, CommandCase{"^BKN,N,60,Y,N,A,B", "1234", true},
        CommandCase{"^BLN,60,N", "ABC", true}, CommandCase{"^BMN,B,60,Y,N,N", "1234", true},
        CommandCase{"^BON,4,N", "AZ", true}, CommandCase{"^BPN,N,60,Y,N", "1234", true},
        CommandCase{"^BQN,2,4", "QA,qr", true}, CommandCase{"^BRN,1,2,1,40", "0123456789012", true},
        CommandCase{"^BSN,60,Y,N", "12", true}, CommandCase{"^BTN,2,3,40,4,8", "123456ABC", false},
        CommandCase{"^BUN,60,Y,N,Y", "01234567890", true}, CommandCase{"^BXN,5,200", "dm", true},
        CommandCase{"^BZN,60,N,N,0", "12345", true}),
    [](const auto& info) { return std::string(info.param.command).substr(1, 2); });

// ^BR's height is a single row's; stacked symbols keep their rows'
// proportions in modules of the magnification.
struct DataBarHeightCase {
  const char* name;
  int type, magnification;
  int width, height;  // dots
};

void PrintTo(const DataBarHeightCase& c, std::ostream* os) {
  *os << c.name;
}

class ZplDataBarSize : public ::testing::TestWithParam<DataBarHeightCase> {};

TEST_P(ZplDataBarSize, FollowsTheMagnificationAndTheRows) {
  const DataBarHeightCase& c = GetParam();
  const std::string job = "^XA^PW800^LL600^FO40,40^BRN," + std::to_string(c.type) + "," +
                          std::to_string(c.magnification) + ",1,80^FD0123456789012^FS^XZ";
  const Result r = RenderJob(Text(job), Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u);
  const Box ink = InkBox(r.pages[0]);
  EXPECT_EQ(ink.width(), c.width);
  EXPECT_EQ(ink.height(), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ZplDataBarSize,
    ::testing::Values(
        // Omnidirectional: 96 modules, the first a space; the height asked for.
        DataBarHeightCase{"Omnidirectional", 1, 2, 95 * 2, 80},
        // Stacked: two rows of 50 modules, 5 and 7 high with a separator.
        DataBarHeightCase{"Stacked", 3, 2, 50 * 2, 13 * 2},
        // Stacked Omnidirectional: two rows of 33 with three separators.
        DataBarHeightCase{"StackedOmnidirectional", 4, 3, 50 * 3, 69 * 3}),
    [](const auto& info) { return std::string(info.param.name); });

// TSPL's RSS: modules of the magnification, each row of data as tall as
// the symbology's least height (Omnidirectional 33 modules, Truncated 13,
// Limited 10, Expanded 34), separators one module. Expanded data in four
// segments a row makes two rows of 102 modules, whichever name is used.
struct TsplDataBarCase {
  const char* name;
  std::string sym;
  std::string segments;  // ",n" for the expanded ones, else empty
  std::string content;
  int width, height;  // dots, at 2 dots a module
};
void PrintTo(const TsplDataBarCase& c, std::ostream* os) {
  *os << c.name;
}

class TsplDataBarSize : public ::testing::TestWithParam<TsplDataBarCase> {};

TEST_P(TsplDataBarSize, FollowsTheMagnificationAndTheRows) {
  const TsplDataBarCase& c = GetParam();
  const Result r = RenderJob(Text("SIZE 100 mm,150 mm\r\nCLS\r\nRSS 40,40,\"" + c.sym + "\",0,2,1" +
                                  c.segments + ",\"" + c.content + "\"\r\nPRINT 1\r\n"),
                             Language::kTspl);
  ASSERT_EQ(r.pages.size(), 1u);
  for (const auto& note : r.notes) ADD_FAILURE() << note.command << ": " << note.reason;
  const Box ink = InkBox(r.pages[0]);
  EXPECT_EQ(ink.width(), c.width);
  EXPECT_EQ(ink.height(), c.height);
}

const std::string kGtin = "0123456789012";
INSTANTIATE_TEST_SUITE_P(
    Types, TsplDataBarSize,
    ::testing::Values(TsplDataBarCase{"Omnidirectional", "RSS14", "", kGtin, 95 * 2, 33 * 2},
                      TsplDataBarCase{"Truncated", "RSS14T", "", kGtin, 95 * 2, 13 * 2},
                      TsplDataBarCase{"Stacked", "RSS14S", "", kGtin, 50 * 2, 13 * 2},
                      TsplDataBarCase{"StackedOmnidirectional", "RSS14SO", "", kGtin, 50 * 2,
                                      69 * 2},
                      TsplDataBarCase{"Limited", "RSSLIM", "", kGtin, 73 * 2, 10 * 2},
                      TsplDataBarCase{"ExpandedStacked", "RSSEXPS", ",4",
                                      "(01)98898765432106(3202)012345", 102 * 2, 71 * 2},
                      TsplDataBarCase{"ExpandedInFourSegments", "RSSEXP", ",4",
                                      "(01)98898765432106(3202)012345", 102 * 2, 71 * 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Parameters out of range or data a symbology cannot take: the symbol is
// drawn with the printer's fallbacks, or a note says why it is not.
struct OddCase {
  const char* name;
  Language language;
  std::string job;
};
void PrintTo(const OddCase& c, std::ostream* os) {
  *os << c.name;
}

class OddSymbolParameters : public ::testing::TestWithParam<OddCase> {};

TEST_P(OddSymbolParameters, DrawOrNote) {
  const OddCase& c = GetParam();
  const Result r = RenderJob(Text(c.job), c.language);
  ASSERT_EQ(r.pages.size(), 1u);
  const Box field = InkBox(r.pages[0], Box{0, 0, 300, 300});
  EXPECT_TRUE(!field.empty() || !r.notes.empty()) << "nothing drawn and nothing noted";
}

std::string Zpl(const std::string& field) {
  return "^XA^PW640^LL640^FO40,40" + field + "^FS^FO600,600^GB20,20,4^FS^XZ";
}
std::string Tspl(const std::string& line) {
  return "SIZE 80 mm,80 mm\r\nCLS\r\n" + line + "\r\nBAR 600,600,20,20\r\nPRINT 1\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddSymbolParameters,
    ::testing::Values(
        OddCase{"MaxiCodeModeOutOfRange", Language::kZpl, Zpl("^BD9^FDdata")},
        OddCase{"MaxiCodeModeTwoShortHead", Language::kZpl, Zpl("^BD2^FD0018")},
        OddCase{"MaxiCodeStructuredPastEight", Language::kZpl, Zpl("^BD4,12,40^FDpart")},
        OddCase{"DataBarUnknownType", Language::kZpl, Zpl("^BRN,99,0,1,0^FD0123456789012")},
        OddCase{"DataBarLetters", Language::kZpl, Zpl("^BRN,1,2,1,40^FDABC")},
        OddCase{"CompositeWithoutItsPart", Language::kZpl, Zpl("^BRN,9,2,1,40^FD590123412345")},
        OddCase{"ExpandedStackedOddSegments", Language::kZpl,
                Zpl("^BRN,6,2,1,40,3^FD(01)98898765432106")},
        OddCase{"AztecHugeModule", Language::kTspl, Tspl("AZTEC 10,10,0,999,0,0,0,1,0,\"x\"")},
        OddCase{"AztecBadLayers", Language::kTspl, Tspl("AZTEC 10,10,0,4,150,0,0,30,1,\"x\"")},
        OddCase{"AztecShort", Language::kTspl, Tspl("AZTEC 10,10,\"x\"")},
        OddCase{"MaxiCodeEmpty", Language::kTspl, Tspl("MAXICODE 10,10,2,\"\"")},
        OddCase{"MaxiCodeModeTwoLetters", Language::kTspl,
                Tspl("MAXICODE 10,10,2,abc,def,ghi,\"low\"")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintara::testing::render
