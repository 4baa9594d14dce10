/*
 * Converts task ids between QML's variant lists and the models' vectors, dropping repeats on the
 * way in.
 */
#include "features/todo/presentation/TodoIdList.h"

#include <algorithm>

namespace vellora {

QVariantList toIdList(const std::vector<std::int64_t>& ids) {
  QVariantList list;
  for (std::int64_t id : ids) list << QVariant::fromValue<qint64>(id);
  return list;
}

std::vector<std::int64_t> fromIdList(const QVariantList& list) {
  std::vector<std::int64_t> ids;
  // `toLongLong` gives 0 for an entry that is not a number, so such an entry comes out as id 0.
  for (const QVariant& id : list) ids.push_back(id.toLongLong());
  return distinctIds(ids);
}

std::vector<std::int64_t> distinctIds(const std::vector<std::int64_t>& ids) {
  std::vector<std::int64_t> distinct;
  // The first occurrence keeps its place: 3, 1, 3 becomes 3, 1.
  for (std::int64_t id : ids)
    if (std::find(distinct.begin(), distinct.end(), id) == distinct.end()) distinct.push_back(id);
  return distinct;
}

}  // namespace vellora
