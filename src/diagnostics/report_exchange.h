// The diagnostic report exchange of label printers: an opening that names
// the interface and asks the printer to echo WSTART, a report request that
// ends with an echo of WEND, and the collection of the reply in between.
#pragma once

#include <string>
#include <string_view>

#include "core/exchange.h"
#include "core/lease.h"
#include "quintara.h"

namespace quintara {

// "USB" (also for the loopback port), "NET", "COM", "LPT", "BT" by port
// kind; nullptr for a kind outside the table.
const char* InterfaceName(int portKind);

// "DIGNOSTIC DIGREPORT <keyword>\r\nOUT \"WEND\"\r\n" (the printer's spelling).
std::string ReportRequest(std::string_view keyword);

// Sends OUT "WSTART" and the interface line of the handle's port kind. The
// result of the write is not used: the report request that follows decides
// the outcome.
void BeginDiagnosticReport(Lease& port);

// Reads the reply of a report request, at most ten port reads, into a reply
// buffer of 100 bytes. When the held bytes end with the end marker, copies
// the value (if the frame gives a usable one) to `value`, without a
// terminator, and returns 0; otherwise prints one diagnostic line with the
// bytes held and returns -11. `value` must hold 100 bytes.
int ReadAndParse(ReplyReader& reader, char* value);

// The whole report query on the leased port: opening, request (its failure
// is returned), reply.
int DiagnosticReport(Lease& port, std::string_view keyword, char* value);

}  // namespace quintara
