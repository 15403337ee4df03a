// Draws a small ZPL label with the installed renderer: one 400 x 200 page
// holding the filled box the label asks for, and nothing outside it.
#include <quintara/render.h>

#include <cstdio>
#include <string_view>

int main() {
  constexpr std::string_view job = "^XA^PW400^LL200^FO10,20^GB50,40,40^FS^XZ";
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(job.data()), job.size());
  const quintara::render::Result result = quintara::render::Render(bytes);
  if (!result.error.empty()) {
    std::fprintf(stderr, "render: %s\n", result.error.c_str());
    return 1;
  }
  if (result.pages.size() != 1) {
    std::fprintf(stderr, "render: %zu pages, expected 1\n", result.pages.size());
    return 1;
  }
  const quintara::render::Page& page = result.pages[0];
  if (page.width != 400 || page.height != 200 || page.PrintedDots() != 50 * 40 ||
      !page.Dot(10, 20) || !page.Dot(59, 59) || page.Dot(60, 20)) {
    std::fprintf(stderr, "render: %d x %d page with %zu dots, not the 50 x 40 box at 10,20\n",
                 page.width, page.height, page.PrintedDots());
    return 1;
  }
  std::printf("%s\n", quintara::render::Summary(result).c_str());
  return 0;
}
