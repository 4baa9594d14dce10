#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

#include "core/database/rows/Project.h"

namespace vellora {

// How the project chooser names, finds and dates projects.
struct ProjectRules {
  // The badge letters: the first letters of the first two words, or the first two letters of a single word,
  // upper-cased; "?" for a blank name. "my project" gives MP, "Work" WO, "x" X.
  [[nodiscard]] static QString initials(const QString& name);
  // The projects whose name contains the query, ignoring case, in their order; all of them for an empty query.
  [[nodiscard]] static std::vector<Project> filter(const std::vector<Project>& projects, const QString& query);
  // Day, month and year joined by points, day and month two digits: 05.03.2025.
  [[nodiscard]] static QString formatDate(const QDateTime& date);
};

}  // namespace vellora
