// The status of every SDK port a printer of ours uses: a thread per port
// asks the printer its status every few seconds while no job holds the
// port, and jobs add the readings they take before and after printing.
// Nothing here touches PAPPL's printer objects: a timer on PAPPL's main
// loop (ApplyReadings) makes each port's last reading the
// printer-state-reasons of its printers, so no PAPPL lock is ever taken
// from our threads or while PAPPL holds one.
#pragma once

#include <pappl/pappl.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "languages.h"

namespace printer_app {

// One user of a port at a time: a job from its first page to its last, a
// status poll while it reads.
class PortLock {
 public:
  void Acquire();
  bool TryAcquire();
  void Release();

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool busy_ = false;
};

struct PortReading {
  StatusReading reading;
  std::uint64_t generation = 0;  // counts the readings of the port
};

class StatusBoard {
 public:
  static StatusBoard& Instance();

  void SetPollInterval(std::chrono::seconds interval) { interval_ = interval; }
  std::chrono::seconds PollInterval() const { return interval_; }

  // A printer of ours (by printer-id) uses `port` in `language`: the port
  // is polled while any printer uses it.
  void Watch(int printerId, const LanguageInfo& language, const std::string& port);
  void Unwatch(int printerId);
  // Ends every poll, waiting for those in progress.
  void StopAll();
  // The application is stopping: jobs waiting for their printer give up.
  void RequestStop();
  bool StopRequested();

  std::shared_ptr<PortLock> LockFor(const std::string& port);

  // A new reading of the port; wakes whoever waits for one.
  void Record(const std::string& port, const StatusReading& reading);
  std::optional<PortReading> Reading(const std::string& port);
  // Waits until the port has a reading after `generation`, or `timeout`.
  void WaitForReading(const std::string& port, std::uint64_t generation,
                      std::chrono::milliseconds timeout);
  // Asks the port's poller to read it now.
  void PollSoon(const std::string& port);

 private:
  struct Port {
    const LanguageInfo* language = nullptr;
    std::shared_ptr<PortLock> lock = std::make_shared<PortLock>();
    std::optional<PortReading> last;
    std::uint64_t generation = 0;
    int watchers = 0;
    bool pollNow = false;
    bool polling = false;  // a poller thread runs for it
  };
  void Poll(std::string port);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Port> ports_;
  std::map<int, std::string> printers_;  // printer-id -> port
  std::vector<std::thread> threads_;
  bool stopping_ = false;
  bool stopRequested_ = false;
  std::chrono::seconds interval_{5};
};

// PAPPL timer callback: each printer's reasons from its port's last
// reading; a change is logged.
bool ApplyReadings(pappl_system_t* system, void* data);

}  // namespace printer_app
