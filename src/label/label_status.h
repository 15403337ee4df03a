// The label status exchange shared by the CPCL / ZPL and the TSPL status
// queries: request, drain, request again, wait, one read.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "core/lease.h"
#include "quintara.h"

namespace quintara {

// CPCL / ZPL status: the second byte, or the only byte of a one-byte reply.
// Pure and bounded: looks only at the bytes received.
std::optional<int> LabelStatusFromReply(std::span<const std::uint8_t> reply);

using StatusPicker = std::optional<int> (*)(std::span<const std::uint8_t> reply);

// Runs the exchange on the leased port and stores the byte `pick` chooses in
// *status. A failed second request returns its result; no reply (or a port
// closed on another thread during the wait) gives -11, *status untouched.
int LabelStatusExchange(Lease& port, int* status, std::chrono::milliseconds wait,
                        StatusPicker pick);

}  // namespace quintara
