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

// Steps `walk` until it finishes or its next step's upper pixel lies at or below `bandEnd`; `band` holds the band's
// rows from `bandStart` on, one more than the band so that the pixel below its last row has a place.
template <bool Steep>
void walkBand(GraphRaster::Walk& walk, std::uint8_t* band, std::ptrdiff_t stride, std::int32_t bandStart,
              std::int32_t bandEnd) {
  std::int32_t major = walk.major, remaining = walk.remaining;
  std::int64_t position = walk.position;
  const std::int64_t step = walk.step;
  const std::uint32_t strength = walk.strength;
  if constexpr (Steep) {
    const std::int32_t stop = std::min(remaining, bandEnd - major);
    std::uint8_t* line = band + std::ptrdiff_t(major - bandStart) * stride;
    for (std::int32_t i = 0; i < stop; ++i, line += stride, position += step) {
      // How far right of the left pixel's centre the line passes, in 1/256 of a pixel.
      const auto below = std::uint32_t(position >> 8) & 0xFF;
      std::uint8_t* const at = line + std::ptrdiff_t(position >> 16);
      // The two shares add up to the step's strength, less a 256th at most.
      const std::uint32_t far = (below * strength) >> 8;
      cover(at[0], strength - far);
      cover(at[1], far);
    }
    major += stop;
    remaining -= stop;
  } else {
    // The walk's rows only grow: it stops at the first step whose upper pixel lies past the band.
    const std::int64_t limit = std::int64_t(bandEnd) << 16;
    const std::int32_t direction = walk.direction;
    for (; remaining > 0 && position < limit; --remaining, major += direction, position += step) {
      const auto below = std::uint32_t(position >> 8) & 0xFF;
      std::uint8_t* const at = band + std::ptrdiff_t((position >> 16) - bandStart) * stride + major;
      const std::uint32_t far = (below * strength) >> 8;
      cover(at[0], strength - far);
      cover(at[stride], far);
    }
  }
  walk.major = major;
  walk.remaining = remaining;
  walk.position = position;
}

// Lays one band row of coverage over `row`: `add` and `keep` are the line colour to add and what to keep of the
// pixel, by what shows through it.
void layOver(std::uint32_t* row, const std::uint8_t* through, int width, const std::uint32_t* add,
             const std::uint32_t* keep) {
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, through + x, sizeof eight);
    // Most of a frame lies off every line; a pixel that shows all of what is under it stays as it is.
    if (eight == ~std::uint64_t(0)) continue;
    for (int i = x; i < x + 8; ++i) row[i] = add[through[i]] + byteMul(row[i], keep[through[i]]);
  }
  for (; x < width; ++x) row[x] = add[through[x]] + byteMul(row[x], keep[through[x]]);
}

}  // namespace

GraphRaster::GraphRaster(QImage& image, const QRect& clip, Scratch& scratch)
    : bits_(image.bits()), stride_(image.bytesPerLine()), clip_(clip & image.rect()), scratch_(scratch) {
  scratch_.walks.clear();
}

bool GraphRaster::canDrawInto(const QImage& image) {
  return image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
}

std::int32_t GraphRaster::firstRow(const Walk& walk) {
  return walk.steep ? walk.major : std::int32_t(walk.position >> 16);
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
  // The part within reach: only it is stepped through. Where the steps fall comes from the whole line, so that a
  // line cut by a band of the image lays down the same pixels there as the whole line does.
  // Step one pixel at a time along the longer axis ("major"); each step covers the two pixels across it that
  // the line passes between, in proportion to how close it passes.
  const bool steep = std::abs(dy) > std::abs(dx);
  const double along = steep ? dy : dx;
  double cx0 = (steep ? y0 : x0) + t0 * along;
  double cx1 = (steep ? y0 : x0) + t1 * along;
  double x1 = to.x(), y1 = to.y();
  if (steep) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  if (cx0 > cx1) std::swap(cx0, cx1);
  const double run = x1 - x0;
  if (run <= 0) return;
  const double slope = (y1 - y0) / run;
  // A line one pixel wide covers sqrt(1 + slope²) of each column it crosses.
  const double strength = std::min(1.0, opacity * std::sqrt(1 + slope * slope));
  const int originMajor = steep ? clip_.top() : clip_.left();
  const int originMinor = steep ? clip_.left() : clip_.top();
  const int majorSize = steep ? clip_.height() : clip_.width();
  // Pixel centres along the major axis from the first at or after the start to the last before the end, within
  // the part in reach and the clip.
  const int first = std::max(int(std::ceil(cx0 - 0.5)), originMajor);
  const int last = std::min(int(std::ceil(cx1 - 0.5)) - 1, originMajor + majorSize - 1);
  if (last < first) return;
  Walk walk;
  walk.steep = steep;
  walk.strength = std::uint32_t(std::lround(strength * 256));
  walk.remaining = last - first + 1;
  walk.major = first - originMajor + kPadding;
  walk.step = std::int64_t(std::llround(slope * 65536));
  // The minor coordinate at each step's pixel centre, less half a pixel, in 16.16 fixed point: rounded once at
  // the whole line's first pixel centre and stepped from there, then taken from the padded band space's edge.
  const double lineFirst = std::ceil(x0 - 0.5);
  const auto start = std::int64_t(std::llround((y0 + slope * (lineFirst + 0.5 - x0) - 0.5) * 65536));
  walk.position = start + (std::int64_t(first) - std::int64_t(lineFirst)) * walk.step -
                  (std::int64_t(originMinor - kPadding) << 16);
  if (!steep && walk.step < 0) {
    // Walked from its right end, a rising line's rows grow as the bands do; every step keeps its position.
    walk.major += walk.remaining - 1;
    walk.position += std::int64_t(walk.remaining - 1) * walk.step;
    walk.step = -walk.step;
    walk.direction = -1;
  }
  scratch_.walks.push_back(walk);
}

void GraphRaster::finishLines(QRgb color) {
  Scratch& s = scratch_;
  if (s.walks.empty()) return;
  // By what still shows through a pixel: the line colour to add, and what to keep of the pixel.
  std::uint32_t add[256];
  std::uint32_t keep[256];
  const std::uint32_t premultiplied = qPremultiply(color);
  for (std::uint32_t through = 0; through < 256; ++through) {
    add[through] = byteMul(premultiplied, 255 - through);
    keep[through] = 255 - (add[through] >> 24);
  }

  // The walks grouped by the band they start in.
  const int paddedHeight = clip_.height() + 2 * kPadding;
  const auto bands = std::size_t((paddedHeight + kBandRows - 1) / kBandRows);
  s.bandStarts.assign(bands + 1, 0);
  for (const Walk& walk : s.walks) ++s.bandStarts[std::size_t(firstRow(walk) / kBandRows) + 1];
  for (std::size_t b = 0; b < bands; ++b) s.bandStarts[b + 1] += s.bandStarts[b];
  s.byBand.resize(s.walks.size());
  s.active.assign(s.bandStarts.begin(), s.bandStarts.end() - 1);
  for (std::uint32_t i = 0; i < s.walks.size(); ++i)
    s.byBand[s.active[std::size_t(firstRow(s.walks[i]) / kBandRows)]++] = i;
  s.active.clear();

  const std::ptrdiff_t stride = clip_.width() + 2 * kPadding;
  s.through.assign(std::size_t(stride) * (kBandRows + 1), 255);
  std::uint8_t* const band = s.through.data();
  uchar* const bits = bits_;
  const qsizetype imageStride = stride_;
  // Whether the band's first row holds what the band above laid below its last row.
  bool carried = false;
  for (std::size_t b = 0; b < bands; ++b) {
    const auto bandStart = std::int32_t(b) * kBandRows;
    const std::int32_t bandEnd = bandStart + kBandRows;
    // The lines of a band are walked in the order they were given, the ones that start here among those that go
    // on from above: where lines cross, what shows through comes out the same in any band that holds them.
    const auto going = std::ptrdiff_t(s.active.size());
    for (std::uint32_t i = s.bandStarts[b]; i < s.bandStarts[b + 1]; ++i) s.active.push_back(s.byBand[i]);
    std::inplace_merge(s.active.begin(), s.active.begin() + going, s.active.end());
    if (s.active.empty() && !carried) continue;
    std::size_t kept = 0;
    for (const std::uint32_t index : s.active) {
      Walk& walk = s.walks[index];
      if (walk.steep)
        walkBand<true>(walk, band, stride, bandStart, bandEnd);
      else
        walkBand<false>(walk, band, stride, bandStart, bandEnd);
      if (walk.remaining > 0) s.active[kept++] = index;
    }
    s.active.resize(kept);
    const std::int32_t top = std::max(bandStart, kPadding);
    const std::int32_t bottom = std::min(bandEnd, kPadding + clip_.height());
    for (std::int32_t r = top; r < bottom; ++r) {
      auto* row = reinterpret_cast<std::uint32_t*>(bits + (r - kPadding + clip_.top()) * imageStride) + clip_.left();
      layOver(row, band + (r - bandStart) * stride + kPadding, clip_.width(), add, keep);
    }
    std::uint8_t* const below = band + std::ptrdiff_t(kBandRows) * stride;
    std::memcpy(band, below, std::size_t(stride));
    std::memset(band + stride, 255, std::size_t(stride) * kBandRows);
    carried = std::any_of(band, band + stride, [](std::uint8_t through) { return through != 255; });
  }
  s.walks.clear();
}

void GraphRaster::prefetch(const QRect& area) const {
  const QRect within = area & clip_;
  if (within.isEmpty()) return;
  const uchar* const bits = bits_;
  const qsizetype stride = stride_;
  for (int y = within.top(); y <= within.bottom(); ++y) {
    const uchar* const left = bits + y * stride + within.left() * 4;
    __builtin_prefetch(left, 1);
    __builtin_prefetch(left + within.width() * 4 - 1, 1);
  }
}

void GraphRaster::blit(const QImage& sprite, QPoint topLeft) {
  const QRect area = QRect(topLeft, sprite.size()) & clip_;
  if (area.isEmpty()) return;
  uchar* const bits = bits_;
  const qsizetype stride = stride_;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* source =
        reinterpret_cast<const std::uint32_t*>(sprite.constScanLine(y - topLeft.y())) + (area.left() - topLeft.x());
    auto* row = reinterpret_cast<std::uint32_t*>(bits + y * stride) + area.left();
    // Clear and opaque pixels need no branch of their own: over() keeps or replaces them exactly.
    overRun(row, source, area.width());
  }
}

}  // namespace vellora
