// quintara-printer-app: every printer the SDK drives served as an IPP
// Everywhere printer, on PAPPL.
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include <pappl/pappl.h>
#include <quintara.h>

#include "app_options.h"
#include "driver.h"
#include "sdk_device.h"
#include "status_board.h"

namespace {

using namespace printer_app;

// Names are compared exactly, in lower case. Anything that matches none of the three, "info"
// included, logs at the info level.
pappl_loglevel_t LogLevel(const std::string& name) {
  if (name == "debug") return PAPPL_LOGLEVEL_DEBUG;
  if (name == "warn") return PAPPL_LOGLEVEL_WARN;
  if (name == "error") return PAPPL_LOGLEVEL_ERROR;
  return PAPPL_LOGLEVEL_INFO;
}

// The library's own lines (status bytes it prints) go into the log.
void LibraryLine(int, const char* line, void* context) {
  // Copied so that the line ends can be cut: "ab\r\n" is logged as "ab".
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // The context is the system given to SetDiagnosticHandler, so this handler may stay installed
  // only while that system exists.
  papplLog(static_cast<pappl_system_t*>(context), PAPPL_LOGLEVEL_DEBUG, "Library: %s",
           text.c_str());
}

// Takes the place of LibraryLine just before the system is deleted, so that a late line from the
// library is dropped and not logged through a deleted system.
void IgnoreLibraryLine(int, const char*, void*) {}

// Finds a printer by name in any letter case, or returns null. PAPPL hands its callback a single
// pointer, so the wanted name and the result travel together in a local Search.
pappl_printer_t* FindByName(pappl_system_t* system, const std::string& name) {
  struct Search {
    const std::string* name;
    pappl_printer_t* found = nullptr;
  } search{&name};
  papplSystemIteratePrinters(
      system,
      [](pappl_printer_t* printer, void* data) {
        auto* s = static_cast<Search*>(data);
        // The iteration runs on after a match; the null test keeps the first one found.
        if (s->found == nullptr &&
            strcasecmp(papplPrinterGetName(printer), s->name->c_str()) == 0) {
          s->found = printer;
        }
      },
      &search);
  return search.found;
}

// Each --printer: kept as the saved state has it when its driver and port
// are the same, made anew otherwise.
bool AddPrinters(pappl_system_t* system, const AppOptions& options) {
  for (const PrinterOption& wanted : options.printers) {
    const std::string uri = DeviceUriForPort(wanted.port);
    if (pappl_printer_t* existing = FindByName(system, wanted.name)) {
      // Both the driver and the device URI must match. A printer moved to another port is
      // therefore replaced even when its language is the same.
      if (std::strcmp(papplPrinterGetDriverName(existing), wanted.language->driverName) == 0 &&
          uri == papplPrinterGetDeviceURI(existing)) {
        continue;
      }
      papplLog(system, PAPPL_LOGLEVEL_INFO, "Printer '%s' now uses %s on %s.", wanted.name.c_str(),
               wanted.language->keyword, wanted.port.c_str());
      // The old printer goes first, because the new one is created under the same name.
      papplPrinterDelete(existing);
    }
    // For TSPL the ID begins "MFG:Quintara;MDL:Quintara TSPL label printer;CMD:", followed by the
    // language's command set.
    const std::string deviceId = std::string("MFG:Quintara;MDL:") + wanted.language->description +
                                 ";CMD:" + wanted.language->commandSet + ";";
    // A printer ID of 0 lets PAPPL assign the next free one.
    pappl_printer_t* printer = papplPrinterCreate(
        system, 0, wanted.name.c_str(), wanted.language->driverName, deviceId.c_str(), uri.c_str());
    if (printer == nullptr) {
      std::fprintf(stderr, "quintara-printer-app: cannot create printer %s: %s\n",
                   wanted.name.c_str(), std::strerror(errno));
      return false;
    }
    // An ID of 0 means that no default is set, so the first printer created here becomes it, while
    // a default taken from the saved state stays.
    if (papplSystemGetDefaultPrinterID(system) == 0) {
      papplSystemSetDefaultPrinterID(system, papplPrinterGetID(printer));
    }
  }
  return true;
}

// Creates missing parent directories too; a directory that exists already is no error.
bool MakeDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // A failure of create_directories is in ec, one of access in errno, so the message picks between
  // them; ENOTDIR stands in when errno is 0.
  if (ec || !std::filesystem::is_directory(path) || access(path.c_str(), W_OK) != 0) {
    std::fprintf(stderr, "quintara-printer-app: cannot use the state directory %s: %s\n",
                 path.c_str(),
                 ec ? ec.message().c_str() : std::strerror(errno != 0 ? errno : ENOTDIR));
    return false;
  }
  return true;
}

}  // namespace

// Returns 0 after help, version or a completed run, 1 when startup fails and 2 for bad options.
// Once the system exists, failures set status and fall through to the common shutdown at the end,
// where they would otherwise leave the system undeleted.
int main(int argc, char** argv) {
  const std::string program =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "quintara-printer-app";
  const ParseResult parsed = ParseOptions(argc, argv);
  switch (parsed.outcome) {
    case ParseOutcome::kHelp: std::fputs(HelpText(program).c_str(), stdout); return 0;
    case ParseOutcome::kVersion:
      std::printf("quintara-printer-app %s\n", QUINTARA_PACKAGE_VERSION);
      return 0;
    case ParseOutcome::kError:
      std::fprintf(stderr, "%s: %s (see --help)\n", program.c_str(), parsed.error.c_str());
      return 2;
    case ParseOutcome::kRun: break;
  }
  const AppOptions& options = parsed.options;
  const std::string spoolDir = options.stateDir + "/spool";
  const std::string stateFile = options.stateDir + "/state";
  if (!MakeDirectory(options.stateDir) || !MakeDirectory(spoolDir)) return 1;
  // Files created from here on are open to their owner only: mode 0666 becomes 0600.
  umask(077);
  // A client that closes its connection early then gives a write error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);
  // SIGTERM and SIGINT are taken by a thread of ours (every thread,
  // PAPPL's too, has them blocked): jobs waiting for their printer give up
  // at once, and the system shuts down after the job being printed.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // A thread inherits the mask of the thread that starts it, so this must come before anything
  // that may start one. The sigwait below also needs both signals blocked.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  pappl_system_t* system = papplSystemCreate(
      PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE | PAPPL_SOPTIONS_WEB_SECURITY |
          PAPPL_SOPTIONS_NO_TLS,
      "Quintara Printer Application", options.listenPort, "_print", spoolDir.c_str(),
      options.logFile.c_str(), LogLevel(options.logLevel), nullptr, false);
  if (system == nullptr) {
    std::fprintf(stderr, "%s: cannot start: %s\n", program.c_str(), std::strerror(errno));
    return 1;
  }
  SetDiagnosticHandler(LibraryLine, system);
  // Every web page ends with the footer: it must be set.
  papplSystemSetFooterHTML(system, "Quintara printer application " QUINTARA_PACKAGE_VERSION);
  // Every client is a thread of its own: bounded. So is an image's size
  // once decoded (64 MiB, 8192 pixels on a side).
  papplSystemSetMaxClients(system, 64);
  // The limits work together: 8192 x 8192 pixels at one byte each are exactly 64 MiB, so an image
  // with three bytes a pixel reaches the memory limit at smaller sides.
  papplSystemSetMaxImageSize(system, std::size_t{64} << 20, 8192, 8192);
  StatusBoard::Instance().SetPollInterval(options.statusInterval);
  // The device scheme and the drivers are registered before the saved state is loaded and before
  // AddPrinters, since both create printers that refer to them by URI and driver name.
  AddDeviceScheme();
  SetPrinterDrivers(system);

  int status = 0;
  // A missing file is a normal first start and gives no message; one that cannot be loaded is
  // reported, and startup goes on.
  if (access(stateFile.c_str(), F_OK) == 0 && !papplSystemLoadState(system, stateFile.c_str())) {
    std::fprintf(stderr, "%s: the saved state in %s could not be read; starting without it\n",
                 program.c_str(), stateFile.c_str());
  }
  if (!AddPrinters(system, options)) {
    status = 1;
  } else if (!papplSystemAddListeners(
                 system, options.listenHost.empty() ? nullptr : options.listenHost.c_str())) {
    std::fprintf(stderr, "%s: cannot listen on %s:%d: %s\n", program.c_str(),
                 options.listenHost.c_str(), options.listenPort, std::strerror(errno));
    status = 1;
  } else {
    // PAPPL keeps this pointer for later saves, so stateFile must stay unchanged and outlive the
    // system; it lives until main returns.
    papplSystemSetSaveCallback(system, reinterpret_cast<pappl_save_cb_t>(papplSystemSaveState),
                               const_cast<char*>(stateFile.c_str()));
    // Saved once now, so that the printers just added are on disk even if nothing changes later.
    papplSystemSaveState(system, stateFile.c_str());
    // The ports' readings become the printers' state every second.
    papplSystemAddTimerCallback(system, 0, 1, ApplyReadings, nullptr);
    std::printf("listening on %s:%d\n",
                options.listenHost.empty() ? "0.0.0.0" : options.listenHost.c_str(),
                papplSystemGetHostPort(system));
    // Into a pipe or file stdout is buffered; the flush lets a waiting parent process see the line
    // at once.
    std::fflush(stdout);
    std::atomic<bool> runEnded{false};
    std::thread stopper([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      // True only when main sent the signal itself to wake this thread after the run had ended;
      // there is nothing left to stop then.
      if (runEnded) return;
      papplLog(system, PAPPL_LOGLEVEL_INFO, "Stopping (%s).",
               signal == SIGINT ? "SIGINT" : "SIGTERM");
      StatusBoard::Instance().RequestStop();
      papplSystemShutdown(system);
    });
    papplSystemRun(system);
    // The run can end without a signal, leaving the thread in sigwait, where the join would hang.
    // The flag is set before the wake-up signal so that the thread takes it for the end and not
    // for a stop request.
    runEnded = true;
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  }
  StatusBoard::Instance().StopAll();
  // LibraryLine logs through the system, so it is replaced before the system is deleted.
  SetDiagnosticHandler(IgnoreLibraryLine, nullptr);
  papplSystemDelete(system);
  return status;
}
