#pragma once

#include <QColor>

#include "core/theme/ThemeExtension.h"

namespace vellora {

// The six colour roles that every screen and kit control draws with.
class CustomColors final : public ThemeExtensionOf<CustomColors> {
 public:
  CustomColors(QColor background, QColor foreground, QColor surface, QColor secondaryForeground, QColor hint,
               QColor surfaceVariant);

  [[nodiscard]] static const CustomColors& light();
  [[nodiscard]] static const CustomColors& dark();

  // Page colour; fill of text fields, of the dropdown field and list; text on foreground-filled pills.
  QColor background;
  // Main text and icons; fill of selected chips and count badges; focused field border.
  QColor foreground;
  // Cards, modals, dialogs, bottom sheets, modal app bars, menu panels.
  QColor surface;
  // Muted text and icons; default card shadow; borders of menus and of the unticked checkbox.
  QColor secondaryForeground;
  // Placeholder text; idle border of text fields and of the dropdown field.
  QColor hint;
  // Dividers, unselected chip fill, progress tracks.
  QColor surfaceVariant;

  // Each role blended towards `other`'s; without another set, this one unchanged.
  [[nodiscard]] CustomColors lerp(const CustomColors* other, double t) const;

  bool operator==(const CustomColors&) const = default;
};

}  // namespace vellora
