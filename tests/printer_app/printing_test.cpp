// Documents printed through the printer application, as a client prints
// them (ipptool), reach the emulator in each printer language: a PNG as
// that language's raster, drawn by the renderer as the document; the job's
// media, darkness and speed as the language's commands; photos dithered;
// raw documents byte for byte.
#include <gtest/gtest.h>
#include <signal.h>

#include <quintara/render.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app_process.h"
#include "emulator/emulator_process.h"
#include "support/image_files.h"

namespace printer_app_test {
namespace {

using emulator_test::EmulatorProcess;
namespace render = quintara::render;

struct LanguageCase {
  const char* keyword;
  render::Language language;
  const char* raster;  // the raster command the job must carry
  int width, height;   // a document the size of the default page's print area, 203 dpi
  int left;            // where the head prints its left edge
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
  *out << c.keyword;
}

const LanguageCase kLanguages[] = {
    // 80 mm paper has 70 mm to print on (560 dots), in the middle of the
    // 576-dot head. (A document is scaled to fill the width it has.)
    {"escpos", render::Language::kEscPos, "\x1d\x76\x30", 560, 400, 8},
    {"tspl", render::Language::kTspl, "BITMAP 0,0,", 812, 1218, 0},
    {"zpl", render::Language::kZpl, "^GFB,", 812, 1218, 0},
    {"cpcl", render::Language::kCpcl, "COMPRESSED-GRAPHICS ", 812, 1218, 0},
};

// Grey levels either side of the SDK's threshold (a pixel prints at 127
// and below): 48-dot squares of 100 and 160 inside a black frame 8 dots
// wide, so every edge row and column prints.
std::uint8_t PatternGrey(int x, int y, int width, int height) {
  if (x < 8 || y < 8 || x >= width - 8 || y >= height - 8) return 0;
  return ((x / 48) + (y / 48)) % 2 ? 100 : 160;
}

std::string WritePattern(const TempDir& dir, int width, int height) {
  std::vector<std::uint32_t> argb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t g = PatternGrey(x, y, width, height);
      argb.push_back(0xFF000000u | g << 16 | g << 8 | g);
    }
  }
  const std::string path = dir.File("document.png");
  quintara::testing::PngOptions options;
  options.color = quintara::testing::PngColor::Grey;
  EXPECT_TRUE(quintara::testing::WritePng(path, width, height, argb, options));
  return path;
}

std::string WriteGrey(const TempDir& dir, int width, int height, std::uint8_t grey) {
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * height,
                                  0xFF000000u | grey << 16 | grey << 8 | grey);
  const std::string path = dir.File("grey.png");
  quintara::testing::PngOptions options;
  options.color = quintara::testing::PngColor::Grey;
  EXPECT_TRUE(quintara::testing::WritePng(path, width, height, argb, options));
  return path;
}

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveIpptool()) GTEST_SKIP() << "ipptool is not installed (Debian's cups-ipp-utils)";
  }
};

class PngInEachLanguage : public Printing, public ::testing::WithParamInterface<LanguageCase> {};

// ipptool's own print-job-and-wait.test, as a person would print.
TEST_P(PngInEachLanguage, ArrivesAsTheLanguagesRasterAndRendersAsTheDocument) {
  const LanguageCase& c = GetParam();
  TempDir dir;
  EmulatorProcess printer({"--out", dir.File("jobs")});
  ASSERT_GT(printer.port(), 0) << printer.StartError();
  AppProcess app(
      {"--state", dir.File("state"), "--printer",
       std::string("p,") + c.keyword + ",NET,127.0.0.1," + std::to_string(printer.port())});
  ASSERT_GT(app.port(), 0) << app.StartError();
  const std::string document = WritePattern(dir, c.width, c.height);

  const CommandResult run =
      Ipptool(app.Uri("p"), "print-job-and-wait.test", document, {{"filetype", "image/png"}});
  ASSERT_EQ(run.exitCode, 0) << run.output << app.Log();
  EXPECT_NE(run.output.find("job-completed-successfully"), std::string::npos) << run.output;

  printer.Stop(SIGTERM);  // every job file complete
  const Bytes job = JobWith(dir.File("jobs"), c.raster);
  ASSERT_FALSE(job.empty()) << "no job with the " << c.keyword << " raster command\n" << app.Log();
  const render::Result drawn = render::Render(job, c.language);
  ASSERT_TRUE(drawn.error.empty()) << drawn.error;
  ASSERT_EQ(drawn.pages.size(), 1u) << render::Summary(drawn);
  const render::Page& page = drawn.pages[0];
  // A receipt is as long as what it prints; TSPL sizes its label in whole
  // millimetres (1216 rows for 6 inches).
  int left = 0;
  while (left < page.width && !page.Dot(left, 0)) ++left;
  EXPECT_LE(std::abs(left - c.left), 1) << "the document's left edge is printed at " << left;
  const int width = std::min(page.width - left, c.width), height = std::min(page.height, c.height);
  ASSERT_GE(width * height, c.width * c.height * 99 / 100) << render::Summary(drawn);
  long wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      wrong += page.Dot(left + x, y) != (PatternGrey(x, y, c.width, c.height) <= 127);
    }
  }
  EXPECT_LE(wrong, static_cast<long>(width) * height / 1000)
      << wrong << " dots differ; " << render::Summary(drawn);
}

INSTANTIATE_TEST_SUITE_P(Languages, PngInEachLanguage, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.keyword); });

// One printer per language, each on an emulator of its own.
class EveryLanguage {
 public:
  explicit EveryLanguage(const TempDir& dir) : dir_(dir) {
    std::vector<std::string> args{"--state", dir.File("state")};
    for (const LanguageCase& c : kLanguages) {
      printers_.push_back(std::make_unique<EmulatorProcess>(
          std::vector<std::string>{"--out", dir.File(std::string("jobs-") + c.keyword)}));
      args.insert(args.end(),
                  {"--printer", std::string(c.keyword) + "," + c.keyword + ",NET,127.0.0.1," +
                                    std::to_string(printers_.back()->port())});
    }
    app_ = std::make_unique<AppProcess>(args);
  }
  AppProcess& app() { return *app_; }
  std::string Jobs(const std::string& keyword) const { return dir_.File("jobs-" + keyword); }
  // Stops the emulator of `keyword` so its job files are complete.
  void StopPrinter(const std::string& keyword) {
    for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
      if (keyword == kLanguages[i].keyword) printers_[i]->Stop(SIGTERM);
    }
  }

 private:
  const TempDir& dir_;
  std::vector<std::unique_ptr<EmulatorProcess>> printers_;
  std::unique_ptr<AppProcess> app_;
};

struct OptionCase {
  const char* name;
  const char* keyword;
  std::vector<std::string> attributes;  // ipptool ATTR lines of the job
  std::vector<std::string> sent;        // what the job's bytes hold
  std::string notSent;                  // and what they do not ("" for nothing)
};

const OptionCase kOptionCases[] = {
    {"ZplDefaultDarkness", "zpl", {}, {"~SD15", "^PW812", "^LL1218", "^MNW"}, "^PR"},
    {"ZplDarkest", "zpl", {"ATTR integer print-darkness 100"}, {"~SD30"}, ""},
    {"ZplLightest", "zpl", {"ATTR integer print-darkness -100"}, {"~SD00"}, ""},
    {"ZplSpeed", "zpl", {"ATTR integer print-speed 15240"}, {"^PR6,6,6"}, ""},
    {"ZplSmallLabel", "zpl", {"ATTR keyword media oe_2x1-label_2x1in"}, {"^PW406", "^LL203"}, ""},
    {"TsplSizeAndSpeed",
     "tspl",
     {"ATTR keyword media oe_4x3-label_4x3in", "ATTR integer print-speed 5080"},
     {"SIZE 102 mm,76 mm", "SPEED 2", "DENSITY 8", "GAP 3 mm,0 mm"},
     ""},
    {"TsplDarkest", "tspl", {"ATTR integer print-darkness 100"}, {"DENSITY 15"}, ""},
    {"CpclDefault",
     "cpcl",
     {},
     {"! 0 200 200 1218 1", "PAGE-WIDTH 812", "CONTRAST 0", "FORM", "PRINT"},
     "SPEED"},
    {"CpclDarkestAndSpeed",
     "cpcl",
     {"ATTR integer print-darkness 100", "ATTR integer print-speed 7620"},
     {"CONTRAST 3", "SPEED 3"},
     ""},
    {"EscPosDefault", "escpos", {}, {"\x1b@", "\x1d\x56\x42"}, "\x1d(K"},
    {"EscPosDarkest",
     "escpos",
     {"ATTR integer print-darkness 100"},
     {std::string("\x1d(K\x02\x00"
                  "1\x06",
                  7)},
     ""},
    {"EscPos58mmPaper",
     "escpos",
     {"ATTR keyword media om_58mm-receipt_58x297mm"},
     {std::string("\x1d\x76\x30\x00\x30\x00", 6)},
     ""},
};

TEST_F(Printing, JobOptionsBecomeTheLanguagesCommands) {
  TempDir dir;
  EveryLanguage rig(dir);
  ASSERT_GT(rig.app().port(), 0) << rig.app().StartError();
  const std::string document = WritePattern(dir, 200, 100);
  for (const OptionCase& c : kOptionCases) {
    SCOPED_TRACE(c.name);
    const CommandResult run = Ipptool(rig.app().Uri(c.keyword),
                                      PrintAndWaitTest(dir, "image/png", c.attributes), document);
    ASSERT_EQ(run.exitCode, 0) << run.output << rig.app().Log();
  }
  for (const LanguageCase& l : kLanguages) rig.StopPrinter(l.keyword);
  // Each printer's raster jobs in the order printed, matched to the cases.
  std::map<std::string, std::vector<Bytes>> printed;
  for (const LanguageCase& l : kLanguages) {
    for (Bytes& job : RecordedJobs(rig.Jobs(l.keyword))) {
      if (Contains(job, l.raster)) printed[l.keyword].push_back(std::move(job));
    }
  }
  std::map<std::string, std::size_t> next;
  for (const OptionCase& c : kOptionCases) {
    SCOPED_TRACE(c.name);
    const auto& jobs = printed[c.keyword];
    const std::size_t at = next[c.keyword]++;
    ASSERT_LT(at, jobs.size());
    for (const std::string& command : c.sent) {
      EXPECT_TRUE(Contains(jobs[at], command)) << command;
    }
    if (!c.notSent.empty()) {
      EXPECT_FALSE(Contains(jobs[at], c.notSent)) << c.notSent;
    }
  }
}

// Prints `file` once for each print-content-optimize value in `contents`
// on the ZPL queue "p", stops the printer, and gives the share of the dots
// each recorded image field prints, in the order printed.
std::vector<double> PrintedShares(const TempDir& dir, AppProcess& app, EmulatorProcess& printer,
                                  const std::string& format, const std::string& file,
                                  std::initializer_list<const char*> contents) {
  std::vector<double> printed;
  for (const char* content : contents) {
    const CommandResult run =
        Ipptool(app.Uri("p"),
                PrintAndWaitTest(dir, format,
                                 {std::string("ATTR keyword print-content-optimize ") + content}),
                file);
    EXPECT_EQ(run.exitCode, 0) << run.output << app.Log();
    if (run.exitCode != 0) return printed;
  }
  printer.Stop(SIGTERM);
  for (const Bytes& job : RecordedJobs(dir.File("jobs"))) {
    if (!Contains(job, "^GFB,")) continue;
    const render::Result drawn = render::Render(job, render::Language::kZpl);
    EXPECT_EQ(drawn.pages.size(), 1u) << render::Summary(drawn);
    if (drawn.pages.empty()) continue;
    const render::Page& page = drawn.pages[0];
    printed.push_back(static_cast<double>(page.PrintedDots()) /
                      (static_cast<double>(page.width) * page.height));
  }
  return printed;
}

// Mid grey is white by the SDK's threshold and half the dots dithered.
TEST_F(Printing, PhotosAreDitheredAndEverythingElseThresholded) {
  TempDir dir;
  EmulatorProcess printer({"--out", dir.File("jobs")});
  ASSERT_GT(printer.port(), 0) << printer.StartError();
  AppProcess app({"--state", dir.File("state"), "--printer",
                  "p,zpl,NET,127.0.0.1," + std::to_string(printer.port())});
  ASSERT_GT(app.port(), 0) << app.StartError();
  const std::string grey = WriteGrey(dir, 812, 1218, 128);
  const std::vector<double> printed =
      PrintedShares(dir, app, printer, "image/png", grey, {"text", "photo"});
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0], 0.0);
  EXPECT_NEAR(printed[1], 0.5, 0.02);
}

// A JPEG is a photo unless the job says otherwise.
TEST_F(Printing, JpegIsDitheredUnlessTheJobSaysText) {
  TempDir dir;
  EmulatorProcess printer({"--out", dir.File("jobs")});
  ASSERT_GT(printer.port(), 0) << printer.StartError();
  AppProcess app({"--state", dir.File("state"), "--printer",
                  "p,zpl,NET,127.0.0.1," + std::to_string(printer.port())});
  ASSERT_GT(app.port(), 0) << app.StartError();
  const std::string jpeg = dir.File("grey.jpg");
  quintara::testing::JpegOptions options;
  options.color = quintara::testing::JpegColor::Grey;
  ASSERT_TRUE(quintara::testing::WriteJpeg(jpeg, 812, 1218, Bytes(812 * 1218, 128), options));
  const std::vector<double> printed =
      PrintedShares(dir, app, printer, "image/jpeg", jpeg, {"auto", "text"});
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_NEAR(printed[0], 0.5, 0.05);
  EXPECT_LT(printed[1], 0.01);
}

struct RawCase {
  const char* name;
  const char* keyword;
  const char* format;
  int copies;
};

const RawCase kRawCases[] = {
    {"EscPos", "escpos", "application/vnd.quintara-escpos", 1},
    {"Tspl", "tspl", "application/vnd.quintara-tspl", 1},
    {"Zpl", "zpl", "application/vnd.quintara-zpl", 1},
    {"Cpcl", "cpcl", "application/vnd.quintara-cpcl", 1},
    {"EscPosOctetStream", "escpos", "application/octet-stream", 1},
    {"ZplOctetStream", "zpl", "application/octet-stream", 1},
    {"TsplTwoCopies", "tspl", "application/vnd.quintara-tspl", 2},
    {"CpclThreeCopiesOctetStream", "cpcl", "application/octet-stream", 3},
};

// Every byte value, so nothing can be changed, dropped or added unseen;
// each copy the job asks sends the document again.
TEST_F(Printing, RawDocumentsReachThePrinterByteForByte) {
  TempDir dir;
  EveryLanguage rig(dir);
  ASSERT_GT(rig.app().port(), 0) << rig.app().StartError();
  Bytes document;
  for (int round = 0; round < 64; ++round) {
    for (int b = 0; b < 256; ++b)
      document.push_back(static_cast<std::uint8_t>((b * 7 + round) & 0xFF));
  }
  const std::string path = dir.File("raw.bin");
  ASSERT_TRUE(quintara::testing::WriteFileBytes(path, document));
  for (const RawCase& c : kRawCases) {
    const CommandResult run = Ipptool(
        rig.app().Uri(c.keyword),
        PrintAndWaitTest(dir, c.format, {"ATTR integer copies " + std::to_string(c.copies)}), path);
    ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.output << rig.app().Log();
  }
  for (const LanguageCase& l : kLanguages) rig.StopPrinter(l.keyword);
  // Each printer's jobs that are not status requests, in the order printed.
  std::map<std::string, std::vector<Bytes>> printed;
  for (const LanguageCase& l : kLanguages) {
    for (Bytes& job : RecordedJobs(rig.Jobs(l.keyword))) {
      if (job.size() >= document.size()) printed[l.keyword].push_back(std::move(job));
    }
  }
  std::map<std::string, std::size_t> next;
  for (const RawCase& c : kRawCases) {
    SCOPED_TRACE(c.name);
    const auto& jobs = printed[c.keyword];
    const std::size_t at = next[c.keyword]++;
    ASSERT_LT(at, jobs.size());
    Bytes expected;
    for (int i = 0; i < c.copies; ++i)
      expected.insert(expected.end(), document.begin(), document.end());
    EXPECT_TRUE(jobs[at] == expected)
        << jobs[at].size() << " bytes, not the document's " << expected.size();
  }
}

}  // namespace
}  // namespace printer_app_test
