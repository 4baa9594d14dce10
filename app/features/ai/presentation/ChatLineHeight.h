#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QQuickTextDocument>

namespace vellora {

// Line height for a TextEdit, which has no `lineHeight` of its own: every paragraph of its document gets `factor`
// times its font's line height. A document already set that way is left alone, so calling this again from the
// edit's own change signal does not loop.
//
//   TextEdit { onTextChanged: ChatLineHeight.apply(textDocument, 1.35) }
class ChatLineHeight : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  Q_INVOKABLE static void apply(QQuickTextDocument* document, double factor);
};

}  // namespace vellora
