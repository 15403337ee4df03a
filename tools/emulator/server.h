// The listener and event loop: one poll loop serves every connection, the
// firmware quiet timers, the idle time-out and the stop signal. It only moves
// bytes and answers; previews are drawn by a pool of threads beside it.
#pragma once

#include <chrono>
#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "job_preview.h"
#include "job_recorder.h"
#include "log_text.h"
#include "memory_budget.h"
#include "options.h"
#include "preview_pool.h"
#include "recogniser.h"

namespace emulator {

// How long a stop waits for the previews still to be drawn.
inline constexpr std::chrono::seconds kPreviewStopLimit{5};

class Server {
 public:
  Server(Options options, std::shared_ptr<const AnswerTable> table);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and listens; returns "" and sets `address` to the bound
  // "ADDRESS:PORT", or returns an error message.
  std::string Listen(std::string& address);
  // Serves until `stopFd` becomes readable; then stops listening and closes
  // every connection, finishing its job (its preview is queued). Returns ""
  // or an error message.
  std::string Run(int stopFd);
  // After Run: waits until the queued previews are drawn, at most `limit`,
  // or until `stopFd` is readable again (read what made it readable first).
  // Previews not started by then are dropped and logged. False when one is
  // still being drawn: the caller leaves without waiting for it.
  bool FinishPreviews(int stopFd, Clock::duration limit);

 private:
  struct Connection {
    int fd = -1;
    unsigned number = 0;
    std::string peer;
    std::unique_ptr<JobRecorder> recorder;
    std::unique_ptr<JobPreview> preview;
    std::unique_ptr<Recogniser> recogniser;
    Bytes outbox;
    std::size_t outboxSent = 0;  // bytes at the front of outbox already sent
    bool dropNoted = false;
    Clock::time_point lastInput;  // when it connected or last sent something
  };

  // The most connections the descriptor limit leaves room for.
  std::size_t ConnectionLimit() const;
  void Accept();
  // false when the connection has ended.
  bool ReadFrom(Connection& c);
  bool Flush(Connection& c);
  void Send(Connection& c, std::vector<Reply> replies);
  // Reads, answers and flushes one connection after poll; false when it has
  // ended.
  bool Serve(Connection& c, short revents);
  // Lets go of what a connection keeps beyond its job file after an
  // allocation failed for it.
  void OutOfMemory(Connection& c);
  void Close(Connection& c, const std::string& why = {});
  // Closes the connection, other than `keep`, that has sent nothing for the
  // longest time, after taking what it had sent; false when there is none.
  bool CloseLongestIdle(const Connection* keep, const std::string& why);

  Options options_;
  std::shared_ptr<const AnswerTable> table_;
  MemoryBudget budget_;
  PreviewPool previews_;
  int listenFd_ = -1;
  unsigned jobs_ = 0;
  std::size_t open_ = 0;            // connections with a descriptor
  std::size_t maxConnections_ = 1;  // set when Run starts
  std::size_t descriptorLimit_ = 0;
  Bytes readBuffer_;
  // Set while accepting is paused because descriptors or memory ran out: the
  // listener is left out of the poll set until then or until a job ends.
  std::optional<Clock::time_point> acceptPausedUntil_;
  std::list<Connection> connections_;
};

}  // namespace emulator
