// JPEG through libjpeg(-turbo): grey and YCbCr / RGB files are converted by
// the library straight into the ARGB buffer; CMYK and YCCK files come out as
// CMYK and are converted here, honouring the inverted values that files with
// an Adobe marker store.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>

#include <bit>
#include <csetjmp>

#include "image/image_formats.h"
#include "quintara.h"

namespace quintara::image::detail {

namespace {

// Errors end the decode through a jump back to the frame that set it; no
// message is ever printed and exit() is never called.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  // A data stream that ends early is reported by libjpeg as a warning and
  // padded with grey; here it is a truncated file like any other.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) OnErrorExit(cinfo);
}

void OnOutput(j_common_ptr) {}

// A progressive file may repeat scans without end, each one a pass over the
// whole coefficient buffer; no real file needs anywhere near this many.
constexpr int kMaxScans = 256;

void OnProgress(j_common_ptr cinfo) {
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) OnErrorExit(cinfo);
}

struct JpegJob {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_progress_mgr progress;
  const std::uint8_t* data;
  std::size_t size;
  DecodedImage* out;
  int result;
  bool created;
};

std::uint32_t Pack(unsigned r, unsigned g, unsigned b) {
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Owns no C++ object with a destructor: libjpeg's errors longjmp back here.
void RunJpeg(JpegJob& job) {
  jpeg_decompress_struct& cinfo = job.cinfo;
  cinfo.err = jpeg_std_error(&job.err.base);
  job.err.base.error_exit = OnErrorExit;
  job.err.base.emit_message = OnMessage;
  job.err.base.output_message = OnOutput;
  if (setjmp(job.err.jump)) {
    if (job.result == QUINTARA_OK) job.result = QUINTARA_ERROR_IMAGE;
    return;
  }
  jpeg_create_decompress(&cinfo);
  job.created = true;
  job.progress.progress_monitor = OnProgress;
  cinfo.progress = &job.progress;
  // Without a backing store, libjpeg fails cleanly once its working memory
  // (a progressive file's coefficients) would pass this.
  cinfo.mem->max_memory_to_use = static_cast<long>(2 * kMaxDecodedBytes);
  jpeg_mem_src(&cinfo, job.data, static_cast<unsigned long>(job.size));
  jpeg_read_header(&cinfo, TRUE);
  if (!SizeAllowed(cinfo.image_width, cinfo.image_height, false)) {
    job.result = QUINTARA_ERROR_IMAGE;
    return;
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  if (cmyk) {
    cinfo.out_color_space = JCS_CMYK;
  } else {
    // Grey, YCbCr and RGB all convert to 32-bit pixels laid out as native
    // ARGB words.
    cinfo.out_color_space =
        std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  }
  jpeg_start_decompress(&cinfo);
  const JDIMENSION width = cinfo.output_width;
  const JDIMENSION height = cinfo.output_height;
  if (cinfo.output_components != 4) {
    job.result = QUINTARA_ERROR_IMAGE;
    return;
  }
  job.result = AllocateImage(*job.out, width, height, 0, false);
  if (job.result != QUINTARA_OK) return;
  std::uint32_t* pixels = job.out->argb.data();
  if (!cmyk) {
    while (cinfo.output_scanline < height) {
      JSAMPROW row =
          reinterpret_cast<JSAMPROW>(pixels + std::size_t{cinfo.output_scanline} * width);
      if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
        job.result = QUINTARA_ERROR_IMAGE;
        return;
      }
    }
  } else {
    // The row buffer belongs to libjpeg's image pool and goes with the
    // decompressor.
    JSAMPARRAY rows = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                 JPOOL_IMAGE, width * 4, 1);
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < height) {
      std::uint32_t* target = pixels + std::size_t{cinfo.output_scanline} * width;
      if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) {
        job.result = QUINTARA_ERROR_IMAGE;
        return;
      }
      const JSAMPLE* s = rows[0];
      for (JDIMENSION x = 0; x < width; ++x, s += 4) {
        // Amount of each primary left after its ink and the black ink.
        unsigned c = s[0], m = s[1], y = s[2], k = s[3];
        if (!inverted) {
          c = 255 - c;
          m = 255 - m;
          y = 255 - y;
          k = 255 - k;
        }
        target[x] = Pack((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
      }
    }
  }
  // Whatever follows the last scanline is not needed; destroying the
  // decompressor releases everything.
  job.result = QUINTARA_OK;
}

}  // namespace

int DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedImage& out) {
  JpegJob job{};
  job.data = bytes.data();
  job.size = bytes.size();
  job.out = &out;
  job.result = QUINTARA_OK;
  RunJpeg(job);
  if (job.created) jpeg_destroy_decompress(&job.cinfo);
  return job.result;
}

}  // namespace quintara::image::detail
