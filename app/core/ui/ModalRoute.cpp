/*
 * Carries one modal from opening to its result. The constructor turns the presentation and the
 * window width into a concrete form and starts a promise; content is set afterwards. Closing,
 * whether by pop or dismiss, goes through `finish`, which delivers the result once, by the future
 * and by signals. The destructor covers a route that was never closed.
 */
#include "core/ui/ModalRoute.h"

#include <QQmlComponent>
#include <algorithm>

#include "core/theme/AppTheme.h"
#include "core/theme/MyBreakpoints.h"

namespace vellora {

ModalRoute::ModalRoute(const ModalPresentation& presentation, double windowWidth, QObject* parent)
    : KitRoute(parent), promise_(std::make_unique<QPromise<QVariant>>()) {
  using Presented = ModalPresentation::Kind;
  // The width is weighed once, here; sheets that can be dragged, alerts and sliding pages ignore
  // it.
  const bool wide = isWide(ResponsiveBreakpointTheme<MyBreakpoints>::of(*lightTheme(), windowWidth));
  dialogRadius_ = presentation.dialogRadius;
  switch (presentation.kind) {
    case Presented::appModal:
      open(wide ? Form::dialog : Form::bottomSheet, {kComponentDialogMaxWidth, 0});
      break;
    case Presented::selfPresenting:
      open(wide ? Form::dialog : Form::bottomSheet, {kSelfPresentingDialogMaxWidth, 0});
      break;
    case Presented::sized:
      open(wide ? Form::dialog : Form::bottomSheet, presentation.dialogSize);
      break;
    case Presented::dialogOrPage:
      open(wide ? Form::dialog : Form::page, presentation.dialogSize);
      break;
    case Presented::pageFromLeft:
      open(Form::slidingPage, {});
      break;
    case Presented::draggableSheet:
      open(Form::draggableSheet, {});
      break;
    case Presented::alert:
      open(Form::alert, {});
      break;
  }
}

ModalRoute::ModalRoute(double windowWidth, Kind kind, QObject* parent)
    : ModalRoute(
          {kind == Kind::selfPresenting ? ModalPresentation::Kind::selfPresenting : ModalPresentation::Kind::appModal},
          windowWidth, parent) {}

ModalRoute::ModalRoute(double windowWidth, const QSizeF& dialogSize, QObject* parent)
    : ModalRoute({ModalPresentation::Kind::sized, dialogSize}, windowWidth, parent) {}

void ModalRoute::setContent(QQmlComponent* component, QVariantMap properties) {
  component_ = component;
  // A component without a parent is adopted and so deleted with the route; one that has a parent
  // stays with its owner.
  if (component && !component->parent()) component->setParent(this);
  properties_ = std::move(properties);
}

void ModalRoute::setContent(QUrl source, QVariantMap properties) {
  source_ = std::move(source);
  properties_ = std::move(properties);
}

void ModalRoute::open(Form form, const QSizeF& dialogSize) {
  form_ = form;
  if (form == Form::dialog) {
    maxWidth_ = dialogSize.width();
    // A negative height counts as 0, the height of the content.
    dialogHeight_ = std::max(0.0, dialogSize.height());
  }
  // A full page shows the back arrow of a page.
  setIsPage(form == Form::page || form == Form::slidingPage);
  // KitRoute starts with canPop false, which would make `dismiss` do nothing.
  setCanPop(true);
  promise_->start();
  future_ = promise_->future();
}

ModalRoute::~ModalRoute() {
  // A modal torn down with its window still completes its future, as dismissed.
  if (open_) {
    promise_->addResult(QVariant());
    promise_->finish();
  }
}

QString ModalRoute::formName() const {
  switch (form_) {
    case Form::dialog:
      return QStringLiteral("dialog");
    case Form::bottomSheet:
      return QStringLiteral("bottomSheet");
    case Form::draggableSheet:
      return QStringLiteral("draggableSheet");
    case Form::alert:
      return QStringLiteral("alert");
    case Form::page:
      return QStringLiteral("page");
    case Form::slidingPage:
      return QStringLiteral("slidingPage");
  }
  return {};
}

void ModalRoute::pop(const QVariant& value) { finish(value); }

void ModalRoute::dismiss() {
  // A modal busy with something that must not be interrupted sets canPop to false; pop() still closes it.
  if (canPop()) finish(QVariant());
}

void ModalRoute::finish(const QVariant& value) {
  // Only the first close counts. The flag is cleared before any signal goes out, so a handler that
  // calls pop() again returns here instead of finishing the promise twice.
  if (!open_) return;
  open_ = false;
  result_ = value;
  // Emits `changed` while the future is still pending; `result_` is already stored for handlers
  // that read it.
  setCanPop(false);
  promise_->addResult(value);
  promise_->finish();
  emit closed(value);
  // Comes after `closed`, so directly connected handlers have the result before the owner is asked
  // to remove the route.
  emit popRequested();
}

}  // namespace vellora
