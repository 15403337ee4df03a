#include "languages.h"

#include <strings.h>

#include "languages/names.h"
#include "page_output.h"
#include "printer_status.h"

namespace printer_app {
namespace {

using quintara::languages::kCpclNames;
using quintara::languages::kEscPosNames;
using quintara::languages::kTsplNames;
using quintara::languages::kZplNames;

// Receipts: 80 and 58 mm paper; the length is the most one page holds
// (a receipt is cut after its last printed row).
constexpr const char* kReceiptMedia[] = {"om_80mm-receipt_80x297mm", "om_58mm-receipt_58x297mm"};
// Labels: 4 x 6 inches first, then the common smaller stock.
constexpr const char* kLabelMedia[] = {
    "na_index-4x6_4x6in",
    "oe_4x8-label_4x8in",
    "oe_4x4-label_4x4in",
    "oe_4x3-label_4x3in",
    "oe_4x2-label_4x2in",
    "oe_3x2-label_3x2in",
    "oe_2-25x1-25-label_2.25x1.25in",
    "oe_2x1-label_2x1in",
};

// ESC/POS: density -6 .. +6 (GS ( K fn 49), no speed.
// TSPL: DENSITY 0-15 (8 is usual), SPEED 2-6 inches a second.
// ZPL: ~SD 0-30 (15 is usual), ^PR 2-12 inches a second, sent when asked.
// CPCL: CONTRAST 0-3 (0 is normal), SPEED 1-5, sent when asked.
const LanguageInfo kLanguages[] = {
    {Language::kEscPos, kEscPosNames.keyword, "quintara_escpos", "Quintara ESC/POS receipt printer",
     "application/vnd.quintara-escpos", kEscPosNames.title, true, kReceiptMedia,
     kEscPosDensityLevels, kEscPosStandardDensity, 0, 0, 0, EscPosStartJob, EscPosSendPage,
     EscPosStatus},
    {Language::kTspl, kTsplNames.keyword, "quintara_tspl", "Quintara TSPL label printer",
     "application/vnd.quintara-tspl", kTsplNames.title, false, kLabelMedia, 16, 8, 2, 6, 4,
     NoJobStart, TsplSendPage, TsplStatus},
    {Language::kZpl, kZplNames.keyword, "quintara_zpl", "Quintara ZPL label printer",
     "application/vnd.quintara-zpl", kZplNames.title, false, kLabelMedia, 31, 15, 2, 12, 0,
     NoJobStart, ZplSendPage, ZplStatus},
    {Language::kCpcl, kCpclNames.keyword, "quintara_cpcl", "Quintara CPCL label printer",
     "application/vnd.quintara-cpcl", kCpclNames.title, false, kLabelMedia, 4, 0, 1, 5, 0,
     NoJobStart, CpclSendPage, CpclStatus},
};

static_assert(std::size(kLanguages) == kLanguageCount);

}  // namespace

std::span<const LanguageInfo> Languages() {
  return kLanguages;
}

const LanguageInfo* FindLanguageByKeyword(std::string_view keyword) {
  for (const LanguageInfo& l : kLanguages) {
    if (keyword.size() == std::string_view(l.keyword).size() &&
        strncasecmp(keyword.data(), l.keyword, keyword.size()) == 0) {
      return &l;
    }
  }
  return nullptr;
}

const LanguageInfo* FindLanguageByDriver(std::string_view driverName) {
  for (const LanguageInfo& l : kLanguages) {
    if (driverName == l.driverName) return &l;
  }
  return nullptr;
}

}  // namespace printer_app
