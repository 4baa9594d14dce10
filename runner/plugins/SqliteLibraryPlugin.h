#pragma once

#include "plugins/PlatformPlugin.h"

namespace vellora::runner {

// Ships the SQLite library that the module opens; answers "libraryVersion" with the version linked into the
// process, so the module can tell which engine it runs on.
class SqliteLibraryPlugin final : public PlatformPlugin {
 public:
  QFuture<QVariant> handle(const QString& method, const QVariantMap& arguments) override;
};

}  // namespace vellora::runner
