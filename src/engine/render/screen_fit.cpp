/*
 * Parses a size written as width, a lowercase x and height, accepting whole numbers from 1 to
 * 16384 and changing the outputs only when both parts are valid.
 */
#include "engine/render/screen_fit.h"

#include <charconv>

namespace sluice {

bool ParsePixelSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  auto whole = [](std::string_view digits, int& out) {
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    // Requiring the parse to reach the end rejects trailing text, so "1080x1920px" fails.
    return error == std::errc{} && end == digits.data() + digits.size() && out > 0 && out <= 16384;
  };
  int w = 0, h = 0;
  if (!whole(text.substr(0, x), w) || !whole(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace sluice
