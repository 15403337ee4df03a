// The four printer languages the application serves, one table row each:
// the PAPPL driver a printer of that language gets (its media, resolution,
// darkness and speed ranges), the raw document format it passes through,
// and how a page is sent and the printer's status read with the SDK.
#pragma once

#include <quintara.h>

#include <pappl/pappl.h>

#include <span>
#include <string>
#include <string_view>

#include "bilevel.h"

namespace printer_app {

enum class Language { kEscPos, kTspl, kZpl, kCpcl };

// What a page is printed with, from the job's options.
struct PageSettings {
  int darknessLevel = -1;  // the language's own level (0 .. levels - 1); -1 sends none
  int speed = 0;           // the language's own speed value; 0 sends none
  int widthDots = 0;       // the media, dots
  int lengthDots = 0;
  int widthMm = 0;  // the media rounded to whole millimetres (TSPL SIZE)
  int lengthMm = 0;
  pappl_media_tracking_t tracking = PAPPL_MEDIA_TRACKING_GAP;
};

// What a status query found.
struct StatusReading {
  bool answered = false;        // false: the printer gave no (usable) answer
  pappl_preason_t reasons = 0;  // printer-state-reasons the answer reports
  std::string text;             // the conditions in words ("out of paper"), or "ready"
};

struct LanguageInfo {
  Language id;
  const char* keyword;                 // "escpos": the LANGUAGE of --printer
  const char* driverName;              // PAPPL driver name
  const char* description;             // printer-make-and-model
  const char* rawFormat;               // the MIME type of documents passed through unchanged
  const char* commandSet;              // the IEEE 1284 device ID's CMD
  bool receipt;                        // continuous receipt paper (else labels)
  std::span<const char* const> media;  // PWG media names; the first is the default
  int darknessLevels;                  // how many darkness levels its command takes (0: none)
  int defaultDarknessLevel;
  int minSpeedIps, maxSpeedIps;  // the print-speed range in inches per second (0, 0: none)
  int defaultSpeedIps;           // sent when the job asks for none (0: send none)
  // Sent once before the first page of a raster job, and for each page.
  int (*startJob)(PrinterHandle handle, const PageSettings& settings);
  int (*sendPage)(PrinterHandle handle, const BilevelPage& page, const PageSettings& settings);
  // The printer's status through the SDK's queries for the language.
  StatusReading (*queryStatus)(PrinterHandle handle);
};

// Every language, in the order above.
inline constexpr std::size_t kLanguageCount = 4;
std::span<const LanguageInfo> Languages();
const LanguageInfo* FindLanguageByKeyword(std::string_view keyword);  // any letter case
const LanguageInfo* FindLanguageByDriver(std::string_view driverName);

// The printer resolution of every driver, dots per inch.
inline constexpr int kDpi = 203;

// The reasons under which the printer cannot print (all the device reasons
// but "media-low" and "marker-supply-low").
inline constexpr pappl_preason_t kBlockingReasons =
    PAPPL_PREASON_DEVICE_STATUS & ~(PAPPL_PREASON_MEDIA_LOW | PAPPL_PREASON_MARKER_SUPPLY_LOW);

}  // namespace printer_app
