/*
 * Asks a printer for its status in its own language and turns the answer into IPP state reasons
 * and a short text. ReadPrinterStatus opens the port and calls the language's query; each query
 * matches the reply against a table, collects the matches with Add and ends in Finished, or in
 * NoAnswer when the reply is missing or unusable. The tables decide what a condition means to IPP,
 * so a new condition needs an entry there. The handle is used for one reading only, and nothing is
 * kept between readings.
 */
#include "printer_status.h"

#include <strings.h>

#include <vector>

#include "common/host_status.h"
#include "languages/escpos_status.h"

namespace printer_app {
namespace {

namespace receipt = quintara::languages::escpos;

// A condition a status byte reports with the bits in `mask`.
struct Condition {
  int mask;
  // May hold several reasons at once, as kOutOfPaper does.
  pappl_preason_t reasons;
  const char* words;
};

constexpr pappl_preason_t kOutOfPaper = PAPPL_PREASON_MEDIA_EMPTY | PAPPL_PREASON_MEDIA_NEEDED;

// The receipt conditions the printer reports, each read from its DLE EOT n
// (the kinds asked in order of n).
struct ReceiptCondition {
  // The status kind, bit mask and wording come from StatusBitOf, so only the IPP meaning is kept
  // here.
  receipt::Condition what;
  pappl_preason_t reasons;
};
const ReceiptCondition kReceiptConditions[] = {
    {receipt::Condition::kOffLine, PAPPL_PREASON_OFFLINE},
    {receipt::Condition::kCoverOpen, PAPPL_PREASON_COVER_OPEN},
    {receipt::Condition::kStoppedOutOfPaper, kOutOfPaper},
    {receipt::Condition::kError, PAPPL_PREASON_OTHER},
    {receipt::Condition::kPaperNearEnd, PAPPL_PREASON_MEDIA_LOW},
    {receipt::Condition::kPaperOut, kOutOfPaper},
};

// The label status byte of TSPL and CPCL printers.
const Condition kLabelConditions[] = {
    {0x01, PAPPL_PREASON_COVER_OPEN, "print head open"},
    {0x02, PAPPL_PREASON_MEDIA_JAM, "paper jam"},
    {0x04, kOutOfPaper, "out of paper"},
    {0x08, PAPPL_PREASON_MARKER_SUPPLY_EMPTY, "out of ribbon"},
    {0x10, PAPPL_PREASON_OFFLINE, "paused"},
    {0x80, PAPPL_PREASON_OTHER, "error"},
};

// Merges a condition into the reading. Words already in the text are not added again, so paper
// reported out by two status bytes is named once.
void Add(StatusReading& reading, pappl_preason_t reasons, const char* words) {
  reading.reasons |= reasons;
  if (reading.text.find(words) == std::string::npos) {
    reading.text += (reading.text.empty() ? "" : ", ") + std::string(words);
  }
}

// Bits that no entry covers add nothing: a byte of 0x20 alone leaves the reading empty, and it
// ends as "ready".
void Apply(StatusReading& reading, int byte, const Condition* begin, const Condition* end) {
  for (const Condition* c = begin; c != end; ++c) {
    if (byte & c->mask) Add(reading, c->reasons, c->words);
  }
}

// The answered flag stays false, and conditions gathered before the failure are dropped, since
// this is a new reading.
StatusReading NoAnswer(const char* why) {
  StatusReading reading;
  reading.reasons = PAPPL_PREASON_OFFLINE;
  reading.text = why;
  return reading;
}

// Marks the reading as answered; an empty text means that no condition was found.
StatusReading Finished(StatusReading reading) {
  reading.answered = true;
  if (reading.text.empty()) reading.text = "ready";
  return reading;
}

// A byte of 0x05 gives "print head open, out of paper" with the reasons of both; 0 gives "ready".
StatusReading LabelStatus(int (*query)(PrinterHandle, int*), PrinterHandle handle) {
  int byte = 0;
  if (query(handle, &byte) != QUINTARA_OK) return NoAnswer("no answer to the status query");
  StatusReading reading;
  Apply(reading, byte, std::begin(kLabelConditions), std::end(kLabelConditions));
  return Finished(reading);
}

// What each condition of the ZPL host status means to IPP (a condition
// not listed, such as a full receive buffer, stops nothing).
struct HostCondition {
  quintara::languages::zpl::Status what;
  pappl_preason_t reasons;
};
constexpr HostCondition kHostConditions[] = {
    {quintara::languages::zpl::Status::kPaperOut, kOutOfPaper},
    {quintara::languages::zpl::Status::kPaused, PAPPL_PREASON_OFFLINE},
    {quintara::languages::zpl::Status::kRamCorrupt, PAPPL_PREASON_OTHER},
    {quintara::languages::zpl::Status::kUnderTemperature, PAPPL_PREASON_OTHER},
    {quintara::languages::zpl::Status::kOverTemperature, PAPPL_PREASON_OTHER},
    {quintara::languages::zpl::Status::kHeadUp, PAPPL_PREASON_COVER_OPEN},
    {quintara::languages::zpl::Status::kRibbonOut, PAPPL_PREASON_MARKER_SUPPLY_EMPTY},
};

}  // namespace

StatusReading EscPosStatus(PrinterHandle handle) {
  StatusReading reading;
  // Sends at most one query for each kind, and none for a kind that no table entry uses.
  for (int kind = 1; kind <= receipt::kStatusKinds; ++kind) {
    bool asked = false;
    // Carries the kind into GetPrinterState and the status byte out of it.
    int byte = kind;
    for (const ReceiptCondition& condition : kReceiptConditions) {
      const receipt::StatusBit& bit = receipt::StatusBitOf(condition.what);
      if (bit.kind != kind) continue;
      if (!asked) {
        if (GetPrinterState(handle, &byte) != QUINTARA_OK)
          return NoAnswer("no answer to the status query");
        // One unusable byte ends the whole reading, even if earlier kinds were answered, so a
        // partial result is never passed off as complete.
        if (!receipt::IsStatusByte(byte))
          return NoAnswer("the answer to the status query is no status byte");
        asked = true;
      }
      if (byte & bit.mask) Add(reading, condition.reasons, bit.set);
    }
  }
  return Finished(reading);
}

StatusReading TsplStatus(PrinterHandle handle) {
  return LabelStatus(TSPL_GetPrinterStatus, handle);
}

StatusReading CpclStatus(PrinterHandle handle) {
  return LabelStatus(CPCL_GetPrinterStatus, handle);
}

StatusReading ZplStatus(PrinterHandle handle) {
  std::uint8_t reply[200] = {};  // the most ZPL_HostStatusReturn reads
  const int count = ZPL_HostStatusReturn(handle, reply);
  // A count of 0 or less is parsed as an empty reply, so a negative one never turns into a huge
  // length.
  const quintara::tools::HostStatus status =
      quintara::tools::ParseHostStatus(reply, count > 0 ? static_cast<std::size_t>(count) : 0);
  if (!status.valid) {
    return NoAnswer(count > 0 ? "the answer to the host status query is incomplete"
                              : "no answer to the host status query");
  }
  StatusReading reading;
  // A condition without an entry in kHostConditions adds neither reason nor words; a reply with
  // only such conditions reads as "ready".
  for (const quintara::languages::zpl::StatusField* condition : status.conditions)
    for (const HostCondition& meaning : kHostConditions)
      if (meaning.what == condition->what) Add(reading, meaning.reasons, condition->name);
  return Finished(reading);
}

bool IsWriteOnlyPort(const std::string& port) {
  // Only the first three letters count, in any letter case: "lpt1" and "LPT/path" both match.
  return strncasecmp(port.c_str(), "LPT", 3) == 0;
}

// A write-only port returns before a handle is made. After that, both the failed open and the
// query reach the one release at the end.
StatusReading ReadPrinterStatus(const LanguageInfo& language, const std::string& port) {
  if (IsWriteOnlyPort(port)) return Finished(StatusReading{});
  PrinterHandle handle = nullptr;
  if (PrinterCreator(&handle, "quintara-printer-app") != QUINTARA_OK || handle == nullptr) {
    return NoAnswer("out of memory for a printer handle");
  }
  StatusReading reading;
  if (const int rc = PortOpen(handle, port.c_str()); rc != QUINTARA_OK) {
    reading = NoAnswer("the port does not open");
    // The SDK's text for the code is added in brackets, so that the reader sees why the open
    // failed.
    reading.text += std::string(" (") + GetResultText(rc) + ")";
  } else {
    reading = language.queryStatus(handle);
  }
  ReleasePrinter(handle);
  return reading;
}

}  // namespace printer_app
