#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

namespace vellora {

// The colour roles of text, as AppText takes them: `AppText { tone: TextTone.Hint }`. Each value indexes
// ThemeProvider.textTones. Text on a fill of its own (a button's, a badge's) takes that fill's colour instead.
class TextTone : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("TextTone only names the theme's text colours.")

 public:
  enum Tone {
    Normal,     // the theme's text colour
    Secondary,  // muted text: CustomColors.secondaryForeground
    Hint,       // placeholders and quiet details: CustomColors.hint
    Error,      // the colour scheme's error colour
    Inverse,    // text on foreground-filled shapes: CustomColors.background
    AppBar,     // the app bar's foreground
    OnSurface,  // the colour scheme's on-surface colour
  };
  Q_ENUM(Tone)
};

// How many tones there are.
inline constexpr int kTextToneCount = TextTone::OnSurface + 1;

}  // namespace vellora
