#pragma once

#include <QLocale>

class QObject;

namespace vellora {

// The interface language of a QML object's engine as a QLocale (English outside one): the app's own country codes
// ("CAT") are not territories.
[[nodiscard]] QLocale uiLocale(const QObject* context);

}  // namespace vellora
