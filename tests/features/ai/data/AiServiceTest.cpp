#include "AiTestModels.h"
#include "TestHelpers.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/ai/data/AiService.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace vellora;

TEST(AiServiceScratch, Rates) {
  test::AiTestModels models;
  models.installModelFile(AiModel::qwen06b, 1);
  auto storage = std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(models.cacheFolder() + "/../prefs.json"));
  int ok = 0, okChat = 0;
  QElapsedTimer timer; timer.start();
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    AiService service(storage, models.options(seed));
    try {
      auto object = test::await(service.generateTaskObject(QStringLiteral("купить молоко"), AiModel::qwen06b, {"A", "B"}));
      ++ok; if (seed < 3) std::cout << object.dump() << "\n";
    } catch (const std::exception& e) { std::cout << "task fail: " << e.what() << "\n"; }
    try {
      auto object = test::await(service.generateChatObject({{AiMessageRole::user, "hi"}}, AiModel::qwen06b, {"A", "B"}));
      ++okChat; if (seed < 3) std::cout << object.dump() << "\n";
    } catch (const std::exception& e) { std::cout << "chat fail: " << e.what() << "\n"; }
    {
      std::vector<EngineMessage> c{{"system", "x"},{"user","hi"}};
    }
  }
  std::cout << "ok " << ok << " chat " << okChat << " ms " << timer.elapsed() << "\n";
}
