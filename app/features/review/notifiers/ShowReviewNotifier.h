#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <variant>

#include "core/di/EmptyState.h"
#include "core/di/Provider.h"
#include "core/di/StatusOf.h"

namespace vellora {

class ReviewServiceImpl;

using ShowReviewInitialState = EmptyState<struct ShowReviewInitialStateTag>;
using ShowReviewLoadingState = EmptyState<struct ShowReviewLoadingStateTag>;
struct ShowReviewSuccessState {
  // The service's canReview answer.
  bool canReview = false;
};
using ShowReviewExceptionState = EmptyState<struct ShowReviewExceptionStateTag>;
// Whether the settings screen offers the "Rate this app" row.
using ShowReviewState =
    std::variant<ShowReviewInitialState, ShowReviewLoadingState, ShowReviewSuccessState, ShowReviewExceptionState>;

// Decides whether the "Rate this app" row shows: asks the service when made and again after every notice of it
// (a request hides the row at once). Errors end in the exception state, which shows no row.
class ShowReviewNotifier : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Read it from the application's providers")

  Q_PROPERTY(Status status READ status NOTIFY stateChanged)
  // The row shows: success with canReview.
  Q_PROPERTY(bool showsRow READ showsRow NOTIFY stateChanged)

 public:
  enum class Status { initial, loading, success, exception };
  Q_ENUM(Status)

  // Starts the first fetch at once. The service outlives the notifier.
  explicit ShowReviewNotifier(ReviewServiceImpl& service, QObject* parent = nullptr);

  [[nodiscard]] const ShowReviewState& state() const { return state_; }
  [[nodiscard]] Status status() const {
    return statusOf<Status, ShowReviewInitialState, ShowReviewLoadingState, ShowReviewSuccessState,
                    ShowReviewExceptionState>(state_);
  }
  [[nodiscard]] bool showsRow() const;

  // Loading, then success with the service's canReview answer; exception on any error.
  Q_INVOKABLE void fetch();

 signals:
  void stateChanged();

 private:
  void setState(ShowReviewState state);

  ReviewServiceImpl& service_;
  ShowReviewState state_;
};

// The application's one ShowReviewNotifier, built from the container's review service on first read and kept for the
// run.
extern const Provider<ShowReviewNotifier> showReviewNotifierProvider;

}  // namespace vellora
