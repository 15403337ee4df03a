// The listener and event loop: one poll loop serves every connection, the
// firmware quiet timers and the stop signal.
#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>

#include "job_preview.h"
#include "job_recorder.h"
#include "options.h"
#include "recogniser.h"

namespace emulator {

class Server {
 public:
  Server(Options options, std::shared_ptr<const AnswerTable> table);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and listens; returns "" and sets `address` to the bound
  // "ADDRESS:PORT", or returns an error message.
  std::string Listen(std::string& address);
  // Serves until `stopFd` becomes readable; then closes every connection,
  // finishing its job. Returns "" or an error message.
  std::string Run(int stopFd);

 private:
  struct Connection {
    int fd = -1;
    unsigned number = 0;
    std::string peer;
    std::unique_ptr<JobRecorder> recorder;
    std::unique_ptr<JobPreview> preview;
    std::unique_ptr<Recogniser> recogniser;
    Bytes outbox;
    bool dropNoted = false;
  };

  void Accept();
  // false when the connection has ended.
  bool ReadFrom(Connection& c);
  bool Flush(Connection& c);
  void Send(Connection& c, std::vector<Reply> replies);
  void Close(Connection& c);

  Options options_;
  std::shared_ptr<const AnswerTable> table_;
  int listenFd_ = -1;
  unsigned jobs_ = 0;
  // Set while accepting is paused because descriptors or memory ran out: the
  // listener is left out of the poll set until then or until a job ends.
  std::optional<Clock::time_point> acceptPausedUntil_;
  std::list<Connection> connections_;
};

// Writes one line to standard error in a single write.
void LogLine(const std::string& line);

}  // namespace emulator
