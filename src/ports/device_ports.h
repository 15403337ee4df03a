// The device port classes: USB printers, serial and parallel ports, and the
// Bluetooth port, whose operations are all unsupported.
#pragma once

#include "ports/com_port.h"
#include "ports/lpt_port.h"
#include "ports/unsupported_port.h"
#include "ports/usb_port.h"
