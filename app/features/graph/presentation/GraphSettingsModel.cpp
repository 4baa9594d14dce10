/*
 * Keeps one working GraphSettingsResult and translates between its four forces and slider
 * positions. A slider move passes through valueAt into the field, and positionOf turns the field
 * back into a whole position. The setters return early when nothing differs, so changed() follows
 * real changes only and a two-way binding settles.
 */
#include "features/graph/presentation/GraphSettingsModel.h"

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

struct Range {
  double min;
  double max;
};

// Indexed by the Force value, so the rows must stay in that enum's order.
constexpr Range kRanges[] = {{0, 0.005}, {0.1, 20}, {0, 0.3}, {30, 500}};

Range rangeOf(GraphSettingsModel::Force force) { return kRanges[std::clamp(int(force), 0, 3)]; }

}  // namespace

void GraphSettingsModel::setResult(const GraphSettingsResult& result) {
  if (result == working_) return;
  working_ = result;
  emit changed();
}

void GraphSettingsModel::setShowLabels(bool show) {
  if (show == working_.showLabels) return;
  working_.showLabels = show;
  emit changed();
}

void GraphSettingsModel::setColorMode(GraphColorMode::Value mode) {
  if (mode == working_.colorMode || (mode != GraphColorMode::Priority && mode != GraphColorMode::Status)) return;
  working_.colorMode = mode;
  emit changed();
}

double& GraphSettingsModel::field(Force force) {
  switch (force) {
    case CenterForce:
      return working_.centerForce;
    case RepealForce:
      return working_.repulsion;
    case LinkForce:
      return working_.linkStrength;
    case LinkDistance:
      break;
  }
  return working_.linkDistance;
}

// The cast only lets a const read share field()'s switch; nothing is written through it.
double GraphSettingsModel::value(Force force) const { return const_cast<GraphSettingsModel*>(this)->field(force); }

double GraphSettingsModel::minimum(Force force) { return rangeOf(force).min; }

double GraphSettingsModel::maximum(Force force) { return rangeOf(force).max; }

int GraphSettingsModel::position(Force force) const { return positionOf(value(force), minimum(force), maximum(force)); }

int GraphSettingsModel::positionOf(double value, double min, double max) {
  // The default link distance of 150 in 30 … 500 gives 25.53, so 26. An empty range divides by
  // zero; the finite check catches that before the int cast, which is undefined for NaN.
  const double p = std::round((value - min) / (max - min) * 100);
  return std::isfinite(p) ? int(std::clamp(p, 0.0, 100.0)) : 0;
}

double GraphSettingsModel::valueAt(double position, double min, double max) {
  return min + position / 100 * (max - min);
}

void GraphSettingsModel::moveSlider(Force force, double position) {
  if (!std::isfinite(position)) return;
  const double next = valueAt(std::clamp(position, 0.0, 100.0), minimum(force), maximum(force));
  double& current = field(force);
  if (next == current) return;
  current = next;
  emit changed();
}

void GraphSettingsModel::reset() { setResult(GraphSettingsResult{}); }

}  // namespace vellora
