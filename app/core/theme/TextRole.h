#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

namespace vellora {

// The theme's text styles by role, as AppText takes them: `AppText { role: TextRole.BodyMedium }`. The first
// fifteen are the standard type scale; the others are the sizes that the kit and the screens draw and the scale
// has no style for. Each value indexes AppTheme::textStyles, whose entry carries the role's name.
class TextRole : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("TextRole only names the theme's text styles.")

 public:
  enum Role {
    // The standard type scale.
    DisplayLarge,
    DisplayMedium,
    DisplaySmall,
    HeadlineLarge,
    HeadlineMedium,
    HeadlineSmall,
    TitleLarge,
    TitleMedium,
    TitleSmall,
    BodyLarge,
    BodyMedium,
    BodySmall,
    LabelLarge,
    LabelMedium,
    LabelSmall,
    // Running text: messages, descriptions, field entries, menu and dropdown entries.
    Content,
    // Small print: the version line, an action's error.
    Caption,
    // The title of a settings or toggle row.
    RowTitle,
    // A list entry's name, a form label, a menu entry beside its icon.
    RowLabel,
    // The label beside a slider.
    ControlLabel,
    // The title of a group of settings rows.
    SectionTitle,
    // The title in a page's own app bar.
    PageTitle,
    // The heading of a full screen: desktop and mobile.
    ScreenHeadingLarge,
    ScreenHeadingMedium,
    // The large title of an onboarding step.
    HeroTitle,
    // The name of a page that has no screen yet.
    PlaceholderTitle,
    // The title of a small modal or a picker dialog.
    DialogTitle,
    // The title of an alert dialog, in the label family.
    AlertTitle,
    // Button labels and other pressable labels, in the label family: large, medium, small.
    ButtonLarge,
    ButtonMedium,
    ButtonSmall,
    // A coloured label pill and a slider's value bubble, in the label family.
    Badge,
    // The number in a count bubble, in the label family.
    CountBadge,
    // The digits of the time wheels and the month title of the date grid, in the label family.
    PickerNumber,
    PickerHeader,
    // The entries of the language wheel.
    WheelEntry,
    // A project's initials: the mobile badge and the desktop badge.
    InitialsLarge,
    InitialsSmall,
    // A one-character mark on a small coloured dot.
    DotMark,
    // A task card's title and its start and end times.
    TileTitle,
    TileTime,
  };
  Q_ENUM(Role)
};

// How many text styles a theme has: one for each TextRole.
inline constexpr int kTextRoleCount = TextRole::TileTime + 1;

}  // namespace vellora
