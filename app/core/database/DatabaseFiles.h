#pragma once

#include <QString>

namespace vellora {

// Creates the missing folders of `folder`, each readable by its owner only; throws DatabaseError when one
// cannot be made.
void ensureOwnerOnlyFolder(const QString& folder);
// Creates `path` empty and owner-only when missing, before SQLite opens it (its journals copy the mode);
// throws DatabaseError when it cannot.
void ensureOwnerOnlyFile(const QString& path);
// Whether `path` is missing or a regular file of this process's user: not a link (whose target SQLite would
// write to), a device or another user's file.
bool isMissingOrOwnFile(const QString& path);

}  // namespace vellora
