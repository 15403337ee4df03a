// The commands for the printer itself rather than the paper: status
// requests, the drawer, panel, density and macro settings, the black mark
// and firmware frames. Nothing of them is drawn; each is listed.
#include "escpos/escpos_command_table.h"
#include "languages/escpos_status.h"

namespace quintara::render::escpos {
namespace {

using namespace keys;

// DLE EOT n: the kind of status asked for, by its name.
std::string StatusRequest(Context&, const Piece& command) {
  const int n = command.B(2);
  if (command.B(1) == 0x04)
    for (const auto& kind : languages::escpos::kStatusKindRows)
      if (kind.kind == n) return std::string(kind.name) + Num(" request", n);
  return Num("status request", n);
}

// GS r n: the paper sensors' or the drawer's status.
std::string SensorStatusRequest(Context&, const Piece& command) {
  const int n = command.B(2);
  return n == 1 || n == 49   ? "paper sensor status request"
         : n == 2 || n == 50 ? "drawer status request"
                             : Num("status request", n);
}
std::string StatusName(const Piece& command) {
  return command.B(1) == 0x04 ? "DLE EOT" : "DLE ENQ";
}

std::string RealTimeFunction(Context&, const Piece& command) {
  return Num("real-time function", command.B(2));
}

std::string Peripheral(Context&, const Piece& command) {
  return Num("peripheral", command.B(2));
}

std::string Unidirectional(Context&, const Piece& command) {
  return Num("unidirectional printing", command.B(2));
}

std::string ParenthesisedName(const Piece& command) {
  return std::string("GS ( ") + static_cast<char>(command.B(2));
}

std::string BlackMarkDetection(Context&, const Piece& command) {
  return std::string("detection ") + (command.B(7) == 0x44 ? "on" : "off");
}

std::string BlackMarkLength(Context&, const Piece& command) {
  return command.B(3) == 0x81 ? Num("distance", command.Word(7)) : Num("height", command.Word(7));
}

// Stage 2 is the data header: the rest of the job is firmware.
bool FirmwareData(const Piece& command) {
  return command.B(7) == 0x02;
}
std::string FirmwareName(const Piece& command) {
  return FirmwareData(command) ? "firmware data" : "firmware frame";
}
std::string Firmware(Context&, const Piece& command) {
  if (FirmwareData(command)) return std::to_string(command.length) + " bytes";
  return Num("stage", command.B(7));
}

// clang-format off
const CommandRow kRows[] = {
    {D(0x04), nullptr, Kind::kQuery, StatusRequest, "", StatusName},
    {D(0x05), nullptr, Kind::kQuery, StatusRequest, "", StatusName},
    {{kEsc, '!', kLabelStatusForm}, "label status", Kind::kQuery, nullptr,
     "label printer status request"},
    {D(0x14), "DLE DC4", Kind::kNotDrawn, RealTimeFunction},
    {E('='), nullptr, Kind::kSetting, Peripheral},
    {E('U'), nullptr, Kind::kNotDrawn, Unidirectional},
    {E('c'), nullptr, Kind::kNotDrawn, nullptr, "panel and sensor settings"},
    {E('p'), nullptr, Kind::kNotDrawn, nullptr, "cash drawer pulse"},
    {E('u'), nullptr, Kind::kQuery, nullptr, "peripheral status request"},
    {E('v'), nullptr, Kind::kQuery, nullptr, "paper status request"},
    {G('I'), nullptr, Kind::kQuery, nullptr, "printer ID request"},
    {G('a'), nullptr, Kind::kQuery, nullptr, "automatic status back"},
    {G('r'), nullptr, Kind::kQuery, SensorStatusRequest},
    {G('b'), nullptr, Kind::kNotDrawn, nullptr, "smoothing"},
    {G('E'), nullptr, Kind::kNotDrawn, nullptr, "print density"},
    {G('z'), nullptr, Kind::kNotDrawn, nullptr, "online recovery"},
    {G(kFf), nullptr, Kind::kNotDrawn, nullptr, "feed to the black mark"},
    {G(':'), nullptr, Kind::kNotDrawn, nullptr, "macro definition"},
    {G('^'), nullptr, Kind::kNotDrawn, nullptr, "macro run"},
    // The GS ( functions without a row of their own.
    {G('('), nullptr, Kind::kNotDrawn, nullptr, "setting", ParenthesisedName},
    {Frame('g'), "US ESC US g", Kind::kNotDrawn, nullptr, "self-test page (not drawn)"},
    {Frame(0x80), "black mark", Kind::kNotDrawn, BlackMarkDetection},
    {Frame(0x81), "black mark", Kind::kNotDrawn, BlackMarkLength},
    {Frame(0x82), "black mark", Kind::kNotDrawn, BlackMarkLength},
    {Frame(0x00), "firmware frame", Kind::kNotDrawn, Firmware, "", FirmwareName},
};
// clang-format on

}  // namespace

std::span<const CommandRow> PrinterCommands() {
  return kRows;
}

}  // namespace quintara::render::escpos
