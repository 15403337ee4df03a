// The record behind a printer handle.
#pragma once

#include <memory>

#include "ports/printer_port.h"

// Port kinds as stored in the context (and named "USB", "NET", "COM", "LPT", "BT").
enum PortKind : int {
  kPortUsbOrVirtual = 0,
  kPortNetwork = 1,
  kPortCom = 2,
  kPortLpt = 3,
  kPortBluetooth = 4,
};

struct PrinterContext {
  static constexpr int kModelCapacity = 50;  // code units, terminator included

  char16_t model[kModelCapacity] = {};
  std::unique_ptr<quintara::PrinterPort> port;  // none until a port string is opened
  int portKind = kPortUsbOrVirtual;  // set when a prefix is recognised, never reset
  int opened = 0;                     // 1 once the attached port's open returned 0
};
