/*
 * Turns a 1-bit page into the commands of one printer language and writes them to an open printer
 * handle. Each sender mixes SDK calls with bytes it builds itself, chained through Steps, so that
 * nothing more is sent once a step fails and the caller gets that step's code. ESC/POS sets its
 * density once at the start of the job, while the label senders pass darkness and speed again with
 * each page. Nothing is kept between calls: all input comes from the handle, the page and the
 * settings.
 */
#include "page_output.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace printer_app {
namespace {

// Stops at the first failed step and keeps its code.
class Steps {
 public:
  // The step runs inside this call or not at all, so lambdas may capture locals by reference.
  template <typename F>
  Steps& Then(F&& step) {
    if (rc_ == QUINTARA_OK) rc_ = step();
    return *this;
  }
  Steps& Write(PrinterHandle handle, const void* data, std::size_t length) {
    return Then([&] { return WriteData(handle, data, static_cast<int>(length)); });
  }
  Steps& Write(PrinterHandle handle, const std::string& text) {
    return Write(handle, text.data(), text.size());
  }
  int rc() const { return rc_; }

 private:
  int rc_ = QUINTARA_OK;
};

// The format must take exactly three %zu values. The text is cut at 95 characters; the ^GFB header
// needs at most 74, even with three 20-digit numbers.
std::string Format(const char* format, std::size_t a, std::size_t b, std::size_t c) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

constexpr int kBandRows = 24;  // GS v 0 bands, as PrintImage sends them

}  // namespace

// Fills the startJob slot of the three label languages, so that the slot is never null.
int NoJobStart(PrinterHandle, const PageSettings&) {
  return QUINTARA_OK;
}

int EscPosStartJob(PrinterHandle handle, const PageSettings& settings) {
  Steps steps;
  steps.Then([&] { return PrinterInitialize(handle); });
  // Levels 0 to 12 become -6 to +6: level 3 gives -3, sent as 0xFD. Level -1 (none asked) and the
  // standard level send nothing.
  if (settings.darknessLevel >= 0 && settings.darknessLevel != kEscPosStandardDensity) {
    // GS ( K pL pH fn n: fn 49 selects the print density, n -6 .. +6 as a byte.
    const std::uint8_t density[] = {
        0x1D,
        0x28,
        0x4B,
        0x02,
        0x00,
        0x31,
        static_cast<std::uint8_t>(settings.darknessLevel - kEscPosStandardDensity)};
    steps.Write(handle, density, sizeof density);
  }
  return steps.rc();
}

int EscPosSendPage(PrinterHandle handle, const BilevelPage& page, const PageSettings&) {
  // A receipt is as long as what it prints: blank paper above and below is not fed.
  const BilevelPage receipt = TrimBlankRows(page);
  // A page with nothing on it feeds no paper and makes no cut.
  if (receipt.height == 0) return QUINTARA_OK;
  const std::size_t stride = receipt.Stride();
  Steps steps;
  // The last band takes what is left: 1000 rows make 41 bands of 24 and one of 16.
  for (int y = 0; y < receipt.height; y += kBandRows) {
    const int rows = std::min(kBandRows, receipt.height - y);
    // GS v 0 m xL xH yL yH: normal size, bytes per row, rows.
    const std::uint8_t head[] = {0x1D,
                                 0x76,
                                 0x30,
                                 0x00,
                                 static_cast<std::uint8_t>(stride & 0xFF),
                                 static_cast<std::uint8_t>(stride >> 8),
                                 static_cast<std::uint8_t>(rows & 0xFF),
                                 static_cast<std::uint8_t>(rows >> 8)};
    // One write covers the whole band from its first row, which relies on the rows lying in memory
    // one after another, stride bytes apart.
    steps.Write(handle, head, sizeof head)
        .Write(handle, receipt.Row(y), stride * static_cast<std::size_t>(rows));
  }
  // GS V 66 0: feed to the cutter, then cut.
  return steps.Then([&] { return CutPaperWithDistance(handle, 0); }).rc();
}

int ZplSendPage(PrinterHandle handle, const BilevelPage& page, const PageSettings& settings) {
  const std::size_t stride = page.Stride();
  const std::size_t total = stride * static_cast<std::size_t>(page.height);
  // The letters are the ^MN modes; gap tracking, and any value other than continuous or mark,
  // falls to 'W'.
  const int tracking = settings.tracking == PAPPL_MEDIA_TRACKING_CONTINUOUS ? 'N'
                       : settings.tracking == PAPPL_MEDIA_TRACKING_MARK     ? 'M'
                                                                            : 'W';
  Steps steps;
  // Darkness goes out before the format is opened; the other settings belong inside it.
  if (settings.darknessLevel >= 0)
    steps.Then([&] { return ZPL_SetPrintDarkness(handle, settings.darknessLevel); });
  steps.Then([&] { return ZPL_StartFormat(handle); })
      .Then([&] { return ZPL_SetPrintWidth(handle, page.width); })
      .Then([&] { return ZPL_SetLabelLength(handle, page.height); })
      .Then([&] { return ZPL_SetLabelHome(handle, 0, 0); })
      .Then([&] { return ZPL_SetMediaTracking(handle, tracking, 0); });
  if (settings.speed > 0) {
    steps.Then(
        [&] { return ZPL_SetPrintRate(handle, settings.speed, settings.speed, settings.speed); });
  }
  // ^GFB as ZPL_PrintImage sends it: binary rows, 1 for dark, whole bytes.
  return steps.Write(handle, Format("^FO0,0^GFB,%zu,%zu,%zu,", total, total, stride))
      .Write(handle, page.bits.data(), total)
      .Write(handle, std::string("^FS\r\n"))
      .Then([&] { return ZPL_EndFormat(handle); })
      .rc();
}

int TsplSendPage(PrinterHandle handle, const BilevelPage& page, const PageSettings& settings) {
  // BITMAP prints a 0 bit: the page inverted, the bits past its width blank.
  std::vector<std::uint8_t> raster(page.bits.size());
  std::transform(page.bits.begin(), page.bits.end(), raster.begin(),
                 [](std::uint8_t b) { return static_cast<std::uint8_t>(~b); });
  const std::size_t stride = page.Stride();
  // A width of 812 dots in 102 bytes leaves 816 - 812 = 4 spare bits, so pad is 0x0F and the low
  // four bits of each row's last byte are set to 1, which prints nothing. The mask covers one
  // byte, so it relies on a stride with fewer than 8 spare bits.
  if (const int spare = static_cast<int>(stride * 8) - page.width; spare > 0) {
    const auto pad = static_cast<std::uint8_t>((1u << spare) - 1);
    for (int y = 0; y < page.height; ++y)
      raster[static_cast<std::size_t>(y) * stride + stride - 1] |= pad;
  }
  // Gap (1) or black mark (0) sensing, 3 mm between labels; continuous
  // paper has a gap of 0.
  const bool mark = settings.tracking == PAPPL_MEDIA_TRACKING_MARK;
  const int gapMm = settings.tracking == PAPPL_MEDIA_TRACKING_CONTINUOUS ? 0 : 3;
  // The buffer is cleared before the bitmap is drawn, so that nothing of an earlier label is
  // printed with it. The line end after the bitmap data closes that command before the print
  // command.
  return Steps()
      .Then([&] {
        // Speed and darkness are arguments of one call and cannot be left out here: a darkness of
        // -1 goes as 0.
        return TSPL_Setup(handle, settings.speed, std::max(0, settings.darknessLevel),
                          settings.widthMm, settings.lengthMm, mark ? 0 : 1, gapMm, 0);
      })
      .Then([&] { return TSPL_ClearBuffer(handle); })
      .Then([&] {
        return TSPL_BitMap(handle, 0, 0, static_cast<int>(stride), page.height, 0, raster.data());
      })
      .Write(handle, std::string("\r\n"))
      .Then([&] { return TSPL_Print(handle, 1, 1); })
      .rc();
}

int CpclSendPage(PrinterHandle handle, const BilevelPage& page, const PageSettings& settings) {
  Steps steps;
  // The page height opens the label. Unlike in TSPL, the bits are passed on as they are, since a 1
  // prints dark here.
  steps.Then([&] { return CPCL_AddLabel(handle, 0, page.height, 1); })
      .Write(handle, "PAGE-WIDTH " + std::to_string(page.width) + "\r\n");
  if (settings.darknessLevel >= 0)
    steps.Then([&] { return CPCL_SetDensity(handle, settings.darknessLevel); });
  if (settings.speed > 0) steps.Then([&] { return CPCL_SetSpeed(handle, settings.speed); });
  steps.Then([&] {
    return CPCL_AddImageData(handle, 0, static_cast<int>(page.Stride()), page.height, 0, 0,
                             page.bits.data());
  });
  // Continuous paper has no next label to feed to.
  if (settings.tracking != PAPPL_MEDIA_TRACKING_CONTINUOUS)
    steps.Then([&] { return CPCL_NextLabelPos(handle); });
  return steps.Then([&] { return CPCL_Print(handle); }).rc();
}

}  // namespace printer_app
