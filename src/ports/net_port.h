// TCP port for network printers ("NET,address[,port]").
#pragma once

#include "ports/unsupported_port.h"

namespace quintara {

class NetPort final : public UnsupportedPort {};

}  // namespace quintara
