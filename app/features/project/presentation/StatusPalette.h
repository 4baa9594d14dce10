#pragma once

#include <QList>
#include <cstdint>
#include <optional>

namespace vellora {

// The colours the status forms offer, and which one a form starts with.
struct StatusPalette {
  // Ten colours, 32-bit ARGB; the first is a new status's colour.
  [[nodiscard]] static const QList<std::int64_t>& colors();

  // The swatches of a form: the palette, led by `current` when the status being edited has a colour of its own
  // that the palette lacks, so that saving without touching the colour keeps it.
  [[nodiscard]] static QList<std::int64_t> swatchesFor(std::optional<std::int64_t> current);
  // The colour selected when the form opens: the status's own, or the first palette colour for a new status.
  [[nodiscard]] static std::int64_t preselected(std::optional<std::int64_t> current);
};

}  // namespace vellora
