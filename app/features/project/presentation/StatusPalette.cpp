/*
 * Supplies the fixed status colours and works out the swatches and the starting colour for a form.
 */
#include "features/project/presentation/StatusPalette.h"

namespace vellora {

const QList<std::int64_t>& StatusPalette::colors() {
  static const QList<std::int64_t> kColors = {0xFFFFC300, 0xFF6BCB77, 0xFFFF6B6B, 0xFF4D96FF, 0xFFFF9F43,
                                              0xFFA29BFE, 0xFF00D2D3, 0xFFFD79A8, 0xFF636E72, 0xFF2D3436};
  return kColors;
}

QList<std::int64_t> StatusPalette::swatchesFor(std::optional<std::int64_t> current) {
  QList<std::int64_t> swatches = colors();
  // `swatches` is a copy, so the shared palette keeps its ten colours while this form offers
  // eleven.
  if (current && !swatches.contains(*current)) swatches.prepend(*current);
  return swatches;
}

std::int64_t StatusPalette::preselected(std::optional<std::int64_t> current) {
  return current.value_or(colors().front());
}

}  // namespace vellora
