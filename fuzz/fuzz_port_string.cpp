// Opens arbitrary port strings through OpenPort, OpenPortSync and PortOpen,
// so the prefix match and every port kind's own reading of its fields
// (USB printer names, NET address and TCP port, COM number or path and baud,
// LPT number or path, VP, BT) meet hostile text.
//
// Nothing leaves the process: the target answers the two system calls that
// would reach a real device or network for the library's code. Every connect
// is refused at once; open only reaches files of a fake device tree (two USB
// printers, two serial ports, one parallel port), every other path is
// missing.
//
// Input: the first byte picks the opener (OpenPort, OpenPortSync, PortOpen);
// the rest is the text. For PortOpen it is UTF-8 as it stands; for the UTF-16
// openers a byte below 0x80 is that code unit and a higher byte joins the next
// one into any unit (surrogates included), so ASCII dictionary words stay
// words.
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/text_convert.h"
#include "core/port_dispatch.h"
#include "core/printer_context.h"
#include "exact_input.h"
#include "quintara.h"
#include "support/fake_devices.h"
#include "support/files.h"

// fuzz-link: quintara_fuzz_support -Wl,--wrap=connect -Wl,--wrap=open -Wl,--wrap=open64

using namespace quintara;
using namespace quintara::testing;

namespace {

struct Devices {
  TempDir nodes;
  FakeDeviceTree tree;
  std::string allowedRoots[2];
};
Devices* g_devices = nullptr;

bool Allowed(const char* path) {
  if (g_devices == nullptr || path == nullptr) return false;
  const std::string text = path;
  if (text.find("/..") != std::string::npos) return false;
  for (const std::string& root : g_devices->allowedRoots)
    if (text.compare(0, root.size(), root) == 0) return true;
  return false;
}

// The permission bits an open with O_CREAT or O_TMPFILE passes.
mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
}

int OpenIfAllowed(int (*real)(const char*, int, ...), const char* path, int flags, mode_t mode) {
  if (!Allowed(path)) {
    errno = ENOENT;
    return -1;
  }
  return real(path, flags, mode);
}

}  // namespace

extern "C" {
int __real_open(const char* path, int flags, ...);
// open64 is what the same calls name when built with 64-bit file offsets.
int __real_open64(const char* path, int flags, ...);

int __wrap_connect(int, const struct sockaddr*, socklen_t) {
  errno = ECONNREFUSED;
  return -1;
}

int __wrap_open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenIfAllowed(__real_open, path, flags, mode);
}

int __wrap_open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenIfAllowed(__real_open64, path, flags, mode);
}

int LLVMFuzzerInitialize(int*, char***) {
  static Devices devices;
  const std::string usbNode = devices.nodes.File("usb-printer");
  const std::string serialNode = devices.nodes.File("serial");
  WriteFileBytes(usbNode, {});
  WriteFileBytes(serialNode, {});
  FakeUsbPrinter first;
  first.minor = 0;
  first.product = "Label Printer";
  first.serial = "QL0001";
  first.ieee1284Id = "MFG:Quintara;MDL:QL-1;CMD:TSPL;";
  first.node = usbNode;
  devices.tree.AddUsbPrinter(first);
  FakeUsbPrinter unplugged;  // listed, but its node is gone
  unplugged.minor = 1;
  unplugged.product = "Receipt Printer";
  devices.tree.AddUsbPrinter(unplugged);
  devices.tree.AddTty("ttyUSB0", TtyKind::kDriver, "ftdi_sio", serialNode);
  devices.tree.AddTty("ttyS0", TtyKind::kDriver, "serial8250", serialNode);
  WriteFileBytes(devices.tree.Dev() + "/lp0", {});
  devices.allowedRoots[0] = devices.nodes.path() + "/";
  devices.allowedRoots[1] = devices.tree.Dev().substr(0, devices.tree.Dev().rfind('/') + 1);
  g_devices = &devices;
  return 0;
}

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int opener = data[0] % 3;
  const fuzzing::ExactBytes input({data + 1, size - 1});

  std::u16string wide;  // the text as the UTF-16 openers see it
  for (std::size_t i = 0; i < input.size(); ++i) {
    const std::uint8_t b = input.data()[i];
    if (b < 0x80 || i + 1 == input.size()) {
      wide.push_back(b);
    } else {
      wide.push_back(static_cast<char16_t>(b << 8 | input.data()[++i]));
    }
  }

  PrinterHandle handle = InitPrinter(u"fuzz");
  int result;
  std::u16string seen;  // what the dispatch matches against
  if (opener == 2) {
    const auto text =
        fuzzing::TerminatedCopy<char>({reinterpret_cast<const char*>(input.data()), input.size()});
    result = PortOpen(handle, text.data());
    seen = Utf8ToWide(text.data());
  } else {
    const auto text = fuzzing::TerminatedCopy<char16_t>(wide);
    result = opener == 0 ? OpenPort(handle, text.data()) : OpenPortSync(handle, text.data());
    seen = text.data();
  }

  // Each kind answers only with its own results.
  const PrinterContext* context = static_cast<PrinterContext*>(handle);
  const PortPrefix* prefix = MatchPortPrefix(seen);
  std::vector<int> allowed;
  if (prefix == nullptr) {
    allowed = {QUINTARA_ERROR_ARGUMENT};
    if (context->port || context->opened) std::abort();  // the handle is untouched
  } else if (prefix->prefix == u"USB,") {
    allowed = {QUINTARA_OK, QUINTARA_ERROR_DEVICE, QUINTARA_ERROR_NO_USB_PRINTER};
  } else if (prefix->prefix == u"NET,") {
    allowed = {QUINTARA_ERROR_ARGUMENT, QUINTARA_ERROR_DEVICE, QUINTARA_ERROR_NO_MEMORY};
  } else if (prefix->prefix == u"BT,") {
    allowed = {QUINTARA_ERROR_UNSUPPORTED};
  } else if (prefix->prefix == u"COM") {
    // The fake serial nodes are no terminals, so the settings always fail.
    allowed = {QUINTARA_ERROR_ARGUMENT, QUINTARA_ERROR_DEVICE};
  } else if (prefix->prefix == u"LPT") {
    allowed = {QUINTARA_OK, QUINTARA_ERROR_DEVICE};
  } else {  // VP: the loopback port has no synchronous mode
    allowed = {opener == 1 ? QUINTARA_ERROR_UNSUPPORTED : QUINTARA_OK};
  }
  bool known = false;
  for (int code : allowed) known = known || code == result;
  if (!known) std::abort();
  if (prefix != nullptr && (!context->port || context->opened != (result == QUINTARA_OK)))
    std::abort();

  // An opened loopback port has nothing to close and says so.
  const int closed = ClosePort(handle);
  const bool loopback = prefix != nullptr && prefix->prefix == u"VP" && result == QUINTARA_OK;
  if (prefix != nullptr && closed != (loopback ? QUINTARA_ERROR_UNSUPPORTED : QUINTARA_OK))
    std::abort();
  ReleasePrinter(handle);
  return 0;
}
}
