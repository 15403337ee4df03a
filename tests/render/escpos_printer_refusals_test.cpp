// What a receipt printer of the common command set does with commands it
// refuses or only answers: Code 128 data that names no code set prints
// nothing (with a note), and status requests inside a job are listed as
// queries and leave the paper as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "library_jobs.h"
#include "render_support.h"

namespace quintara::testing::render {
namespace {

Bytes Code128(std::string_view data) {
  return Cat({B({ESC, '@', GS, 'h', 60, GS, 'w', 2, GS, 'k', 73, static_cast<int>(data.size())}),
              S(data), B({LF})});
}

struct Code128Case {
  const char* name;
  Bytes job;
  bool printed;
};
void PrintTo(const Code128Case& c, std::ostream* os) {
  *os << c.name;
}

class Code128CodeSet : public ::testing::TestWithParam<Code128Case> {};

TEST_P(Code128CodeSet, DataMustBeginWithACodeSet) {
  const Code128Case& c = GetParam();
  const Result r = RenderJob(c.job, Language::kEscPos);
  ASSERT_EQ(r.pages.size(), 1u);
  if (c.printed) {
    EXPECT_EQ(r.noteCount, 0u) << r.notes.front().reason;
    EXPECT_GT(r.pages[0].PrintedDots(), 0u);
    return;
  }
  EXPECT_EQ(r.pages[0].PrintedDots(), 0u);
  ASSERT_EQ(r.noteCount, 1u);
  EXPECT_EQ(r.notes[0].command, "GS k");
  EXPECT_NE(r.notes[0].reason.find("Code 128 data must begin with a code set ({A, {B or {C)"),
            std::string::npos)
      << r.notes[0].reason;
}

INSTANTIATE_TEST_SUITE_P(
    EscPos, Code128CodeSet,
    ::testing::Values(Code128Case{"SetA", Code128("{AABC"), true},
                      Code128Case{"SetB", Code128("{Babc"), true},
                      Code128Case{"SetC", Code128("{C\x0C\x22"), true},
                      Code128Case{"NoCodeSet", Code128("ABC-123"), false},
                      Code128Case{"LowerCaseSet", Code128("{bABC"), false},
                      Code128Case{"FunctionCodeFirst", Code128("{1{BABC"), false},
                      Code128Case{"BraceOnly", Code128("{"), false},
                      Code128Case{"SetAfterData", Code128("AB{BCD"), false},
                      // The library's export sends the data as it is given.
                      Code128Case{"FromTheLibraryWithoutASet", Capture([](PrinterHandle h) {
                                    return PrintBarCode(h, 73, "SKU-42", 2, 60, 0, 0);
                                  }),
                                  false},
                      Code128Case{"FromTheLibraryWithASet", Capture([](PrinterHandle h) {
                                    return PrintBarCode(h, 73, "{BSKU-42", 2, 60, 0, 0);
                                  }),
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// The label printers' status request, as the library sends it.
Bytes LabelStatusRequest() {
  return B({0x1B, 0x21, 0x65, 0x78, 0x69, 0x74, 0x0D, 0x0A, 0x7E, 0x21, 0x45, 0x1B, 0x21, 0x3F});
}

struct QueryCase {
  const char* name;
  Bytes request;
  const char* listed;  // the listing's line for it, after the offset and language
};
void PrintTo(const QueryCase& c, std::ostream* os) {
  *os << c.name;
}

class StatusQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(StatusQuery, IsListedAsAQueryAndPrintsNothing) {
  const QueryCase& c = GetParam();
  const Bytes plain = Cat({B({ESC, '@'}), S("Total 9.99\n"), S("Thank you\n")});
  const Bytes asking = Cat({B({ESC, '@'}), S("Total 9.99\n"), c.request, S("Thank you\n")});
  const Result without = RenderJob(plain, Language::kEscPos);
  const Result with = RenderJob(asking, Language::kEscPos);
  ASSERT_EQ(with.pages.size(), 1u);
  EXPECT_EQ(with.noteCount, 0u) << with.notes.front().command << ": " << with.notes.front().reason;
  // The text after it is printed as if it were not there.
  EXPECT_EQ(with.pages[0].bits, without.pages[0].bits);
  EXPECT_EQ(with.pages[0].height, without.pages[0].height);
  const std::vector<std::string> lines = quintara::render::Explain(asking, Language::kEscPos);
  const std::string offset = "      13  escpos  ";
  const auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.rfind(offset, 0) == 0; });
  ASSERT_NE(line, lines.end());
  EXPECT_EQ(line->substr(offset.size()), c.listed);
  // The next command starts right after it.
  const std::string next = std::to_string(13 + c.request.size());
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.rfind(std::string(8 - next.size(), ' ') + next + "  escpos  text", 0) == 0;
  })) << "text after the request";
}

INSTANTIATE_TEST_SUITE_P(
    EscPos, StatusQuery,
    ::testing::Values(
        QueryCase{"PrinterStatus", B({DLE, 0x04, 1}),
                  "DLE EOT         query: printer status request 1"},
        QueryCase{"OffLineCause", B({DLE, 0x04, 2}),
                  "DLE EOT         query: off-line cause request 2"},
        QueryCase{"ErrorCause", B({DLE, 0x04, 3}), "DLE EOT         query: error cause request 3"},
        QueryCase{"PaperSensor", B({DLE, 0x04, 4}),
                  "DLE EOT         query: paper sensor request 4"},
        QueryCase{"UnknownKind", B({DLE, 0x04, 9}), "DLE EOT         query: status request 9"},
        QueryCase{"GsRPaper", B({GS, 'r', 1}),
                  "GS r            query: paper sensor status request"},
        QueryCase{"GsRPaperAsDigit", B({GS, 'r', '1'}),
                  "GS r            query: paper sensor status request"},
        QueryCase{"GsRDrawer", B({GS, 'r', 2}), "GS r            query: drawer status request"},
        QueryCase{"LabelStatus", LabelStatusRequest(),
                  "label status    query: label printer status request"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the whole label status request is one: ESC ! with a mode that starts
// it, and what follows, print as they read.
TEST(StatusQuery, APrintModeThatOnlyBeginsTheLabelRequestIsAPrintMode) {
  Bytes partial = LabelStatusRequest();
  partial.back() = '!';  // ESC ! ! at its end: not the request
  const Result r = RenderJob(Cat({B({ESC, '@'}), partial, S("\n")}), Language::kEscPos);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_GT(r.pages[0].PrintedDots(), 0u) << "\"xit\" and \"~!E\" are printed";
  const std::vector<std::string> lines =
      quintara::render::Explain(Cat({B({ESC, '@'}), partial}), Language::kEscPos);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "       2  escpos  ESC !           print mode 101");
}

}  // namespace
}  // namespace quintara::testing::render
