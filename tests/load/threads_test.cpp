// Eight threads, each with handles of its own, against one emulator at the
// same time: create, open, print (receipt text, an image, CPCL and ZPL text
// in the narrow code page), query, close, release, several rounds each.
// Every query gets its answer and every job arrives whole, as the same calls
// write it on a recording port. CI runs this under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "emulator_process.h"
#include "quintara.h"
#include "support/image_files.h"
#include "support/ports.h"

namespace quintara::testing {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 3;

// The job of one round of one thread; `tag` makes each job unique.
// Returns the first result that is not 0 (the state query must read 0x12,
// the emulator's default, into *state).
int PrintJob(PrinterHandle handle, const std::string& tag, const std::string& image, int* state) {
  const std::u16string wideTag(tag.begin(), tag.end());
  const std::u16string label = u"Étiquette 标签 " + wideTag;
  const int results[] = {
      PrintText(handle, ("receipt " + tag + "\n").c_str(), 1, 0),
      PrintImage(handle, image.c_str(), 0),
      CPCL_AddText(handle, 0, "4", 0, 10, 20, label.c_str()),
      ZPL_StartFormat(handle),
      ZPL_Text(handle, 10, 20, 0, 0, 30, 30, label.c_str()),
      ZPL_EndFormat(handle),
      GetPrinterState(handle, state),
      CutPaper(handle, 0),
  };
  for (int r : results)
    if (r != QUINTARA_OK) return r;
  return QUINTARA_OK;
}

std::string Tag(int thread, int round) {
  // Appended piece by piece: `"t" + std::string` raises a false -Wrestrict in
  // GCC 12 at -O3 (GCC bug 105329).
  std::string tag(1, 't');
  tag += std::to_string(thread);
  tag += 'r';
  tag += std::to_string(round);
  return tag;
}

TEST(Threads, HandlesOnEightThreadsPrintAndQueryAtOnce) {
  TempDir dir;
  const std::string image = dir.File("logo.png");
  std::vector<std::uint32_t> pixels(40 * 24);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = (i * 7) % 3 ? 0xFF000000u : 0xFFFFFFFFu;
  ASSERT_TRUE(WritePng(image, 40, 24, pixels));

  // A code page that glibc's iconv loads as a module, as most do: the
  // threads convert their texts with it at the same time.
  ASSERT_EQ(SetAnsiCodePage("GB18030"), QUINTARA_OK);
  struct Restore {
    ~Restore() { SetAnsiCodePage(nullptr); }
  } restore;

  const std::string out = dir.File("jobs");
  std::filesystem::create_directory(out);
  emulator_test::EmulatorProcess emulator({"--out", out});
  ASSERT_NE(emulator.port(), 0) << emulator.StartError();
  std::u16string port = u"NET,127.0.0.1,";
  for (char c : std::to_string(emulator.port())) port += static_cast<char16_t>(c);

  std::vector<std::string> failures(kThreads);
  std::vector<std::vector<Bytes>> expected(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds && failures[t].empty(); ++r) {
        // What the job must be: the same calls on a recording port.
        TestPrinter<ScriptedPort> recorder;
        recorder.port().Queue(B({0x12}));
        recorder.port().Queue(B({0x12}));
        int recordedState = 1;
        if (PrintJob(recorder.handle(), Tag(t, r), image, &recordedState) != QUINTARA_OK)
          failures[t] = Tag(t, r) + ": the job fails on a recording port";
        expected[t].push_back(recorder.port().Joined());

        PrinterHandle handle = InitPrinter(u"thread");
        int state = 1;
        const int open = OpenPort(handle, port.c_str());
        const int job = open == QUINTARA_OK ? PrintJob(handle, Tag(t, r), image, &state) : open;
        const int close = ClosePort(handle);
        // Closed already, so the release finds no port to close: -2.
        const int release = ReleasePrinter(handle);
        if (open || job || close || release != QUINTARA_ERROR_HANDLE || state != 0x12)
          failures[t] = Tag(t, r) + ": open " + std::to_string(open) + ", job " +
                        std::to_string(job) + ", close " + std::to_string(close) + ", release " +
                        std::to_string(release) + ", state " + std::to_string(state);
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (const std::string& failure : failures) EXPECT_EQ(failure, "");

  // The emulator logs each job once its file is complete (numbered as the
  // connections came, so they may end in any order).
  for (int job = 1; job <= kThreads * kRounds; ++job) {
    char line[32];
    std::snprintf(line, sizeof line, "job-%06d from", job);
    ASSERT_TRUE(emulator.WaitForLog(line)) << emulator.Log();
  }
  std::vector<Bytes> jobs;
  for (const auto& ofThread : expected) jobs.insert(jobs.end(), ofThread.begin(), ofThread.end());
  std::vector<Bytes> recorded;
  for (const auto& entry : std::filesystem::directory_iterator(out))
    if (entry.path().extension() == ".bin")
      recorded.push_back(ReadFileBytes(entry.path().string()));
  jobs = Sorted(std::move(jobs));
  recorded = Sorted(std::move(recorded));
  ASSERT_EQ(recorded.size(), jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) EXPECT_TRUE(SameBytes(recorded[i], jobs[i]));
}

}  // namespace
}  // namespace quintara::testing
