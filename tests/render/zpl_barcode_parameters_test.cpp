// Each ZPL barcode command's parameters are read at their places: the same
// symbol with one parameter changed draws as that parameter says (taller,
// wider, another code), so a parameter read from the wrong place shows.
#include <gtest/gtest.h>

#include <string>

#include "render_support.h"

namespace quintara::testing::render {
namespace {

enum class Change {
  kTaller,       // the second is taller by `amount` dots, as wide
  kWider,        // the second is wider
  kTwiceAsWide,  // the second's modules are twice as large
  kLineAbove,    // the second has its readable line above the bars, not below them
  kOtherBars,    // another code in the same place: the dots differ
};

struct ParameterCase {
  const char* name;
  std::string first, second;  // the barcode command and its data, "^BCN,50^FD123"
  Change change;
  int amount = 0;
};
void PrintTo(const ParameterCase& c, std::ostream* os) {
  *os << c.name;
}

const ParameterCase kCases[] = {
    {"Code128Height", "^BCN,50,N^FD12345", "^BCN,90,N^FD12345", Change::kTaller, 40},
    {"Code128ReadableLine", "^BCN,50,N^FD12345", "^BCN,50,Y^FD12345", Change::kTaller},
    {"Code128LineAbove", "^BCN,50,Y,N^FD12345", "^BCN,50,Y,Y^FD12345", Change::kLineAbove},
    // Mode N reads ">5" as a code set switch, mode A as two characters.
    {"Code128ModeN", "^BCN,50,N,N,N,N^FD>5123", "^BCN,50,N,N,N,A^FD>5123", Change::kWider},
    {"Code39CheckDigitSecond", "^B3N,N,50,N^FDABC", "^B3N,Y,50,N^FDABC", Change::kWider},
    {"Code39HeightThird", "^B3N,N,50,N^FDABC", "^B3N,N,80,N^FDABC", Change::kTaller, 30},
    {"Interleaved2of5CheckDigitLast", "^B2N,50,N,N,N^FD123456", "^B2N,50,N,N,Y^FD123456",
     Change::kWider},
    {"MsiCheckSelection", "^BMN,A,50,N^FD1234", "^BMN,C,50,N^FD1234", Change::kWider},
    {"CodabarStartAndStop", "^BKN,N,50,N,N,A,A^FD12345", "^BKN,N,50,N,N,B,B^FD12345",
     Change::kOtherBars},
    {"LogmarsLineAboveSecond", "^BLN,50,N^FDABC", "^BLN,50,Y^FDABC", Change::kLineAbove},
    {"PostalType", "^BZN,50,N,N,0^FD12345678901", "^BZN,50,N,N,1^FD12345678901",
     Change::kOtherBars},
    {"QrMagnification", "^BQN,2,3^FDQA,hello", "^BQN,2,6^FDQA,hello", Change::kTwiceAsWide},
    {"DataMatrixModule", "^BXN,4,200^FDhello", "^BXN,8,200^FDhello", Change::kTwiceAsWide},
    {"AztecMagnification", "^B0N,3^FDhello", "^B0N,6^FDhello", Change::kTwiceAsWide},
    {"Pdf417RowHeight", "^B7N,4,,5^FDhello", "^B7N,8,,5^FDhello", Change::kTaller},
    {"Pdf417Columns", "^B7N,4,,3^FDhello world", "^B7N,4,,6^FDhello world", Change::kWider},
};

class ZplBarcodeParameter : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(ZplBarcodeParameter, ChangesTheSymbolAsItSays) {
  const ParameterCase& c = GetParam();
  auto draw = [](const std::string& field) {
    const Result r = RenderJob(Text("^XA^BY2^FO40,40" + field + "^FS^XZ"), Language::kZpl);
    EXPECT_EQ(r.noteCount, 0u) << field << ": " << (r.notes.empty() ? "" : r.notes[0].reason);
    return r.pages.size() == 1 ? r.pages[0] : Page{};
  };
  const Page first = draw(c.first), second = draw(c.second);
  const Box a = InkBox(first), b = InkBox(second);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(a.x0, b.x0) << "both start at the field's origin";
  switch (c.change) {
    case Change::kTaller:
      EXPECT_EQ(a.width(), b.width());
      if (c.amount > 0)
        EXPECT_EQ(b.height() - a.height(), c.amount);
      else
        EXPECT_GT(b.height(), a.height());
      break;
    case Change::kWider: EXPECT_GT(b.width(), a.width()); break;
    case Change::kTwiceAsWide:
      EXPECT_EQ(b.width(), 2 * a.width());
      EXPECT_EQ(b.height(), 2 * a.height());
      break;
    case Change::kLineAbove:
      // Bars fill the top rows of the symbol; characters only part of them.
      EXPECT_EQ(a.width(), b.width());
      EXPECT_LT(DotsIn(second, b.x0, b.y0, b.width(), 4), DotsIn(first, a.x0, a.y0, a.width(), 4));
      break;
    case Change::kOtherBars: EXPECT_NE(first.bits, second.bits); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, ZplBarcodeParameter, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintara::testing::render
