// What one render shares between the common code and the interpreter of
// its language: the media, the fonts and code pages, the pages printed so
// far, the notes about skipped commands, the work budget of the page being
// drawn, and (for the explain listing) the trace of every command read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <quintara/render.h>

#include "core/bitmap.h"
#include "core/code_pages.h"
#include "core/fonts.h"

namespace quintara::render {

class Session {
 public:
  // `media` must have been checked (CheckMedia); `trace` is null unless the
  // commands are to be listed.
  Session(const Media& media, Language language, std::vector<std::string>* trace);

  const Media& media() const { return media_; }
  Language language() const { return language_; }
  Fonts& fonts() { return fonts_; }
  CodePages& codePages() { return codePages_; }
  // Dots in `millimetres` (203 dpi: 8 a millimetre, 300: 12, 600: 24).
  int DotsFromMm(double millimetres) const;
  // Dots in `inches`.
  int DotsFromInches(double inches) const;
  // A length given for 203 dpi, at this render's resolution.
  int Scaled(int dotsAt203) const;

  // Lists a command for Explain; `detail` is only called when listing.
  template <class Detail>
  void Trace(std::size_t offset, std::string_view name, Detail&& detail) {
    if (trace_ != nullptr) AddTrace(offset, name, detail());
  }
  bool tracing() const { return trace_ != nullptr; }

  // A command skipped or only partly drawn: counted, listed up to
  // kMaxNotes, and traced.
  void Note(std::size_t offset, std::string_view command, std::string reason);

  // A blank picture for a page of width x height dots, cut to the page
  // limits (with a note at `offset` when it had to be cut). Its area sizes
  // the budget of the page being drawn.
  Bitmap NewCanvas(int width, int height, std::size_t offset);
  // The size NewCanvas would give, with its note, without making it.
  void CutPageSize(int& width, int& height, std::size_t offset);
  // The first `height` rows of `canvas` become a page (a page beyond
  // kMaxPages is counted in a note instead). The next page has a budget of
  // its own.
  void EmitPage(const Bitmap& canvas, int height, std::size_t offset);

  // ---- The page's work budget (render.h) ----
  // Before a drawing command: counts it, and false when it must not be
  // drawn, because the page has spent its budget (noted once for the page,
  // at `offset` and `command`) or because no more pages are kept.
  bool MayDraw(std::size_t offset, std::string_view command);
  // Inside a drawing command, before each further piece of it (a line of a
  // text block, a character): false when it must stop there.
  bool KeepDrawing(std::size_t offset, std::string_view command);
  std::size_t pageCount() const { return pages_.size(); }
  // The page being drawn will be kept (fewer than kMaxPages so far): a page
  // that will not is neither drawn nor made, only counted (EmitPage).
  bool PageKept() const { return pages_.size() < static_cast<std::size_t>(kMaxPages); }

  // ---- The images decoded (Images) ----
  // Keeps every image decoded from now on in `images`.
  void CollectImages(std::vector<Image>* images) { images_ = images; }
  bool collectingImages() const { return images_ != nullptr; }
  // An image command decoded at `offset`, placed at x, y: `height` rows of
  // `stride` bytes, `width` dots each; `zeroPrints` when a 0 bit prints.
  void AddImage(std::size_t offset, int x, int y, const std::uint8_t* rows, std::size_t stride,
                int width, int height, bool zeroPrints = false);
  void AddImage(std::size_t offset, int x, int y, const Bitmap& image) {
    AddImage(offset, x, y, image.data().data(), (static_cast<std::size_t>(image.width()) + 7) / 8,
             image.width(), image.height());
  }

  std::vector<Page> TakePages() { return std::move(pages_); }
  std::vector<render::Note> TakeNotes() { return std::move(notes_); }
  std::size_t noteCount() const { return noteCount_; }

 private:
  void AddTrace(std::size_t offset, std::string_view name, const std::string& detail);
  std::int64_t Budget() const;

  Media media_;
  Language language_;
  Fonts fonts_;
  CodePages codePages_;
  std::vector<Page> pages_;
  std::vector<render::Note> notes_;
  std::size_t noteCount_ = 0;
  std::vector<std::string>* trace_;
  std::vector<Image>* images_ = nullptr;
  // The page being drawn: the work done before it began, its area (0 until
  // a canvas is made: the media's default page), its drawing commands, and
  // whether its budget has run out.
  std::int64_t pageStart_ = 0, pageArea_ = 0, defaultArea_ = 0;
  int pageOperations_ = 0;
  bool pageSpent_ = false;
};

// The bytes as a short quoted excerpt for a listing: printable ASCII as it
// is, other bytes as \xNN, cut after `limit` bytes with "..." and the length.
std::string Excerpt(std::string_view bytes, std::size_t limit = 40);

// "" when the media can be used (and fills in its defaults), else why not.
std::string CheckMedia(Media& media);

}  // namespace quintara::render
