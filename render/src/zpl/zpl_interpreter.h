// The ZPL interpreter behind the common renderer interface.
#pragma once

#include <cstdint>
#include <span>

#include "core/session.h"

namespace quintara::render {

// Draws every page of the job into the session, noting what it skips.
void RenderZpl(std::span<const std::uint8_t> job, Session& session);

}  // namespace quintara::render
