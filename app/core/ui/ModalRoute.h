#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFuture>
#include <QPromise>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>

#include "core/ui/KitRoute.h"

namespace vellora {

// One open modal. Its form is fixed when it opens, from the window width at that moment: a centred dialog of
// bounded width on the wide layout, a bottom sheet across the window on the narrow one; resizing the window later
// does not change it. It closes once, with the value it pops with or with none when dismissed.
// The base is named in full: the QML type registrar does not resolve it inside the namespace.
class ModalRoute : public vellora::KitRoute {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Modal routes are opened through AppModalHost")

  // "dialog" or "bottomSheet".
  Q_PROPERTY(QString form READ formName CONSTANT)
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
  enum class Form { dialog, bottomSheet };
  // A component presented by showAppModal, or a modal that presents itself (AppModalBottomSheet.view).
  enum class Kind { component, selfPresenting };

  static constexpr double kComponentDialogMaxWidth = 420;
  static constexpr double kSelfPresentingDialogMaxWidth = 600;

  // The form and width for a window width, as decided when a modal opens.
  ModalRoute(double windowWidth, Kind kind, QObject* parent = nullptr);
  // A modal whose dialog has a size of its own (a height of 0: as high as its content); a sheet all the same.
  ModalRoute(double windowWidth, const QSizeF& dialogSize, QObject* parent = nullptr);
  // A modal of one form on every layout (a draggable sheet is a sheet on the desktop too); a dialog of it is as
  // high as its content, with no width of its own.
  explicit ModalRoute(Form form, QObject* parent = nullptr);
  ~ModalRoute() override;

  [[nodiscard]] Form form() const { return form_; }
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

  void open(double windowWidth, const QSizeF& dialogSize);
  void open(Form form, const QSizeF& dialogSize);

  Form form_ = Form::bottomSheet;
  QString name_;
  double maxWidth_ = 0;
  double dialogHeight_ = 0;
  bool open_ = true;
  QVariant result_;
  std::unique_ptr<QPromise<QVariant>> promise_;
  QFuture<QVariant> future_;
};

}  // namespace vellora
