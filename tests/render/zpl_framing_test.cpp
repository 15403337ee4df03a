// How a ZPL job is cut into commands: the prefixes and the delimiter a job
// changes, field data and ^BX parameters that run to the next caret, ^GF
// binary data taken by count, commands read only with their own prefix, and
// jobs that end inside a command.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render_support.h"

namespace quintara::testing::render {
namespace {

struct FramingCase {
  const char* name;
  std::string job;
  std::size_t pages;
  std::vector<std::string> notes;  // "command: reason", in order
  std::string listed;              // a part of the listing that shows the framing
};
void PrintTo(const FramingCase& c, std::ostream* os) {
  *os << c.name;
}

const FramingCase kCases[] = {
    {"CaretChangedForTheRestOfTheJob",
     "^XA^CC##FO10,10#A0N,40,40#FDx#FS#XZ",
     1,
     {},
     "^CC             now \"#\""},
    {"TildeAndDelimiterChanged",
     "^XA^CT!^CD;^FO10;10^GB50;50;50^FS!HS^XZ",
     1,
     {},
     "^GB             \"50;50;50\""},
    {"FieldDataRunsPastATildeToTheNextCaret",
     "^XA^FO10,10^A0N,30^FDa~b^FS^XZ",
     1,
     {},
     "^FD             \"a~b\""},
    {"BarcodeEscapeCharacterStaysInItsParameters",
     "^XA^FO10,10^BXN,6,200,,,,~^FDabc^FS^XZ",
     1,
     {},
     "^BX             \"N,6,200,,,,~\""},
    {"BinaryGraphicDataIsTakenByCountEvenWhereItHoldsACaret",
     "^XA^FO0,0^GFB,2,2,1,^^^FS^XZ",
     1,
     {},
     "^GF             B, 8 x 2 dots"},
    {"JobEndingInsideBinaryGraphicDataDrawsTheFormatAsFarAsItGoes",
     "^XA^FO0,0^GFB,4,4,1,\xff",
     1,
     {"^GF: truncated: the job ends inside its data", "^GF: graphic data shorter than its size",
      "end of job: the job ends inside a format: drawn as far as it goes"},
     "^GF             B, 8 x 1 dots"},
    {"GraphicHeadWithoutItsFourParameters",
     "^XA^FO0,0^GFA,1^FS^XZ",
     0,
     {"^GF: truncated or malformed head"},
     ""},
    {"CommandsReadOnlyWithTheirOwnPrefix",
     "^XA~FDx^DGx~GF^XZ",
     0,
     {"~FD: unknown command", "^DG: unknown command", "~GF: unknown command"},
     ""},
    {"JobEndingAfterAPrefix", "^XA^FO1,1^GB5,5,5^FS^XZ^", 1, {"^: truncated command"}, ""},
    {"JobEndingInsideACommandName", "^XA^FO1,1^GB5,5,5^FS^XZ^X", 1, {"^X: truncated command"}, ""},
    {"OriginEndsAFieldWithoutSeparator",
     "^XA^FO1,1^FDa^FO1,40^FDb^FS^XZ",
     1,
     {},
     "^FO             \"1,40\", ends the field before it (no ^FS)"},
    // A space delimiter drops empty parameters: a head of spaces and an
    // empty serial number are read, not past their ends.
    {"SpaceDelimiterGraphicHead",
     "^XA^CD ^FO1,1^GF    ^FS^XZ",
     0,
     {"^GF: bytes per row 0 out of range"},
     ""},
    {"SpaceDelimiterEmptySerialNumber",
     "^XA^CD ^FO1,1^A0N,30^SN   ^FS^XZ",
     1,
     {},
     "^SN             \"   \""},
};

class ZplFraming : public ::testing::TestWithParam<FramingCase> {};

TEST_P(ZplFraming, CommandsAreCutWhereTheJobSays) {
  const FramingCase& c = GetParam();
  const Result r = RenderJob(Text(c.job), Language::kZpl);
  EXPECT_EQ(r.pages.size(), c.pages);
  std::vector<std::string> notes;
  for (const auto& note : r.notes) notes.push_back(note.command + ": " + note.reason);
  EXPECT_EQ(notes, c.notes);
  if (c.listed.empty()) return;
  const std::vector<std::string> lines = quintara::render::Explain(Text(c.job), Language::kZpl);
  EXPECT_TRUE(
      std::any_of(lines.begin(), lines.end(),
                  [&](const std::string& l) { return l.find(c.listed) != std::string::npos; }))
      << "no line with " << c.listed;
}

INSTANTIATE_TEST_SUITE_P(Jobs, ZplFraming, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintara::testing::render
