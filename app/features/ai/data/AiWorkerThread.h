#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vellora {

// One thread that runs posted jobs in arrival order. All model work of the AI service runs here, so a model is
// never touched by two jobs at once and an unload queued behind a generation waits for it to end.
class AiWorkerThread {
 public:
  AiWorkerThread();
  // Runs the jobs already posted, then joins the thread.
  ~AiWorkerThread();
  AiWorkerThread(const AiWorkerThread&) = delete;
  AiWorkerThread& operator=(const AiWorkerThread&) = delete;

  void post(std::function<void()> job);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace vellora
