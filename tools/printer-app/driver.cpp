/*
 * Registers the quintara languages as PAPPL printer drivers and carries out their jobs. A raster
 * job passes through StartJob, then StartPage, WriteLine and EndPage for its pages, then EndJob;
 * these share the RasterJob held by the device's connection, which StartJob creates and EndJob
 * drops. WriteLine only fills a page in memory, and EndPage sends it whole. A document in the
 * printer's own language goes through SendRawFile instead, with no RasterJob. Created and Deleted
 * start and end the status board's watch of a printer.
 */
#include "driver.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "languages.h"
#include "status_board.h"
#include "sdk_device.h"

namespace printer_app {
namespace {

constexpr int kHundredthsMmPerInch = 2540;

// Job darkness: print-darkness (-100 .. 100) moves the configured darkness
// (0 .. 100) toward the lightest or darkest; then the language's level.
int DarknessLevel(const LanguageInfo& language, const pappl_pr_options_t& options) {
  // With fewer than two levels there is nothing to choose, and -1 stands for no level.
  if (language.darknessLevels < 2) return -1;
  const int configured = std::clamp(options.darkness_configured, 0, 100);
  const int asked = std::clamp(options.print_darkness, -100, 100);
  // Configured 50 and asked 50 give 75 percent; asked -50 gives 25. With 16 levels the return
  // below makes these level (75 * 15 + 50) / 100 = 11 and level 4.
  const int percent = asked >= 0 ? configured + (100 - configured) * asked / 100
                                 : configured + configured * asked / 100;
  return (percent * (language.darknessLevels - 1) + 50) / 100;
}

// Returns whole inches per second, or 0 for a language without speeds. PAPPL gives hundredths of a
// millimetre per second, so 10160 becomes 4; half an inch is added before the division to round to
// the nearest. A job that names no speed gets the language's default, and other requests are
// clamped to its range.
int Speed(const LanguageInfo& language, const pappl_pr_options_t& options) {
  if (language.maxSpeedIps == 0) return 0;
  if (options.print_speed <= 0) return language.defaultSpeedIps;
  const int ips = (options.print_speed + kHundredthsMmPerInch / 2) / kHundredthsMmPerInch;
  return std::clamp(ips, language.minSpeedIps, language.maxSpeedIps);
}

// The head of a receipt printer for the paper's width: 576 dots on 80 mm
// paper, 384 on 58 mm.
int ReceiptHeadDots(int paperWidthHundredthsMm) {
  return paperWidthHundredthsMm >= 8000 ? 576 : 384;
}

// The content hint is a set of bits. An explicit photo hint wins; the automatic one counts as a
// photo only for a JPEG document, so PNG and raster jobs keep the plain threshold unless asked
// otherwise.
bool PhotoJob(pappl_job_t* job, const pappl_pr_options_t& options) {
  if (options.print_content_optimize & PAPPL_CONTENT_PHOTO) return true;
  const char* format = papplJobGetFormat(job);
  return (options.print_content_optimize & PAPPL_CONTENT_AUTO) && format != nullptr &&
         std::strcmp(format, "image/jpeg") == 0;
}

// Opens the job on the printer and prepares the state its pages share. The RasterJob stays local
// until the language's startJob has succeeded and is only then given to the connection, because
// the page callbacks take its presence as the sign that a job is under way.
bool StartJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
  DeviceConnection* connection = ConnectionOf(device);
  if (connection == nullptr) {
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "The printer's device is not an SDK port.");
    return false;
  }
  if (!BeginPrinting(job, *connection)) return false;
  const LanguageInfo& language = *connection->language;
  auto raster = std::make_unique<RasterJob>();
  raster->settings.darknessLevel = DarknessLevel(language, *options);
  raster->settings.speed = Speed(language, *options);
  // A job without a tracking value is printed as on labels with gaps.
  raster->settings.tracking = options->media.tracking != 0
                                  ? options->media.tracking
                                  : pappl_media_tracking_t{PAPPL_MEDIA_TRACKING_GAP};
  // PAPPL's sizes are hundredths of a millimetre; adding 50 rounds to the nearest millimetre, so
  // 10160 becomes 102.
  raster->settings.widthMm = (options->media.size_width + 50) / 100;
  raster->settings.lengthMm = (options->media.size_length + 50) / 100;
  raster->tone = PhotoJob(job, *options) ? Tone::kDither : Tone::kThreshold;
  if (const int rc = language.startJob(connection->handle, raster->settings); rc != QUINTARA_OK) {
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Unable to start the job on %s: %s",
                connection->port.c_str(), GetResultText(rc));
    return false;
  }
  connection->raster = std::move(raster);
  return true;
}

// Checks the page header against what the reduction and the printer can take, and only then
// allocates the page. Format, crop and page size set here stay fixed for the WriteLine calls that
// follow.
bool StartPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device, unsigned) {
  DeviceConnection* connection = ConnectionOf(device);
  if (connection == nullptr || !connection->raster) return false;
  RasterJob& raster = *connection->raster;
  const auto& header = options->header;
  // Limited before the cast so that a huge unsigned width cannot turn negative. A page wider than
  // the limit is still refused below, where the header's own value is compared.
  raster.format.width = static_cast<int>(std::min<unsigned>(header.cupsWidth, kMaxLineDots));
  raster.format.bitsPerPixel = static_cast<int>(header.cupsBitsPerPixel);
  // Colour spaces not named here are read as grey with 0 as black. If such a page has 24 bits a
  // pixel, LineFormatSupported turns it down.
  switch (header.cupsColorSpace) {
    case CUPS_CSPACE_K: raster.format.kind = SampleKind::kInk; break;
    case CUPS_CSPACE_RGB:
    case CUPS_CSPACE_SRGB:
    case CUPS_CSPACE_ADOBERGB: raster.format.kind = SampleKind::kRgb; break;
    default: raster.format.kind = SampleKind::kLuminance; break;
  }
  // The line PAPPL hands over holds cupsBytesPerLine bytes: it must hold
  // the pixels the header says a line has.
  const bool lineHoldsWidth = std::uint64_t{header.cupsBytesPerLine} * 8 >=
                              std::uint64_t{header.cupsWidth} * header.cupsBitsPerPixel;
  // ReduceLine trusts the width it is given, so a line too short for it would be read past its
  // end. For example, 576 pixels of 24 bits need 1728 bytes a line. The products are formed in 64
  // bits and cannot wrap.
  if (!LineFormatSupported(raster.format) || !lineHoldsWidth || header.cupsWidth > kMaxLineDots) {
    papplLogJob(
        job, PAPPL_LOGLEVEL_ERROR,
        "Unsupported raster: %u pixels a line of %u bytes, %u bits a pixel, color space %d.",
        header.cupsWidth, header.cupsBytesPerLine, header.cupsBitsPerPixel,
        static_cast<int>(header.cupsColorSpace));
    return false;
  }
  // Pixels become dots one to one and nothing here scales, so another resolution would print at
  // the wrong size.
  if (header.HWResolution[0] != kDpi || header.HWResolution[1] != kDpi) {
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR,
                "Unsupported resolution %ux%u dpi (the printer has %d dpi).",
                header.HWResolution[0], header.HWResolution[1], kDpi);
    return false;
  }
  if (header.cupsHeight < 1 || header.cupsHeight > static_cast<unsigned>(kMaxPageRows)) {
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "A page of %u rows is longer than %d.",
                header.cupsHeight, kMaxPageRows);
    return false;
  }
  const bool receipt = connection->language->receipt;
  const int head = receipt ? ReceiptHeadDots(options->media.size_width) : kMaxLabelDots;
  // A line narrower than the head keeps its own width. On 80 mm paper a line of 640 pixels is cut
  // to 576 dots, and the crop below starts at pixel 32.
  const int width = std::min(raster.format.width, head);
  // A receipt's head prints the middle of the paper; a label starts at its left edge.
  raster.cropX = receipt ? (raster.format.width - width) / 2 : 0;
  raster.page.width = width;
  raster.page.height = static_cast<int>(header.cupsHeight);
  // PAPPL is a C library, so the exception is turned into a failed page here instead of passing
  // through its frames. The zero fill leaves rows that never get a line blank.
  try {
    raster.page.bits.assign(raster.page.Stride() * static_cast<std::size_t>(raster.page.height), 0);
  } catch (const std::bad_alloc&) {
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Out of memory for a page.");
    return false;
  }
  // The settings were made in StartJob, before any page was known; the size in dots is added per
  // page because sendPage reads it with the bits.
  raster.settings.widthDots = raster.page.width;
  raster.settings.lengthDots = raster.page.height;
  return true;
}

bool WriteLine(pappl_job_t*, pappl_pr_options_t*, pappl_device_t* device, unsigned y,
               const unsigned char* line) {
  DeviceConnection* connection = ConnectionOf(device);
  if (connection == nullptr || !connection->raster) return false;
  RasterJob& raster = *connection->raster;
  // Row(y) would point past the end of the bits for such a line. It is dropped without failing the
  // job.
  if (y >= static_cast<unsigned>(raster.page.height)) return true;
  ReduceLine(line, raster.format, raster.cropX, raster.page.width, static_cast<int>(y), raster.tone,
             raster.page.Row(static_cast<int>(y)));
  return true;
}

// Sends the finished page in one call, with the settings from StartJob and the dots from
// StartPage.
bool EndPage(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device, unsigned) {
  DeviceConnection* connection = ConnectionOf(device);
  if (connection == nullptr || !connection->raster) return false;
  RasterJob& raster = *connection->raster;
  const int rc = connection->language->sendPage(connection->handle, raster.page, raster.settings);
  // Done before the result is looked at, so the dots are dropped after a failed send too.
  // StartPage fills the page anew.
  raster.page.bits = {};
  if (rc != QUINTARA_OK) {
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Unable to send the page to %s: %s",
                connection->port.c_str(), GetResultText(rc));
    return false;
  }
  return true;
}

// Drops the RasterJob first, so a page callback that came later would return false, and then ends
// what BeginPrinting began. It reports success even without a connection, as there is then nothing
// to end.
bool EndJob(pappl_job_t*, pappl_pr_options_t*, pappl_device_t* device) {
  if (DeviceConnection* connection = ConnectionOf(device)) {
    connection->raster.reset();
    EndPrinting(*connection);
  }
  return true;
}

// A raw document: its bytes go to the printer unchanged, once for each
// copy the job asks.
bool SendRawFile(pappl_job_t* job, pappl_device_t* device) {
  DeviceConnection* connection = ConnectionOf(device);
  if (connection == nullptr) return false;
  // A job without the attribute prints once, and values outside 1 to 999 are brought into that
  // range. Each copy counts as one impression, since the pages inside a raw document are not known
  // here.
  ipp_attribute_t* copiesAttribute = papplJobGetAttribute(job, "copies");
  const int copies =
      std::clamp(copiesAttribute != nullptr ? ippGetInteger(copiesAttribute, 0) : 1, 1, 999);
  papplJobSetImpressions(job, copies);
  const int fd = open(papplJobGetFilename(job), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Unable to open the document: %s", std::strerror(errno));
    return false;
  }
  // Comes after the document has been opened, so an unreadable file never begins printing. From
  // here on, EndPrinting has to follow.
  if (!BeginPrinting(job, *connection)) {
    close(fd);
    return false;
  }
  std::vector<std::uint8_t> buffer(64 * 1024);
  bool ok = true;
  for (int copy = 0; ok && copy < copies && !papplJobIsCanceled(job); ++copy) {
    // Every copy reads the same descriptor, so it must go back to the start; otherwise the second
    // copy would find the end of the file at once.
    if (lseek(fd, 0, SEEK_SET) != 0) {
      papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Unable to read the document again: %s",
                  std::strerror(errno));
      ok = false;
    }
    while (ok) {
      const ssize_t n = read(fd, buffer.data(), buffer.size());
      // A signal interrupted the read before any data came, so it is simply tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Unable to read the document: %s",
                    std::strerror(errno));
        ok = false;
      }
      // Zero is the end of the document. Cancelling is checked for each block, so a long document
      // stops within 64 KB instead of at the end of the copy.
      if (n <= 0 || papplJobIsCanceled(job)) break;
      if (const int rc = WriteData(connection->handle, buffer.data(), static_cast<int>(n));
          rc != QUINTARA_OK) {
        papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Unable to send the document to %s: %s",
                    connection->port.c_str(), GetResultText(rc));
        ok = false;
      }
    }
    // The call adds to the count instead of setting it, so three copies sent in full end at 3.
    if (ok) papplJobSetImpressionsCompleted(job, 1);
  }
  close(fd);
  // Failure, cancelling and normal completion of the copies all arrive here, which pairs this call
  // with the BeginPrinting above.
  EndPrinting(*connection);
  return ok;
}

bool PrintFile(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
  return SendRawFile(job, device);
}

// application/octet-stream that PAPPL does not recognise as an image or a
// raster: the printer's own language.
bool RawFilter(pappl_job_t* job, pappl_device_t* device, void*) {
  return SendRawFile(job, device);
}

void Deleted(pappl_printer_t* printer, pappl_pr_driver_data_t*) {
  StatusBoard::Instance().Unwatch(papplPrinterGetID(printer));
}

// Sets the queue limits and starts watching the printer's status. A printer whose driver name or
// device URI does not resolve is left alone and gets neither.
void Created(pappl_printer_t* printer, void*) {
  const LanguageInfo* language = FindLanguageByDriver(papplPrinterGetDriverName(printer));
  const std::optional<std::string> port = PortForDeviceUri(papplPrinterGetDeviceURI(printer));
  if (language == nullptr || !port) return;
  // Bounded queues: a client cannot make the printer keep any number of jobs.
  papplPrinterSetMaxActiveJobs(printer, 100);
  papplPrinterSetMaxCompletedJobs(printer, 100);
  StatusBoard::Instance().Watch(papplPrinterGetID(printer), *language, *port);
}

// Builds a media entry from a PWG size name. The margins, source and type are copied from the
// driver data, so those fields must be filled in before the call. A name PAPPL's size table does
// not know leaves width and length at 0.
void SetMedia(pappl_media_col_t& media, const char* name, const pappl_pr_driver_data_t& data,
              pappl_media_tracking_t tracking) {
  media = {};
  papplCopyString(media.size_name, name, sizeof media.size_name);
  if (pwg_media_t* pwg = pwgMediaForPWG(name)) {
    media.size_width = pwg->width;
    media.size_length = pwg->length;
  }
  media.left_margin = media.right_margin = data.left_right;
  media.top_margin = media.bottom_margin = data.bottom_top;
  papplCopyString(media.source, data.source[0], sizeof media.source);
  papplCopyString(media.type, data.type[0], sizeof media.type);
  media.tracking = tracking;
}

// Fills in the capabilities PAPPL offers to clients for one printer, all taken from its language.
// Returning false refuses the printer, which happens for an unknown driver name or a device URI
// that is not an SDK port.
bool Driver(pappl_system_t* system, const char* driverName, const char* deviceUri, const char*,
            pappl_pr_driver_data_t* data, ipp_t**, void*) {
  const LanguageInfo* language = FindLanguageByDriver(driverName != nullptr ? driverName : "");
  if (language == nullptr) return false;
  if (!PortForDeviceUri(deviceUri != nullptr ? deviceUri : "")) {
    papplLog(system, PAPPL_LOGLEVEL_ERROR,
             "The %s driver prints through an SDK port: the device URI must be %s:PORT-STRING, not "
             "'%s'.",
             driverName, kScheme, deviceUri != nullptr ? deviceUri : "");
    return false;
  }
  data->printfile_cb = PrintFile;
  data->rstartjob_cb = StartJob;
  data->rstartpage_cb = StartPage;
  data->rwriteline_cb = WriteLine;
  data->rendpage_cb = EndPage;
  data->rendjob_cb = EndJob;
  data->delete_cb = Deleted;
  // Documents of this format go to PrintFile unchanged; others are turned into raster and use the
  // callbacks set above.
  data->format = language->rawFormat;
  papplCopyString(data->make_and_model, language->description, sizeof data->make_and_model);
  data->ppm = language->receipt ? 20 : 6;
  data->kind = language->receipt ? PAPPL_KIND_RECEIPT | PAPPL_KIND_ROLL : PAPPL_KIND_LABEL;
  data->num_resolution = 1;
  data->x_resolution[0] = data->y_resolution[0] = kDpi;
  data->x_default = data->y_default = kDpi;
  // 8-bit grey and RGB only: the 1-bit reduction is ours (the SDK's threshold).
  data->raster_types = PAPPL_PWG_RASTER_TYPE_SGRAY_8 | PAPPL_PWG_RASTER_TYPE_SRGB_8;
  // 'color' too: PAPPL refuses sRGB raster documents (PWG srgb_8, URF
  // SRGB24, what many clients send) on a printer without it. Colour pages
  // are reduced to 1 bit like the rest.
  data->color_supported = PAPPL_COLOR_MODE_AUTO | PAPPL_COLOR_MODE_MONOCHROME |
                          PAPPL_COLOR_MODE_BI_LEVEL | PAPPL_COLOR_MODE_COLOR;
  data->color_default = PAPPL_COLOR_MODE_MONOCHROME;
  data->content_default = PAPPL_CONTENT_AUTO;
  data->quality_default = IPP_QUALITY_NORMAL;
  data->scaling_default = PAPPL_SCALING_AUTO;
  // As the document is laid out; a client asks orientation-requested=none
  // for a landscape image turned to fit.
  data->orient_default = IPP_ORIENT_PORTRAIT;
  data->sides_supported = data->sides_default = PAPPL_SIDES_ONE_SIDED;
  data->left_right =
      language->receipt ? 500 : 0;  // a receipt head is 10 mm narrower than its paper
  data->bottom_top = 0;
  data->num_media = static_cast<int>(language->media.size());
  for (int i = 0; i < data->num_media; ++i)
    data->media[i] = language->media[static_cast<std::size_t>(i)];
  data->num_source = 1;
  data->source[0] = "main-roll";
  data->num_type = 1;
  data->type[0] = language->receipt ? "continuous" : "labels";
  const pappl_media_tracking_t tracking =
      language->receipt ? PAPPL_MEDIA_TRACKING_CONTINUOUS : PAPPL_MEDIA_TRACKING_GAP;
  data->tracking_supported =
      language->receipt
          ? PAPPL_MEDIA_TRACKING_CONTINUOUS
          : PAPPL_MEDIA_TRACKING_GAP | PAPPL_MEDIA_TRACKING_MARK | PAPPL_MEDIA_TRACKING_CONTINUOUS;
  // Needs the margins, source and type set above, and a language with at least one media size,
  // since the first is the default.
  SetMedia(data->media_default, language->media.front(), *data, tracking);
  data->media_ready[0] = data->media_default;
  data->mode_supported = data->mode_configured =
      language->receipt ? PAPPL_LABEL_MODE_CUTTER : PAPPL_LABEL_MODE_TEAR_OFF;
  data->darkness_supported = language->darknessLevels;
  // Turns a level into the percentage that DarknessLevel turns back: level 8 of 16 gives 800 / 15
  // = 53, and (53 * 15 + 50) / 100 is 8 again. One level or none would divide by zero or mean
  // nothing, hence the 0.
  data->darkness_configured = language->darknessLevels > 1 ? language->defaultDarknessLevel * 100 /
                                                                 (language->darknessLevels - 1)
                                                           : 0;
  // This is the job's shift, not a darkness: 0 leaves the configured value as it is.
  data->darkness_default = 0;
  if (language->maxSpeedIps > 0) {
    // Speeds are stored in hundredths of a millimetre per second, so 4 inches per second becomes
    // 10160. Speed() converts them back for a job.
    data->speed_supported[0] = language->minSpeedIps * kHundredthsMmPerInch;
    data->speed_supported[1] = language->maxSpeedIps * kHundredthsMmPerInch;
    data->speed_default = language->defaultSpeedIps * kHundredthsMmPerInch;
  }
  return true;
}

}  // namespace

// Registers one driver per language and the callbacks that set up a printer. The filters added
// afterwards let documents sent as plain octet-stream reach a printer of each language through
// RawFilter.
void SetPrinterDrivers(pappl_system_t* system) {
  // Static because PAPPL keeps the pointer to the array and reads it after this function has
  // returned. It has kLanguageCount entries, so Languages() must not yield more than that.
  static pappl_pr_driver_t drivers[kLanguageCount];
  int count = 0;
  for (const LanguageInfo& language : Languages()) {
    drivers[count++] = {language.driverName, language.description, nullptr, nullptr};
  }
  papplSystemSetPrinterDrivers(system, count, drivers, nullptr, Created, Driver, nullptr);
  for (const LanguageInfo& language : Languages()) {
    papplSystemAddMIMEFilter(system, "application/octet-stream", language.rawFormat, RawFilter,
                             nullptr);
  }
}

}  // namespace printer_app
