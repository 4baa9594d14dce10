#include "components/routes/RouteNode.h"

namespace vellora {

QString RouteNode::fullPath() const {
  if (path_.startsWith(u'/')) return path_;
  return QStringLiteral("/") + path_;
}

PageRoute SafeRoute::materialPageRoute(const QVariant& arguments) const {
  return {fullPath(), arguments, build(arguments)};
}

}  // namespace vellora
