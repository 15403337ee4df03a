// TSPL text and text blocks: a head that opens the quotes, the caller's
// content as it is (no escaping, any length), then the closing quote.
#include "core/c_boundary.h"
#include "core/transfer.h"
#include "tspl/tspl_commands.h"

using namespace quintara;
using namespace quintara::tspl;

extern "C" QUINTARA_API int TSPL_Text(PrinterHandle handle, int x, int y, const char* font,
                                      const char* content, int rotation, int xMultiplier,
                                      int yMultiplier, int alignment) {
  return WithPort(handle, {content}, [&](Lease& port) {
    const auto head =
        Format<kTextHead>(x, y, font, TextRotation(rotation), xMultiplier, yMultiplier, alignment);
    return Send(port, head, content, kCloseQuote);
  });
}

extern "C" QUINTARA_API int TSPL_Block(PrinterHandle handle, int x, int y, int width, int height,
                                       const char* font, const char* content, int rotation,
                                       int xMultiplier, int yMultiplier, int alignment) {
  return WithPort(handle, {content}, [&](Lease& port) {
    LineOf<kBlockHead> head;
    if (const std::optional<int> degrees = Lookup(kRotations, rotation))
      head = Format<kBlockHead>(x, y, width, height, font, *degrees, xMultiplier, yMultiplier,
                                alignment);
    return Send(port, head, content, kCloseQuote);
  });
}
