/*
 * Assembles the container in one pass, with later services built from the earlier ones. Pieces
 * left null in the platform description get the desktop implementation. The container is created
 * last, so an exception on the way leaves none behind and the services built so far are released
 * with their local pointers.
 */
#include "core/di/RootContainerFactory.h"

#include <stdexcept>

#include "core/analytics/Analytics.h"
#include "core/database/AppDatabase.h"
#include "core/platform/PlatformChannel.h"
#include "core/storage/LocaleStorageImpl.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/SecureLocaleStorageImpl.h"
#include "core/theme/PortalBrightnessSource.h"
#include "core/theme/ThemeRepository.h"
#include "core/utils/Futures.h"
#include "features/ai/data/AiService.h"
#include "features/notification/data/DbusLocalNotifications.h"
#include "features/notification/data/NotificationService.h"
#include "features/onboarding/data/OnboardingService.h"
#include "features/project/data/ProjectRepositoryImpl.h"
#include "features/review/data/LinuxInAppReview.h"
#include "features/review/data/ReviewServiceImpl.h"
#include "features/todo/data/TodoRepositoryImpl.h"
#include "features/views/data/ViewService.h"

namespace vellora {

namespace {

// Only the version is checked; empty names pass through.
PackageInfo readPackageInfo() {
  PackageInfo info = PackageInfo::fromApplication();
  if (info.version.isEmpty()) throw std::runtime_error("The application's version information is not available");
  return info;
}

}  // namespace

QFuture<std::shared_ptr<RootContainer>> RootContainerFactory::create(const RootPlatform& platform) {
  return immediateFuture([&platform] {
    // Checked first because the secure store dereferences the channel below.
    if (platform.channel == nullptr) throw std::invalid_argument("The container needs the platform channel");

    auto preferences = std::make_shared<PreferenceStore>(
        platform.preferencesFile.isEmpty() ? PreferenceStore::defaultFilePath() : platform.preferencesFile);
    // Held by its interface type, this one object is shared by the theme, onboarding, view and AI
    // services and by the container, so they see the same preferences.
    std::shared_ptr<LocaleStorage> localeStorage = std::make_shared<LocaleStorageImpl>(std::move(preferences));

    // Only the review service reads the secure store.
    auto secureStorage = std::make_shared<SecureLocaleStorageImpl>(*platform.channel);

    // The repositories below take a reference to the database, not a share of it. The container
    // therefore has to keep it alive; moving the pointer into the container leaves the object
    // itself where it is.
    auto database = std::make_shared<AppDatabase>(AppDatabase::openConnection());

    std::shared_ptr<NotificationService> notificationService = platform.notifications;
    if (!notificationService) {
      // The D-Bus backend is created only when no service was supplied.
      notificationService = std::make_shared<NotificationService>(std::make_shared<DbusLocalNotifications>());
    }

    std::shared_ptr<InAppReview> inAppReview = platform.inAppReview;
    if (!inAppReview) inAppReview = std::make_shared<LinuxInAppReview>();
    // Both arguments are moved, so this function keeps no share of the secure store, and the
    // container has no member for it.
    auto reviewService = std::make_shared<ReviewServiceImpl>(std::move(inAppReview), std::move(secureStorage));

    PackageInfo packageInfo = readPackageInfo();

    auto purchacesRepository = std::make_shared<const PurchacesRepository>();

    std::shared_ptr<SystemBrightnessSource> brightness = platform.brightness;
    if (!brightness) brightness = std::make_shared<PortalBrightnessSource>();
    // The storage is copied since others still need it, while the brightness source is moved
    // because the container does not hold it.
    auto themeRepository = std::make_shared<ThemeRepository>(localeStorage, std::move(brightness));

    auto todoRepository = std::make_shared<TodoRepositoryImpl>(*database, *notificationService, analytics());

    auto projectRepository = std::make_shared<ProjectRepositoryImpl>(*database);

    auto onboardingService = std::make_shared<OnboardingService>(localeStorage);
    auto viewService = std::make_shared<ViewService>(localeStorage);
    auto aiService = std::make_shared<AiService>(localeStorage);

    // Designated initializers must follow the member order of RootContainer. Its members are
    // const, so this is the only place they receive their values.
    return std::make_shared<RootContainer>(RootContainer{
        .packageInfo = std::move(packageInfo),
        .database = std::move(database),
        .purchacesRepository = std::move(purchacesRepository),
        .localeStorage = std::move(localeStorage),
        .themeRepository = std::move(themeRepository),
        .todoRepository = std::move(todoRepository),
        .projectRepository = std::move(projectRepository),
        .reviewService = std::move(reviewService),
        .notificationService = std::move(notificationService),
        .onboardingService = std::move(onboardingService),
        .viewService = std::move(viewService),
        .aiService = std::move(aiService),
        .platformChannel = platform.channel,
    });
  });
}

}  // namespace vellora
