#include "plugins/SqliteLibraryPlugin.h"

#include <sqlite3.h>

#include "core/utils/Futures.h"
#include "plugins/PluginReply.h"

namespace vellora::runner {

QFuture<QVariant> SqliteLibraryPlugin::handle(const QString& method, const QVariantMap&) {
  return immediateFuture([&]() -> QVariant {
    if (method != "libraryVersion") unknownMethod("sqlite_library", method);
    return QString::fromLatin1(sqlite3_libversion());
  });
}

}  // namespace vellora::runner
