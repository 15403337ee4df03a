// A library printer handle on a fresh emulator process, for the end-to-end
// tests: the emulator records into a temporary directory.
#pragma once

#include <quintara.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "emulator_process.h"

namespace emulator_test {

// A printer handle on a fresh emulator recording into a temporary directory.
class Connected {
 public:
  explicit Connected(std::vector<std::string> options = {}) {
    options.insert(options.end(), {"--out", out_.path()});
    emu_ = std::make_unique<EmulatorProcess>(options);
    handle_ = InitPrinter(u"emulator");
  }
  ~Connected() { ReleasePrinter(handle_); }

  // OpenPort's result, or a message when the emulator did not start.
  int Open() {
    if (emu_->port() == 0) {
      ADD_FAILURE() << emu_->StartError();
      return QUINTARA_ERROR_DEVICE;
    }
    std::u16string port = u"NET,127.0.0.1,";
    for (char c : std::to_string(emu_->port())) port += static_cast<char16_t>(c);
    return OpenPort(handle_, port.c_str());
  }
  // Closes the port and returns the recorded job.
  Bytes Job() {
    EXPECT_EQ(ClosePort(handle_), QUINTARA_OK);
    EXPECT_TRUE(emu_->WaitForLog("job-000001 from")) << emu_->Log();
    return ReadFileBytes(out_.File("job-000001.bin"));
  }
  PrinterHandle handle() const { return handle_; }
  EmulatorProcess& emulator() { return *emu_; }
  const TempDir& dir() const { return out_; }

 private:
  TempDir out_;
  std::unique_ptr<EmulatorProcess> emu_;
  PrinterHandle handle_ = nullptr;
};

}  // namespace emulator_test
