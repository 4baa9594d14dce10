#pragma once

#include <memory>

#include "core/di/PackageInfo.h"
#include "core/di/PurchacesRepository.h"

namespace vellora {

class AppDatabase;
class AiService;
class LocaleStorage;
class NotificationService;
class OnboardingService;
class PlatformChannel;
class ProjectRepository;
class ReviewServiceImpl;
class ThemeRepository;
class TodoRepository;
class ViewService;

// Every long-lived service and repository of the application, built once by RootContainerFactory::create and
// reached through `dependProvider`. The references are set at construction and never change; the container
// and everything in it live until the process ends, so the whole process shares one database handle, one task
// repository with its change stream and one preference store.
struct RootContainer {
  const PackageInfo packageInfo{};
  const std::shared_ptr<AppDatabase> database{};
  const std::shared_ptr<const PurchacesRepository> purchacesRepository{};
  const std::shared_ptr<LocaleStorage> localeStorage{};
  const std::shared_ptr<ThemeRepository> themeRepository{};
  // Both repositories behind their interfaces, so a test hands a screen a scripted one by overriding the
  // container alone.
  const std::shared_ptr<TodoRepository> todoRepository{};
  const std::shared_ptr<ProjectRepository> projectRepository{};
  const std::shared_ptr<ReviewServiceImpl> reviewService{};
  const std::shared_ptr<NotificationService> notificationService{};
  const std::shared_ptr<OnboardingService> onboardingService{};
  const std::shared_ptr<ViewService> viewService{};
  const std::shared_ptr<AiService> aiService{};
  // The runner's native plugins (the dictation's audio recorder); owned by the runner, it outlives the container.
  PlatformChannel* const platformChannel = nullptr;
};

}  // namespace vellora
