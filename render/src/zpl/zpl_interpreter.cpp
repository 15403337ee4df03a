#include "zpl/zpl_interpreter.h"

namespace quintara::render {

// The ZPL interpreter is being written; until then a job is noted, not drawn.
void RenderZpl(std::span<const std::uint8_t>, Session& session) {
  session.Note(0, "job", "ZPL is not drawn by this build yet");
}

}  // namespace quintara::render
