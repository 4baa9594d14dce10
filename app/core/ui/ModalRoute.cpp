#include "core/ui/ModalRoute.h"

#include <algorithm>

#include "core/theme/AppTheme.h"
#include "core/theme/MyBreakpoints.h"

namespace vellora {

ModalRoute::ModalRoute(double windowWidth, Kind kind, QObject* parent)
    : KitRoute(parent), promise_(std::make_unique<QPromise<QVariant>>()) {
  open(windowWidth, {kind == Kind::selfPresenting ? kSelfPresentingDialogMaxWidth : kComponentDialogMaxWidth, 0});
}

ModalRoute::ModalRoute(double windowWidth, const QSizeF& dialogSize, QObject* parent)
    : KitRoute(parent), promise_(std::make_unique<QPromise<QVariant>>()) {
  open(windowWidth, dialogSize);
}

ModalRoute::ModalRoute(Form form, QObject* parent)
    : KitRoute(parent), promise_(std::make_unique<QPromise<QVariant>>()) {
  open(form, {});
}

void ModalRoute::open(double windowWidth, const QSizeF& dialogSize) {
  const bool wide = isWide(ResponsiveBreakpointTheme<MyBreakpoints>::of(*lightTheme(), windowWidth));
  open(wide ? Form::dialog : Form::bottomSheet, dialogSize);
}

void ModalRoute::open(Form form, const QSizeF& dialogSize) {
  form_ = form;
  if (form == Form::dialog) {
    maxWidth_ = dialogSize.width();
    dialogHeight_ = std::max(0.0, dialogSize.height());
  }
  setIsPage(false);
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
  return form_ == Form::dialog ? QStringLiteral("dialog") : QStringLiteral("bottomSheet");
}

void ModalRoute::pop(const QVariant& value) { finish(value); }

void ModalRoute::dismiss() {
  // A modal busy with something that must not be interrupted sets canPop to false; pop() still closes it.
  if (canPop()) finish(QVariant());
}

void ModalRoute::finish(const QVariant& value) {
  if (!open_) return;
  open_ = false;
  result_ = value;
  setCanPop(false);
  promise_->addResult(value);
  promise_->finish();
  emit closed(value);
  emit popRequested();
}

}  // namespace vellora
