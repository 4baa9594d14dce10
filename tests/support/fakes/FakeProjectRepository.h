#pragma once

#include <QDateTime>
#include <QPromise>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/utils/Futures.h"
#include "features/project/data/ProjectRepository.h"

namespace vellora::test {

// Projects in memory. Calls are counted; `failNext...` makes the next call of that kind fail with the given text,
// and `holdCreates` / `holdLoads` keep those calls pending until released, so a test can act while a save runs.
class FakeProjectRepository final : public ProjectRepository {
 public:
  std::vector<Project> projects;
  int loads = 0;
  int creates = 0;
  int firstCreates = 0;
  std::string failNextLoad;
  std::string failNextCreate;
  bool holdCreates = false;
  bool holdLoads = false;

  Project add(const QString& name) {
    projects.push_back({nextId_++, name, QDateTime(QDate(2025, 3, 5), QTime(9, 30))});
    return projects.back();
  }

  QFuture<std::vector<Project>> getAllProjects() override {
    ++loads;
    if (!failNextLoad.empty())
      return failedFuture<std::vector<Project>>(std::runtime_error(std::exchange(failNextLoad, {})));
    if (holdLoads) {
      heldLoads_.push_back(std::make_shared<QPromise<std::vector<Project>>>());
      heldLoads_.back()->start();
      return heldLoads_.back()->future();
    }
    return readyFuture(projects);
  }
  QFuture<Project> createProject(const QString& name) override {
    ++creates;
    return create(name);
  }
  QFuture<Project> createFirstProject(const QString& name) override {
    ++firstCreates;
    return create(name);
  }

  // Answers the held loads with the projects as they are now.
  void releaseLoads() {
    holdLoads = false;
    for (auto& promise : heldLoads_) {
      promise->addResult(projects);
      promise->finish();
    }
    heldLoads_.clear();
  }
  void releaseCreates() {
    holdCreates = false;
    for (auto& [promise, name] : held_) {
      promise->addResult(add(name));
      promise->finish();
    }
    held_.clear();
  }

 private:
  QFuture<Project> create(const QString& name) {
    if (!failNextCreate.empty()) return failedFuture<Project>(std::runtime_error(std::exchange(failNextCreate, {})));
    if (holdCreates) {
      auto promise = std::make_shared<QPromise<Project>>();
      promise->start();
      held_.emplace_back(promise, name);
      return promise->future();
    }
    return readyFuture(add(name));
  }

  std::int64_t nextId_ = 1;
  std::vector<std::pair<std::shared_ptr<QPromise<Project>>, QString>> held_;
  std::vector<std::shared_ptr<QPromise<std::vector<Project>>>> heldLoads_;
};

}  // namespace vellora::test
