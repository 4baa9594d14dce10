#pragma once

#include <QMetaType>
#include <variant>

namespace vellora {

// A review request was made and recorded: the "Rate this app" row hides.
struct ReviewHideEvent {
  friend bool operator==(const ReviewHideEvent&, const ReviewHideEvent&) = default;
};

// One notice of the review service; ReviewHideEvent is its only kind.
using ReviewRepositoryEvent = std::variant<ReviewHideEvent>;

}  // namespace vellora

Q_DECLARE_METATYPE(vellora::ReviewRepositoryEvent)
