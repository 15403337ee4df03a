// ZPL formats, fonts and text fields: the pieces of each field, the
// orientation letters and the font table, the text conversion, and where a
// field stops.
#include <gtest/gtest.h>

#include <string>

#include "zpl/zpl_field.h"
#include "zpl_pieces.h"

namespace quintara::testing::zpl {
namespace {

using quintara::zpl::OrientationLetter;

TEST(ZplOrientation, OnlyExactRightAnglesTurn) {
  struct Case {
    int degrees;
    char letter;
  };
  // The angle is compared as it stands, not reduced modulo 360: 450 does not become 90, nor -90
  // become 270, and both give N.
  const Case cases[] = {{90, 'R'},  {180, 'I'}, {270, 'B'}, {0, 'N'},  {360, 'N'},
                        {-90, 'N'}, {45, 'N'},  {450, 'N'}, {91, 'N'}, {-270, 'N'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(OrientationLetter(c.degrees), c.letter);
    // The same letter reaches the wire.
    Sent sent = RunOnPrinter([&](auto h) { return ZPL_Text(h, 0, 0, 0, c.degrees, 10, 20, u""); });
    // Must be an ASSERT because writes[1] is read next. That piece is the ^A command: font index 0
    // is the character 0, and width 10 and height 20 come out as ,20,10.
    ASSERT_EQ(sent.writes.size(), 4u);
    EXPECT_TRUE(SameBytes(sent.writes[1], S(std::string("^A0") + c.letter + ",20,10\r\n")));
  }
}

TEST(ZplText, WritesOriginFontDataAndSeparatorWithHeightBeforeWidth) {
  // In ^AAR the second A is the font, found at index 1 of the table, and R is the turn for 90.
  // ZPL_ScalableFontText takes the font character itself and keeps its low byte, so 0x100 + 'Q'
  // sends Q. When that byte is NUL the piece stops at ^A: orientation, sizes and line end are
  // dropped, yet the text and separator still follow.
  ExpectWrites({
      {"ZPL_Text",
       [](auto h) { return ZPL_Text(h, 10, 20, 1, 90, 30, 40, u"Hi"); },
       {FieldOrigin(10, 20), S("^AAR,40,30\r\n"), FieldData("Hi"), kSeparator}},
      {"ZPL_ScalableFontText",
       [](auto h) { return ZPL_ScalableFontText(h, 5, 6, '0', 270, 30, 40, u"Hi"); },
       {FieldOrigin(5, 6), S("^A0B,40,30\r\n"), FieldData("Hi"), kSeparator}},
      {"ZPL_ScalableFontText sends the font's low byte",
       [](auto h) { return ZPL_ScalableFontText(h, 0, 0, 0x100 + 'Q', 0, 1, 2, u"x"); },
       {FieldOrigin(0, 0), S("^AQN,2,1\r\n"), FieldData("x"), kSeparator}},
      {"ZPL_Text_Block uses one letter for ^A and ^TB",
       [](auto h) { return ZPL_Text_Block(h, 1, 2, 2, 180, 30, 40, 400, 3, u"long text"); },
       {FieldOrigin(1, 2), S("^ABI,40,30\r\n"), S("^TBI,400,3\r\n"), FieldData("long text"),
        kSeparator}},
      {"negative numbers keep their sign",
       [](auto h) { return ZPL_Text(h, -1, -2, 3, 0, -3, -4, u"n"); },
       {FieldOrigin(-1, -2), S("^ACN,-4,-3\r\n"), FieldData("n"), kSeparator}},
      {"an empty text is a bare ^FD",
       [](auto h) { return ZPL_Text(h, 0, 0, 0, 0, 1, 1, u""); },
       {FieldOrigin(0, 0), S("^A0N,1,1\r\n"), S("^FD"), kSeparator}},
      {"carets, tildes and line ends go out unchanged",
       [](auto h) { return ZPL_Text(h, 0, 0, 0, 0, 1, 1, u"^XZ~JR\r\n_1"); },
       {FieldOrigin(0, 0), S("^A0N,1,1\r\n"), FieldData("^XZ~JR\r\n_1"), kSeparator}},
      {"a NUL font char ends the ^A piece",
       [](auto h) { return ZPL_ScalableFontText(h, 0, 0, 0, 0, 1, 1, u"x"); },
       {FieldOrigin(0, 0), S("^A"), FieldData("x"), kSeparator}},
  });
}

TEST(ZplText, FontTableEndsAndOutsideIt) {
  // The table jumps from H to P: 0, then A to H, then P to V make 16 entries. Index 8 is H and
  // index 9 is P, so index 9 gives ^APN,2,1.
  const std::string table = "0ABCDEFGHPQRSTUV";
  for (int index = 0; index < 16; ++index) {
    SCOPED_TRACE(index);
    Sent sent = RunOnPrinter([&](auto h) { return ZPL_Text(h, 0, 0, index, 0, 1, 2, u"t"); });
    EXPECT_EQ(sent.result, QUINTARA_OK);
    ASSERT_EQ(sent.writes.size(), 4u);
    EXPECT_TRUE(SameBytes(sent.writes[1], S(std::string("^A") + table[index] + "N,2,1\r\n")));
  }
  // Outside 0-15 the field origin has gone out, nothing else.
  for (int index : {-1, 16, 1000}) {
    SCOPED_TRACE(index);
    // The index is checked after the origin is written, so a refused font leaves ^FO on the wire
    // with no ^FS, and the caller gets the argument error.
    ExpectWrites({
        {"ZPL_Text",
         [&](auto h) { return ZPL_Text(h, 7, 8, index, 0, 1, 2, u"t"); },
         {FieldOrigin(7, 8)},
         QUINTARA_ERROR_ARGUMENT},
        {"ZPL_Text_Block",
         [&](auto h) { return ZPL_Text_Block(h, 7, 8, index, 0, 1, 2, 3, 4, u"t"); },
         {FieldOrigin(7, 8)},
         QUINTARA_ERROR_ARGUMENT},
    });
  }
}

TEST(ZplFormat, SingleCommands) {
  // 0x300 has a low byte of 0, so the indicator is NUL and cuts the piece at ^FH, line end
  // included.
  ExpectWrites({
      {"ZPL_StartFormat", [](auto h) { return ZPL_StartFormat(h); }, {S("^XA\r\n")}},
      {"ZPL_EndFormat", [](auto h) { return ZPL_EndFormat(h); }, {S("^XZ\r\n")}},
      {"ZPL_FieldHexadecimalIndicator",
       [](auto h) { return ZPL_FieldHexadecimalIndicator(h, '_'); },
       {S("^FH_\r\n")}},
      {"ZPL_FieldHexadecimalIndicator NUL ends the piece",
       [](auto h) { return ZPL_FieldHexadecimalIndicator(h, 0x300); },
       {S("^FH")}},
      {"ZPL_SetUserFontName puts the letter first",
       [](auto h) { return ZPL_SetUserFontName(h, u"R:FONT.TTF", 'A'); },
       {S("^CWA,R:FONT.TTF\r\n")}},
  });
}

TEST(ZplFormat, LongFontNameIsSentWhole) {
  for (std::size_t length : {92u, 93u, 5000u}) {
    SCOPED_TRACE(length);
    // The length includes the two characters of the E: prefix, so 92 means 90 letters after it.
    const std::string name = "E:" + std::string(length - 2, 'N');
    const std::u16string wide(name.begin(), name.end());
    Sent sent = RunOnPrinter([&](auto h) { return ZPL_SetUserFontName(h, wide.c_str(), 'Z'); });
    EXPECT_EQ(sent.result, QUINTARA_OK);
    Bytes joined;
    for (const auto& w : sent.writes) joined.insert(joined.end(), w.begin(), w.end());
    EXPECT_TRUE(SameBytes(joined, S("^CWZ," + name + "\r\n")));
  }
}

TEST(ZplText, IsSentInTheNarrowCodePage) {
  ASSERT_EQ(SetAnsiCodePage("CP1252"), QUINTARA_OK);
  Sent sent =
      RunOnPrinter([](auto h) { return ZPL_Text(h, 0, 0, 0, 0, 1, 1, u"caf\u00e9 \u20ac"); });
  Sent name = RunOnPrinter([](auto h) { return ZPL_SetUserFontName(h, u"\u00c9.TTF", 'B'); });
  // Set back before the checks: the code page is set without a handle, and a failed ASSERT leaves
  // the test at once, which would keep CP1252 in force for later tests.
  ASSERT_EQ(SetAnsiCodePage(nullptr), QUINTARA_OK);
  ASSERT_EQ(sent.writes.size(), 4u);
  // In CP1252 the accented e is 0xE9 and the euro sign 0x80, one byte each; UTF-8 would take two
  // and three.
  EXPECT_TRUE(SameBytes(sent.writes[2], Cat({S("^FDcaf"), B({0xE9, ' ', 0x80})})));
  EXPECT_TRUE(SamePieces(name.writes, {Cat({S("^CWB,"), B({0xC9}), S(".TTF\r\n")})}));
}

TEST(ZplText, StopsAtTheFirstFailedWrite) {
  ExpectStopsAtFirstFailure(
      [](auto h) { return ZPL_Text_Block(h, 1, 2, 2, 0, 3, 4, 5, 6, u"d"); },
      {FieldOrigin(1, 2), S("^ABN,4,3\r\n"), S("^TBN,5,6\r\n"), FieldData("d"), kSeparator});
  // A failed origin wins over a refused font index.
  Sent sent = RunOnPrinter([](auto h) { return ZPL_Text(h, 1, 2, 99, 0, 3, 4, u"d"); }, 1);
  EXPECT_EQ(sent.result, QUINTARA_ERROR_WRITE);
  // The failed write is still recorded, so the origin is in the list although it was refused;
  // nothing is tried after it.
  EXPECT_TRUE(SamePieces(sent.writes, {FieldOrigin(1, 2)}));
}

TEST(ZplField, VirtualPortKeepsTheSeparatorLast) {
  PrinterHandle h = InitPrinter(u"vp");
  ASSERT_EQ(OpenPort(h, u"VP"), QUINTARA_OK);
  EXPECT_EQ(ZPL_Text(h, 10, 20, 1, 90, 30, 40, u"Hi"), QUINTARA_OK);
  // 5 is the length of the separator: three characters, CR and LF.
  EXPECT_EQ(Verifycmd(h, "^FS\r\n", 5), 1);
  ReleasePrinter(h);
}

}  // namespace
}  // namespace quintara::testing::zpl
