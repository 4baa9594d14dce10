/*
 * Renders a text's blurred shadow into an image once, so that it can be drawn as a plain picture.
 * The text is drawn at device scale, its alpha becomes a float coverage map, and a Gaussian blurs
 * that along the rows and then along the columns. The result is tinted and returned with the
 * offset that lines it up with the text.
 */
#include "components/graph/GraphTextShadow.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vellora {

namespace {

// The weights of a Gaussian of `sigma` over -reach … reach, summing to 1.
std::vector<float> gaussian(double sigma, int reach) {
  std::vector<float> weights(std::size_t(2 * reach + 1));
  double sum = 0;
  for (int i = -reach; i <= reach; ++i)
    sum += weights[std::size_t(i + reach)] = float(std::exp(-i * i / (2 * sigma * sigma)));
  // Cutting the tails off leaves a sum short of the full curve's; dividing by it keeps evenly
  // covered areas at their strength.
  for (float& weight : weights) weight = float(weight / sum);
  return weights;
}

// One pass of the blur along the rows or along the columns; beyond the image is clear.
void blurPass(const std::vector<float>& in, std::vector<float>& out, int width, int height, bool alongRows,
              const std::vector<float>& weights) {
  const int reach = int(weights.size() / 2);
  const int length = alongRows ? width : height;
  const int lines = alongRows ? height : width;
  // Neighbours along a column lie `width` floats apart, so one loop serves both directions. `out`
  // must not be `in`, as later pixels still read the unblurred values.
  const int step = alongRows ? 1 : width;
  const int lineStep = alongRows ? width : 1;
  for (int line = 0; line < lines; ++line) {
    const float* source = in.data() + std::ptrdiff_t(line) * lineStep;
    float* target = out.data() + std::ptrdiff_t(line) * lineStep;
    for (int at = 0; at < length; ++at) {
      float sum = 0;
      for (int k = std::max(0, at - reach), end = std::min(length - 1, at + reach); k <= end; ++k)
        sum += weights[std::size_t(k - at + reach)] * source[std::ptrdiff_t(k) * step];
      target[std::ptrdiff_t(at) * step] = sum;
    }
  }
}

}  // namespace

GraphTextShadow GraphTextShadow::make(const QStaticText& text, const QFont& font, QColor color, double blurRadius,
                                      double scale) {
  const double sigma = sigmaOf(blurRadius) * scale;
  // Three sigmas hold nearly all of the curve: a sigma of 2 device pixels gives a reach of 6, 13
  // weights and a 6 pixel margin on every side for the blur to spread into.
  const int reach = std::max(1, int(std::ceil(3 * sigma)));
  const QSizeF size = text.size();
  const int width = int(std::ceil(size.width() * scale)) + 2 * reach;
  const int height = int(std::ceil(size.height() * scale)) + 2 * reach;
  QImage shape(width, height, QImage::Format_ARGB32_Premultiplied);
  shape.fill(Qt::transparent);
  {
    QPainter painter(&shape);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(reach, reach);
    painter.scale(scale, scale);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawStaticText(QPointF(0, 0), text);
  }

  std::vector<float> coverage(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
    for (int x = 0; x < width; ++x)
      coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] = qAlpha(row[x]) / 255.0F;
  }
  std::vector<float> rows(coverage.size());
  const std::vector<float> weights = gaussian(sigma, reach);
  blurPass(coverage, rows, width, height, true, weights);
  blurPass(rows, coverage, width, height, false, weights);

  GraphTextShadow shadow;
  shadow.image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  const float alpha = float(color.alphaF());
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(shadow.image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const float a = std::clamp(coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] * alpha, 0.0F, 1.0F);
      // The format is premultiplied, so each channel is scaled by the alpha: red 200 at a = 0.5 is
      // stored as 100 with alpha 128.
      row[x] = qRgba(int(std::lround(color.red() * a)), int(std::lround(color.green() * a)),
                     int(std::lround(color.blue() * a)), int(std::lround(255 * a)));
    }
  }
  shadow.image.setDevicePixelRatio(scale);
  // The margin in unscaled units: a reach of 6 at scale 2 shifts the image by -3.
  shadow.offset = QPointF(-reach / scale, -reach / scale);
  return shadow;
}

}  // namespace vellora
