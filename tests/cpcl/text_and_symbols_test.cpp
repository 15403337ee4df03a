// The CPCL commands that carry caller text: the three writes of text and QR
// commands, long data sent whole, and texts converted to the narrow code
// page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/transfer.h"
#include "cpcl_fixture.h"

namespace quintara::testing {
namespace {

const Bytes kQrEnd = Cat({kCrLf, S("ENDQR"), kCrLf});

TEST(CpclAddText, HeadTextAndLineEndGoInThreeWrites) {
  struct Case {
    int rotation;
    const char* keyword;
  };
  const Case cases[] = {{0, "T"}, {1, "T90"}, {2, "T180"}, {3, "T270"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    Sent sent =
        RunOnPrinter([&](auto h) { return CPCL_AddText(h, c.rotation, "4", 0, 30, 40, u"ABC"); });
    EXPECT_EQ(sent.result, QUINTARA_OK);
    EXPECT_TRUE(
        SamePieces(sent.writes, {S(std::string(c.keyword) + " 4 0 30 40 "), S("ABC"), kCrLf}));
  }
}

TEST(CpclAddText, TheFontNameIsSentAsItIs) {
  // A long font name makes a head longer than any fixed line buffer.
  const std::string font = "CUSTOM-FONT-" + std::string(300, 'F');
  Sent sent = RunOnPrinter([&](auto h) { return CPCL_AddText(h, 0, font.c_str(), 2, 1, 2, u"x"); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  EXPECT_TRUE(SameBytes(Joined(sent.writes), Cat({S("T " + font + " 2 1 2 "), S("x"), kCrLf})));
}

TEST(CpclAddQRCode, BlockGoesInThreeWrites) {
  Sent sent = RunOnPrinter([](auto h) { return CPCL_AddQRCode(h, 0, 10, 20, 2, 6, 2, u"ABC"); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  EXPECT_TRUE(SamePieces(sent.writes,
                         {Cat({S("B QR 10 20 M 2 U 6 "), kCrLf, S("MA,")}), S("ABC"), kQrEnd}));
}

TEST(CpclAddQRCode, LevelLettersAndOrientation) {
  struct Case {
    const char* name;
    int vertical;
    int level;
    Bytes head;
  };
  const Case cases[] = {
      {"level 0", 0, 0, Cat({S("B QR 1 2 M 1 U 3 "), kCrLf, S("HA,")})},
      {"level 1", 0, 1, Cat({S("B QR 1 2 M 1 U 3 "), kCrLf, S("QA,")})},
      {"level 3", 0, 3, Cat({S("B QR 1 2 M 1 U 3 "), kCrLf, S("LA,")})},
      {"vertical 1", 1, 2, Cat({S("VB QR 1 2 M 1 U 3 "), kCrLf, S("MA,")})},
      {"vertical 2 is horizontal", 2, 2, Cat({S("B QR 1 2 M 1 U 3 "), kCrLf, S("MA,")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent = RunOnPrinter(
        [&](auto h) { return CPCL_AddQRCode(h, c.vertical, 1, 2, 1, 3, c.level, u"Z"); });
    EXPECT_EQ(sent.result, QUINTARA_OK);
    EXPECT_TRUE(SamePieces(sent.writes, {c.head, S("Z"), kQrEnd}));
  }
}

TEST(CpclMultiWrite, StopsAtTheFirstFailedWrite) {
  ExpectStopsAtFirstFailure([](auto h) { return CPCL_AddText(h, 1, "4", 0, 30, 40, u"ABC"); },
                            {S("T90 4 0 30 40 "), S("ABC"), kCrLf});
  ExpectStopsAtFirstFailure([](auto h) { return CPCL_AddQRCode(h, 0, 10, 20, 2, 6, 2, u"ABC"); },
                            {Cat({S("B QR 10 20 M 2 U 6 "), kCrLf, S("MA,")}), S("ABC"), kQrEnd});
}

// A line that went through one WriteData: the port sees it in chunks of at
// most 256 bytes, all full but the last.
::testing::AssertionResult OneWriteOf(const std::vector<Bytes>& writes, const Bytes& expected) {
  for (std::size_t i = 0; i + 1 < writes.size(); ++i)
    if (writes[i].size() != static_cast<std::size_t>(kWriteChunk))
      return ::testing::AssertionFailure()
             << "write " << i << " holds " << writes[i].size() << " bytes";
  return SameBytes(Joined(writes), expected);
}

TEST(CpclLongData, BarcodeAndPdf417LinesAreSentWhole) {
  // A 200-byte buffer holds 199 characters: lines at, just past and far past
  // that length all arrive whole.
  const std::string barcodeHead = "BARCODE 128 1 1 50 10 20 ";
  for (std::size_t length : {std::size_t{199}, std::size_t{200}, std::size_t{1000}}) {
    SCOPED_TRACE(length);
    const std::size_t dataLength = length - barcodeHead.size() - 2;
    const std::u16string data(dataLength, u'7');
    Sent sent = RunOnPrinter(
        [&](auto h) { return CPCL_AddBarCode(h, 0, 20, 1, 1, 50, 10, 20, data.c_str()); });
    EXPECT_EQ(sent.result, QUINTARA_OK);
    EXPECT_TRUE(OneWriteOf(sent.writes, Line(barcodeHead + std::string(dataLength, '7'))));
  }
  const std::u16string text(3000, u'P');
  Sent sent =
      RunOnPrinter([&](auto h) { return CPCL_AddPDF417(h, 0, 0, 0, 2, 6, 3, 2, text.c_str()); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  EXPECT_TRUE(OneWriteOf(sent.writes, Cat({Line("BARCODE PDF-417 0 0 XD 2 YD 6 C 3 S 2"),
                                           Line(std::string(3000, 'P')), Line("ENDPDF")})));
}

// Printable texts travel in the chosen narrow code page; a character it
// lacks becomes '?'.
class CpclCodePage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SetAnsiCodePage("CP1252"), QUINTARA_OK); }
  void TearDown() override { SetAnsiCodePage(nullptr); }
};

TEST_F(CpclCodePage, TextsAreConvertedBeforeTheyAreSent) {
  const char16_t* text = u"Caf\u00E9 \u2192";  // é is 0xE9 in CP1252; the arrow is not there
  const Bytes converted = Cat({S("Caf"), B({0xE9}), S(" ?")});
  Sent sent = RunOnPrinter([&](auto h) { return CPCL_AddText(h, 0, "4", 0, 0, 0, text); });
  EXPECT_TRUE(SamePieces(sent.writes, {S("T 4 0 0 0 "), converted, kCrLf}));
  sent = RunOnPrinter([&](auto h) { return CPCL_AddBarCode(h, 0, 20, 1, 1, 50, 0, 0, text); });
  EXPECT_TRUE(SamePieces(sent.writes, {Cat({S("BARCODE 128 1 1 50 0 0 "), converted, kCrLf})}));
  sent = RunOnPrinter([&](auto h) { return CPCL_AddQRCode(h, 0, 0, 0, 2, 6, 2, text); });
  ASSERT_EQ(sent.writes.size(), 3u);
  EXPECT_TRUE(SameBytes(sent.writes[1], converted));
  sent = RunOnPrinter([&](auto h) { return CPCL_AddPDF417(h, 0, 0, 0, 2, 6, 3, 2, text); });
  EXPECT_TRUE(SamePieces(sent.writes, {Cat({Line("BARCODE PDF-417 0 0 XD 2 YD 6 C 3 S 2"),
                                            converted, kCrLf, Line("ENDPDF")})}));
}

}  // namespace
}  // namespace quintara::testing
