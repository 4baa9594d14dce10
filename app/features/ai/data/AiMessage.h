#pragma once

#include <QString>

namespace vellora {

// Who wrote a message of a conversation with the assistant.
enum class AiMessageRole { user, assistant };

// One message of a conversation, oldest first in a list.
struct AiMessage {
  AiMessageRole role;
  QString text;
  friend bool operator==(const AiMessage&, const AiMessage&) = default;
};

}  // namespace vellora
