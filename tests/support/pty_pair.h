// A pseudo-terminal pair standing in for a device: the library opens the
// slave side by its path; the test plays the printer on the master side.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "support/bytes.h"

namespace quintara::testing {

class PtyPair {
 public:
  // Opens the pair in raw mode (no echo, no line editing), so bytes pass
  // unchanged both ways. The test keeps a slave descriptor open as well, so
  // the pair outlives the library's own opens and closes. Throws
  // std::system_error when no pty can be had.
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& SlavePath() const { return slavePath_; }
  int Slave() const { return slave_; }

  // Waits until `count` bytes came from the library, or `limit` passed.
  Bytes ReadFromLibrary(std::size_t count,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
  // What arrives within `quiet` (for checking that nothing more came).
  Bytes ReadWhatArrives(std::chrono::milliseconds quiet);
  // Writes bytes for the library to read; false when not all went out.
  bool SendToLibrary(const Bytes& bytes);
  // The printer goes away: the library's slave side hangs up.
  void Unplug();

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

}  // namespace quintara::testing
