/*
 * Keeps the latest status of each port and runs the threads that poll them. Watch starts a poller
 * for a port and Unwatch lets it end once no printer uses the port; pollers and jobs both publish
 * through Record, which numbers the readings so that waiters can tell a new one. One mutex guards
 * the board's maps and flags, and one condition variable wakes pollers and waiting jobs alike. The
 * mutex is let go during printer I/O, which the port's own PortLock covers.
 */
#include "status_board.h"

#include "printer_status.h"
#include "sdk_device.h"

namespace printer_app {

// A flag marks the port as busy instead of a mutex held throughout, so the hold can outlast the
// call and be ended from another thread.
void PortLock::Acquire() {
  std::unique_lock lock(mutex_);
  released_.wait(lock, [&] { return !busy_; });
  busy_ = true;
}

bool PortLock::TryAcquire() {
  std::lock_guard lock(mutex_);
  if (busy_) return false;
  busy_ = true;
  return true;
}

void PortLock::Release() {
  {
    std::lock_guard lock(mutex_);
    busy_ = false;
  }
  // One waiter is enough to wake, as only one can take the port.
  released_.notify_one();
}

StatusBoard& StatusBoard::Instance() {
  // StopAll has to run before the program exits: destroying a std::thread that was not joined
  // terminates the process.
  static StatusBoard board;
  return board;
}

void StatusBoard::Watch(int printerId, const LanguageInfo& language, const std::string& port) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  // Watching again replaces the printer's earlier port. If it is the same port, the count drops
  // and rises under one lock, so the poller doesn't see it at zero.
  if (const auto old = printers_.find(printerId); old != printers_.end()) {
    --ports_[old->second].watchers;
    printers_.erase(old);
  }
  printers_[printerId] = port;
  Port& p = ports_[port];
  // The first printer on a port sets the language it is polled in; later ones share it.
  if (p.language == nullptr) p.language = &language;
  ++p.watchers;
  // A poller that has not yet noticed a count of zero still has polling set and simply carries on,
  // so a port does not get two threads.
  if (!p.polling) {
    p.polling = true;
    threads_.emplace_back([this, port] { Poll(port); });
  }
}

void StatusBoard::Unwatch(int printerId) {
  std::lock_guard lock(mutex_);
  const auto found = printers_.find(printerId);
  if (found == printers_.end()) return;
  --ports_[found->second].watchers;
  printers_.erase(found);
  // Wakes the poller, so that it ends now and not after its interval.
  changed_.notify_all();
}

void StatusBoard::StopAll() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // The threads are joined outside the mutex, which each poller needs in order to leave. With
    // stopping_ set, Watch adds no more.
    threads.swap(threads_);
  }
  changed_.notify_all();
  for (auto& thread : threads) thread.join();
}

void StatusBoard::RequestStop() {
  {
    std::lock_guard lock(mutex_);
    // Pollers go on after this; it ends the waits of jobs only.
    stopRequested_ = true;
  }
  changed_.notify_all();
}

bool StatusBoard::StopRequested() {
  std::lock_guard lock(mutex_);
  return stopRequested_;
}

std::shared_ptr<PortLock> StatusBoard::LockFor(const std::string& port) {
  std::lock_guard lock(mutex_);
  // Creates the port's entry when there is none, so everyone using the same port string shares one
  // lock.
  return ports_[port].lock;
}

void StatusBoard::Record(const std::string& port, const StatusReading& reading) {
  {
    std::lock_guard lock(mutex_);
    Port& p = ports_[port];
    // The first reading gets number 1, which leaves 0 to mean that none has been seen.
    p.last = PortReading{reading, ++p.generation};
  }
  changed_.notify_all();
}

std::optional<PortReading> StatusBoard::Reading(const std::string& port) {
  std::lock_guard lock(mutex_);
  const auto found = ports_.find(port);
  return found != ports_.end() ? found->second.last : std::nullopt;
}

void StatusBoard::WaitForReading(const std::string& port, std::uint64_t generation,
                                 std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // A timeout, a stop and a new reading all return alike; the caller has to look at Reading to
  // tell them apart.
  changed_.wait_for(lock, timeout, [&] {
    return stopping_ || stopRequested_ || ports_[port].generation > generation;
  });
}

void StatusBoard::PollSoon(const std::string& port) {
  {
    std::lock_guard lock(mutex_);
    ports_[port].pollNow = true;
  }
  changed_.notify_all();
}

void StatusBoard::Poll(std::string port) {
  std::unique_lock lock(mutex_);
  for (;;) {
    Port& p = ports_[port];
    // Leaving and clearing polling happen under the same lock, so a later Watch knows that it must
    // start a new thread.
    if (stopping_ || p.watchers <= 0) {
      p.polling = false;
      return;
    }
    // Cleared before the read: a PollSoon that arrives during it stays set and makes the wait
    // below return at once.
    p.pollNow = false;
    const LanguageInfo* language = p.language;
    std::shared_ptr<PortLock> portLock = p.lock;
    lock.unlock();
    // A port a job holds is read by the job itself, before and after.
    if (portLock->TryAcquire()) {
      const StatusReading reading = ReadPrinterStatus(*language, port);
      portLock->Release();
      Record(port, reading);
    }
    lock.lock();
    changed_.wait_for(lock, interval_, [&] {
      const Port& q = ports_[port];
      return stopping_ || q.watchers <= 0 || q.pollNow;
    });
  }
}

bool ApplyReadings(pappl_system_t* system, void*) {
  // Runs on PAPPL's main loop only, so the map needs no lock.
  static std::map<int, std::uint64_t> applied;
  static std::map<int, std::string> said;
  papplSystemIteratePrinters(
      system,
      [](pappl_printer_t* printer, void*) {
        const std::optional<std::string> port = PortForDeviceUri(papplPrinterGetDeviceURI(printer));
        if (!port) return;
        const std::optional<PortReading> last = StatusBoard::Instance().Reading(*port);
        const int id = papplPrinterGetID(printer);
        // Generations start at 1 and a missing map entry is 0, so a printer's first reading is
        // applied; after that each is applied once.
        if (!last || applied[id] == last->generation) return;
        applied[id] = last->generation;
        const StatusReading& reading = last->reading;
        // Sets the reasons in the reading and clears the other device-status ones, leaving reasons
        // outside that group alone.
        papplPrinterSetReasons(printer, reading.reasons,
                               PAPPL_PREASON_DEVICE_STATUS & ~reading.reasons);
        // Compared by text, since each poll makes a new generation and would otherwise log the
        // same state again.
        if (said[id] != reading.text) {
          said[id] = reading.text;
          const bool ready = reading.answered && (reading.reasons & kBlockingReasons) == 0;
          papplLogPrinter(printer, ready ? PAPPL_LOGLEVEL_INFO : PAPPL_LOGLEVEL_WARN,
                          "The printer on %s: %s.", port->c_str(), reading.text.c_str());
        }
      },
      nullptr);
  // True keeps the PAPPL timer repeating.
  return true;
}

}  // namespace printer_app
