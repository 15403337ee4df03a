/*
 * Chooses a port class from the start of a port string, attaches a new instance to the printer
 * context and opens it. The three exports check the handle and then the pointer, and pass the
 * string to OpenPortOnHandle inside Guarded. That function looks up the prefix table, whose
 * entries carry a factory and a kind, and swaps ports through the registry.
 */
#include "core/port_dispatch.h"

#include <new>
#include <string>

#include "core/c_boundary.h"
#include "core/handles.h"
#include "core/registry.h"
#include "core/text_convert.h"
#include "ports/device_ports.h"
#include "ports/net_port.h"
#include "ports/virtual_port.h"

namespace quintara {
namespace {

// A failed allocation gives an empty pointer, which OpenPortOnHandle reports as -4.
template <class Port>
std::unique_ptr<PrinterPort> Make() {
  return std::unique_ptr<PrinterPort>(new (std::nothrow) Port());
}

// Tried top to bottom; the first match wins ("COMPUTER" is a COM string).
constexpr PortPrefix kPrefixes[] = {
    {u"USB,", kPortUsbOrVirtual, &Make<UsbPort>},
    {u"NET,", kPortNetwork, &Make<NetPort>},
    {u"BT,", kPortBluetooth, &Make<BluetoothPort>},
    {u"COM", kPortCom, &Make<ComPort>},
    {u"LPT", kPortLpt, &Make<LptPort>},
    {u"VP", kPortUsbOrVirtual, &Make<VirtualPort>},
};

// Changes ASCII letters only, so matching does not depend on the locale. The table's prefixes must
// therefore be in upper case.
char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c; }

}  // namespace

const PortPrefix* MatchPortPrefix(std::u16string_view s) {
  for (const auto& p : kPrefixes) {
    // Keeps the loop below inside the string: "US" cannot match "USB,".
    if (s.size() < p.prefix.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < p.prefix.size() && same; ++i)
      same = AsciiUpper(s[i]) == p.prefix[i];
    if (same) return &p;
  }
  return nullptr;
}

int OpenPortOnHandle(PrinterHandle handle, std::u16string_view portString, bool synchronous) {
  PrinterContext* context = RegistryFind(handle);
  if (context == nullptr) return QUINTARA_ERROR_HANDLE;
  const PortPrefix* prefix = MatchPortPrefix(portString);
  if (prefix == nullptr) return QUINTARA_ERROR_ARGUMENT;  // port, kind and flag untouched
  context->portKind = prefix->kind;
  // Made before the old port is touched, so a failed allocation leaves that port attached and its
  // opened flag unchanged.
  std::unique_ptr<PrinterPort> port = prefix->create();
  if (!port) return QUINTARA_ERROR_NO_MEMORY;
  // A port still attached is closed and destroyed first, so reopening never
  // leaks a socket or a device.
  if (context->port) {
    // The result of this Close is ignored: the old port is detached either way, unlike in
    // CloseContextPort.
    if (context->opened) context->port->Close();
    RegistrySetPort(context, nullptr);
  }
  context->opened = 0;
  port->owner = context;
  RegistrySetPort(context, std::move(port));
  // The port gets the whole string, prefix included. If opening fails it stays attached with
  // opened at 0, and the next open on the handle replaces it.
  int result = synchronous ? context->port->OpenSync(portString) : context->port->Open(portString);
  if (result == QUINTARA_OK) context->opened = 1;
  return result;
}

}  // namespace quintara

using namespace quintara;

extern "C" QUINTARA_API int OpenPort(PrinterHandle handle, const char16_t* port) {
  if (RegistryFind(handle) == nullptr) return QUINTARA_ERROR_HANDLE;
  if (port == nullptr) return QUINTARA_ERROR_ARGUMENT;
  return Guarded([&] { return OpenPortOnHandle(handle, port, false); });
}

extern "C" QUINTARA_API int OpenPortSync(PrinterHandle handle, const char16_t* port) {
  if (RegistryFind(handle) == nullptr) return QUINTARA_ERROR_HANDLE;
  if (port == nullptr) return QUINTARA_ERROR_ARGUMENT;
  return Guarded([&] { return OpenPortOnHandle(handle, port, true); });
}

extern "C" QUINTARA_API int PortOpen(PrinterHandle handle, const char* port) {
  if (RegistryFind(handle) == nullptr) return QUINTARA_ERROR_HANDLE;
  if (port == nullptr) return QUINTARA_ERROR_ARGUMENT;
  // The conversion allocates, so it runs inside Guarded too, and running out of memory becomes a
  // result code.
  return Guarded([&] {
    std::u16string wide = Utf8ToWide(port);
    return OpenPortOnHandle(handle, wide, false);
  });
}
