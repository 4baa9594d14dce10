#pragma once

#include <QSet>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "core/network/HttpMessage.h"
#include "core/network/PeerOwnerLookup.h"

namespace vellora {

// Lets a loopback connection in only when the process at its other end runs as the same user as this one.
// The files behind the listener are readable by their user alone, and the listener must not hand their
// contents to any other user of the machine. A connection of another user, or one whose owner cannot be
// found (nothing is guessed), gets a 403 instead of being served; the log says so once for each user and
// once for each reason. Asked once for each connection, when it is accepted.
class ConnectionOwnerCheck {
 public:
  // The bodies of the 403 answers.
  static constexpr const char* kOtherUserMessage = "Forbidden: the connection belongs to another user";
  static constexpr const char* kUnknownOwnerMessage = "Forbidden: the owner of the connection is unknown";

  // Asks the kernel, for the user this process runs as.
  ConnectionOwnerCheck();
  ConnectionOwnerCheck(std::unique_ptr<PeerOwnerLookup> lookup, quint32 ownUid);

  // The answer to give instead of serving the accepted connection `descriptor`, or none when it is ours.
  [[nodiscard]] std::optional<HttpResponse> refusalFor(qintptr descriptor);

 private:
  std::unique_ptr<PeerOwnerLookup> lookup_;
  quint32 ownUid_;
  QSet<quint32> loggedUsers_;
  QSet<QString> loggedFailures_;
};

}  // namespace vellora
