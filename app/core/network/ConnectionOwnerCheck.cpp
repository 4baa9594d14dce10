/*
 * Compares the user id behind an accepted descriptor with this process's own, and turns a mismatch
 * or a failed lookup into a 403. The two sets only keep warnings from repeating; each call looks
 * the owner up afresh.
 */
#include "core/network/ConnectionOwnerCheck.h"

#include "core/network/NetworkLogging.h"

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace vellora {

namespace {

quint32 processUid() {
#if defined(Q_OS_UNIX)
  // The effective id, which differs from the real one in a set-user-id process.
  return static_cast<quint32>(::geteuid());
#else
  return 0;
#endif
}

}  // namespace

ConnectionOwnerCheck::ConnectionOwnerCheck()
    : ConnectionOwnerCheck(std::make_unique<KernelPeerOwnerLookup>(), processUid()) {}

ConnectionOwnerCheck::ConnectionOwnerCheck(std::unique_ptr<PeerOwnerLookup> lookup, quint32 ownUid)
    : lookup_(std::move(lookup)), ownUid_(ownUid) {}

std::optional<HttpResponse> ConnectionOwnerCheck::refusalFor(qintptr descriptor) {
  const PeerOwner owner = lookup_->ownerOf(descriptor);
  // An id that was not found equals no number, so a failed lookup goes on to the refusals below
  // even when ownUid_ is 0.
  if (owner.uid == ownUid_) return std::nullopt;
  if (!owner.uid) {
    if (!loggedFailures_.contains(owner.failure)) {
      loggedFailures_.insert(owner.failure);
      qCWarning(lcNetwork).noquote() << "Refused a local connection whose owner could not be found:" << owner.failure;
    }
    return HttpResponse::text(403, kUnknownOwnerMessage);
  }
  if (!loggedUsers_.contains(*owner.uid)) {
    loggedUsers_.insert(*owner.uid);
    qCWarning(lcNetwork).noquote() << "Refused the local connections of user" << *owner.uid
                                   << "(the application serves only user" << ownUid_ << "on this machine)";
  }
  return HttpResponse::text(403, kOtherUserMessage);
}

}  // namespace vellora
