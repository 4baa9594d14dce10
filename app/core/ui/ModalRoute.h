#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <utility>

#include "core/ui/KitRoute.h"
#include "core/ui/ModalPresentation.h"

class QQmlComponent;

namespace vellora {

// One open modal: the component it shows with the properties that component is created with, and its form. The
// form is fixed when it opens, from the window width at that moment: a centred dialog of bounded width on the wide
// layout, a bottom sheet across the window on the narrow one (or a full page, for a modal presented so); resizing
// the window later does not change it. Draggable sheets and alerts have one form on every layout. It closes once,
// through its own pop() or dismiss(), with the value it pops with or with none when dismissed; AppModalHost then
// takes it down.
class ModalRoute : public vellora::KitRoute {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Modal routes are opened through AppModalHost")

  // "dialog", "bottomSheet", "draggableSheet", "alert", "page" or "slidingPage" (a page that slides in from the left
  // edge and out to it).
  Q_PROPERTY(QString form READ formName CONSTANT)
  // What the modal shows: a component, or the address of a screen of the module that the overlay layer loads; and
  // the properties it is created with.
  Q_PROPERTY(QQmlComponent* component READ component CONSTANT)
  Q_PROPERTY(QUrl source READ source CONSTANT)
  Q_PROPERTY(QVariantMap properties READ properties CONSTANT)
  // The dialog's corner radius; 0: the theme's.
  Q_PROPERTY(double dialogRadius READ dialogRadius CONSTANT)
  // The route's name ("/todos/create"); empty for a modal without one.
  Q_PROPERTY(QString name READ name CONSTANT)
  // The dialog's maximum content width (420, or 600 for a self-presenting modal); 0 for a sheet.
  Q_PROPERTY(double maxWidth READ maxWidth CONSTANT)
  // A dialog of fixed height (a modal with a size of its own); 0: as high as its content, and always for a sheet.
  Q_PROPERTY(double dialogHeight READ dialogHeight CONSTANT)
  // Until it closes.
  Q_PROPERTY(bool open READ isOpen NOTIFY closed)
  Q_PROPERTY(QVariant result READ result NOTIFY closed)

 public:
  enum class Form { dialog, bottomSheet, draggableSheet, alert, page, slidingPage };
  // A component presented by showAppModal, or a modal that presents itself (AppModalBottomSheet.view).
  enum class Kind { component, selfPresenting };

  static constexpr double kComponentDialogMaxWidth = 420;
  static constexpr double kSelfPresentingDialogMaxWidth = 600;

  // The form and size of `presentation` for a window width, as decided when a modal opens.
  ModalRoute(const ModalPresentation& presentation, double windowWidth, QObject* parent = nullptr);
  // The form and width for a window width, as decided when a modal opens.
  ModalRoute(double windowWidth, Kind kind, QObject* parent = nullptr);
  // A modal whose dialog has a size of its own (a height of 0: as high as its content); a sheet all the same.
  ModalRoute(double windowWidth, const QSizeF& dialogSize, QObject* parent = nullptr);
  ~ModalRoute() override;

  [[nodiscard]] Form form() const { return form_; }
  [[nodiscard]] QQmlComponent* component() const { return component_; }
  [[nodiscard]] const QUrl& source() const { return source_; }
  [[nodiscard]] const QVariantMap& properties() const { return properties_; }
  [[nodiscard]] double dialogRadius() const { return dialogRadius_; }
  // Gives the route what it shows; done by its presenter before anyone sees it. The route owns `component` from
  // then on when it has no parent of its own.
  void setContent(QQmlComponent* component, QVariantMap properties);
  // The same for a screen of the module, which the overlay layer loads in its own context, as screens are.
  void setContent(QUrl source, QVariantMap properties);
  [[nodiscard]] const QString& name() const { return name_; }
  // Names the route; done by its presenter before anyone sees it.
  void setName(QString name) { name_ = std::move(name); }
  [[nodiscard]] QString formName() const;
  [[nodiscard]] double maxWidth() const { return maxWidth_; }
  [[nodiscard]] double dialogHeight() const { return dialogHeight_; }
  [[nodiscard]] bool isOpen() const { return open_; }
  [[nodiscard]] QVariant result() const { return result_; }
  // Finishes with the popped value, or an empty QVariant when dismissed.
  [[nodiscard]] QFuture<QVariant> future() const { return future_; }

  // Closes with `value`.
  Q_INVOKABLE void pop(const QVariant& value);
  // Closes without a result (a tap outside, Escape, the close button), unless canPop has been set to false.
  Q_INVOKABLE void dismiss();
  void maybePop() override { dismiss(); }

 signals:
  void closed(const QVariant& result);

 private:
  void finish(const QVariant& value);

  void open(Form form, const QSizeF& dialogSize);

  Form form_ = Form::bottomSheet;
  QString name_;
  QPointer<QQmlComponent> component_;
  QUrl source_;
  QVariantMap properties_;
  double dialogRadius_ = 0;
  double maxWidth_ = 0;
  double dialogHeight_ = 0;
  bool open_ = true;
  QVariant result_;
  std::unique_ptr<QPromise<QVariant>> promise_;
  QFuture<QVariant> future_;
};

}  // namespace vellora
