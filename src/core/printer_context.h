// The record behind a printer handle.
#pragma once

#include <cstdint>
#include <memory>

#include "ports/printer_port.h"

namespace quintara {
// What a handle remembers about receipt text (its declared code tables and
// the one the printer has selected); defined by the ESC/POS exports.
struct ReceiptText;
}  // namespace quintara

// Port kinds as stored in the context, each the interface a report names
// ("USB", "NET", "COM", "LPT", "BT"). A virtual port (VP) reports itself as
// USB, and so does a handle that has opened no port yet.
enum PortKind : int {
  kPortKindUsb = 0,
  kPortKindNet = 1,
  kPortKindCom = 2,
  kPortKindLpt = 3,
  kPortKindBluetooth = 4,
};

struct PrinterContext {
  static constexpr int kModelCapacity = 50;  // code units, terminator included

  char16_t model[kModelCapacity] = {};
  // None until a port string is opened. Every call holds a share of it (a
  // lease) for its whole length, so a port that ClosePort or ReleasePrinter
  // takes off on another thread lives until the last such call has
  // returned. Set and reset only under the registry's lock, which taking a
  // lease takes too.
  std::shared_ptr<quintara::PrinterPort> port;
  int portKind = kPortKindUsb;  // set when a prefix is recognised, never reset
  int opened = 0;               // 1 once the attached port's open returned 0

  // Made on the first receipt text call that needs it; handed out under the
  // registry's lock as a share, so a call keeps it while the handle goes.
  std::shared_ptr<quintara::ReceiptText> receiptText;

  // Kept by the registry, under its lock:
  std::uint64_t serial = 0;  // this registration's number, never given twice
  bool closing = false;      // a ClosePort (or ReleasePrinter) is closing the port
};
