// Raster documents: PWG and Apple raster pages as clients send them print
// as they are; pages made to hurt (metres long, or wider than any head,
// asking more memory than a page may have) are refused before anything is
// allocated for them, and the printer goes on printing the next job.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cups/raster.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app_process.h"
#include "emulator/emulator_process.h"

#include <quintara/render.h>

namespace printer_app_test {
namespace {

using emulator_test::EmulatorProcess;

// One 8-bit grey PWG raster page at 203 dpi whose header says width x
// height; `written` rows of white follow.
std::string WritePwg(const TempDir& dir, const std::string& name, unsigned width, unsigned height,
                     unsigned written) {
  // The file is named after the case, so both hostile pages and the good one get files of their
  // own in the same directory.
  const std::string path = dir.File(name + ".pwg");
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_WRITE_PWG);
  cups_page_header2_t header;
  std::memset(&header, 0, sizeof header);
  // This fills in a complete header for 4x6 inch media, one byte of grey a pixel. Only the size
  // fields are then overwritten, so a refusal can come from nothing but the size.
  cupsRasterInitPWGHeader(&header, pwgMediaForPWG("na_index-4x6_4x6in"), "sgray_8", 203, 203,
                          "one-sided", nullptr);
  // These three lines have to follow the init call, which sets the same fields from the media
  // size. Grey at 8 bits takes one byte a pixel, so a line has as many bytes as pixels: width 812
  // gives 812 bytes.
  header.cupsWidth = width;
  header.cupsHeight = height;
  header.cupsBytesPerLine = width;
  cupsRasterWriteHeader2(raster, &header);
  std::vector<unsigned char> line(width, 255);
  // The count of rows is independent of the height in the header. For the fifty metre page 16 rows
  // are handed over while the header claims 400000, which keeps the file small: what is tested is
  // the reaction to the header, not to the data.
  for (unsigned y = 0; y < written; ++y) cupsRasterWritePixels(raster, line.data(), width);
  cupsRasterClose(raster);
  close(fd);
  return path;
}

// The name serves as file name and failure label; width and height go into the page header as they
// stand, and written is how many rows are really handed to the raster writer.
struct HostileCase {
  const char* name;
  unsigned width, height, written;
  const char* logged;  // the refusal
};

// Each row breaks one limit and keeps the other measure ordinary. At 203 dpi 400000 rows are about
// 1970 inches, or 50 metres, at a normal width of 812; the second page is 200000 pixels wide but
// only 8 rows high.
const HostileCase kHostile[] = {
    {"FiftyMetresLong", 812, 400000, 16, "A page of 400000 rows is longer than 16384."},
    {"WiderThanAnyHead", 200000, 8, 8, "Unsupported raster: 200000 pixels a line"},
};

// One application and one emulator serve the whole test. The good page is sent to the same queue
// as the refused ones, so it also shows that no refusal left the queue stuck or the process dead.
TEST(Hostile, OversizedRasterPagesAreRefusedAndTheNextJobPrints) {
  if (!HaveIpptool()) GTEST_SKIP() << "ipptool is not installed (Debian's cups-ipp-utils)";
  TempDir dir;
  EmulatorProcess printer({"--out", dir.File("jobs")});
  ASSERT_GT(printer.port(), 0) << printer.StartError();
  AppProcess app({"--state", dir.File("state"), "--printer",
                  "p,zpl,NET,127.0.0.1," + std::to_string(printer.port())});
  ASSERT_GT(app.port(), 0) << app.StartError();
  for (const HostileCase& c : kHostile) {
    const CommandResult run =
        Ipptool(app.Uri("p"), PrintAndWaitTest(dir, "image/pwg-raster"),
                WritePwg(dir, c.name, c.width, c.height, c.written), {}, true);
    EXPECT_NE(run.exitCode, 0) << c.name << ": the job completed\n" << run.output;
    // The last job-state in the output is the one that counts, so states reported before the job
    // ended do no harm.
    EXPECT_EQ(AttributeValues(run.output, "job-state").back(), "aborted") << c.name << "\n"
                                                                          << run.output;
    EXPECT_NE(app.Log().find(c.logged), std::string::npos) << c.name << "\n" << app.Log();
  }
  // The same writer makes the page that must print: 4 x 203 = 812 dots wide, 6 x 203 = 1218 rows,
  // and this time all its rows are written.
  const CommandResult good = Ipptool(app.Uri("p"), PrintAndWaitTest(dir, "image/pwg-raster"),
                                     WritePwg(dir, "label", 812, 1218, 1218));
  EXPECT_EQ(good.exitCode, 0) << good.output << app.Log();
  printer.Stop(SIGTERM);
  // The numbers follow from the page: 812 dots packed 8 to a byte need 101.5, so 102 bytes a row,
  // and 102 x 1218 = 124236 bytes in all. A page cut short or scaled would not match.
  EXPECT_FALSE(JobWith(dir.File("jobs"), "^GFB,124236,124236,102,").empty());
}

}  // namespace
}  // namespace printer_app_test

namespace printer_app_test {
namespace {

// Raster documents as clients send them: PWG and Apple (URF) pages, grey
// and RGB, the upper half black, read by their own line format.
TEST(Raster, PwgAndAppleRasterPagesPrintAsTheyAre) {
  if (!HaveIpptool()) GTEST_SKIP() << "ipptool is not installed (Debian's cups-ipp-utils)";
  TempDir dir;
  EmulatorProcess printer({"--out", dir.File("jobs")});
  ASSERT_GT(printer.port(), 0) << printer.StartError();
  AppProcess app({"--state", dir.File("state"), "--printer",
                  "p,zpl,NET,127.0.0.1," + std::to_string(printer.port())});
  ASSERT_GT(app.port(), 0) << app.StartError();
  // Two containers times two colour types make four documents. The format is the MIME type sent
  // with the job, and it has to agree with the mode the file is written in.
  const struct {
    const char* format;
    cups_mode_t mode;
    const char* type;
  } documents[] = {{"image/pwg-raster", CUPS_RASTER_WRITE_PWG, "sgray_8"},
                   {"image/pwg-raster", CUPS_RASTER_WRITE_PWG, "srgb_8"},
                   {"image/urf", CUPS_RASTER_WRITE_APPLE, "sgray_8"},
                   {"image/urf", CUPS_RASTER_WRITE_APPLE, "srgb_8"}};
  for (const auto& d : documents) {
    // Type and extension together make the name, so the four files do not overwrite each other:
    // sgray_8.pwg, srgb_8.pwg, sgray_8.urf and srgb_8.urf.
    const std::string path =
        dir.File(std::string(d.type) + (d.mode == CUPS_RASTER_WRITE_PWG ? ".pwg" : ".urf"));
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    cups_raster_t* raster = cupsRasterOpen(fd, d.mode);
    cups_page_header2_t header;
    std::memset(&header, 0, sizeof header);
    cupsRasterInitPWGHeader(&header, pwgMediaForPWG("na_index-4x6_4x6in"), d.type, 203, 203,
                            "one-sided", nullptr);
    cupsRasterWriteHeader2(raster, &header);
    // The line length is taken from the header because it depends on the type: 812 bytes in grey,
    // 3 x 812 = 2436 in RGB.
    std::vector<unsigned char> line(header.cupsBytesPerLine);
    for (unsigned y = 0; y < header.cupsHeight; ++y) {
      // In both colour types 0 is black and 255 is white, so one fill value does for grey and RGB
      // alike. With 1218 rows, rows 0 to 608 are black and 609 to 1217 white.
      std::fill(line.begin(), line.end(), y < header.cupsHeight / 2 ? 0 : 255);
      cupsRasterWritePixels(raster, line.data(), header.cupsBytesPerLine);
    }
    cupsRasterClose(raster);
    close(fd);
    const CommandResult run = Ipptool(app.Uri("p"), PrintAndWaitTest(dir, d.format), path);
    EXPECT_EQ(run.exitCode, 0) << d.format << " " << d.type << "\n" << run.output;
  }
  printer.Stop(SIGTERM);
  int pages = 0;
  for (const Bytes& job : RecordedJobs(dir.File("jobs"))) {
    // A recording without a graphic is no printed page, so it is passed over and not counted.
    if (!Contains(job, "^GFB,")) continue;
    ++pages;
    // The recorded ZPL is drawn back into dots, so the checks below hold for the picture and not
    // for one particular way of encoding it.
    const quintara::render::Result drawn =
        quintara::render::Render(job, quintara::render::Language::kZpl);
    ASSERT_EQ(drawn.pages.size(), 1u);
    const quintara::render::Page& page = drawn.pages[0];
    EXPECT_EQ(page.width, 812);
    EXPECT_EQ(page.height, 1218);
    // Half of 1218 rows is 609, all black across 812 dots: 494508 dots. The exact count would show
    // a lost row, a shifted edge or a dithered colour.
    EXPECT_EQ(page.PrintedDots(), static_cast<std::size_t>(812) * 609) << "page " << pages;
  }
  // One graphic for each document sent. Without this count the loop would pass even if nothing had
  // been recorded.
  EXPECT_EQ(pages, 4);
}

}  // namespace
}  // namespace printer_app_test
