// The emulator's answer to the ZPL host status request "~HS": through the
// recogniser directly, the option that sets its fields, and the library's
// ZPL_HostStatusReturn against the running emulator.
#include <quintara.h>

#include <gtest/gtest.h>

#include <vector>

#include "answers.h"
#include "connected_printer.h"
#include "options.h"
#include "recogniser.h"
#include "requests.h"

namespace {

using namespace emulator_test;

using quintara::testing::SameBytes;

// One line of the reply: STX, the fields, ETX CR LF.
Bytes Line(const char* fields) {
  return Cat({B({0x02}), S(fields), B({0x03, 0x0D, 0x0A})});
}

const Bytes kReadyPrinter = Cat({Line("030,0,0,1218,000,0,0,0,000,0,0,0"),
                                 Line("001,0,0,0,0,0,0,0,00000000,1,000"), Line("0000,0")});

// What a fresh connection of a printer with this profile answers to the
// pieces, arriving one read each.
Bytes Answers(const emulator::PrinterProfile& profile, const std::vector<Bytes>& pieces) {
  emulator::Recogniser r(emulator::BuildAnswerTable(profile), emulator::kFirmwareQuiet);
  Bytes out;
  for (const auto& piece : pieces)
    for (const emulator::Reply& reply : r.Feed(piece, emulator::Clock::now()))
      out.insert(out.end(), reply.bytes.begin(), reply.bytes.end());
  return out;
}

TEST(EmulatorHostStatus, AnswersThreeFramedLinesWithTheSetFields) {
  emulator::PrinterProfile profile;
  EXPECT_TRUE(SameBytes(Answers(profile, {S("^XA\r\n~HS\r\n")}), kReadyPrinter));

  std::string error;
  for (const char* field : {"paper-out=1", "paused=1", "head-up=1", "ribbon-out=1",
                            "label-length=800", "formats=12", "labels-remaining=1234567"})
    ASSERT_TRUE(emulator::SetHostStatusField(field, profile.hostStatus, error)) << error;
  // Split inside the request, as a network read may split it.
  EXPECT_TRUE(SameBytes(Answers(profile, {S("~"), S("H"), S("S\r\n")}),
                        Cat({Line("030,1,1,0800,012,0,0,0,000,0,0,0"),
                             Line("001,0,1,1,0,0,0,0,01234567,1,000"), Line("0000,0")})));
}

TEST(EmulatorHostStatus, OptionRefusesUnknownNamesAndValuesOutOfRange) {
  for (const char* bad : {"paper-out=2", "label-length=10000", "labels-remaining=-1",
                          "formats=", "formats=1x", "paused", "speed=3", "=1"}) {
    SCOPED_TRACE(bad);
    const char* argv[] = {"quintara-emulator", "--host-status", bad};
    const emulator::ParseResult parsed = emulator::ParseOptions(3, argv);
    EXPECT_EQ(parsed.outcome, emulator::ParseOutcome::Error);
    EXPECT_NE(parsed.error.find("--host-status"), std::string::npos) << parsed.error;
  }
  const char* argv[] = {"quintara-emulator", "--host-status=paused=1", "--host-status",
                        "label-length=0"};
  const emulator::ParseResult parsed = emulator::ParseOptions(4, argv);
  ASSERT_EQ(parsed.outcome, emulator::ParseOutcome::Run) << parsed.error;
  EXPECT_EQ(parsed.options.profile.hostStatus.paused, 1);
  EXPECT_EQ(parsed.options.profile.hostStatus.labelLength, 0);
}

TEST(EmulatorEndToEnd, HostStatusReturnReadsTheReply) {
  Connected printer({"--host-status", "paper-out=1", "--host-status", "labels-remaining=3"});
  ASSERT_EQ(printer.Open(), QUINTARA_OK);
  char buffer[256];
  const int count = ZPL_HostStatusReturn(printer.handle(), buffer);
  const Bytes expected = Cat({Line("030,1,0,1218,000,0,0,0,000,0,0,0"),
                              Line("001,0,0,0,0,0,0,0,00000003,1,000"), Line("0000,0")});
  ASSERT_EQ(count, static_cast<int>(expected.size()));
  EXPECT_TRUE(SameBytes(Bytes(buffer, buffer + count), expected));
  EXPECT_TRUE(SameBytes(printer.Job(), S("~HS\r\n")));
}

}  // namespace
