// What the printer says about itself becomes its IPP printer-state-reasons,
// and a job waits (and is not lost) while the printer cannot print.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app_process.h"
#include "emulator/emulator_process.h"
#include "support/image_files.h"

namespace printer_app_test {
namespace {

using emulator_test::EmulatorProcess;

// These are all the reasons reported at the moment of the call. A caller that expects a change has
// to wait for its log line first.
std::vector<std::string> Reasons(AppProcess& app, const std::string& printer) {
  const CommandResult run = Ipptool(app.Uri(printer), "get-printer-attributes.test", "", {}, true);
  return AttributeValues(run.output, "printer-state-reasons");
}

bool Has(const std::vector<std::string>& values, const std::string& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

std::string Joined(const std::vector<std::string>& values) {
  std::string out;
  // The comma goes in front of every value but the first, so "media-empty" and "media-needed" give
  // "media-empty,media-needed" and an empty list gives an empty string.
  for (const auto& v : values) out += (out.empty() ? "" : ",") + v;
  return out;
}

// One row is one queue: emulator holds the options its emulated printer starts with, name and
// language go into its --printer option, and reasons and says are what must come back over IPP and
// in the log.
struct ReasonCase {
  const char* name;  // the queue's name too
  const char* language;
  std::vector<std::string> emulator;  // what the emulated printer answers; {} for no printer at all
  std::vector<std::string> reasons;   // all of these are reported
  const char* says;                   // the log line's words
};

// Names must be unique, since they become queue names and are searched for in the log. The escpos
// rows differ by a few bits: 0x12 is ready, 0x72 is that plus 0x60 for no paper, 0x1A is that plus
// 0x08 for off line. Different languages may lead to one reason, as both head-open rows end in
// cover-open.
const ReasonCase kReasonCases[] = {
    {"ready", "escpos", {"--status", "0x12"}, {"none"}, "ready"},
    {"receipt-paper-end",
     "escpos",
     {"--status", "0x72"},
     {"media-empty", "media-needed"},
     "out of paper"},
    {"receipt-offline", "escpos", {"--status", "0x1A"}, {"offline"}, "off line"},
    {"tspl-head-open", "tspl", {"--label-status", "0x01"}, {"cover-open"}, "print head open"},
    {"tspl-ribbon-out",
     "tspl",
     {"--label-status", "0x08"},
     {"marker-supply-empty"},
     "out of ribbon"},
    {"cpcl-paper-out",
     "cpcl",
     {"--label-status", "0x04"},
     {"media-empty", "media-needed"},
     "out of paper"},
    {"zpl-head-up", "zpl", {"--host-status", "head-up=1"}, {"cover-open"}, "print head open"},
    {"zpl-ribbon-out",
     "zpl",
     {"--host-status", "ribbon-out=1"},
     {"marker-supply-empty"},
     "ribbon out"},
    {"zpl-paper-out",
     "zpl",
     {"--host-status", "paper-out=1"},
     {"media-empty", "media-needed"},
     "paper out"},
    {"zpl-paused", "zpl", {"--host-status", "paused=1"}, {"offline"}, "paused"},
    {"no-printer", "zpl", {}, {"offline"}, "the port does not open"},
};

TEST(Status, WhatThePrinterSaysBecomesItsStateReasons) {
  if (!HaveIpptool()) GTEST_SKIP() << "ipptool is not installed (Debian's cups-ipp-utils)";
  TempDir dir;
  // The emulators have to run until the end of the test, so they are kept here by pointer. Being
  // declared before the application, they also outlast it.
  std::vector<std::unique_ptr<EmulatorProcess>> printers;
  std::vector<std::string> args{"--state", dir.File("state")};
  for (const ReasonCase& c : kReasonCases) {
    // A port nobody listens on is the default and stays in use for the row without an emulator;
    // the other rows replace it with the port of their own.
    int port = ClosedPort();
    if (!c.emulator.empty()) {
      printers.push_back(std::make_unique<EmulatorProcess>(c.emulator));
      ASSERT_GT(printers.back()->port(), 0) << printers.back()->StartError();
      port = printers.back()->port();
    }
    args.insert(args.end(), {"--printer", std::string(c.name) + "," + c.language +
                                              ",NET,127.0.0.1," + std::to_string(port)});
  }
  AppProcess app(args);
  ASSERT_GT(app.port(), 0) << app.StartError();
  for (const ReasonCase& c : kReasonCases) {
    SCOPED_TRACE(c.name);
    // Logged when the reading becomes the printer's state.
    ASSERT_TRUE(app.WaitForLog(std::string("[Printer ") + c.name + "] The printer on"))
        << app.Log();
    const std::string log = app.Log();
    const auto line = log.find(std::string("[Printer ") + c.name + "] The printer on");
    // All queues write to the same log, so only the text up to the end of this line is searched.
    // Otherwise "out of paper" from another printer could satisfy the case.
    EXPECT_NE(log.substr(line, log.find('\n', line) - line).find(c.says), std::string::npos)
        << log.substr(line, log.find('\n', line) - line);
    const std::vector<std::string> reasons = Reasons(app, c.name);
    // Every reason listed must be present, but further ones are tolerated.
    for (const std::string& reason : c.reasons) {
      EXPECT_TRUE(Has(reasons, reason)) << reason << " not in " << Joined(reasons);
    }
  }
}

// ipptool's own print-job.test: the job is accepted, waits while the
// receipt printer is out of paper, and prints once paper is back (the
// emulator started again on the same port with a ready status).
TEST(Status, AJobWaitsWhileThePaperIsOutAndPrintsWhenItIsBack) {
  if (!HaveIpptool()) GTEST_SKIP() << "ipptool is not installed (Debian's cups-ipp-utils)";
  TempDir dir;
  // Held by pointer because a second emulator takes its place further down.
  auto printer = std::make_unique<EmulatorProcess>(
      std::vector<std::string>{"--status", "0x72", "--out", dir.File("out")});
  ASSERT_GT(printer->port(), 0) << printer->StartError();
  // Kept apart from the emulator object: the second one must listen on the same port, since that
  // is the address the queue was set up with.
  const int port = printer->port();
  AppProcess app({"--state", dir.File("state"), "--printer",
                  "desk,escpos,NET,127.0.0.1," + std::to_string(port)});
  ASSERT_GT(app.port(), 0) << app.StartError();
  // The first reading has to be in before the job is sent, so that the job meets a printer already
  // known to be out of paper.
  ASSERT_TRUE(app.WaitForLog("[Printer desk] The printer on")) << app.Log();
  EXPECT_TRUE(Has(Reasons(app, "desk"), "media-empty")) << Joined(Reasons(app, "desk"));

  std::vector<std::uint32_t> black(64 * 64, 0xFF000000u);
  ASSERT_TRUE(quintara::testing::WritePng(dir.File("receipt.png"), 64, 64, black));
  const CommandResult submitted =
      Ipptool(app.Uri("desk"), OurTest("print-job.test"), dir.File("receipt.png"),
              {{"filetype", "image/png"}}, true);
  ASSERT_EQ(submitted.exitCode, 0) << submitted.output;
  const std::vector<std::string> id = AttributeValues(submitted.output, "job-id");
  // The id is used for both later queries, so they follow this very job and not another one.
  ASSERT_EQ(id.size(), 1u) << submitted.output;

  // The state is asked for only after this line has appeared; any earlier and the job might not
  // have reached its wait yet.
  ASSERT_TRUE(app.WaitForLog("Waiting for the printer on")) << app.Log();
  const CommandResult held =
      Ipptool(app.Uri("desk"), OurTest("job-state.test"), "", {{"job", id[0]}}, true);
  EXPECT_EQ(AttributeValues(held.output, "job-state"), std::vector<std::string>{"processing"})
      << held.output;
  // "processing" alone would fit a job that is printing; this reason shows that it is held up by
  // the printer.
  EXPECT_TRUE(Has(AttributeValues(held.output, "job-state-reasons"), "printer-stopped"))
      << held.output;
  printer->Stop(SIGTERM);
  // The three bytes are GS v 0, the ESC/POS command that starts a raster image. Finding none shows
  // that the job was held back and not sent to a printer without paper.
  EXPECT_TRUE(JobWith(dir.File("out"), "\x1d\x76\x30").empty())
      << "a raster reached the printer without paper";

  // The log's length so far is the point from which the waits below search. Older lines lie before
  // it, so only what is logged after the paper is back can end the wait.
  const std::size_t seen = app.Log().size();
  // The new emulator records into a directory of its own, so a raster found there can only have
  // been printed after the restart.
  printer = std::make_unique<EmulatorProcess>(std::vector<std::string>{
      "--listen", "127.0.0.1:" + std::to_string(port), "--out", dir.File("out-again")});
  ASSERT_GT(printer->port(), 0) << printer->StartError();
  ASSERT_TRUE(app.WaitForLog("Completed", 30s, seen)) << app.Log();
  // The job may complete before the printer's state is read again. Waiting for the ready line
  // makes sure the reasons asked for next are the new ones and no longer media-empty.
  ASSERT_TRUE(app.WaitForLog(
      "[Printer desk] The printer on NET,127.0.0.1," + std::to_string(port) + ": ready", 30s, seen))
      << app.Log();
  EXPECT_EQ(Reasons(app, "desk"), std::vector<std::string>{"none"});
  const CommandResult done =
      Ipptool(app.Uri("desk"), OurTest("job-state.test"), "", {{"job", id[0]}}, true);
  EXPECT_EQ(AttributeValues(done.output, "job-state"), std::vector<std::string>{"completed"})
      << done.output;
  printer->Stop(SIGTERM);
  // The same command that had to be absent above must be here now: the waiting job was really
  // printed, not just marked completed.
  EXPECT_FALSE(JobWith(dir.File("out-again"), "\x1d\x76\x30").empty());
}

// A stop does not wait for paper: the waiting job ends (aborted, saying
// why) and the application exits at once, where PAPPL alone would wait a
// minute for it.
TEST(Status, AStopEndsTheWaitOfAJob) {
  if (!HaveIpptool()) GTEST_SKIP() << "ipptool is not installed (Debian's cups-ipp-utils)";
  TempDir dir;
  EmulatorProcess printer({"--status", "0x72"});
  ASSERT_GT(printer.port(), 0) << printer.StartError();
  AppProcess app({"--state", dir.File("state"), "--printer",
                  "desk,escpos,NET,127.0.0.1," + std::to_string(printer.port())});
  ASSERT_GT(app.port(), 0) << app.StartError();
  std::vector<std::uint32_t> black(64 * 64, 0xFF000000u);
  ASSERT_TRUE(quintara::testing::WritePng(dir.File("receipt.png"), 64, 64, black));
  // Exit code 0 means the job is accepted although the printer has no paper; the lack of it shows
  // only in the wait.
  ASSERT_EQ(Ipptool(app.Uri("desk"), OurTest("print-job.test"), dir.File("receipt.png"),
                    {{"filetype", "image/png"}})
                .exitCode,
            0);
  // The stop has to hit a job that is already waiting, or the test would measure an ordinary
  // shutdown.
  ASSERT_TRUE(app.WaitForLog("Waiting for the printer on")) << app.Log();
  // The steady clock is not moved by changes of the system time, so the measured span is real.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(app.Stop(SIGTERM), 0);
  // Ten seconds leave room for a slow machine and are still far below the minute that an unbroken
  // wait would take.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_NE(app.Log().find("The application stopped while the printer on"), std::string::npos)
      << app.Log();
}

}  // namespace
}  // namespace printer_app_test
