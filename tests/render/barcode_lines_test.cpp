// The readable line of a barcode as printers draw it: EAN and UPC with
// their guard bars reaching down into the line and the digits in groups
// under the data bars (the digits printers put outside the bars beside
// them), and ZPL's line growing with the module width.
#include <gtest/gtest.h>

#include <algorithm>

#include "render_support.h"
#include "support/files.h"

namespace quintara::testing::render {
namespace {

// ---- Guard bars and digit groups ----

struct RetailCase {
  const char* name;
  Language language;
  std::string job;
  const char* format;  // ZXing's name
  const char* text;
  bool digitLeft, digitRight;  // digits outside the bars
  bool smallerOutside;         // ... drawn smaller than those under the bars
};
void PrintTo(const RetailCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Zpl(const std::string& body) {
  return "^XA^PW640^LL320^FO60,40^BY2" + body + "^FS^XZ";
}
std::string Tspl(const std::string& body) {
  return "SIZE 80 mm,40 mm\r\nCLS\r\n" + body + "\r\nPRINT 1\r\n";
}
std::string Cpcl(const std::string& body) {
  return "! 0 200 200 320 1\r\nPW 640\r\nBARCODE-TEXT 7 0 4\r\n" + body + "\r\nPRINT\r\n";
}
std::string EscPos(char type, const std::string& data) {
  // HRI below, bar height 80, module 2.
  return std::string("\x1b@\x1dH\x02\x1dh\x50\x1dw\x02\x1dk", 13) + type +
         static_cast<char>(data.size()) + data + "\n";
}

std::vector<RetailCase> RetailCases() {
  return {
      {"ZplEan13", Language::kZpl, Zpl("^BEN,100,Y,N^FD590123412345"), "EAN-13", "5901234123457",
       true, false, false},
      {"ZplEan8", Language::kZpl, Zpl("^B8N,100,Y,N^FD9638507"), "EAN-8", "96385074", false, false,
       false},
      {"ZplUpcA", Language::kZpl, Zpl("^BUN,100,Y,N^FD01234567890"), "UPC-A", "012345678905", true,
       true, true},
      {"ZplUpcE", Language::kZpl, Zpl("^B9N,100,Y,N^FD0123456"), "UPC-E", "01234565", true, true,
       true},
      {"TsplEan13", Language::kTspl, Tspl("BARCODE 60,40,\"EAN13\",80,2,0,2,2,\"590123412345\""),
       "EAN-13", "5901234123457", true, false, false},
      {"TsplUpcA", Language::kTspl, Tspl("BARCODE 60,40,\"UPCA\",80,2,0,2,2,\"01234567890\""),
       "UPC-A", "012345678905", true, true, true},
      {"CpclEan13", Language::kCpcl, Cpcl("BARCODE EAN13 2 1 80 60 40 590123412345"), "EAN-13",
       "5901234123457", true, false, false},
      {"EscPosEan8", Language::kEscPos, EscPos(68, "9638507"), "EAN-8", "96385074", false, false,
       false},
      {"EscPosUpcE", Language::kEscPos, EscPos(66, "0123456"), "UPC-E", "01234565", true, true,
       true},
  };
}

// The picture of a barcode drawn with its readable line below: the bars
// are the columns dark in the topmost printed row.
struct Measured {
  int top = 0, left = 0, right = 0;  // the bars' top row, first and last columns
  int shortest = 0, longest = 0;     // the bars' lengths down from the top
  bool leftGuardLong = false, rightGuardLong = false;
};

Measured MeasureBars(const Page& page) {
  const Box ink = InkBox(page);
  Measured m;
  m.top = ink.y0;
  m.left = page.width;
  m.shortest = page.height;
  for (int x = ink.x0; x <= ink.x1; ++x) {
    if (!page.Dot(x, m.top)) continue;
    int length = 0;
    while (m.top + length < page.height && page.Dot(x, m.top + length)) ++length;
    m.left = std::min(m.left, x);
    m.right = std::max(m.right, x);
    m.shortest = std::min(m.shortest, length);
    m.longest = std::max(m.longest, length);
  }
  auto runAt = [&](int x) {
    int length = 0;
    while (page.Dot(x, m.top + length)) ++length;
    return length;
  };
  m.leftGuardLong = runAt(m.left) == m.longest;
  m.rightGuardLong = runAt(m.right) == m.longest;
  return m;
}

class RetailLine : public ::testing::TestWithParam<RetailCase> {};

TEST_P(RetailLine, GuardBarsReachIntoTheDigitsBelowTheDataBars) {
  const RetailCase& c = GetParam();
  const Result r = RenderJob(Text(c.job), c.language);
  ASSERT_EQ(r.pages.size(), 1u);
  const Page& page = r.pages[0];
  const Measured m = MeasureBars(page);
  ASSERT_LT(m.left, m.right) << "no bars";
  EXPECT_GE(m.longest - m.shortest, 4) << "the guard bars are no longer than the data bars";
  EXPECT_TRUE(m.leftGuardLong) << "the start guard is not long";
  EXPECT_TRUE(m.rightGuardLong) << "the end guard (or add-on) is not long";
  // The digits: ink below the data bars that is not a bar.
  const int dataBottom = m.top + m.shortest;
  auto isBar = [&](int x) { return page.Dot(x, dataBottom - 1); };
  int textTop = page.height;
  for (int y = dataBottom; y < page.height; ++y)
    for (int x = m.left; x <= m.right; ++x)
      if (page.Dot(x, y) && !isBar(x)) textTop = std::min(textTop, y);
  ASSERT_LT(textTop, page.height) << "no digits under the bars";
  EXPECT_LT(textTop, m.top + m.longest) << "the guard bars do not reach into the digits";
}

TEST_P(RetailLine, DigitsStandInGroupsWithTheOutsideOnesBesideTheBars) {
  const RetailCase& c = GetParam();
  const Result r = RenderJob(Text(c.job), c.language);
  ASSERT_EQ(r.pages.size(), 1u);
  const Page& page = r.pages[0];
  const Measured m = MeasureBars(page);
  const int dataBottom = m.top + m.shortest;
  const Box under = InkBox(page, Box{m.left, dataBottom, m.right, page.height - 1});
  ASSERT_FALSE(under.empty());
  const Box leftOf = InkBox(page, Box{0, dataBottom, m.left - 1, page.height - 1});
  const Box rightOf = InkBox(page, Box{m.right + 1, dataBottom, page.width - 1, page.height - 1});
  EXPECT_EQ(!leftOf.empty(), c.digitLeft) << "a digit left of the bars: " << !leftOf.empty();
  EXPECT_EQ(!rightOf.empty(), c.digitRight) << "a digit right of the bars: " << !rightOf.empty();
  // Under the data bars, left of the middle: the digit ink rows of a
  // group, with no bar reaching them.
  const int quarter = m.left + (m.right - m.left) / 4;
  const Box group = InkBox(page, Box{quarter - 8, dataBottom, quarter + 8, page.height - 1});
  ASSERT_FALSE(group.empty()) << "no digit under the left data bars";
  if (c.smallerOutside) {
    ASSERT_FALSE(leftOf.empty());
    EXPECT_LT(leftOf.height(), group.height()) << "the outside digit is as large as the others";
  } else if (c.digitLeft) {
    EXPECT_GE(leftOf.height(), group.height() - 1) << "the outside digit is smaller";
  }
}

TEST_P(RetailLine, DecoderStillReadsTheSymbol) {
  if (const std::string missing = MissingDecoder(); !missing.empty()) GTEST_SKIP() << missing;
  const RetailCase& c = GetParam();
  const Result r = RenderJob(Text(c.job), c.language);
  ASSERT_EQ(r.pages.size(), 1u);
  TempDir dir;
  const auto decoded = DecodeArea(r.pages[0], c.format, InkBox(r.pages[0]), dir.path());
  ASSERT_TRUE(decoded.has_value()) << "nothing read";
  EXPECT_EQ(decoded->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Languages, RetailLine, ::testing::ValuesIn(RetailCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RetailLine, WithoutALineTheBarsAreEven) {
  const Result r = RenderJob(Text(Zpl("^BEN,100,N,N^FD590123412345")), Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u);
  const Measured m = MeasureBars(r.pages[0]);
  EXPECT_EQ(m.longest, m.shortest);
  EXPECT_EQ(m.longest, 100);
}

TEST(RetailLine, AnAddOnsDigitsStandAboveItsShorterBars) {
  const Result r = RenderJob(Text(Zpl("^BEN,100,Y,N^FD590123412345+12")), Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u);
  const Page& page = r.pages[0];
  // The main symbol is 95 modules from x = 60; the add-on follows a gap.
  const int addOn = 60 + 95 * 2 + 1;
  const Box main = InkBox(page, Box{60, 0, addOn - 2, page.height - 1});
  const Box extra = InkBox(page, Box{addOn, 0, page.width - 1, page.height - 1});
  ASSERT_FALSE(extra.empty()) << "no add-on";
  EXPECT_EQ(main.y0, 40);
  EXPECT_EQ(extra.y0, 40) << "the add-on's digits do not stand level with the bars' top";
  // Below its digits, a gap of white rows, then the bars.
  int y = extra.y0;
  while (y < page.height && DotsIn(page, extra.x0, y, extra.width(), 1) > 0) ++y;
  const int digitsBottom = y;
  while (y < page.height && DotsIn(page, extra.x0, y, extra.width(), 1) == 0) ++y;
  EXPECT_GT(digitsBottom, extra.y0 + 4) << "no digits above the add-on";
  EXPECT_GT(y, digitsBottom) << "the add-on's bars touch its digits";
  EXPECT_LT(y, 40 + 100) << "no bars under the add-on's digits";
}

// ---- ZPL's line size ----

// Sizes an independent ZPL renderer draws, which grow with ^BY's module
// width as printers' lines do: Code 128's capitals, and EAN-13's digits and
// how far its guard bars reach below the data bars.
struct LineSizeCase {
  int module;
  int capitals;        // Code 128's line
  int digits, guards;  // EAN-13's
};

class ZplLineSize : public ::testing::TestWithParam<LineSizeCase> {};

TEST_P(ZplLineSize, GrowsWithTheModuleWidth) {
  const LineSizeCase& c = GetParam();
  const std::string by = "^BY" + std::to_string(c.module);
  const std::string job = "^XA^PW800^LL600^FO60,20" + by + "^BCN,100,Y,N^FDAB12^FS^FO60,300" + by +
                          "^BEN,100,Y,N^FD590123412345^FS^XZ";
  const Result r = RenderJob(Text(job), Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u);
  const Page& page = r.pages[0];
  const Box code128 = InkBox(page, Box{0, 120, page.width - 1, 290});
  ASSERT_FALSE(code128.empty());
  EXPECT_NEAR(code128.height(), c.capitals, 2) << "Code 128's capitals";
  EXPECT_GT(code128.y0, 120) << "the line touches the bars";
  // EAN-13's left digit group: modules 3 to 44.
  const Box digits =
      InkBox(page, Box{60 + 3 * c.module, 400, 60 + 45 * c.module - 1, page.height - 1});
  ASSERT_FALSE(digits.empty());
  EXPECT_NEAR(digits.height(), c.digits, 2) << "EAN-13's digits";
  int guard = 0;
  while (page.Dot(60, 300 + 100 + guard)) ++guard;
  EXPECT_NEAR(guard, c.guards, 2) << "EAN-13's guard bars below the data bars";
}

INSTANTIATE_TEST_SUITE_P(ModuleWidths, ZplLineSize,
                         ::testing::Values(LineSizeCase{1, 7, 5, 5}, LineSizeCase{2, 15, 11, 10},
                                           LineSizeCase{3, 22, 17, 15},
                                           LineSizeCase{4, 30, 22, 20}),
                         [](const auto& info) { return "By" + std::to_string(info.param.module); });

}  // namespace
}  // namespace quintara::testing::render
