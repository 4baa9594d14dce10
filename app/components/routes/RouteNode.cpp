#include "components/routes/RouteNode.h"

#include "components/routes/AppRouter.h"

namespace vellora {

QString RouteNode::fullPath() const {
  if (path_.startsWith(u'/')) return path_;
  return QStringLiteral("/") + path_;
}

PageRoute SafeRoute::materialPageRoute(const QVariant& arguments) const {
  return {fullPath(), arguments, build(arguments)};
}

std::optional<QVariantMap> ModalRouteNode::match(const QString& name) const {
  const QStringList pattern = path().split(u'/');
  const QStringList parts = name.split(u'/');
  if (parts.size() != pattern.size()) return std::nullopt;
  QVariantMap properties;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (!pattern[i].startsWith(u':')) {
      if (parts[i] != pattern[i]) return std::nullopt;
      continue;
    }
    bool isNumber = false;
    const qint64 id = parts[i].toLongLong(&isNumber);
    // Only the decimal form names a route: "/todos/+4" or "/todos/04" are not "/todos/4".
    if (!isNumber || QString::number(id) != parts[i]) return std::nullopt;
    properties.insert(pattern[i].mid(1), id);
  }
  return properties;
}

ModalPage ModalRouteNode::build(const QString& name, const QVariantMap& arguments) const {
  RoutePage page = AppRouter::screen(screen_);
  if (const auto fromPath = match(name)) page.properties.insert(*fromPath);
  page.properties.insert(arguments);
  return {name, std::move(page), presentation_};
}

}  // namespace vellora
