#include "components/graph/GraphRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellora {

namespace {

// The gathered lines' buffer reaches this far past the clip on every side, so that a step never checks whether
// the pixels across the line are inside: a line is cut to the clip and one pixel more.
constexpr int kPadding = 3;

// `x` (premultiplied ARGB) times `a` / 255, all four channels at once.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t t = (x & 0xff00ff) * a;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
  x &= 0xff00ff00;
  return x | t;
}

inline void over(std::uint32_t& dst, std::uint32_t src) { dst = src + byteMul(dst, 255 - (src >> 24)); }

// over() for `count` pixels; four at a time where the processor has SSE2 (every x86-64 one), with the same rounding.
void overRun(std::uint32_t* dst, const std::uint32_t* src, int count) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i half = _mm_set1_epi16(0x80);
  // Each channel times what the source leaves of it, as byteMul rounds: (t + (t >> 8) + 0x80) >> 8.
  auto scale = [&](__m128i source, __m128i target) {
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i t = _mm_mullo_epi16(target, _mm_sub_epi16(full, alpha));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
  };
  for (; x + 4 <= count; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    const __m128i low = scale(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i high = scale(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_add_epi8(_mm_packus_epi16(low, high), s));
  }
#endif
  for (; x < count; ++x) over(dst[x], src[x]);
}

// What shows through a pixel shrinks by the share of it a line covers, `coverage` / 256.
inline void cover(std::uint8_t& through, std::uint32_t coverage) {
  through = std::uint8_t((std::uint32_t(through) * (256 - coverage) + 128) >> 8);
}

// The steps of one line from `first` to `last` along its major axis (relative to the clip), `position` being the
// minor coordinate of the first step less half a pixel in 16.16 fixed point, growing by `step`; `strength` / 256 of
// a step's coverage is laid down. A steep line steps down the rows, any other along a row.
template <bool Steep>
void walk(std::uint8_t* origin, std::ptrdiff_t stride, int first, int last, int originMinor, std::int64_t position,
          std::int64_t step, std::uint32_t strength) {
  const std::ptrdiff_t majorStride = Steep ? stride : 1;
  const std::ptrdiff_t minorStride = Steep ? 1 : stride;
  std::uint8_t* line = origin + first * majorStride - originMinor * minorStride;
  for (int major = first; major <= last; ++major, line += majorStride, position += step) {
    // How far below the upper pixel's centre the line passes, in 1/256 of a pixel.
    const auto below = std::uint32_t(position >> 8) & 0xFF;
    std::uint8_t* const at = line + std::ptrdiff_t(position >> 16) * minorStride;
    cover(at[0], ((256 - below) * strength) >> 8);
    cover(at[minorStride], (below * strength) >> 8);
  }
}

}  // namespace

GraphRaster::GraphRaster(QImage& image, const QRect& clip, std::vector<std::uint8_t>& scratch)
    : image_(image), clip_(clip & image.rect()), through_(scratch) {}

bool GraphRaster::canDrawInto(const QImage& image) {
  return image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
}

void GraphRaster::line(QPointF from, QPointF to, double opacity) {
  if (!(opacity > 0) || clip_.isEmpty()) return;
  double x0 = from.x(), y0 = from.y();
  const double dx = to.x() - x0, dy = to.y() - y0;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(dx) || !std::isfinite(dy)) return;
  // Cut to the clip and one pixel around it, so that a long line off to the side costs nothing.
  double t0 = 0, t1 = 1;
  auto within = [&t0, &t1](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!within(-dx, x0 - (clip_.left() - 1)) || !within(dx, clip_.right() + 2 - x0) ||
      !within(-dy, y0 - (clip_.top() - 1)) || !within(dy, clip_.bottom() + 2 - y0))
    return;
  double x1 = x0 + t1 * dx, y1 = y0 + t1 * dy;
  x0 += t0 * dx;
  y0 += t0 * dy;

  if (!linesPending_) {
    through_.assign(std::size_t(clip_.width() + 2 * kPadding) * std::size_t(clip_.height() + 2 * kPadding), 255);
    linesPending_ = true;
  }
  // Step one pixel at a time along the longer axis ("major"); each step covers the two pixels across it that
  // the line passes between, in proportion to how close it passes.
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  if (steep) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const double run = x1 - x0;
  if (run <= 0) return;
  const double slope = (y1 - y0) / run;
  // A line one pixel wide covers sqrt(1 + slope²) of each column it crosses.
  const double strength = std::min(1.0, opacity * std::sqrt(1 + slope * slope));
  const auto k = std::uint32_t(std::lround(strength * 256));
  const int width = clip_.width(), height = clip_.height();
  const int originMajor = steep ? clip_.top() : clip_.left();
  const int originMinor = steep ? clip_.left() : clip_.top();
  const int majorSize = steep ? height : width;
  // Pixel centres along the major axis from the first at or after x0 to the last before x1, within the clip.
  const int first = std::max(int(std::ceil(x0 - 0.5)), originMajor);
  const int last = std::min(int(std::ceil(x1 - 0.5)) - 1, originMajor + majorSize - 1);
  // The minor coordinate at each step's pixel centre, less half a pixel, in 16.16 fixed point.
  auto position = std::int64_t(std::llround((y0 + slope * (first + 0.5 - x0) - 0.5) * 65536));
  const auto step = std::int64_t(std::llround(slope * 65536));
  // Moving one along each axis moves this far in `through_`.
  const std::ptrdiff_t stride = width + 2 * kPadding;
  std::uint8_t* const origin = through_.data() + kPadding * stride + kPadding;
  if (steep)
    walk<true>(origin, stride, first - originMajor, last - originMajor, originMinor, position, step, k);
  else
    walk<false>(origin, stride, first - originMajor, last - originMajor, originMinor, position, step, k);
}

void GraphRaster::finishLines(QRgb color) {
  if (!linesPending_) return;
  linesPending_ = false;
  // By what still shows through a pixel: the line colour to add, and what to keep of the pixel.
  std::uint32_t add[256];
  std::uint32_t keep[256];
  const std::uint32_t premultiplied = qPremultiply(color);
  for (std::uint32_t through = 0; through < 256; ++through) {
    add[through] = byteMul(premultiplied, 255 - through);
    keep[through] = 255 - (add[through] >> 24);
  }
  uchar* const bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  const qsizetype throughStride = clip_.width() + 2 * kPadding;
  for (int y = clip_.top(); y <= clip_.bottom(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(bits + y * stride) + clip_.left();
    const std::uint8_t* through = through_.data() + (y - clip_.top() + kPadding) * throughStride + kPadding;
    // Untouched pixels add nothing and keep all, so eight of them in a row are passed over.
    for (int x = 0; x < clip_.width(); x += 8) {
      const int end = std::min(clip_.width(), x + 8);
      if (end - x == 8) {
        std::uint64_t run;
        std::memcpy(&run, through + x, sizeof run);
        if (run == ~std::uint64_t(0)) continue;
      }
      for (int i = x; i < end; ++i) row[i] = add[through[i]] + byteMul(row[i], keep[through[i]]);
    }
  }
}

void GraphRaster::blit(const QImage& sprite, QPoint topLeft) {
  const QRect area = QRect(topLeft, sprite.size()) & clip_;
  if (area.isEmpty()) return;
  uchar* const bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* source =
        reinterpret_cast<const std::uint32_t*>(sprite.constScanLine(y - topLeft.y())) + (area.left() - topLeft.x());
    auto* row = reinterpret_cast<std::uint32_t*>(bits + y * stride) + area.left();
    // Clear and opaque pixels need no branch of their own: over() keeps or replaces them exactly.
    overRun(row, source, area.width());
  }
}

}  // namespace vellora
