#pragma once

#include <QString>

namespace vellora {

// Creates the missing folders of `folder`, each readable by its owner only; throws DatabaseError when one
// cannot be made.
void ensureOwnerOnlyFolder(const QString& folder);
// Creates `path` empty and owner-only when missing, before SQLite opens it (its journals copy the mode);
// throws DatabaseError when it cannot.
void ensureOwnerOnlyFile(const QString& path);

}  // namespace vellora
