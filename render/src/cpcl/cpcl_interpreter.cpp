#include "cpcl/cpcl_interpreter.h"

namespace quintara::render {

// The CPCL interpreter is being written; until then a job is noted, not drawn.
void RenderCpcl(std::span<const std::uint8_t>, Session& session) {
  session.Note(0, "job", "CPCL is not drawn by this build yet");
}

}  // namespace quintara::render
