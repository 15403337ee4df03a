// A TCP printer on loopback that answers every request it receives with the
// same bytes (or stays silent), for replies the emulator never gives.
#pragma once

#include <string>
#include <thread>

#include "support/bytes.h"

namespace cli_test {

class ScriptedPrinter {
 public:
  explicit ScriptedPrinter(quintara::testing::Bytes reply);
  ~ScriptedPrinter();
  ScriptedPrinter(const ScriptedPrinter&) = delete;
  ScriptedPrinter& operator=(const ScriptedPrinter&) = delete;

  // "NET,127.0.0.1,PORT"
  std::string Port() const;

 private:
  void Serve();

  quintara::testing::Bytes reply_;
  int listen_ = -1;
  int stop_ = -1;  // eventfd: readable once the printer is to stop
  int port_ = 0;
  std::thread thread_;
};

}  // namespace cli_test
