#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <variant>

#include "core/di/EmptyState.h"
#include "core/di/Provider.h"
#include "core/di/StatusOf.h"

namespace vellora {

class ReviewServiceImpl;
struct RootContainer;

using ReviewInitialState = EmptyState<struct ReviewInitialStateTag>;
using ReviewLoadingState = EmptyState<struct ReviewLoadingStateTag>;
using ReviewSuccessState = EmptyState<struct ReviewSuccessStateTag>;
using ReviewExceptionState = EmptyState<struct ReviewExceptionStateTag>;
// The state of one review request run from the settings screen.
using ReviewState = std::variant<ReviewInitialState, ReviewLoadingState, ReviewSuccessState, ReviewExceptionState>;

// Runs the "Rate this app" request. Errors end in the exception state and go no further.
class ReviewNotifier : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Read it from the application's providers")

  // The state's kind, for QML.
  Q_PROPERTY(Status status READ status NOTIFY stateChanged)

 public:
  enum class Status { initial, loading, success, exception };
  Q_ENUM(Status)

  // The service outlives the notifier.
  explicit ReviewNotifier(ReviewServiceImpl& service, QObject* parent = nullptr);

  [[nodiscard]] const ReviewState& state() const { return state_; }
  [[nodiscard]] Status status() const {
    return statusOf<Status, ReviewInitialState, ReviewLoadingState, ReviewSuccessState, ReviewExceptionState>(state_);
  }

  // Loading, then the request (shown only when allowed), then success; exception on any error.
  Q_INVOKABLE void fetch();

 signals:
  void stateChanged();

 private:
  void setState(ReviewState state);

  ReviewServiceImpl& service_;
  ReviewState state_;
};

// The container's review service; fails when the container holds none.
ReviewServiceImpl& reviewServiceOf(const RootContainer& container);

// The application's one ReviewNotifier, built from the container's review service on first read and kept for the run.
extern const Provider<ReviewNotifier> reviewNotifierProvider;

}  // namespace vellora
