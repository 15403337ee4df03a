/*
 * Draws lines of text into 1-bit bitmaps from FreeType glyphs. The constructor opens the faces;
 * Cells and Proportional then turn sizes in dots into FreeType sizes, fetch each glyph through
 * GlyphFor and place it relative to a common baseline. If a font could not be opened, error_ says
 * so and the faces not opened stay null, for which the drawing methods return a picture of width
 * 0. The glyph cache and the current face sizes belong to one Fonts object and have no lock; only
 * the font file bytes are shared between objects.
 */
#include "core/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace quintara::render {
namespace {

constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";
// The order must follow the enumerators of Face, whose values are used as indexes into the opened
// faces.
constexpr std::array<const char*, 4> kFiles = {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                                               "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

// Font files are read once per process and shared by every render: FreeType
// faces read from memory that outlives them.
const std::vector<unsigned char>* FontFile(const std::string& path) {
  static std::mutex mutex;
  // The returned pointers are used after the lock is released. That works because a std::map does
  // not move its elements on insertion and nothing here erases one.
  static std::map<std::string, std::vector<unsigned char>> files;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = files.find(path);
  if (found == files.end()) {
    std::ifstream in(path, std::ios::binary);
    // A failure is not remembered, so the next Fonts object tries the file again.
    if (!in) return nullptr;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.empty()) return nullptr;
    found = files.emplace(path, std::move(bytes)).first;
  }
  return &found->second;
}

// FreeType sizes are in 1/64 dot: 12.5 dots become 800. The lower bound of one dot keeps the
// result from ever being 0.
long Clamp26(double dots) {
  return static_cast<long>(std::clamp(dots, 1.0, double(kMaxGlyph)) * 64.0);
}

}  // namespace

struct Fonts::Opened {
  FT_Library library = nullptr;
  std::array<FT_Face, 4> faces{};
  // The size last set on each face. The initial {0, 0} matches no size from Clamp26, so the first
  // SetSize on a face always reaches FreeType.
  std::array<std::pair<long, long>, 4> sizes{};
  ~Opened() {
    // Faces go before the library, since FT_Done_FreeType also destroys the faces still open in
    // it.
    for (FT_Face face : faces)
      if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

Fonts::Fonts(const std::string& directory) : opened_(std::make_unique<Opened>()) {
  const std::string dir = directory.empty() ? kDefaultDirectory : directory;
  if (FT_Init_FreeType(&opened_->library) != 0) {
    error_ = "FreeType could not start";
    return;
  }
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    const std::string path = dir + "/" + kFiles[i];
    const std::vector<unsigned char>* file = FontFile(path);
    if (file == nullptr ||
        FT_New_Memory_Face(opened_->library, file->data(), static_cast<FT_Long>(file->size()), 0,
                           &opened_->faces[i]) != 0) {
      opened_->faces[i] = nullptr;
      error_ = "cannot read the font " + path + " (Debian package fonts-dejavu-core)";
      return;
    }
  }
}

Fonts::~Fonts() = default;

bool Fonts::SetSize(Face face, long xSize, long ySize) {
  const auto index = static_cast<std::size_t>(face);
  FT_Face f = opened_->faces[index];
  if (f == nullptr) return false;
  if (opened_->sizes[index] == std::make_pair(xSize, ySize)) return true;
  // At 72 dpi one point is one pixel, so the sizes passed in are directly dots times 64.
  if (FT_Set_Char_Size(f, xSize, ySize, 72, 72) != 0) return false;
  opened_->sizes[index] = {xSize, ySize};
  return true;
}

// The reference holds only until the next call, which may clear the cache. A glyph that could not
// be loaded is cached as well, as an empty bitmap with advance 0, so it draws nothing and takes no
// room in proportional text.
const Fonts::Glyph& Fonts::GlyphFor(Face face, long xSize, long ySize, char32_t code) {
  const auto key = std::make_tuple(static_cast<int>(face), xSize, ySize, code);
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;
  Glyph glyph;
  if (SetSize(face, xSize, ySize)) {
    FT_Face f = opened_->faces[static_cast<std::size_t>(face)];
    FT_UInt index = FT_Get_Char_Index(f, code);
    if (index == 0) index = FT_Get_Char_Index(f, U'?');
    if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
      const FT_Bitmap& b = f->glyph->bitmap;
      // Adding 32, half of 64, rounds to the nearest dot: an advance of 500 gives 532 >> 6 = 8.
      glyph.advance = static_cast<int>((f->glyph->advance.x + 32) >> 6);
      glyph.left = f->glyph->bitmap_left;
      glyph.top = f->glyph->bitmap_top;
      if (b.pixel_mode == FT_PIXEL_MODE_MONO && b.width > 0 && b.rows > 0 && b.pitch > 0) {
        glyph.bitmap = Bitmap(static_cast<int>(b.width), static_cast<int>(b.rows));
        glyph.bitmap.DrawRows(b.buffer, static_cast<std::size_t>(b.pitch), static_cast<int>(b.width),
                              static_cast<int>(b.rows), 0, 0, Put::kReplace);
      }
    }
  }
  // A cache that only grows stays bounded: a render draws few sizes.
  if (glyphs_.size() > 20000) glyphs_.clear();
  // Inserted after any clearing, so that the entry returned is still in the map.
  return glyphs_.emplace(key, std::move(glyph)).first->second;
}

TextLine Fonts::Cells(std::u32string_view text, int cellWidth, int cellHeight, int gap, Face face) {
  TextLine line;
  cellWidth = std::clamp(cellWidth, 1, kMaxGlyph);
  cellHeight = std::clamp(cellHeight, 1, kMaxGlyph);
  gap = std::clamp(gap, 0, kMaxGlyph);
  FT_Face f = opened_->faces[static_cast<std::size_t>(face)];
  if (f == nullptr || text.empty()) {
    line.bitmap = Bitmap(0, cellHeight);
    return line;
  }
  // The em is chosen so that one advance fills the cell's width and the
  // ascent plus descent fills its height.
  const double upem = f->units_per_EM;
  const double advance = f->max_advance_width > 0 ? f->max_advance_width : upem * 0.6;
  // The descender is negative in FreeType, so subtracting it adds the depth below the baseline.
  const double extent = std::max<double>(f->ascender - f->descender, upem);
  // For a face whose advance is 0.6 em, a 12-dot cell needs an em of 20 dots, which is 1280 in
  // FreeType units. Width and height are solved separately, so glyphs stretch to the cell's shape.
  const long xSize = Clamp26(cellWidth * upem / advance);
  const long ySize = Clamp26(cellHeight * upem / extent);
  line.baseline = static_cast<int>(f->ascender * (ySize / 64.0) / upem + 0.5);
  // Limits the number of cells before the multiplication below, which could otherwise overflow.
  // The extra cell lets the line reach slightly past kMaxLineWidth: 12-dot cells without a gap
  // give 1365 + 1 cells, or 16392 dots.
  const std::size_t fit =
      std::min<std::size_t>(text.size(), static_cast<std::size_t>(kMaxLineWidth / (cellWidth + gap)) + 1);
  line.bitmap = Bitmap(static_cast<int>(fit) * (cellWidth + gap), cellHeight);
  for (std::size_t i = 0; i < fit; ++i) {
    // Positions come from the index, not from a running pen, so a skipped space still keeps its
    // cell.
    if (text[i] == U' ') continue;
    const Glyph& g = GlyphFor(face, xSize, ySize, text[i]);
    line.bitmap.Draw(g.bitmap, static_cast<int>(i) * (cellWidth + gap) + g.left, line.baseline - g.top);
  }
  return line;
}

// The size arithmetic here must stay the same as in Proportional, which makes its bitmap exactly
// this wide.
int Fonts::ProportionalWidth(std::u32string_view text, int height, int widthPercent, Face face) {
  FT_Face f = opened_->faces[static_cast<std::size_t>(face)];
  if (f == nullptr) return 0;
  height = std::clamp(height, 1, kMaxGlyph);
  widthPercent = std::clamp(widthPercent, 1, 1000);
  const double upem = f->units_per_EM;
  const double extent = std::max<double>(f->ascender - f->descender, upem);
  const long ySize = Clamp26(height * upem / extent);
  // The width follows the em height, not the requested text height: a 20-dot em at 150 percent
  // gives 30 dots, or 1920.
  const long xSize = Clamp26(ySize / 64.0 * widthPercent / 100.0);
  long width = 0;
  for (char32_t c : text) {
    width += GlyphFor(face, xSize, ySize, c).advance;
    if (width > kMaxLineWidth) return kMaxLineWidth;
  }
  return static_cast<int>(width);
}

TextLine Fonts::Proportional(std::u32string_view text, int height, int widthPercent, Face face) {
  TextLine line;
  FT_Face f = opened_->faces[static_cast<std::size_t>(face)];
  height = std::clamp(height, 1, kMaxGlyph);
  widthPercent = std::clamp(widthPercent, 1, 1000);
  if (f == nullptr) {
    line.bitmap = Bitmap(0, height);
    return line;
  }
  const double upem = f->units_per_EM;
  const double extent = std::max<double>(f->ascender - f->descender, upem);
  const long ySize = Clamp26(height * upem / extent);
  const long xSize = Clamp26(ySize / 64.0 * widthPercent / 100.0);
  line.baseline = static_cast<int>(f->ascender * (ySize / 64.0) / upem + 0.5);
  // Measuring first also fills the glyph cache, so the loop below normally finds its glyphs ready.
  line.bitmap = Bitmap(ProportionalWidth(text, height, widthPercent, face), height);
  int pen = 0;
  for (char32_t c : text) {
    const Glyph& g = GlyphFor(face, xSize, ySize, c);
    line.bitmap.Draw(g.bitmap, pen + g.left, line.baseline - g.top);
    pen += g.advance;
    // From here on, glyphs would start beyond the bitmap's right edge.
    if (pen > kMaxLineWidth) break;
  }
  return line;
}

}  // namespace quintara::render
