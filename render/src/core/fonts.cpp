/*
 * Measures and draws lines of text as 1-bit dots, in four faces loaded through FreeType. Fixed
 * cells and proportional text both turn the wanted size into a Scaled, then fetch glyphs through
 * GlyphFor, which sizes the face, loads the glyph and caches it. Measuring and drawing use the
 * same scale and the same clamps, so a drawn line matches its reported size. The scale helpers
 * read the face without a check, so their callers first make sure it was loaded. A reference from
 * GlyphFor holds only until the next call, which may empty the cache.
 */
#include "core/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace quintara::render {
namespace {

constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";
// A Face value is used as an index into this list, so the order here and the enum must change
// together.
constexpr std::array<const char*, 4> kFiles = {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                                               "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

// Font files are read once per process and shared by every render: FreeType
// faces read from memory that outlives them.
const std::vector<unsigned char>* FontFile(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::vector<unsigned char>> files;
  // Held while the file is read too, so two renders starting together do not both load it.
  std::lock_guard<std::mutex> lock(mutex);
  auto found = files.find(path);
  if (found == files.end()) {
    std::ifstream in(path, std::ios::binary);
    // Failures are not stored: a later call tries the file again.
    if (!in) return nullptr;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.empty()) return nullptr;
    found = files.emplace(path, std::move(bytes)).first;
  }
  // Usable after the lock is released: map entries do not move when others are added, and none is
  // erased.
  return &found->second;
}

// Dots into FreeType's 26.6 fixed point, 64 units to a dot: 12.5 dots become 800. The lower bound
// of one dot keeps a size from reaching 0.
long Clamp26(double dots) {
  return static_cast<long>(std::clamp(dots, 1.0, double(kMaxGlyph)) * 64.0);
}

}  // namespace

// Owns the FreeType handles. Faces go before the library, because closing the library frees the
// faces still open in it.
struct Fonts::Opened {
  FT_Library library = nullptr;
  std::array<FT_Face, 4> faces{};
  // The size last set on each face, width then height in 26.6 units. The initial zeros match no
  // request, as Clamp26 gives at least 64.
  std::array<std::pair<long, long>, 4> sizes{};
  ~Opened() {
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
      // The destructor closes whatever is not null, so a failed face must read as null. Those
      // after it were never opened and are null already.
      opened_->faces[i] = nullptr;
      error_ = "cannot read the font " + path + " (Debian package fonts-dejavu-core)";
      return;
    }
  }
}

// Defined here, where Opened is complete, as its unique_ptr needs in order to delete it.
Fonts::~Fonts() = default;

bool Fonts::SetSize(Face face, long xSize, long ySize) {
  const auto index = static_cast<std::size_t>(face);
  FT_Face f = opened_->faces[index];
  if (f == nullptr) return false;
  if (opened_->sizes[index] == std::make_pair(xSize, ySize)) return true;
  // At 72 dots per inch a point is one dot, so the sizes passed are dots in 26.6 units.
  if (FT_Set_Char_Size(f, xSize, ySize, 72, 72) != 0) return false;
  opened_->sizes[index] = {xSize, ySize};
  return true;
}

// An entry may be made for measuring alone and later replaced by one with its picture. If the face
// cannot be sized or the glyph loaded, an empty glyph with advance 0 is cached, so the failure is
// not repeated for each use.
const Fonts::Glyph& Fonts::GlyphFor(Face face, long xSize, long ySize, char32_t code, bool bitmap) {
  const auto key = std::make_tuple(static_cast<int>(face), xSize, ySize, code);
  auto found = glyphs_.find(key);
  if (found != glyphs_.end() && (!bitmap || found->second.drawn)) return found->second;
  Glyph glyph;
  glyph.drawn = bitmap;
  // Charged on every miss, before loading, so a glyph that fails to load costs as much as one that
  // works.
  CountWork(kWorkPerGlyph);
  if (SetSize(face, xSize, ySize)) {
    FT_Face f = opened_->faces[static_cast<std::size_t>(face)];
    FT_UInt index = FT_Get_Char_Index(f, code);
    // Index 0 means the face lacks the character. The '?' drawn instead is cached under the
    // character asked for.
    if (index == 0) index = FT_Get_Char_Index(f, U'?');
    // The advance is the same with or without the picture: the hinting is.
    const FT_Int32 flags =
        bitmap ? FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME : FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(f, index, flags) == 0) {
      const FT_Bitmap& b = f->glyph->bitmap;
      // Rounds 26.6 units to the nearest dot: 480 units (7.5 dots) plus 32, shifted by 6, give 8.
      glyph.advance = static_cast<int>((f->glyph->advance.x + 32) >> 6);
      if (bitmap) {
        glyph.left = f->glyph->bitmap_left;
        glyph.top = f->glyph->bitmap_top;
        if (b.pixel_mode == FT_PIXEL_MODE_MONO && b.width > 0 && b.rows > 0 && b.pitch > 0) {
          glyph.bitmap = Bitmap(static_cast<int>(b.width), static_cast<int>(b.rows));
          // The dots are copied out because FreeType reuses this buffer at the next load.
          glyph.bitmap.DrawRows(b.buffer, static_cast<std::size_t>(b.pitch),
                                static_cast<int>(b.width), static_cast<int>(b.rows), 0, 0,
                                Put::kReplace);
        }
        glyph.reachKnown = true;
        // FreeType counts top upwards from the baseline, reach counts rows downwards: top 10 with
        // 13 rows reaches from -10 to 3.
        glyph.reach = {glyph.left, -glyph.top, glyph.left + glyph.bitmap.width(),
                       glyph.bitmap.height() - glyph.top};
      } else if (f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The mono bitmap never leaves the hinted outline's box rounded out
        // to whole dots; one more dot each way is to spare.
        FT_BBox box;
        FT_Outline_Get_CBox(&f->glyph->outline, &box);
        glyph.reachKnown = true;
        // The shifts round down, so adding 63 first rounds up. With yMax 600 and yMin -130 the
        // rows run from -11 to 4, spare dots included.
        glyph.reach = {(box.xMin >> 6) - 1, -((box.yMax + 63) >> 6) - 1, ((box.xMax + 63) >> 6) + 1,
                       -(box.yMin >> 6) + 1};
      }
    }
  }
  // The glyphs kept are bounded in number and in bytes: a render draws few
  // sizes, and a hostile one that draws many starts the cache afresh.
  constexpr std::size_t kEntry = 64;
  // The fixed share per entry makes glyphs without dots, such as spaces, count as well.
  const std::size_t bytes = glyph.bitmap.data().size() + kEntry;
  if (glyphs_.size() >= 20000 || glyphBytes_ + bytes > kMaxGlyphBytes) {
    glyphs_.clear();
    glyphBytes_ = 0;
    // Clearing made the iterator invalid; end() sends the glyph to the insertion below.
    found = glyphs_.end();
  }
  glyphBytes_ += bytes;
  // A measured entry gains its picture in place, as emplace would leave the old one. Its bytes are
  // taken off again: 64 counted before and 164 now add 100 in all.
  if (found != glyphs_.end()) {
    glyphBytes_ -= found->second.bitmap.data().size() + kEntry;
    found->second = std::move(glyph);
    return found->second;
  }
  return glyphs_.emplace(key, std::move(glyph)).first->second;
}

// A face at a size: FreeType's character size and the baseline.
struct Fonts::Scaled {
  Face face = Face::kMono;
  long xSize = 0, ySize = 0;
  int baseline = 0;
};

Fonts::Scaled Fonts::CellScale(Face face, int cellWidth, int cellHeight) const {
  // The em is chosen so that one advance fills the cell's width and the
  // ascent plus descent fills its height.
  Scaled s;
  s.face = face;
  FT_Face f = opened_->faces[static_cast<std::size_t>(face)];
  const double upem = f->units_per_EM;
  const double advance = f->max_advance_width > 0 ? f->max_advance_width : upem * 0.6;
  const double extent = std::max<double>(f->ascender - f->descender, upem);
  // With an em of 1000 units and an advance of 600, a 12-dot cell needs an em 20 dots wide, 1280
  // in 26.6 units.
  s.xSize = Clamp26(cellWidth * upem / advance);
  s.ySize = Clamp26(cellHeight * upem / extent);
  // Rows from the top of the cell down to the baseline, worked out from the clamped size so that
  // it fits what is drawn.
  s.baseline = static_cast<int>(f->ascender * (s.ySize / 64.0) / upem + 0.5);
  return s;
}

// The height sets the em, with ascent plus descent filling it, and the width is a percentage of
// that em. For an em of 1000 units, an extent of 1200 and height 20, ySize is 1066; at 50 percent
// xSize is 533.
Fonts::Scaled Fonts::ProportionalScale(Face face, int height, int widthPercent) const {
  Scaled s;
  s.face = face;
  FT_Face f = opened_->faces[static_cast<std::size_t>(face)];
  const double upem = f->units_per_EM;
  const double extent = std::max<double>(f->ascender - f->descender, upem);
  s.ySize = Clamp26(height * upem / extent);
  s.xSize = Clamp26(s.ySize / 64.0 * widthPercent / 100.0);
  s.baseline = static_cast<int>(f->ascender * (s.ySize / 64.0) / upem + 0.5);
  return s;
}

// Draws one glyph with its origin at the pen, cut to both the box and the target. The advance is
// returned even when nothing is drawn, so the caller's pen moves on past hidden glyphs.
int Fonts::DrawGlyph(Bitmap& target, const Scaled& scale, char32_t code, std::int64_t penX,
                     std::int64_t baselineY, const Rect& box) {
  const Rect clip{std::max<std::int64_t>(box.x0, 0), std::max<std::int64_t>(box.y0, 0),
                  std::min<std::int64_t>(box.x1, target.width()),
                  std::min<std::int64_t>(box.y1, target.height())};
  const Glyph& probe = GlyphFor(scale.face, scale.xSize, scale.ySize, code, false);
  // Copied now, since the second GlyphFor below may clear the cache or replace the entry that
  // probe refers to.
  const int advance = probe.advance;
  // A glyph that cannot reach the clip is not made.
  if (clip.empty() ||
      (probe.reachKnown &&
       (penX + probe.reach.x1 <= clip.x0 || penX + probe.reach.x0 >= clip.x1 ||
        baselineY + probe.reach.y1 <= clip.y0 || baselineY + probe.reach.y0 >= clip.y1)))
    return advance;
  const Glyph& g = GlyphFor(scale.face, scale.xSize, scale.ySize, code);
  target.DrawPart(g.bitmap, {0, 0, g.bitmap.width(), g.bitmap.height()}, penX + g.left,
                  baselineY - g.top, Put::kOr, &clip);
  return advance;
}

LineSize Fonts::CellsSize(std::u32string_view text, int cellWidth, int cellHeight, int gap,
                          Face face) {
  cellWidth = std::clamp(cellWidth, 1, kMaxGlyph);
  cellHeight = std::clamp(cellHeight, 1, kMaxGlyph);
  gap = std::clamp(gap, 0, kMaxGlyph);
  FT_Face f = opened_->faces[static_cast<std::size_t>(face)];
  if (f == nullptr || text.empty()) return {0, cellHeight, 0};
  // Bounds the cells before multiplying, so a huge text cannot overflow the width. The one extra
  // lets the last cell cross the limit: were it 1000, cells of 12 dots would stop at 84, or 1008
  // dots.
  const std::size_t fit = std::min<std::size_t>(
      text.size(), static_cast<std::size_t>(kMaxLineWidth / (cellWidth + gap)) + 1);
  // The gap behind the last cell counts too: three cells of 10 with a gap of 2 are 36 dots wide.
  return {static_cast<int>(fit) * (cellWidth + gap), cellHeight,
          CellScale(face, cellWidth, cellHeight).baseline};
}

void Fonts::DrawCells(Bitmap& target, std::int64_t x, std::int64_t y, std::u32string_view text,
                      int cellWidth, int cellHeight, int gap, Face face) {
  const LineSize size = CellsSize(text, cellWidth, cellHeight, gap, face);
  // Width 0 means empty text or a face that was not loaded, so CellScale below has a face to read.
  if (size.width == 0) return;
  // The same clamps as in CellsSize, so that dividing its width by the step gives back the exact
  // number of cells.
  cellWidth = std::clamp(cellWidth, 1, kMaxGlyph);
  cellHeight = std::clamp(cellHeight, 1, kMaxGlyph);
  gap = std::clamp(gap, 0, kMaxGlyph);
  const Scaled scale = CellScale(face, cellWidth, cellHeight);
  const Rect box{x, y, x + size.width, y + size.height};
  const std::size_t fit = static_cast<std::size_t>(size.width / (cellWidth + gap));
  const std::int64_t step = cellWidth + gap;
  for (std::size_t i = 0; i < fit; ++i) {
    if (text[i] == U' ') continue;
    // The pen comes from the cell's index, not from advances, so rounding in the font cannot make
    // columns drift.
    DrawGlyph(target, scale, text[i], x + static_cast<std::int64_t>(i) * step, y + scale.baseline,
              box);
  }
}

TextLine Fonts::Cells(std::u32string_view text, int cellWidth, int cellHeight, int gap, Face face) {
  const LineSize size = CellsSize(text, cellWidth, cellHeight, gap, face);
  TextLine line;
  line.baseline = size.baseline;
  line.bitmap = Bitmap(size.width, size.height);
  DrawCells(line.bitmap, 0, 0, text, cellWidth, cellHeight, gap, face);
  return line;
}

int Fonts::ProportionalCapHeight(int height, Face face) {
  if (opened_->faces[static_cast<std::size_t>(face)] == nullptr) return 0;
  const Scaled scale = ProportionalScale(face, std::clamp(height, 1, kMaxGlyph), 100);
  // The top of a drawn H above the baseline is the height of the capitals.
  return std::max(0, GlyphFor(face, scale.xSize, scale.ySize, U'H').top);
}

// Finds the line height whose capitals are capHeight rows tall: a proportional guess from a large
// reference size, then small corrections against glyphs really drawn.
int Fonts::HeightForCaps(int capHeight, Face face) {
  capHeight = std::clamp(capHeight, 1, kMaxGlyph);
  constexpr int kReference = 512;
  const int atReference = ProportionalCapHeight(kReference, face);
  if (atReference <= 0) return capHeight;
  // If H is 384 rows tall at 512, capitals of 30 rows start from height 40.
  int height = static_cast<int>(
      std::clamp(std::lround(double(capHeight) * kReference / atReference), 1L, long{kMaxGlyph}));
  // Hinting rounds the capitals to whole rows: a step or two finds the size
  // that draws them as tall as asked, where there is one.
  for (int step = 0; step < 3; ++step) {
    const int caps = ProportionalCapHeight(height, face);
    if (caps == capHeight) break;
    const int next = std::clamp(height + (caps < capHeight ? 1 : -1), 1, kMaxGlyph);
    if (next == height) break;
    const int nextCaps = ProportionalCapHeight(next, face);
    // A step that lands further off is refused: wanting 20, going from 19 to 22 stops at 19. An
    // equally distant one is taken.
    if (std::abs(nextCaps - capHeight) > std::abs(caps - capHeight)) break;
    height = next;
  }
  return height;
}

int Fonts::ProportionalAdvance(char32_t c, int height, int widthPercent, Face face) {
  if (opened_->faces[static_cast<std::size_t>(face)] == nullptr) return 0;
  const Scaled scale =
      ProportionalScale(face, std::clamp(height, 1, kMaxGlyph), std::clamp(widthPercent, 1, 1000));
  return GlyphFor(face, scale.xSize, scale.ySize, c, false).advance;
}

int Fonts::ProportionalWidth(std::u32string_view text, int height, int widthPercent, Face face) {
  if (opened_->faces[static_cast<std::size_t>(face)] == nullptr) return 0;
  const Scaled scale =
      ProportionalScale(face, std::clamp(height, 1, kMaxGlyph), std::clamp(widthPercent, 1, 1000));
  long width = 0;
  for (char32_t c : text) {
    // Only advances are asked for, so measuring does not render pictures.
    width += GlyphFor(face, scale.xSize, scale.ySize, c, false).advance;
    // Stopping here bounds the work on long texts as well as the result.
    if (width > kMaxLineWidth) return kMaxLineWidth;
  }
  return static_cast<int>(width);
}

LineSize Fonts::ProportionalSize(std::u32string_view text, int height, int widthPercent,
                                 Face face) {
  height = std::clamp(height, 1, kMaxGlyph);
  widthPercent = std::clamp(widthPercent, 1, 1000);
  if (opened_->faces[static_cast<std::size_t>(face)] == nullptr) return {0, height, 0};
  return {ProportionalWidth(text, height, widthPercent, face), height,
          ProportionalScale(face, height, widthPercent).baseline};
}

void Fonts::DrawProportional(Bitmap& target, std::int64_t x, std::int64_t y,
                             std::u32string_view text, int height, int widthPercent, Face face) {
  if (opened_->faces[static_cast<std::size_t>(face)] == nullptr) return;
  const LineSize size = ProportionalSize(text, height, widthPercent, face);
  const Scaled scale = ProportionalScale(face, size.height, std::clamp(widthPercent, 1, 1000));
  const Rect box{x, y, x + size.width, y + size.height};
  std::int64_t pen = 0;
  for (char32_t c : text) {
    // The pen sums the same rounded advances that ProportionalWidth adds up, so the glyphs line up
    // with the measured box.
    pen += DrawGlyph(target, scale, c, x + pen, y + scale.baseline, box);
    // Past the widest box nothing more can show, so the remaining glyphs are not even measured.
    if (pen > kMaxLineWidth) break;
  }
}

TextLine Fonts::Proportional(std::u32string_view text, int height, int widthPercent, Face face) {
  const LineSize size = ProportionalSize(text, height, widthPercent, face);
  TextLine line;
  line.baseline = size.baseline;
  line.bitmap = Bitmap(size.width, size.height);
  // Drawn at the origin of a picture of exactly the measured size; with no face loaded both are
  // empty.
  DrawProportional(line.bitmap, 0, 0, text, height, widthPercent, face);
  return line;
}

}  // namespace quintara::render
