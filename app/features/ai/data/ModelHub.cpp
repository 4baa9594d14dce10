#include "features/ai/data/ModelHub.h"

#include "features/ai/data/ModelDownloadError.h"

namespace vellora {

bool isLoopbackHttp(const QUrl& url) {
  if (url.scheme() != QLatin1String("http")) return false;
  const QString host = url.host().toLower();
  return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost");
}

bool isAllowedDownloadUrl(const QUrl& url, const QUrl& hub) {
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
  if (url.scheme() == QLatin1String("https")) return true;
  return isLoopbackHttp(url) && isLoopbackHttp(hub);
}

QUrl resolveUrl(const QUrl& hub, const AiFileSource& source) {
  if (!isAllowedDownloadUrl(hub, hub)) {
    throw ModelDownloadError(ModelDownloadFailure::refused,
                             "The model hub address must use HTTPS: " + hub.toDisplayString().toStdString());
  }
  QByteArray path = hub.path(QUrl::FullyEncoded).toUtf8();
  while (path.endsWith('/')) path.chop(1);
  for (const QString& segment : source.path().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    path += '/' + QUrl::toPercentEncoding(segment);
  }
  QUrl url = hub;
  url.setPath(QString::fromLatin1(path), QUrl::StrictMode);
  url.setQuery(QString());
  url.setFragment(QString());
  return url;
}

}  // namespace vellora
