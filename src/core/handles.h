// Internal helpers shared by the handle and port-opening functions.
#pragma once

#include "core/printer_context.h"

namespace quintara {

// Closes and destroys the context's port as ClosePort does: -2 without a
// port, 0 when it was never opened (it stays attached), the port's own code
// when its Close fails (it stays attached and opened).
int CloseContextPort(PrinterContext* context);

}  // namespace quintara
