// The emulator's log: one line per event on standard error, and the forms
// in which text that came from a peer appears in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emulator {

// Writes one line to standard error in a single write; lines from several
// threads never interleave. Any byte below 0x20 or 0x7F in `line` is written
// as \xNN, so a line stays one line whatever it holds.
void LogLine(const std::string& line);
// Several lines in one write, so they stay together in the log.
void LogLines(const std::vector<std::string>& lines);

// Peer text in double quotes: printable ASCII as it is, \" and \\ for those
// two, \n \r \t, and \xNN for every other byte (line ends, terminal escapes,
// bytes above 0x7E).
std::string Quoted(std::string_view text);
// The same escapes without the quotes, for text that is not peer text alone
// (a line built by the renderer that names the job's commands).
std::string Escaped(std::string_view text);

}  // namespace emulator
