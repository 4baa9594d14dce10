#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace vellora {

// UTF-8 bytes as text, exactly as given. QString::fromUtf8 drops a leading U+FEFF, taking it for a byte order
// mark; text that a user or an agent wrote is kept with it.
[[nodiscard]] inline QString utf8Text(QByteArrayView bytes) {
  if (!bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes);
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return decoder.decode(bytes);
}

}  // namespace vellora
