// The "quintara" device scheme: a printer's device URI holds an SDK port
// string ("quintara:NET,192.168.1.50,9100", "quintara:USB,Receipt%2080"),
// and the device's connection is an SDK handle on that port. PAPPL opens
// and closes a device while it holds the printer's lock, so opening does no
// I/O: a job opens the port when it starts printing (BeginPrinting, which
// asks the printer its status first and waits while it cannot print) and
// closes it when it ends (EndPrinting, which asks again).
// The device list offers the USB printers that ListPrinters finds.
#pragma once

#include <quintara.h>

#include <pappl/pappl.h>

#include <memory>
#include <optional>
#include <string>

#include "bilevel.h"
#include "languages.h"

namespace printer_app {

inline constexpr const char* kScheme = "quintara";

// "quintara:" and the port string with every byte outside letters, digits
// and -._~,/: written as %XX.
std::string DeviceUriForPort(const std::string& port);
// The port string of a device URI; nothing when it is not one of ours or
// does not decode.
std::optional<std::string> PortForDeviceUri(const std::string& uri);

// What a raster job keeps between its callbacks.
struct RasterJob {
  PageSettings settings;
  Tone tone = Tone::kThreshold;
  LineFormat format;
  int cropX = 0;
  BilevelPage page;
};

class PortLock;

// A device opened by PAPPL, and the SDK handle while a job prints.
struct DeviceConnection {
  PrinterHandle handle = nullptr;  // while printing: the port is open
  std::string port;
  const LanguageInfo* language = nullptr;  // the printing job's printer's
  std::shared_ptr<PortLock> lock;
  bool holdsLock = false;
  std::unique_ptr<RasterJob> raster;
};

DeviceConnection* ConnectionOf(pappl_device_t* device);

// Waits, the job keeping its place, until the printer's status says it can
// print (reading it again whenever the port's poller has a new reading),
// then opens the port for the job. False when the job is canceled or the
// application stops while it waits.
bool BeginPrinting(pappl_job_t* job, DeviceConnection& connection);
// Closes the port, reads the printer's status after the job and lets the
// port go.
void EndPrinting(DeviceConnection& connection);

// Registers the scheme with PAPPL.
void AddDeviceScheme();

}  // namespace printer_app
