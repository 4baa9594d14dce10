#pragma once

#include <QPointF>
#include <QSizeF>
#include <vector>

#include "components/metro/MetroLayout.h"

namespace vellora {

// Where a metro layout's stations stand, in logical pixels.
struct MetroGeometry {
  // The drawing's box.
  QSizeF size{0, 0};
  // The centre of each station, in the layout's station order.
  std::vector<QPointF> centres;
  // The width of each station's label column, in the same order.
  std::vector<double> labelWidths;
};

// Horizontal: rows are columns 150 px apart, the fullest row's stations 72 px apart; the box is as wide as the
// rows need. Vertical: rows are bands 92 px apart across `availableWidth`, each label column the width's share
// of its row, clamped to [80, 180]. A width that is not a finite, non-negative number (the parent sets none)
// is taken as the narrowest that gives the fullest row 80 px a station, so no coordinate is ever infinite.
[[nodiscard]] MetroGeometry metroGeometry(const MetroLayout& layout, bool horizontal, double availableWidth);

}  // namespace vellora
