#pragma once

#include <QString>
#include <array>

namespace vellora {

// The two donation products of the store listing. Nothing reads them on this build.
struct PurchacesRepository {
  const std::array<QString, 2> productIds{QStringLiteral("mini_donation_vellora"),
                                          QStringLiteral("big_donation_vellora")};
};

}  // namespace vellora
