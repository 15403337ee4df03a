// Where things land: text at its command's coordinates in each rotation,
// boxes and lines of their thickness, reverse areas, page-mode areas on a
// receipt, and the label home, shift and top of ZPL and the reference point
// of TSPL.
#include <gtest/gtest.h>

#include "render_support.h"

namespace quintara::testing::render {
namespace {

std::string RotationName(int degrees) {
  return std::to_string(degrees);
}

// ---- Text ----------------------------------------------------------------

// One language's text command at (200, 150) in a rotation (degrees
// clockwise). TSPL and CPCL turn the text about the command's point; ZPL
// puts the turned box's top left corner on it.
struct TextCase {
  const char* name;
  Language language;
  std::string (*job)(int degrees);
  bool boxAtPoint;  // ZPL: the turned box's top left is the point
};
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

std::string TsplText(int degrees) {
  return "SIZE 60 mm,60 mm\r\nCLS\r\nTEXT 200,150,\"3\"," + std::to_string(degrees) +
         ",1,1,\"HHHH\"\r\nPRINT 1\r\n";
}
std::string ZplText(int degrees) {
  const char o = degrees == 90 ? 'R' : degrees == 180 ? 'I' : degrees == 270 ? 'B' : 'N';
  return std::string("^XA^PW480^LL480^FO200,150^AD") + o + ",36,20^FDHHHH^FS^XZ";
}
std::string CpclText(int degrees) {
  const char* keyword = degrees == 90    ? "T270"
                        : degrees == 180 ? "T180"
                        : degrees == 270 ? "T90"
                                         : "T";
  return std::string("! 0 200 200 480 1\r\nPW 480\r\n") + keyword +
         " 7 0 200 150 HHHH\r\nPRINT\r\n";
}

const TextCase kTextCases[] = {
    {"Tspl", Language::kTspl, TsplText, false},
    {"Zpl", Language::kZpl, ZplText, true},
    {"Cpcl", Language::kCpcl, CpclText, false},
};

class TextGeometry : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextGeometry, TextSitsAtItsPointAndTurnsAboutIt) {
  const TextCase& c = GetParam();
  const Result upright = RenderJob(Text(c.job(0)), c.language);
  ASSERT_EQ(upright.pages.size(), 1u);
  const Box ink = InkBox(upright.pages[0]);
  ASSERT_FALSE(ink.empty());
  // Upright, the ink starts a dot or two right of and below the point (the
  // glyphs' own margins) and stays within four cells.
  EXPECT_GE(ink.x0, 200);
  EXPECT_LE(ink.x0, 203);
  EXPECT_GE(ink.y0, 150);
  EXPECT_LE(ink.y0, 160);
  // Offsets of the ink from the point, to turn.
  const int left = ink.x0 - 200, right = ink.x1 - 200, topOff = ink.y0 - 150, bottom = ink.y1 - 150;
  for (int degrees : {90, 180, 270}) {
    SCOPED_TRACE(RotationName(degrees));
    const Result turned = RenderJob(Text(c.job(degrees)), c.language);
    ASSERT_EQ(turned.pages.size(), 1u);
    const Box t = InkBox(turned.pages[0]);
    Box want;
    if (degrees == 90) want = {200 - bottom, 150 + left, 200 - topOff, 150 + right};
    if (degrees == 180) want = {200 - right, 150 - bottom, 200 - left, 150 - topOff};
    if (degrees == 270) want = {200 + topOff, 150 - right, 200 + bottom, 150 - left};
    if (c.boxAtPoint) {
      // The turned box's top left corner is the point. Font D at 36 x 20 is
      // twice its 10 x 18 cell with twice its 2-dot gap: the box of four
      // characters is 96 x 36 dots, and the ink keeps its place in it.
      constexpr int W = 96, H = 36;
      if (degrees == 90)
        want = {200 + H - 1 - bottom, 150 + left, 200 + H - 1 - topOff, 150 + right};
      if (degrees == 180)
        want = {200 + W - 1 - right, 150 + H - 1 - bottom, 200 + W - 1 - left,
                150 + H - 1 - topOff};
      if (degrees == 270)
        want = {200 + topOff, 150 + W - 1 - right, 200 + bottom, 150 + W - 1 - left};
    }
    EXPECT_NEAR(t.x0, want.x0, 1);
    EXPECT_NEAR(t.y0, want.y0, 1);
    EXPECT_NEAR(t.x1, want.x1, 1);
    EXPECT_NEAR(t.y1, want.y1, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextGeometry, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Boxes, lines and reverse areas --------------------------------------

// A frame of `t` dots drawn by each language at (40, 30), 120 x 80 dots.
struct FrameCase {
  const char* name;
  Language language;
  const char* job;
};
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name;
}
const FrameCase kFrames[] = {
    {"TsplBox", Language::kTspl, "SIZE 40 mm,30 mm\r\nCLS\r\nBOX 40,30,160,110,5\r\nPRINT 1\r\n"},
    {"ZplBox", Language::kZpl, "^XA^PW320^LL240^FO40,30^GB120,80,5^FS^XZ"},
    {"CpclBox", Language::kCpcl, "! 0 200 200 240 1\r\nPW 320\r\nBOX 40 30 159 109 5\r\nPRINT\r\n"},
};

class FrameGeometry : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameGeometry, FrameHasItsThicknessOnEverySide) {
  const Result r = RenderJob(Text(GetParam().job), GetParam().language);
  ASSERT_EQ(r.pages.size(), 1u);
  const Page& p = r.pages[0];
  const Box ink = InkBox(p);
  EXPECT_EQ(ink.x0, 40);
  EXPECT_EQ(ink.y0, 30);
  EXPECT_EQ(ink.x1, 159);
  EXPECT_EQ(ink.y1, 109);
  // Every side is 5 dots thick, and nothing inside is printed.
  EXPECT_EQ(DotsIn(p, 40, 30, 120, 5), 600u);   // top
  EXPECT_EQ(DotsIn(p, 40, 105, 120, 5), 600u);  // bottom
  EXPECT_EQ(DotsIn(p, 40, 35, 5, 70), 350u);    // left
  EXPECT_EQ(DotsIn(p, 155, 35, 5, 70), 350u);   // right
  EXPECT_EQ(DotsIn(p, 45, 35, 110, 70), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, FrameGeometry, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

// A bar 100 x 20 at (20, 20), then a reverse area 50 x 40 at (70, 10) over
// half of it: the bar's right half turns white, the area around it black.
const FrameCase kReverse[] = {
    {"TsplReverse", Language::kTspl,
     "SIZE 30 mm,20 mm\r\nCLS\r\nBAR 20,20,100,20\r\nREVERSE 70,10,50,40\r\nPRINT 1\r\n"},
    {"ZplFieldReverse", Language::kZpl,
     "^XA^PW240^LL160^FO20,20^GB100,20,20^FS^FO70,10^FR^GB50,40,40^FS^XZ"},
    {"ZplLabelReverse", Language::kZpl,
     "^XA^PW240^LL160^FO20,20^GB100,20,20^FS^LRY^FO70,10^GB50,40,40^FS^LRN^XZ"},
    {"CpclInverseLine", Language::kCpcl,
     "! 0 200 200 160 1\r\nPW 240\r\nLINE 20 20 119 20 20\r\nINVERSE-LINE 70 10 119 10 "
     "40\r\nPRINT\r\n"},
};

class ReverseGeometry : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ReverseGeometry, ReverseAreaInvertsWhatIsUnderIt) {
  const Result r = RenderJob(Text(GetParam().job), GetParam().language);
  ASSERT_EQ(r.pages.size(), 1u);
  const Page& p = r.pages[0];
  EXPECT_EQ(DotsIn(p, 20, 20, 50, 20), 1000u);  // the bar left of the area stays
  EXPECT_EQ(DotsIn(p, 70, 20, 50, 20), 0u);     // under the area it turns white
  EXPECT_EQ(DotsIn(p, 70, 10, 50, 10), 500u);   // the area above the bar is black
  EXPECT_EQ(DotsIn(p, 70, 40, 50, 10), 500u);   // and below it
  EXPECT_EQ(DotsIn(p, 120, 10, 20, 40), 0u);    // nothing right of the area
}

INSTANTIATE_TEST_SUITE_P(Languages, ReverseGeometry, ::testing::ValuesIn(kReverse),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Label home, shift, top and reference --------------------------------

struct OffsetCase {
  const char* name;
  Language language;
  const char* job;
  int x, y;  // where the 20 x 20 square lands
};
void PrintTo(const OffsetCase& c, std::ostream* os) {
  *os << c.name;
}
const OffsetCase kOffsets[] = {
    {"ZplPlain", Language::kZpl, "^XA^PW240^LL160^FO10,10^GB20,20,20^FS^XZ", 10, 10},
    {"ZplHome", Language::kZpl, "^XA^PW240^LL160^LH30,40^FO10,10^GB20,20,20^FS^XZ", 40, 50},
    {"ZplHomeAndShift", Language::kZpl, "^XA^PW240^LL160^LH30,40^LS5^FO10,10^GB20,20,20^FS^XZ", 35,
     50},
    {"ZplTop", Language::kZpl, "^XA^PW240^LL160^LT7^FO10,10^GB20,20,20^FS^XZ", 10, 17},
    {"TsplReference", Language::kTspl,
     "SIZE 30 mm,20 mm\r\nREFERENCE 30,40\r\nCLS\r\nBAR 10,10,20,20\r\nPRINT 1\r\n", 40, 50},
    {"TsplShift", Language::kTspl,
     "SIZE 30 mm,20 mm\r\nSHIFT 12\r\nCLS\r\nBAR 10,10,20,20\r\nPRINT 1\r\n", 10, 22},
    {"CpclOffset", Language::kCpcl,
     "! 15 200 200 160 1\r\nPW 240\r\nBOX 10 10 29 29 20\r\nPRINT\r\n", 25, 10},
};

class OffsetGeometry : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetGeometry, SquareLandsWhereTheLabelOriginPutsIt) {
  const Result r = RenderJob(Text(GetParam().job), GetParam().language);
  ASSERT_EQ(r.pages.size(), 1u);
  const Box ink = InkBox(r.pages[0]);
  EXPECT_EQ(ink.x0, GetParam().x);
  EXPECT_EQ(ink.y0, GetParam().y);
  EXPECT_EQ(ink.width(), 20);
  EXPECT_EQ(ink.height(), 20);
  EXPECT_EQ(DotsIn(r.pages[0], ink.x0, ink.y0, 20, 20), 400u);
}

INSTANTIATE_TEST_SUITE_P(Languages, OffsetGeometry, ::testing::ValuesIn(kOffsets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZplLabel, InvertedAndMirroredPrintTurnsThePage) {
  const std::string square = "^FO10,20^GB30,10,10^FS^XZ";
  const Result inverted = RenderJob(Text("^XA^PW200^LL100^POI" + square));
  const Result mirrored = RenderJob(Text("^XA^PW200^LL100^PMY" + square));
  ASSERT_EQ(inverted.pages.size(), 1u);
  ASSERT_EQ(mirrored.pages.size(), 1u);
  const Box i = InkBox(inverted.pages[0]), m = InkBox(mirrored.pages[0]);
  EXPECT_EQ(i.x0, 200 - 40);
  EXPECT_EQ(i.y0, 100 - 30);
  EXPECT_EQ(m.x0, 200 - 40);
  EXPECT_EQ(m.y0, 20);
}

// ---- Page mode on a receipt ------------------------------------------------

// A 16 x 16 black raster printed in a page-mode area at (100, 50), 200 x 100
// dots, in each print direction: it lands in the corner the direction starts
// from.
// `end` leaves page mode: FF prints the page and returns to standard mode.
Bytes PageModeJob(int direction, const Bytes& end = B({0x0C})) {
  return Cat({B({0x1B, '@',  0x1B, 'L',       0x1B, 'W', 100, 0, 50, 0, 200, 0, 100,
                 0,    0x1B, 'T',  direction, 0x1D, 'v', '0', 0, 2,  0, 16,  0}),
              Bytes(32, 0xFF), end});
}

TEST(EscPosPageMode, RasterLandsInTheCornerItsDirectionStartsFrom) {
  struct Corner {
    int x, y;
  };
  const Corner corners[] = {{100, 50}, {100, 150 - 16}, {300 - 16, 150 - 16}, {300 - 16, 50}};
  for (int direction = 0; direction < 4; ++direction) {
    SCOPED_TRACE(direction);
    const Result r = RenderJob(PageModeJob(direction), Language::kEscPos);
    ASSERT_EQ(r.pages.size(), 1u);
    const Page& p = r.pages[0];
    // The page is the area's full height, as the printer feeds it.
    EXPECT_EQ(p.height, 150);
    const Box ink = InkBox(p);
    EXPECT_EQ(ink.x0, corners[direction].x);
    EXPECT_EQ(ink.y0, corners[direction].y);
    EXPECT_EQ(DotsIn(p, ink.x0, ink.y0, 16, 16), 256u);
  }
}

TEST(EscPosPageMode, StandardModeDropsUnprintedPageData) {
  // ESC S instead of FF: back to standard mode, nothing printed.
  const Result r = RenderJob(PageModeJob(0, B({0x1B, 'S'})), Language::kEscPos);
  EXPECT_TRUE(r.pages.empty());
}

TEST(CpclMultiLine, EachLineIsItsHeightBelowTheOneBefore) {
  const Result r = RenderJob(Text("! 0 200 200 200 1\r\nPW 400\r\nML 40\r\nT 7 0 10 "
                                  "10\r\nHHHH\r\nHHHH\r\nENDML\r\nPRINT\r\n"),
                             Language::kCpcl);
  ASSERT_EQ(r.pages.size(), 1u);
  const Box first = InkBox(r.pages[0], Box{0, 0, 399, 49});
  const Box second = InkBox(r.pages[0], Box{0, 50, 399, 199});
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.y0 - first.y0, 40);
  EXPECT_EQ(second.x0, first.x0);
  EXPECT_EQ(second.width(), first.width());
}

}  // namespace
}  // namespace quintara::testing::render
