// The emulator's diagnostic report exchange and its flash memory for
// downloaded files: through the recogniser directly, then with the library
// talking to the running emulator.
#include <quintara.h>

#include <gtest/gtest.h>

#include <vector>

#include "answers.h"
#include "connected_printer.h"
#include "options.h"
#include "recogniser.h"
#include "support/bytes.h"

namespace {

using namespace emulator_test;

using emulator::Clock;
using emulator::Recogniser;
using emulator::Reply;
using quintara::testing::B;
using quintara::testing::Bytes;
using quintara::testing::Cat;
using quintara::testing::S;
using quintara::testing::SameBytes;

// The recorded job in ReportQueryReadsTheSetValue must begin with exactly these bytes, so they
// stand for what the library sends ahead of a report request as well as what the recogniser tests
// feed in.
const Bytes kOpening = S("OUT \"WSTART\"\r\nDIGNOSTIC DIGINTERFACE NET\r\n");
Bytes ReportRequest(const char* keyword) {
  return Cat({S("DIGNOSTIC DIGREPORT "), S(keyword), S("\r\nOUT \"WEND\"\r\n")});
}

// Feeds pieces one at a time and joins every reply.
Bytes Answers(Recogniser& r, const std::vector<Bytes>& pieces) {
  Bytes out;
  for (const auto& piece : pieces) {
    for (const Reply& reply : r.Feed(piece, Clock::now()))
      out.insert(out.end(), reply.bytes.begin(), reply.bytes.end());
  }
  return out;
}

// The answer table is built from the profile here, so a test fills in the serial, reports and
// flash directory before calling this.
Recogniser Make(const emulator::PrinterProfile& profile) {
  return Recogniser(emulator::BuildAnswerTable(profile), emulator::kFirmwareQuiet);
}

// Checks the whole exchange for set, default and derived values. The opening's OUT line brings
// back WSTART, and the request brings back REP, the framed value and WEND.
TEST(EmulatorReports, EchoesTheFrameAroundEachValue) {
  emulator::PrinterProfile profile;
  profile.serial = "SER-9";
  std::string error;
  ASSERT_TRUE(emulator::SetReportValue("REPVER=2.41 b", profile.reports, error)) << error;
  struct Case {
    const char* keyword;
    // The value's length in decimal, a colon, then the value: "2.41 b" has six characters with its
    // space, so it is framed as "6:2.41 b", and the address has 17 with its colons.
    const char* framed;
  } cases[] = {
      {"REPVER", "6:2.41 b"},    // set
      {"REPDPI", "3:203"},       // default
      {"REPSERIAL", "5:SER-9"},  // follows --serial
      {"REPBTADDR", "17:02:51:45:00:00:01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    // A fresh recogniser for each keyword, so that no state from one exchange can help or spoil
    // the next.
    Recogniser r = Make(profile);
    // Split in the middle of the request, as a network read may split it.
    const Bytes request = ReportRequest(c.keyword);
    // The first ten bytes are "DIGNOSTIC " with its space, so the keyword that selects the report
    // arrives only with the second piece.
    const Bytes head(request.begin(), request.begin() + 10),
        rest(request.begin() + 10, request.end());
    EXPECT_TRUE(SameBytes(Answers(r, {kOpening, head, rest}),
                          Cat({S("WSTART\r\n"), S("REP\r\n"), S(c.framed), S("\r\nWEND\r\n")})));
  }
}

TEST(EmulatorReports, RefusesValuesTheLibraryCannotRead) {
  emulator::ReportValues values;
  std::string error;
  // 76 and 77 characters stand on either side of the length limit. The later calls fail for other
  // reasons: an unknown keyword, and an argument without "=", whose message must show the expected
  // form.
  EXPECT_TRUE(emulator::SetReportValue("REPDFH=" + std::string(76, 'm'), values, error));
  EXPECT_FALSE(emulator::SetReportValue("REPDFH=" + std::string(77, 'm'), values, error));
  EXPECT_FALSE(emulator::SetReportValue("REPNOTHING=1", values, error));
  EXPECT_FALSE(emulator::SetReportValue("REPVER", values, error));
  EXPECT_NE(error.find("KEYWORD=VALUE"), std::string::npos);
}

// The file's bytes are stored, not taken as requests; what follows them is.
TEST(EmulatorDownloads, StoresTheCountedFileAndRecognisesWhatFollows) {
  TempDir dir;
  emulator::PrinterProfile profile;
  profile.flashDir = dir.File("flash");
  Recogniser r = Make(profile);
  // Two, three and two bytes make the 7 announced in the header. The pieces below cut the header
  // inside the name and the file after its third byte, so the status request within the file is
  // itself split between two reads.
  const Bytes file = Cat({S("ab"), B({0x10, 0x04, 0x01}), S("cd")});  // holds a status request
  const Bytes replies =
      Answers(r, {S("DOWNLOAD F,\"A.T"), S("TF\",7,"), Bytes(file.begin(), file.begin() + 3),
                  Cat({Bytes(file.begin() + 3, file.end()), B({0x10, 0x04, 0x01})})});
  // A single 0x12 is the answer to one status request; a second one would mean that the file's
  // content had been acted on.
  EXPECT_TRUE(SameBytes(replies, B({0x12})));  // only the request after the file
  EXPECT_TRUE(SameBytes(ReadFileBytes(dir.File("flash/A.TTF")), file));
}

TEST(EmulatorDownloads, IgnoresUnreadableHeadersAndUnsafeNames) {
  TempDir dir;
  emulator::PrinterProfile profile;
  profile.flashDir = dir.File("flash");
  // The count is not a number, the name is empty, or a semicolon stands where a comma belongs. The
  // status request that follows is three bytes long, so a header wrongly accepted with count 3
  // would swallow it and leave no answer.
  for (const char* header :
       {"DOWNLOAD F,\"A.TTF\",x,", "DOWNLOAD F,\"\",3,", "DOWNLOAD F,\"A\";3,"}) {
    SCOPED_TRACE(header);
    Recogniser r = Make(profile);
    EXPECT_TRUE(SameBytes(Answers(r, {S(header), B({0x10, 0x04, 0x01})}), B({0x12})));
  }
  Recogniser r = Make(profile);
  // This header is well formed, but its name would lead out of the flash directory. The request
  // after the two file bytes must still be answered.
  EXPECT_TRUE(
      SameBytes(Answers(r, {S("DOWNLOAD F,\"..\",2,xy"), B({0x10, 0x04, 0x01})}), B({0x12})));
  EXPECT_TRUE(ReadFileBytes(dir.File("flash/..")).empty());
  // Nothing stored may mean that the directory was never made or that it was made and left empty;
  // both pass.
  EXPECT_TRUE(!std::filesystem::exists(dir.File("flash")) ||
              std::filesystem::is_empty(dir.File("flash")));
}

TEST(EmulatorEndToEnd, ReportQueryReadsTheSetValue) {
  Connected printer({"--report", "REPNETNAME=Dock 7 labels"});
  ASSERT_EQ(printer.Open(), QUINTARA_OK);
  char value[100] = {};
  EXPECT_EQ(ZPL_GetPrinterName(printer.handle(), value), QUINTARA_OK);
  EXPECT_STREQ(value, "Dock 7 labels");
  // Job() closes the port, so it has to come after the query.
  EXPECT_TRUE(SameBytes(printer.Job(), Cat({kOpening, ReportRequest("REPNETNAME")})));
}

// Turns each char into one UTF-16 unit without decoding UTF-8, so the result is right for ASCII
// text only.
std::u16string Wide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

TEST(EmulatorEndToEnd, FontDownloadIsStoredUnderItsName) {
  Connected printer;
  ASSERT_EQ(printer.Open(), QUINTARA_OK);
  Bytes font(1500);
  // 13 is odd, so the pattern runs through all 256 byte values before it repeats, quotes, commas
  // and line ends among them. Any of these taken as syntax would damage the stored file.
  for (std::size_t i = 0; i < font.size(); ++i) font[i] = static_cast<std::uint8_t>(i * 13 + 1);
  const std::string path = printer.dir().File("Mono Bold.TTF");
  ASSERT_TRUE(quintara::testing::WriteFileBytes(path, font));
  EXPECT_EQ(ZPL_FontDownload(printer.handle(), Wide(path).c_str(), nullptr), QUINTARA_OK);
  // The emulator is another process, and the library's return does not show that the file is on
  // disk, so the log line is awaited before the file is read.
  EXPECT_TRUE(printer.emulator().WaitForLog("download \"Mono Bold.TTF\", 1500 bytes, stored"))
      << printer.emulator().Log();
  EXPECT_TRUE(SameBytes(ReadFileBytes(printer.dir().File("flash/Mono Bold.TTF")), font));
  EXPECT_TRUE(SameBytes(printer.Job(), Cat({S("DOWNLOAD F,\"Mono Bold.TTF\",1500,"), font})));
}

}  // namespace
