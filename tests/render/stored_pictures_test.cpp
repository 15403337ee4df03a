// TSPL pictures downloaded in a job (DOWNLOAD "NAME",size,data) and drawn
// from there by PUTBMP and PUTPCX: BMP and PCX files made here, in each
// depth and layout, land dark dots where the picture is dark, the right way
// up; damaged, oversized and missing files are noted and draw only what
// they hold.
#include <gtest/gtest.h>

#include <functional>

#include "library_jobs.h"
#include "render_support.h"
#include "support/files.h"
#include "support/image_files.h"

namespace quintara::testing::render {
namespace {

// The picture every file holds: 24 x 16 dots, dark in its top four rows and
// in its left eight columns. A picture turned upside down or mirrored puts
// its dots elsewhere.
constexpr int kWidth = 24, kHeight = 16;
bool DarkAt(int x, int y) {
  return y < 4 || x < 8;
}
constexpr int kDarkDots = 24 * 4 + 8 * 12;
// Where the jobs put it: their commands spell it "40,30".
constexpr int kX = 40, kY = 30;

std::vector<std::uint32_t> Values(std::uint32_t dark, std::uint32_t light) {
  std::vector<std::uint32_t> values;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) values.push_back(DarkAt(x, y) ? dark : light);
  return values;
}

Bytes Bmp(int bits, int height, std::vector<std::uint32_t> palette, std::uint32_t dark,
          std::uint32_t light) {
  BmpLayout layout;
  layout.width = kWidth;
  layout.height = height;
  layout.bitsPerPixel = bits;
  layout.palette = std::move(palette);
  layout.pixels = PackBmpRows(bits, kWidth, height, Values(dark, light));
  return EncodeBmp(layout);
}

std::vector<std::uint32_t> Greys(int count) {
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t v = static_cast<std::uint32_t>(i * 255 / (count - 1));
    palette.push_back(v << 16 | v << 8 | v);
  }
  return palette;
}

void Le16(Bytes& out, std::size_t at, int value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// A PCX file of `planes` planes of `bits` bits a dot, each line
// `lineBytes` bytes a plane, run-length encoded or stored as it is; `dot`
// gives a dot's byte in a plane (for 1 bit: whether its bit is set).
Bytes Pcx(int bits, int planes, int lineBytes, bool runs,
          const std::function<int(int x, int y, int plane)>& dot, int width = kWidth,
          int height = kHeight) {
  Bytes file(128, 0);
  file[0] = 0x0A;
  file[1] = 5;
  file[2] = runs ? 1 : 0;
  file[3] = static_cast<std::uint8_t>(bits);
  Le16(file, 4, 10);  // a picture need not start at 0, 0
  Le16(file, 6, 20);
  Le16(file, 8, 10 + width - 1);
  Le16(file, 10, 20 + height - 1);
  file[65] = static_cast<std::uint8_t>(planes);
  Le16(file, 66, lineBytes);
  Bytes line;
  for (int y = 0; y < height; ++y)
    for (int plane = 0; plane < planes; ++plane) {
      Bytes bytes(static_cast<std::size_t>(lineBytes), 0);
      for (int x = 0; x < width && x * bits / 8 < lineBytes; ++x) {
        if (bits == 8)
          bytes[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(dot(x, y, plane));
        else if (dot(x, y, plane) != 0)
          bytes[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
      line.insert(line.end(), bytes.begin(), bytes.end());
    }
  if (!runs) {
    file.insert(file.end(), line.begin(), line.end());
    return file;
  }
  // Runs of up to 63 bytes, running on from line to line as encoders do;
  // a single byte with its top two bits set must be a run of one.
  for (std::size_t i = 0; i < line.size();) {
    std::size_t n = 1;
    while (i + n < line.size() && line[i + n] == line[i] && n < 63) ++n;
    if (n > 1 || (line[i] & 0xC0) == 0xC0) file.push_back(static_cast<std::uint8_t>(0xC0 | n));
    file.push_back(line[i]);
    i += n;
  }
  return file;
}

// The 256 colours after an 8-bit picture: index 1 dark red, the rest light.
Bytes WithPalette(Bytes file) {
  file.push_back(12);
  for (int i = 0; i < 256; ++i) {
    const Bytes colour = i == 1 ? B({90, 10, 10}) : B({230, 230, 200});
    file.insert(file.end(), colour.begin(), colour.end());
  }
  return file;
}

// A label that downloads `files` (name, bytes) and runs `commands`.
Bytes Job(const std::vector<std::pair<std::string, Bytes>>& files, const std::string& commands) {
  Bytes job = S("SIZE 40 mm,20 mm\r\nCLS\r\n");
  for (const auto& [name, bytes] : files) {
    std::string head = "DOWNLOAD \"";
    head.append(name).append("\",").append(std::to_string(bytes.size())).append(",");
    job = Cat({job, S(head), bytes, S("\r\n")});
  }
  return Cat({job, S(commands), S("PRINT 1\r\n")});
}

// The dots of the picture put at (x, y) on the page, and none elsewhere.
void ExpectPicture(const Page& page, int x, int y) {
  EXPECT_EQ(DotsIn(page, x, y, kWidth, 4), 24u * 4) << "top rows";
  EXPECT_EQ(DotsIn(page, x, y + 4, 8, kHeight - 4), 8u * 12) << "left columns";
  EXPECT_EQ(DotsIn(page, x + 8, y + 4, kWidth - 8, kHeight - 4), 0u) << "light part";
  EXPECT_EQ(page.PrintedDots(), static_cast<std::size_t>(kDarkDots)) << "dots elsewhere";
}

struct PictureCase {
  const char* name;
  const char* command;  // PUTBMP or PUTPCX
  Bytes file;
};
void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

class StoredPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(StoredPicture, DrawsItsDarkDotsWhereTheCommandPutsIt) {
  const PictureCase& c = GetParam();
  const Result r =
      RenderJob(Job({{"PIC.FILE", c.file}}, std::string(c.command) + " 40,30,\"PIC.FILE\"\r\n"),
                Language::kTspl);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.noteCount, 0u) << r.notes.front().command << ": " << r.notes.front().reason;
  ExpectPicture(r.pages[0], kX, kY);
}

TEST_P(StoredPicture, IsReportedAsAnImageWhereTheCommandPutsIt) {
  const PictureCase& c = GetParam();
  const std::string command = std::string(c.command) + " 40,30,\"PIC.FILE\"\r\n";
  const Bytes job = Job({{"PIC.FILE", c.file}}, command);
  const std::vector<quintara::render::Image> images =
      quintara::render::Images(job, Language::kTspl);
  ASSERT_EQ(images.size(), 1u);
  const quintara::render::Image& image = images[0];
  ASSERT_LE(image.offset + command.size(), job.size());
  EXPECT_EQ(
      std::string_view(reinterpret_cast<const char*>(job.data()) + image.offset, command.size()),
      command);
  EXPECT_EQ(image.x, kX);
  EXPECT_EQ(image.y, kY);
  EXPECT_EQ(image.dots.width, (kWidth + 7) / 8 * 8);
  ASSERT_EQ(image.dots.height, kHeight);
  ASSERT_EQ(image.dots.bits.size(), image.dots.Stride() * static_cast<std::size_t>(kHeight));
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < image.dots.width; ++x)
      if (image.dots.Dot(x, y) != (x < kWidth && DarkAt(x, y)) && ++wrong <= 5)
        ADD_FAILURE() << "dot " << x << ", " << y;
  EXPECT_EQ(wrong, 0);
}

const auto kPcxDark = [](int x, int y, int) { return DarkAt(x, y) ? 0 : 1; };

INSTANTIATE_TEST_SUITE_P(
    Tspl, StoredPicture,
    ::testing::Values(
        // BMP: rows bottom up and top down; the palette, not the index, says
        // which dots are dark.
        PictureCase{"Bmp1Bit", "PUTBMP", Bmp(1, kHeight, {0x000000, 0xFFFFFF}, 0, 1)},
        PictureCase{"Bmp1BitDarkSecond", "PUTBMP", Bmp(1, kHeight, {0xFFFFFF, 0x202020}, 1, 0)},
        PictureCase{"Bmp1BitTopDown", "PUTBMP", Bmp(1, -kHeight, {0x000000, 0xFFFFFF}, 0, 1)},
        PictureCase{"Bmp4Bit", "PUTBMP", Bmp(4, kHeight, Greys(16), 3, 12)},
        PictureCase{"Bmp8Bit", "PUTBMP", Bmp(8, kHeight, Greys(256), 100, 140)},
        PictureCase{"Bmp8BitTopDown", "PUTBMP", Bmp(8, -kHeight, Greys(256), 0, 255)},
        // 24 bits: dark by brightness, whatever the colour.
        PictureCase{"Bmp24Bit", "PUTBMP", Bmp(24, kHeight, {}, 0x2040A0, 0xF0E0FF)},
        PictureCase{"Bmp24BitTopDown", "PUTBMP", Bmp(24, -kHeight, {}, 0x800000, 0x00FF00)},
        PictureCase{"Bmp32Bit", "PUTBMP", Bmp(32, kHeight, {}, 0x00101010, 0x00FFFFFF)},
        // PCX: one-bit lines longer than the picture, runs and stored lines.
        PictureCase{"Pcx1BitRuns", "PUTPCX", Pcx(1, 1, 4, true, kPcxDark)},
        PictureCase{"Pcx1BitStored", "PUTPCX", Pcx(1, 1, 6, false, kPcxDark)},
        PictureCase{"Pcx8BitPalette", "PUTPCX",
                    WithPalette(Pcx(8, 1, 24, true,
                                    [](int x, int y, int) { return DarkAt(x, y) ? 1 : 7; }))},
        PictureCase{"Pcx8BitGreys", "PUTPCX",
                    Pcx(8, 1, 26, true, [](int x, int y, int) { return DarkAt(x, y) ? 30 : 220; })},
        PictureCase{"Pcx24Bit", "PUTPCX",
                    Pcx(8, 3, 24, true,
                        [](int x, int y, int plane) {
                          return DarkAt(x, y) ? (plane == 2 ? 200 : 20) : 250;
                        })}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoredPicture, FollowsTheReferencePointAndIsCutAtTheLabelsEdge) {
  const Bytes bmp = Bmp(1, kHeight, {0x000000, 0xFFFFFF}, 0, 1);
  const Result moved = RenderJob(
      Job({{"A.BMP", bmp}}, "REFERENCE 100,50\r\nPUTBMP 10,5,\"A.BMP\"\r\n"), Language::kTspl);
  ASSERT_EQ(moved.pages.size(), 1u);
  ExpectPicture(moved.pages[0], 110, 55);
  // Half of it past the right edge (320 dots), the rest off the top.
  const Result cut =
      RenderJob(Job({{"A.BMP", bmp}}, "PUTBMP 308,-4,\"A.BMP\"\r\n"), Language::kTspl);
  ASSERT_EQ(cut.pages.size(), 1u);
  EXPECT_EQ(cut.noteCount, 0u);
  EXPECT_EQ(cut.pages[0].PrintedDots(), 8u * 12);  // the left columns' rows below the top band
  EXPECT_EQ(DotsIn(cut.pages[0], 308, 0, 8, 12), 8u * 12);
}

// A file downloaded again under its name replaces the first; names are
// matched as written.
TEST(StoredPicture, FilesAreKeptByNameAsWritten) {
  const Bytes black = Bmp(1, kHeight, {0x000000, 0x000000}, 0, 0);
  const Bytes picture = Bmp(1, kHeight, {0x000000, 0xFFFFFF}, 0, 1);
  const Result r = RenderJob(Job({{"Logo.bmp", black}, {"Logo.bmp", picture}},
                                 "PUTBMP 40,30,\"Logo.bmp\"\r\nPUTBMP 100,30,\"LOGO.BMP\"\r\n"),
                             Language::kTspl);
  ASSERT_EQ(r.pages.size(), 1u);
  ExpectPicture(r.pages[0], 40, 30);
  ASSERT_EQ(r.noteCount, 1u);
  EXPECT_EQ(r.notes[0].command, "PUTBMP");
  EXPECT_NE(r.notes[0].reason.find("no file \"LOGO.BMP\""), std::string::npos) << r.notes[0].reason;
}

TEST(StoredPicture, DownloadsBeyondWhatIsKeptAreNotedAndTheEarlierFilesStay) {
  const Bytes picture = Bmp(1, kHeight, {0x000000, 0xFFFFFF}, 0, 1);
  std::vector<std::pair<std::string, Bytes>> files;
  for (int i = 0; i < 70; ++i) {
    std::string name = std::to_string(i);
    name.insert(0, 1, 'F');
    name.append(".BMP");
    files.push_back({name, picture});
  }
  const Result r = RenderJob(Job(files, "PUTBMP 40,30,\"F0.BMP\"\r\nPUTBMP 100,30,\"F69.BMP\"\r\n"),
                             Language::kTspl);
  ASSERT_EQ(r.pages.size(), 1u);
  ExpectPicture(r.pages[0], 40, 30);
  const auto noted = [&](const std::string& command, const std::string& part) {
    return std::any_of(r.notes.begin(), r.notes.end(), [&](const quintara::render::Note& n) {
      return n.command == command && n.reason.find(part) != std::string::npos;
    });
  };
  EXPECT_TRUE(noted("DOWNLOAD", "\"F69.BMP\" not kept"));
  EXPECT_TRUE(noted("PUTBMP", "no file \"F69.BMP\""));
}

// Damaged and hostile files: a note, and only the rows a file holds.
struct BadFile {
  const char* name;
  const char* command;
  Bytes file;
  const char* note;      // part of the note's reason
  std::size_t darkDots;  // drawn all the same
};
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

Bytes Patched(Bytes file, std::size_t at, std::initializer_list<int> bytes) {
  for (int b : bytes) file[at++] = static_cast<std::uint8_t>(b);
  return file;
}
Bytes Cut(Bytes file, std::size_t size) {
  file.resize(size);
  return file;
}

std::vector<BadFile> BadFiles() {
  const Bytes bmp = Bmp(1, kHeight, {0x000000, 0xFFFFFF}, 0, 1);  // rows of 4 bytes from 62
  const Bytes bmp8 = Bmp(8, kHeight, Greys(256), 0, 255);
  const Bytes pcx = Pcx(1, 1, 4, false, kPcxDark);  // rows of 4 bytes from 128
  return {
      // Bottom up: the rows the file holds are the picture's bottom six.
      {"BmpCutInItsRows", "PUTBMP", Cut(bmp, 62 + 6 * 4), "truncated: 6 of 16 rows", 8 * 6},
      {"BmpCutInItsPalette", "PUTBMP", Cut(bmp8, 54 + 100), "palette cut short", 0},
      {"BmpDotsPastTheEnd", "PUTBMP", Patched(bmp, 10, {0xFF, 0xFF, 0, 0}), "without its dots", 0},
      {"BmpWiderThanAPage", "PUTBMP", Patched(bmp, 18, {0xA0, 0x86, 0x01, 0}),
       "100000 x 16 dots: larger than a page", 0},
      {"BmpOfAPageAndMoreInDots", "PUTBMP", Patched(bmp, 18, {0x00, 0x20, 0, 0, 0x01, 0x20, 0, 0}),
       "larger than a page", 0},
      {"BmpHeightMostNegative", "PUTBMP", Patched(bmp, 22, {0, 0, 0, 0x80}), "larger than a page",
       0},
      {"BmpNoRows", "PUTBMP", Patched(bmp, 22, {0, 0, 0, 0}), "no dots in it", 0},
      {"BmpRunLengthEncoded", "PUTBMP", Patched(bmp8, 30, {1}), "compressed BMP", 0},
      {"Bmp16Bit", "PUTBMP", Patched(bmp, 28, {16}), "16-bit BMP not drawn", 0},
      {"BmpHeaderOnly", "PUTBMP", Cut(bmp, 20), "not a BMP file", 0},
      {"PcxAsBmp", "PUTBMP", pcx, "not a BMP file", 0},
      {"PcxCutInItsRows", "PUTPCX", Cut(pcx, 128 + 5 * 4 + 2), "truncated: 5 of 16 rows",
       24 * 4 + 8},
      // A run that announces more than the file holds.
      {"PcxRunCutShort", "PUTPCX", Cut(Pcx(1, 1, 4, true, kPcxDark), 129),
       "truncated: 0 of 16 rows", 0},
      {"PcxEndBeforeStart", "PUTPCX", Patched(pcx, 8, {5, 0}), "no dots in it", 0},
      {"PcxLargerThanAPage", "PUTPCX", Patched(pcx, 8, {0xFF, 0xFF, 0xFF, 0xFF}),
       "larger than a page", 0},
      {"PcxLinesTooShort", "PUTPCX", Patched(pcx, 66, {2, 0}), "lines shorter than the picture", 0},
      {"PcxSixteenColours", "PUTPCX", Patched(pcx, 65, {4}), "4 planes of 1 bits not drawn", 0},
      {"PcxHeaderCut", "PUTPCX", Cut(pcx, 100), "not a PCX file", 0},
      {"BmpAsPcx", "PUTPCX", bmp, "not a PCX file", 0},
  };
}

class DamagedPicture : public ::testing::TestWithParam<BadFile> {};

TEST_P(DamagedPicture, IsNotedAndDrawsOnlyWhatItHolds) {
  const BadFile& c = GetParam();
  const Result r = RenderJob(
      Job({{"BAD", c.file}}, std::string(c.command) + " 40,30,\"BAD\"\r\nBAR 200,100,10,10\r\n"),
      Language::kTspl);
  ASSERT_EQ(r.pages.size(), 1u);
  ASSERT_EQ(r.noteCount, 1u);
  EXPECT_EQ(r.notes[0].command, c.command);
  EXPECT_NE(r.notes[0].reason.find(c.note), std::string::npos) << r.notes[0].reason;
  EXPECT_EQ(DotsIn(r.pages[0], 40, 30, kWidth, kHeight), c.darkDots);
  // The label goes on after it.
  EXPECT_EQ(DotsIn(r.pages[0], 200, 100, 10, 10), 100u);
}

INSTANTIATE_TEST_SUITE_P(Tspl, DamagedPicture, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// The library's file download (a real file on disk, sent under its own
// name) stores a picture that PUTBMP then draws.
TEST(StoredPicture, DownloadedByTheLibrary) {
  TempDir dir;
  const std::string path = dir.File("SHOP.BMP");
  ASSERT_TRUE(WriteFileBytes(path, Bmp(24, kHeight, {}, 0x000000, 0xFFFFFF)));
  const std::u16string wide = Wide(path);
  const Bytes download =
      Capture([&](PrinterHandle h) { return ZPL_FontDownload(h, wide.c_str(), nullptr); });
  const Bytes job = Cat({S("SIZE 40 mm,20 mm\r\nCLS\r\n"), download,
                         S("\r\nPUTBMP 40,30,\"SHOP.BMP\"\r\nPRINT 1\r\n")});
  const Result r = RenderJob(job, Language::kTspl);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.noteCount, 0u) << r.notes.front().command << ": " << r.notes.front().reason;
  ExpectPicture(r.pages[0], 40, 30);
}

}  // namespace
}  // namespace quintara::testing::render
