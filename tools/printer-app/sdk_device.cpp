/*
 * Lets PAPPL print through SDK handles, with the port string percent-encoded in the device URI.
 * Open attaches a DeviceConnection to the device without touching the port. BeginPrinting then
 * takes the port's lock, reads the status and opens the handle that Read and Write need, both of
 * which fail before that. The lock stays held until EndPrinting, or Close if the job failed first,
 * gives it back. Readings go through the shared StatusBoard, which is also where Status gets its
 * answer.
 */
#include "sdk_device.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <vector>

#include "common/utf8.h"
#include "printer_status.h"
#include "status_board.h"

namespace printer_app {
namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::strchr("-._~,/:", c) != nullptr;
}

// Takes both cases, though DeviceUriForPort writes upper case; -1 marks a character that is no hex
// digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A printer that gave no answer counts as blocked whatever its reasons hold, so a job waits for it
// too.
bool Blocked(const StatusReading& reading) {
  return !reading.answered || (reading.reasons & kBlockingReasons) != 0;
}

// A null URI is treated as an empty one, which has no scheme prefix and is refused.
bool Open(pappl_device_t* device, const char* uri, const char*) {
  const std::optional<std::string> port = PortForDeviceUri(uri != nullptr ? uri : "");
  if (!port) {
    papplDeviceError(device, "The device URI holds no port string.");
    return false;
  }
  auto connection = std::make_unique<DeviceConnection>();
  connection->port = *port;
  connection->lock = StatusBoard::Instance().LockFor(*port);
  // The device's data pointer now owns the connection; Close takes it back into a unique_ptr and
  // frees it.
  papplDeviceSetData(device, connection.release());
  return true;
}

// A job that ended without EndPrinting (it failed): the port is closed and
// let go, and its poller reads the status at once.
void Close(pappl_device_t* device) {
  std::unique_ptr<DeviceConnection> connection(ConnectionOf(device));
  papplDeviceSetData(device, nullptr);
  if (!connection) return;
  // The handle goes before the lock, so the next holder of the lock finds the port closed. After
  // EndPrinting the handle is null and holdsLock is false, and both steps are skipped.
  if (connection->handle != nullptr) ReleasePrinter(connection->handle);
  if (connection->holdsLock) {
    connection->lock->Release();
    StatusBoard::Instance().PollSoon(connection->port);
  }
}

// The SDK takes an int length, so a larger buffer is filled only up to INT_MAX bytes; every
// negative result code becomes -1.
ssize_t Read(pappl_device_t* device, void* buffer, size_t bytes) {
  DeviceConnection* connection = ConnectionOf(device);
  if (connection == nullptr || connection->handle == nullptr) return -1;
  const int rc =
      ReadData(connection->handle, buffer, static_cast<int>(std::min<size_t>(bytes, INT_MAX)));
  return rc < 0 ? -1 : rc;
}

// Sends the data in pieces of at most 1 MiB, which also keeps each length within an int: 2.5 MiB
// goes out as 1, 1 and 0.5 MiB. The result is all of the bytes or -1, even when earlier pieces
// were already written.
ssize_t Write(pappl_device_t* device, const void* buffer, size_t bytes) {
  DeviceConnection* connection = ConnectionOf(device);
  if (connection == nullptr || connection->handle == nullptr) return -1;
  const auto* data = static_cast<const std::uint8_t*>(buffer);
  for (size_t done = 0; done < bytes;) {
    const int piece = static_cast<int>(std::min<size_t>(bytes - done, 1 << 20));
    if (const int rc = WriteData(connection->handle, data + done, piece); rc != QUINTARA_OK) {
      papplDeviceError(device, "Unable to write to %s: %s", connection->port.c_str(),
                       GetResultText(rc));
      return -1;
    }
    done += static_cast<size_t>(piece);
  }
  return static_cast<ssize_t>(bytes);
}

// Answers from the board's last reading, with no I/O on the port, so it can be called while a job
// is printing. Before the first reading there are no reasons to report.
pappl_preason_t Status(pappl_device_t* device) {
  DeviceConnection* connection = ConnectionOf(device);
  if (connection == nullptr) return PAPPL_PREASON_NONE;
  const std::optional<PortReading> last = StatusBoard::Instance().Reading(connection->port);
  return last ? last->reading.reasons : pappl_preason_t{PAPPL_PREASON_NONE};
}

// A UTF-16 field of a listing record, up to its first zero unit, as UTF-8.
std::string Utf8(const std::uint8_t* units, std::size_t count) {
  // Each unit is put together low byte first: the bytes 41 00 give 0x0041, the letter A.
  return quintara::tools::Utf16ToUtf8(
      count, [&](std::size_t i) { return char32_t(units[2 * i] | (units[2 * i + 1] << 8)); },
      U'\uFFFD');
}

// The USB printers of ListPrinters. A printer is named by its description
// when no other listed printer has the same one (it keeps its name when
// plugged in elsewhere), else by its port name (USB001).
bool List(pappl_device_cb_t callback, void* data, pappl_deverror_cb_t, void*) {
  // A record is the description followed by the port name, two bytes a unit: 32 * 2 + 260 * 2 =
  // 584 bytes.
  constexpr std::size_t kRecord = 584, kDescriptionUnits = 32, kPortUnits = 260;
  int needed = 0;
  // The call without a buffer is expected to fail as too small and to give the size needed; any
  // other result ends the listing with no printers.
  int rc = ListPrinters(nullptr, 0, &needed);
  if (rc != QUINTARA_ERROR_BUFFER_SMALL || needed <= 0) return false;
  std::vector<std::uint8_t> records(static_cast<std::size_t>(needed));
  if (ListPrinters(records.data(), static_cast<unsigned>(records.size()), &needed) != QUINTARA_OK)
    return false;
  struct Found {
    std::string description, portName;
  };
  std::vector<Found> found;
  for (std::size_t at = 0; at + kRecord <= records.size(); at += kRecord) {
    found.push_back({Utf8(&records[at], kDescriptionUnits),
                     Utf8(&records[at + 2 * kDescriptionUnits], kPortUnits)});
  }
  for (const Found& printer : found) {
    // The count includes the printer itself, so 1 means the description is unique. Two printers
    // called "Receipt 80" on USB001 and USB002 become "USB,USB001" and "USB,USB002"; a single one
    // becomes "USB,Receipt 80".
    const auto same = std::count_if(found.begin(), found.end(), [&](const Found& f) {
      return f.description == printer.description;
    });
    const bool byDescription = !printer.description.empty() && same == 1;
    const std::string port = "USB," + (byDescription ? printer.description : printer.portName);
    const std::string info =
        (printer.description.empty() ? std::string("USB printer") : printer.description) + " (" +
        printer.portName + ")";
    // A true result from the callback means it has chosen this device, which ends the listing.
    if (callback(info.c_str(), DeviceUriForPort(port).c_str(), "", data)) return true;
  }
  return false;
}

}  // namespace

// The pointer is borrowed: the device keeps ownership until Close, which sets the data to null.
// Callers here check for null before using it.
DeviceConnection* ConnectionOf(pappl_device_t* device) {
  return static_cast<DeviceConnection*>(papplDeviceGetData(device));
}

bool BeginPrinting(pappl_job_t* job, DeviceConnection& c) {
  // The port is already open for this job, so a repeated call changes nothing and does not take
  // the lock a second time.
  if (c.handle != nullptr) return true;
  StatusBoard& board = StatusBoard::Instance();
  pappl_printer_t* printer = papplJobGetPrinter(job);
  pappl_system_t* system = papplPrinterGetSystem(printer);
  // Kept in the connection because EndPrinting needs the same language for its status reading.
  c.language = FindLanguageByDriver(papplPrinterGetDriverName(printer));
  if (c.language == nullptr) {
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "The printer has no driver of this application.");
    return false;
  }
  // A stop of the application ends the wait too (PAPPL would wait a
  // minute for the job in progress).
  const auto stop = [&] {
    return papplJobIsCanceled(job) || board.StopRequested() || !papplSystemIsRunning(system);
  };
  bool waited = false;
  while (!stop()) {
    // Blocks while a poll or another job uses the port. The status is read and the port opened
    // under this one hold, so no other user of the lock gets in between.
    c.lock->Acquire();
    StatusReading reading = ReadPrinterStatus(*c.language, c.port);
    if (!Blocked(reading)) {
      int rc = PrinterCreator(&c.handle, "quintara-printer-app");
      if (rc == QUINTARA_OK) rc = PortOpen(c.handle, c.port.c_str());
      if (rc == QUINTARA_OK) {
        board.Record(c.port, reading);
        // The lock is deliberately kept on return; this flag tells EndPrinting and Close that they
        // have to release it.
        c.holdsLock = true;
        if (waited) {
          papplJobSetReasons(job, PAPPL_JREASON_NONE, PAPPL_JREASON_PRINTER_STOPPED);
          papplLogJob(job, PAPPL_LOGLEVEL_INFO, "The printer on %s can print again.",
                      c.port.c_str());
        }
        return true;
      }
      // The handle may exist although PortOpen failed. It is released and cleared, since a
      // non-null handle would make the next call take the port as open.
      if (c.handle != nullptr) ReleasePrinter(c.handle);
      c.handle = nullptr;
      // The printer did answer, but a port that won't open is recorded as an unanswered, offline
      // reading, so Blocked holds for it as well.
      reading.answered = false;
      reading.reasons = PAPPL_PREASON_OFFLINE;
      reading.text = std::string("the port does not open (") + GetResultText(rc) + ")";
    }
    board.Record(c.port, reading);
    // Released before the wait, because the poller skips a port whose lock is taken and would then
    // bring no new reading.
    c.lock->Release();
    // The warning and the job reason are set once per wait; later rounds update only the job's
    // message.
    if (!waited) {
      papplLogJob(job, PAPPL_LOGLEVEL_WARN, "Waiting for the printer on %s: %s.", c.port.c_str(),
                  reading.text.c_str());
      papplJobSetReasons(job, PAPPL_JREASON_PRINTER_STOPPED, PAPPL_JREASON_NONE);
      waited = true;
    }
    papplJobSetMessage(job, "Waiting for the printer: %s.", reading.text.c_str());
    // Until the port's poller reads it as ready (or, should it read nothing,
    // one poll interval), looking for a cancel every half second.
    const auto deadline = std::chrono::steady_clock::now() + board.PollInterval();
    // Starts from the reading just recorded, so only a newer one counts. With 7 seen, a blocked
    // reading 8 updates the message and the wait goes on; a ready reading 9 ends it, and the outer
    // loop reads the printer again under the lock before opening.
    std::uint64_t seen = board.Reading(c.port) ? board.Reading(c.port)->generation : 0;
    while (!stop() && std::chrono::steady_clock::now() < deadline) {
      board.WaitForReading(c.port, seen, std::chrono::milliseconds(500));
      const std::optional<PortReading> last = board.Reading(c.port);
      if (!last || last->generation == seen) continue;
      seen = last->generation;
      if (!Blocked(last->reading)) break;
      papplJobSetMessage(job, "Waiting for the printer: %s.", last->reading.text.c_str());
    }
  }
  // The loop ends without printing on a cancel or a stop; only the stop needs explaining in the
  // log and the job.
  if (!papplJobIsCanceled(job)) {
    papplLogJob(job, PAPPL_LOGLEVEL_WARN,
                "The application stopped while the printer on %s could not print.", c.port.c_str());
    papplJobSetMessage(job, "The application stopped before the printer could print.");
  }
  return false;
}

void EndPrinting(DeviceConnection& c) {
  if (c.handle == nullptr) return;
  // The handle is closed before the status is read by port name, and the lock is released last, so
  // the poller cannot read the port in between.
  ReleasePrinter(c.handle);
  c.handle = nullptr;
  if (c.language != nullptr)
    StatusBoard::Instance().Record(c.port, ReadPrinterStatus(*c.language, c.port));
  if (c.holdsLock) c.lock->Release();
  c.holdsLock = false;
}

std::string DeviceUriForPort(const std::string& port) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = std::string(kScheme) + ":";
  // The byte is unsigned so that the shift gives an index of 0 to 15: 0xE9 becomes %E9. A percent
  // sign is itself written as %25, which keeps decoding unambiguous.
  for (unsigned char c : port) {
    if (Unreserved(c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

std::optional<std::string> PortForDeviceUri(const std::string& uri) {
  const std::string prefix = std::string(kScheme) + ":";
  if (uri.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::string port;
  for (std::size_t i = prefix.size(); i < uri.size(); ++i) {
    if (uri[i] != '%') {
      port += uri[i];
      continue;
    }
    // Both digits must lie inside the string, so a URI ending in "%2" is refused. For "%20" the
    // digits 2 and 0 give 2 * 16 + 0 = 32, a space.
    const int high = i + 2 < uri.size() ? HexDigit(uri[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(uri[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    const char c = static_cast<char>(high * 16 + low);
    // A zero byte would cut the port string short where it is passed on as a C string.
    if (c == '\0') return std::nullopt;
    port += c;
    i += 2;
  }
  if (port.empty()) return std::nullopt;
  return port;
}

void AddDeviceScheme() {
  papplDeviceAddScheme(kScheme, PAPPL_DEVTYPE_CUSTOM_LOCAL, List, Open, Close, Read, Write, Status,
                       nullptr);
}

}  // namespace printer_app
