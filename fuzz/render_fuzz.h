// What the renderer's fuzz targets share: one language's interpreter on
// arbitrary bytes. Every input renders (or is refused with an error) in
// bounded memory and time, and the command listing is made on the way, so
// its excerpts and arguments are read too.
#pragma once

#include <quintara/render.h>

#include <cstddef>
#include <cstdint>
#include <vector>

inline int FuzzRender(const std::uint8_t* data, std::size_t size,
                      quintara::render::Language language) {
  using namespace quintara::render;
  // The input in a buffer of its exact size, so a read one past it is caught.
  const std::vector<std::uint8_t> job(data, data + size);
  // Small default media keep each run short; the job may still ask for more.
  static const Media media = [] {
    Media m;
    m.receiptWidth = 384;
    m.labelWidth = 400;
    m.labelHeight = 300;
    return m;
  }();
  return Explain(job, language, media).empty() ? -1 : 0;
}
