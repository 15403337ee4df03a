// ZPL formats, fonts and text fields.
#include "base/text_convert.h"
#include "core/c_boundary.h"
#include "zpl/zpl_field.h"

using namespace quintara;
using namespace quintara::zpl;

namespace {

// "^A" with the font name, the orientation letter, the character height and
// then the width (the parameters give the width first).
std::string FontCommand(char font, char letter, int width, int height) {
  // Width 20 and height 30 with font '0' and letter N give "^A0N,30,20".
  return FormatString("^A%c%c,%d,%d\r\n", font, letter, height, width);
}

}  // namespace

extern "C" QUINTARA_API int ZPL_StartFormat(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, "^XA\r\n"); });
}

extern "C" QUINTARA_API int ZPL_EndFormat(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, "^XZ\r\n"); });
}

extern "C" QUINTARA_API int ZPL_FieldHexadecimalIndicator(PrinterHandle handle, int indicator) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^FH%c\r\n", CharArg(indicator))));
  });
}

extern "C" QUINTARA_API int ZPL_SetUserFontName(PrinterHandle handle, const char16_t* name,
                                                int letter) {
  return WithPort(handle, {name}, [&](Lease& port) {
    // The letter goes first although it is the second parameter.
    return Send(port, CommandPiece(
                          FormatString("^CW%c,%s\r\n", CharArg(letter), WideToAnsi(name).c_str())));
  });
}

extern "C" QUINTARA_API int ZPL_Text(PrinterHandle handle, int x, int y, int font, int orientation,
                                     int width, int height, const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    Field field(port, x, y);
    const std::optional<char> name = ZplFont(font);
    if (!name) return field.Refuse(QUINTARA_ERROR_ARGUMENT);
    return field.Command(FontCommand(*name, OrientationLetter(orientation), width, height))
        .Finish(data);
  });
}

extern "C" QUINTARA_API int ZPL_ScalableFontText(PrinterHandle handle, int x, int y, int font,
                                                 int orientation, int width, int height,
                                                 const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    return Field(port, x, y)
        .Command(FontCommand(static_cast<char>(CharArg(font)), OrientationLetter(orientation),
                             width, height))
        .Finish(data);
  });
}

extern "C" QUINTARA_API int ZPL_Text_Block(PrinterHandle handle, int x, int y, int font,
                                           int orientation, int width, int height, int blockWidth,
                                           int blockHeight, const char16_t* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    Field field(port, x, y);
    const std::optional<char> name = ZplFont(font);
    if (!name) return field.Refuse(QUINTARA_ERROR_ARGUMENT);
    const char letter = OrientationLetter(orientation);
    return field.Command(FontCommand(*name, letter, width, height))
        .Command(FormatString("^TB%c,%d,%d\r\n", letter, blockWidth, blockHeight))
        .Finish(data);
  });
}
