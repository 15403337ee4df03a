// The renderer's bounds on work and memory. A job that asks for far more
// than a page can show ends by itself: a page that spends its drawing
// budget says so and keeps what it has, the next page draws on with a
// budget of its own, and text that cannot be seen costs nothing, so every
// hostile job renders within a capped address space (a child process under
// RLIMIT_AS). Lines of a block past the page's edges change nothing on it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hostile_jobs.h"
#include "render_support.h"

namespace quintara::testing::render {
namespace {

using hostile::Repeat;
using hostile::Words;

// AddressSanitizer reserves terabytes of address space up front: under it
// RLIMIT_AS cannot be used.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceCapped = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceCapped = false;
#else
constexpr bool kAddressSpaceCapped = true;
#endif
#else
constexpr bool kAddressSpaceCapped = true;
#endif

constexpr rlim_t kAddressSpace = rlim_t{400} << 20;

std::size_t BudgetNotes(const Result& r, const char* which = "") {
  std::size_t n = 0;
  for (const quintara::render::Note& note : r.notes)
    if (note.reason.find("drawing budget of the page spent") != std::string::npos &&
        note.reason.find(which) != std::string::npos)
      ++n;
  return n;
}

class Hostile : public ::testing::TestWithParam<HostileJob> {};

TEST_P(Hostile, EndsByItselfWithTheBudgetNoteWhenTheBudgetStoppedIt) {
  const HostileJob& job = GetParam();
  const Result r = RenderJob(job.job, job.language);
  ASSERT_EQ(r.pages.size(), job.pages) << Summary(r);
  EXPECT_EQ(BudgetNotes(r), job.budgetStops ? 1u : 0u) << Summary(r);
}

TEST_P(Hostile, RendersWithinFourHundredMegabytesOfAddressSpace) {
  if (!kAddressSpaceCapped)
    GTEST_SKIP() << "built with AddressSanitizer, which RLIMIT_AS would stop";
  const HostileJob& job = GetParam();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{kAddressSpace, kAddressSpace};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    const Result r = quintara::render::Render(job.job, job.language);
    _exit(!r.error.empty() ? 1 : r.pages.size() != job.pages ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the render was killed, signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: an error (out of memory), 2: other pages, 3: no limit";
}

INSTANTIATE_TEST_SUITE_P(Jobs, Hostile, ::testing::ValuesIn(HostileJobs()),
                         [](const auto& info) { return std::string(info.param.name); });

// Page 1 spends its budget and then asks for a marker; page 2 draws the same
// marker with a budget of its own. The marker clears a patch of a black page
// (labels) or prints a patch on a blank one (receipts).
struct TwoPages {
  const char* name;
  Language language;
  Bytes job;
  int x, y, width, height;  // the marker
  bool clears;
};
void PrintTo(const TwoPages& c, std::ostream* os) {
  *os << c.name;
}

std::vector<TwoPages> TwoPageJobs() {
  // ESC/POS: a 576 x 576 bit image printed over the top half of a page-mode
  // page again and again, then once over its bottom half.
  const std::string image = "\x1d*" + std::string{72, 72} + std::string(72 * 72 * 8, '\xff');
  const std::string area =
      "\x1bL\x1bW" + hostile::Le16(0) + hostile::Le16(0) + hostile::Le16(576) + hostile::Le16(1152);
  const std::string top = "\x1d$" + hostile::Le16(576) + std::string("\x1d/\0", 3);
  const std::string bottom = "\x1d$" + hostile::Le16(1152) + std::string("\x1d/\0", 3);
  return {
      {"Zpl", Language::kZpl,
       Text("^XA" + Repeat("^FO0,0^GB812,1218,812^FS", 2000) + "^FO10,10^GB50,50,50,W^FS^XZ" +
            "^XA^FO0,0^GB812,1218,812^FS^FO10,10^GB50,50,50,W^FS^XZ"),
       10, 10, 50, 50, true},
      {"Tspl", Language::kTspl,
       Text("SIZE 4,6\r\nCLS\r\n" + Repeat("BAR 0,0,812,1218\r\n", 2000) +
            "ERASE 10,10,50,50\r\nPRINT 1\r\n" +
            "CLS\r\nBAR 0,0,812,1218\r\nERASE 10,10,50,50\r\nPRINT 1\r\n"),
       10, 10, 50, 50, true},
      {"Cpcl", Language::kCpcl,
       Text(
           "! 0 200 200 1218 1\r\n" + Repeat("LINE 0 0 812 0 1218\r\n", 2000) +
           "INVERSE-LINE 10 10 60 10 50\r\nPRINT\r\n" +
           "! 0 200 200 1218 1\r\nLINE 0 0 812 0 1218\r\nINVERSE-LINE 10 10 60 10 50\r\nPRINT\r\n"),
       10, 10, 50, 50, true},
      {"EscPos", Language::kEscPos,
       Text(image + area + Repeat(top, 2000) + bottom + "\x0c\x1dV\x01" + area + top + bottom +
            "\x0c\x1dV\x01"),
       0, 576, 576, 576, false},
  };
}

class BudgetPerPage : public ::testing::TestWithParam<TwoPages> {};

TEST_P(BudgetPerPage, StopsThePageKeepsWhatItHasAndTheNextPageDrawsOn) {
  const TwoPages& c = GetParam();
  const Result r = RenderJob(c.job, c.language);
  ASSERT_EQ(r.pages.size(), 2u) << Summary(r);
  EXPECT_EQ(BudgetNotes(r, "dots drawn"), 1u) << Summary(r);
  const std::size_t area = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
  const std::size_t undrawn = c.clears ? area : 0, drawn = c.clears ? 0 : area;
  EXPECT_EQ(DotsIn(r.pages[0], c.x, c.y, c.width, c.height), undrawn)
      << "the marker past the budget";
  EXPECT_EQ(DotsIn(r.pages[1], c.x, c.y, c.width, c.height), drawn)
      << "the marker on the next page";
  // What page 1 drew before its budget ran out is there.
  EXPECT_EQ(DotsIn(r.pages[0], 100, 100, 200, 200), 200u * 200u);
}

INSTANTIATE_TEST_SUITE_P(Languages, BudgetPerPage, ::testing::ValuesIn(TwoPageJobs()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BudgetPerPage, EveryKeptPageSpendsItsOwnAndThoseAfterAreNotDrawn) {
  const std::string label = "^XA^PW200^LL200" + Repeat("^FO0,0^GB200,200,200^FS", 1000) + "^XZ";
  const Result r = RenderJob(Text(Repeat(label, quintara::render::kMaxPages + 6)), Language::kZpl);
  ASSERT_EQ(r.pages.size(), static_cast<std::size_t>(quintara::render::kMaxPages));
  EXPECT_EQ(r.noteCount, static_cast<std::size_t>(quintara::render::kMaxPages) + 6) << Summary(r);
  EXPECT_EQ(BudgetNotes(r, "dots drawn"), static_cast<std::size_t>(quintara::render::kMaxPages));
  EXPECT_EQ(r.notes.back().reason, "more than 64 pages: not drawn");
  for (const Page& page : r.pages) EXPECT_EQ(page.PrintedDots(), 200u * 200u);
}

TEST(BudgetPerPage, ManyTinyDrawingsStopAtTheCommandCap) {
  const Result r = RenderJob(
      Text("^XA" + Repeat("^GB1,1,1^FS", quintara::render::kMaxDrawingOpsPerPage + 100) + "^XZ"),
      Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(BudgetNotes(r, "drawing commands"), 1u) << Summary(r);
}

// A job whose text runs far past the page, and the same job cut to the
// lines that can be seen: the pages are the same.
struct SeenLines {
  const char* name;
  Language language;
  Bytes longJob, shortJob;
};
void PrintTo(const SeenLines& c, std::ostream* os) {
  *os << c.name;
}

std::vector<SeenLines> SeenLineJobs() {
  const std::string words = Words(200 * 1024);
  const std::string someWords = words.substr(0, words.find(' ', 20 * 1024));
  auto zplBlock = [](const std::string& block, const std::string& data) {
    return Text("^XA^FO0,0" + block + "^FD" + data + "^FS^XZ");
  };
  auto tsplBlock = [](const std::string& block, const std::string& content) {
    return Text("SIZE 4,6\r\nCLS\r\nBLOCK " + block + ",\"" + content + "\"\r\nPRINT 1\r\n");
  };
  auto cpclLines = [](int lines) {
    return Text("! 0 200 200 1218 1\r\nML 47\r\nT 4 0 10 0\r\n" +
                Repeat("WWWWWWWWWWWWWW\r\n", lines) + "ENDML\r\nPRINT\r\n");
  };
  auto receiptLines = [](int lines) {
    return Text(Repeat("Receipt line WWW\n", lines) + "\x1dV\x01");
  };
  return {
      // Turned a quarter, lines of 1000 dots: two of them reach the label.
      {"ZplTurnedBlockOfLineBreaks", Language::kZpl,
       zplBlock("^FWR^A0,1000,1000^FB1218,9999", Repeat("ab\\&", 10000)),
       zplBlock("^FWR^A0,1000,1000^FB1218,9999", Repeat("ab\\&", 3))},
      {"ZplBlockOfWords", Language::kZpl, zplBlock("^A0N,300,300^FB16000,9999", words),
       zplBlock("^A0N,300,300^FB16000,5", words)},
      {"ZplBlockInBitmapFont", Language::kZpl, zplBlock("^AVN,800,710^FB16000,9999", words),
       zplBlock("^AVN,800,710^FB16000,2", words)},
      {"TsplTurnedBlockOfWords", Language::kTspl,
       tsplBlock("812,0,16000,16000,\"0\",90,200,200,0", words),
       tsplBlock("812,0,16000,16000,\"0\",90,200,200,0", someWords)},
      {"TsplBlockOfLineBreaks", Language::kTspl,
       tsplBlock("0,0,16000,16000,\"8\",0,10,10,0", Repeat("ab\\", 10000)),
       tsplBlock("0,0,16000,16000,\"8\",0,10,10,0", Repeat("ab\\", 20))},
      {"CpclMultiLine", Language::kCpcl, cpclLines(10000), cpclLines(30)},
      // The roll holds 65536 rows: 2185 lines of 30 dots.
      {"EscPosReceiptPastItsLongest", Language::kEscPos, receiptLines(20000), receiptLines(2300)},
  };
}

class SeenLinesOnly : public ::testing::TestWithParam<SeenLines> {};

TEST_P(SeenLinesOnly, LinesPastThePageChangeNothing) {
  const SeenLines& c = GetParam();
  const Result full = RenderJob(c.longJob, c.language), cut = RenderJob(c.shortJob, c.language);
  ASSERT_EQ(full.pages.size(), 1u) << Summary(full);
  ASSERT_EQ(cut.pages.size(), 1u) << Summary(cut);
  EXPECT_EQ(BudgetNotes(full), 0u) << Summary(full);
  EXPECT_EQ(full.noteCount, cut.noteCount) << Summary(full) << "\n" << Summary(cut);
  EXPECT_EQ(full.pages[0].width, cut.pages[0].width);
  EXPECT_EQ(full.pages[0].height, cut.pages[0].height);
  EXPECT_GT(cut.pages[0].PrintedDots(), 0u);
  EXPECT_TRUE(full.pages[0].bits == cut.pages[0].bits) << "the pages differ";
}

INSTANTIATE_TEST_SUITE_P(Languages, SeenLinesOnly, ::testing::ValuesIn(SeenLineJobs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintara::testing::render
