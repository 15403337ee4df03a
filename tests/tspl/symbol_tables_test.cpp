// How the barcode and 2D symbol exports turn the callers' indexes into the
// keywords, letters and degrees the printer reads.
#include <gtest/gtest.h>

#include <string>

#include "tspl_runs.h"

namespace quintara::testing {
namespace {

// The type is a position in the keyword table, so an entry lost in the middle would shift the ones
// after it. Neighbours such as 8, 9 and 10 show that at once: type 9 must print EAN13+2, not EAN13
// or EAN13+5.
TEST(TsplBarCode, NamesEachSymbologyByItsKeyword) {
  // Both ends of the table and the neighbours that differ only by a suffix.
  const std::vector<std::pair<int, std::string>> keywords = {
      {0, "128"},      {1, "128M"},      {2, "EAN128"}, {8, "EAN13"},   {9, "EAN13+2"},
      {10, "EAN13+5"}, {11, "EAN8"},     {16, "UPCA"},  {21, "UPCE+5"}, {28, "11"},
      {29, "TELEPEN"}, {30, "TELEPENN"}, {33, "DPI"},   {34, "DPL"}};
  for (const auto& [type, keyword] : keywords) {
    SCOPED_TRACE(type);
    ExpectSends([&](auto h) { return TSPL_BarCode(h, 1, 2, type, "0", 30, 0, 0, 1, 3); },
                {S("BARCODE 1,2,\"" + keyword + "\",30,0,0,1,3,\"0\"\r\n")});
  }
}

// The same index goes through three exports that place the rotation at different points of the
// command. Index 3 must print 270 in BARCODE, QRCODE and BLOCK alike.
TEST(TsplSymbols, TurnRotationIndexesIntoDegrees) {
  const int degrees[] = {0, 90, 180, 270};
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    const std::string d = std::to_string(degrees[index]);
    ExpectSends([&](auto h) { return TSPL_BarCode(h, 0, 0, 0, "9", 40, 1, index, 2, 4); },
                {S("BARCODE 0,0,\"128\",40,1," + d + ",2,4,\"9\"\r\n")});
    ExpectSends([&](auto h) { return TSPL_QrCode(h, 0, 0, 4, 0, 0, index, 1, 0, "9"); },
                {S("QRCODE 0,0,L,4,A," + d + ",M2,S0,\"9\"\r\n")});
    ExpectSends([&](auto h) { return TSPL_Block(h, 0, 0, 9, 9, "1", "b", index, 1, 1, 0); },
                {S("BLOCK 0,0,9,9,\"1\"," + d + ",1,1,0,0,\""), S("b"), CloseQuote()});
  }
}

// Each row changes one field of L,3,A,0,M1,S0, so a failure points to that field. The model is an
// index, 0 for M1 and 1 for M2, while the mask is printed as given, 8 as S8.
TEST(TsplQrCode, WritesItsLettersModelAndMask) {
  struct QrCase {
    const char* name;
    int cellWidth, level, mode, model, mask;
    const char* fields;  // between "QRCODE 5,6," and ",\"T\""
  };
  const QrCase cases[] = {
      {"level 0 is L", 3, 0, 0, 0, 0, "L,3,A,0,M1,S0"},
      {"level 1 is M", 3, 1, 0, 0, 0, "M,3,A,0,M1,S0"},
      {"level 2 is Q", 3, 2, 0, 0, 0, "Q,3,A,0,M1,S0"},
      {"level 3 is H", 3, 3, 0, 0, 0, "H,3,A,0,M1,S0"},
      {"mode 1 is manual", 3, 0, 1, 0, 0, "L,3,M,0,M1,S0"},
      {"model 1 is M2", 3, 0, 0, 1, 0, "L,3,A,0,M2,S0"},
      {"mask 8", 3, 0, 0, 0, 8, "L,3,A,0,M1,S8"},
      {"cell width 1", 1, 0, 0, 0, 0, "L,1,A,0,M1,S0"},
      {"cell width 10", 10, 0, 0, 0, 0, "L,10,A,0,M1,S0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSends(
        [&](auto h) {
          // The call takes the cell width before the level, but the command prints the level
          // first: 3, 0 becomes L,3. The rotation stays 0 here.
          return TSPL_QrCode(h, 5, 6, c.cellWidth, c.level, c.mode, 0, c.model, c.mask, "T");
        },
        {S(std::string("QRCODE 5,6,") + c.fields + ",\"T\"\r\n")});
  }
}

}  // namespace
}  // namespace quintara::testing
