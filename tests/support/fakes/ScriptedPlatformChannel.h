#pragma once

#include <QFuture>
#include <QStringList>
#include <functional>
#include <map>

#include "core/platform/PlatformChannel.h"
#include "core/utils/Futures.h"

namespace vellora::test {

// The runner's plugin channel with answers the test gives per "plugin.method"; every call is recorded, and a
// call without an answer fails the way the runner fails an unknown plugin.
class ScriptedPlatformChannel final : public PlatformChannel {
 public:
  using Answer = std::function<QVariant(const QVariantMap&)>;

  QFuture<QVariant> invoke(const QString& plugin, const QString& method, const QVariantMap& arguments) override {
    const QString name = plugin + "." + method;
    calls.append(name);
    return immediateFuture([&] {
      const auto answer = answers.find(name);
      if (answer == answers.end()) throw PlatformChannelError(("No plugin answers " + name).toStdString());
      return answer->second(arguments);
    });
  }

  std::map<QString, Answer> answers;
  QStringList calls;
};

}  // namespace vellora::test
