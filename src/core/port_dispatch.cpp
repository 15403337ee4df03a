#include "core/port_dispatch.h"

#include <new>
#include <string>

#include "base/text_convert.h"
#include "core/c_boundary.h"
#include "core/registry.h"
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
    {u"USB,", kPortKindUsb, &Make<UsbPort>},
    {u"NET,", kPortKindNet, &Make<NetPort>},
    {u"BT,", kPortKindBluetooth, &Make<BluetoothPort>},
    {u"COM", kPortKindCom, &Make<ComPort>},
    {u"LPT", kPortKindLpt, &Make<LptPort>},
    {u"VP", kPortKindUsb, &Make<VirtualPort>},
};

char16_t AsciiUpper(char16_t c) {
  return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c;
}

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
  const PortPrefix* prefix = MatchPortPrefix(portString);
  if (prefix == nullptr) {  // port, kind and flag untouched
    return RegistryFind(handle) != nullptr ? QUINTARA_ERROR_ARGUMENT : QUINTARA_ERROR_HANDLE;
  }
  std::uint64_t serial = 0;
  if (!RegistrySetKind(handle, prefix->kind, &serial)) return QUINTARA_ERROR_HANDLE;
  std::unique_ptr<PrinterPort> created = prefix->create();
  if (!created) return QUINTARA_ERROR_NO_MEMORY;
  std::shared_ptr<PrinterPort> port(std::move(created));
  // A port still attached is closed and destroyed first, so reopening never
  // leaks a socket or a device.
  if (!RegistryDropPort(handle, serial)) return QUINTARA_ERROR_HANDLE;
  // Opened before it is attached: no call reaches a port half-opened. A
  // port whose open failed is attached all the same (its writes fail).
  const int result =
      Guarded([&] { return synchronous ? port->OpenSync(portString) : port->Open(portString); });
  if (!RegistryAttach(handle, serial, std::move(port), result == QUINTARA_OK))
    return QUINTARA_ERROR_HANDLE;  // released (or opened again) on another thread meanwhile
  return result;
}

}  // namespace quintara

using namespace quintara;

extern "C" QUINTARA_API int OpenPort(PrinterHandle handle, const char16_t* port) {
  return WithHandle(handle, {port}, [&] { return OpenPortOnHandle(handle, port, false); });
}

extern "C" QUINTARA_API int OpenPortSync(PrinterHandle handle, const char16_t* port) {
  return WithHandle(handle, {port}, [&] { return OpenPortOnHandle(handle, port, true); });
}

extern "C" QUINTARA_API int PortOpen(PrinterHandle handle, const char* port) {
  return WithHandle(handle, {port}, [&] {
    const std::u16string wide = Utf8ToWide(port);
    return OpenPortOnHandle(handle, wide, false);
  });
}
