// A streaming reply in the real chat screen: the module's shell in an offscreen window, a new chat, a message
// sent, and a fake engine on a thread of its own that writes markdown at `--chars-per-second` for `--seconds`,
// piece by piece as a model does. The reply is followed to its end ("Show more" is pressed once it shows, so the
// growing part stays on screen). Meanwhile a key is typed into the message field now and then; at the end the
// stop square is clicked. Each run is a fresh process held to one core (`--cpu`, default the first one the
// process may use); the figures of each run and their medians over `--runs` are printed, then one line per goal:
//   - the interface thread's CPU over the stream, and over its first and its last 5 s: at most 20 % of the wall
//     time (the cost of a piece does not grow with the reply);
//   - the click on stop to the frame that shows the reply ended, and to the reply stored: at most 100 ms;
//   - a key pressed during the stream to the frame that draws its character in the field: p95 at most 50 ms.
// Events are posted from another thread, as the window system's arrive, so that they wait behind whatever the
// interface thread is doing.
//
// Usage: chat-stream-bench [--chars-per-second N] [--seconds S] [--runs N] [--cpu N]
#include <sched.h>
#include <time.h>

#include <QCommandLineParser>
#include <QPointer>
#include <QProcess>
#include <QPromise>
#include <QQuickItem>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <stop_token>
#include <thread>

#include "AiTestModels.h"
#include "AppMainFixture.h"
#include "FailOnQmlWarnings.h"
#include "features/ai/data/ChatRepository.h"
#include "features/ai/notifiers/ChatReplyNotifier.h"
#include "features/ai/presentation/ChatMessagesModel.h"

namespace {

using namespace vellora;
using Clock = std::chrono::steady_clock;

struct Settings {
  double charsPerSecond = 1000;
  double seconds = 30;
};
Settings settings;

double msSince(Clock::time_point from, Clock::time_point to = Clock::now()) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The i-th token of a long answer: words, bold and code now and then, a paragraph break every 40 tokens, a list
// and a fenced code block in turn.
QString token(int i) {
  static const char* const words[] = {" plan", " the",  " boxes", " kitchen", " move", " van",
                                      " and",  " week", " label", " early",   " keys", " room"};
  if (i % 400 == 399) return QStringLiteral("\n\n```\nlet boxes = 12;\nprint(boxes)\n```\n\n");
  if (i % 120 == 80) return QStringLiteral("\n\n- first\n- second\n- third\n\n");
  if (i % 40 == 39) return QStringLiteral(".\n\n");
  if (i % 17 == 5) return QStringLiteral(" **important**");
  if (i % 23 == 11) return QStringLiteral(" `list.txt`");
  return QString::fromLatin1(words[i % 12]);
}

// Where the fake engine's pieces go: kept and called on the interface thread only.
class PieceSink : public QObject {
 public:
  std::function<void(const QString&)> onPiece;
  void deliver(const QString& piece) {
    if (onPiece) onPiece(piece);
  }
};

// Writes the answer on its own thread at the set rate until the reply is stopped, each piece posted to the
// interface thread as it is written.
class FakeEngine {
 public:
  ~FakeEngine() { join(); }
  QFuture<void> start(std::function<void(const QString&)> onPiece) {
    join();
    sink_.onPiece = std::move(onPiece);
    promise_ = std::make_shared<QPromise<void>>();
    promise_->start();
    written_.clear();
    afterStop_ = 0;
    thread_ = std::thread([this, promise = promise_] { run(*promise); });
    return promise_->future();
  }
  void join() {
    if (thread_.joinable()) thread_.join();
  }
  void cancel() {
    if (promise_) promise_->future().cancel();
  }
  // The text written before the engine saw the stop, and the pieces it wrote after it.
  QString written() {
    const std::lock_guard hold(lock_);
    return written_;
  }
  int afterStop() const { return afterStop_; }
  bool writing() const { return writing_; }

 private:
  void run(QPromise<void>& promise) {
    writing_ = true;
    const Clock::time_point start = Clock::now();
    qsizetype chars = 0;
    for (int i = 0;; ++i) {
      if (promise.isCanceled()) break;
      const QString piece = token(i);
      chars += piece.size();
      // Written by its time: the rate holds however the pieces are cut.
      const auto due = start + std::chrono::duration<double>(double(chars) / settings.charsPerSecond);
      std::this_thread::sleep_until(std::chrono::time_point_cast<Clock::duration>(due));
      if (promise.isCanceled()) {
        ++afterStop_;
        break;
      }
      {
        const std::lock_guard hold(lock_);
        written_ += piece;
      }
      QMetaObject::invokeMethod(
          &sink_, [sink = &sink_, piece] { sink->deliver(piece); }, Qt::QueuedConnection);
    }
    writing_ = false;
    promise.finish();
  }

  PieceSink sink_;
  std::shared_ptr<QPromise<void>> promise_;
  std::thread thread_;
  std::mutex lock_;
  QString written_;
  std::atomic<int> afterStop_{0};
  std::atomic<bool> writing_{false};
};

// Calls `action` on a signal of a QML object, connected by its name.
class Probe : public QObject {
  Q_OBJECT

 public:
  explicit Probe(std::function<void()> action) : action_(std::move(action)) {}

 public slots:
  void fire() { action_(); }

 private:
  std::function<void()> action_;
};

// One run: prints "figure <name> <value>" lines.
class ChatStreamRun : public test::AppMainFixture {
 protected:
  void TearDown() override {
    engine_.cancel();
    engine_.join();
    settle(500);
    AppMainFixture::TearDown();
  }

  void useFakeEngine() {
    ready_ = std::make_unique<test::ReadyTaskModel>(dir.filePath("ai-preferences.json"));
    app->scope().overrideWith(aiModelsNotifier, ready_->notifier);
    test::await(ready_->notifier->loaded());
    replies_ = std::make_shared<ChatReplyNotifier>(*app->started().container->database, ready_->notifier);
    replies_->setAssistant(
        {.turn = {},
         .chat = [this](const std::vector<AiMessage>&, AiModel, QObject*, std::function<void(const QString&)> onPiece) {
           return engine_.start(std::move(onPiece));
         }});
    app->scope().overrideWith(chatReplyNotifier, replies_);
  }

  std::unique_ptr<test::ReadyTaskModel> ready_;
  std::shared_ptr<ChatReplyNotifier> replies_;
  FakeEngine engine_;
};

void figure(const char* name, double value) {
  std::printf("figure %s %.2f\n", name, value);
  std::fflush(stdout);
}

// What the frames tell: a change made on the interface thread is drawn by the first frame swapped after a
// synchronisation that came after it.
struct FrameWatch {
  enum Stage { idle, changed, synced };
  std::atomic<int> stage{idle};
  std::atomic<Clock::rep> from{0};
  std::mutex lock;
  std::vector<double> latencies;
  std::atomic<int> recorded{0};

  void arm(Clock::time_point at) {
    from = at.time_since_epoch().count();
    stage = idle;
  }
  void markChanged() {
    int expected = idle;
    if (from.load() != 0) stage.compare_exchange_strong(expected, changed);
  }
  void onSynchronized() {
    int expected = changed;
    stage.compare_exchange_strong(expected, synced);
  }
  void onSwapped() {
    int expected = synced;
    if (!stage.compare_exchange_strong(expected, idle)) return;
    const Clock::time_point at{Clock::duration(from.exchange(0))};
    const std::lock_guard hold(lock);
    latencies.push_back(msSince(at));
    ++recorded;
  }
};

TEST_F(ChatStreamRun, StreamTypeAndStop) {
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en"));
  useFakeEngine();
  ASSERT_NO_FATAL_FAILURE(openShellPage("chat"));
  ASSERT_NE(waitFor("aiChatsScreen"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("newChatButton"));
  ASSERT_NE(waitFor("chatInput"), nullptr);
  QQuickItem* screen = waitFor("aiChatScreen");
  ASSERT_NE(screen, nullptr);
  QObject* chat = screen->property("model").value<QObject*>();
  ASSERT_TRUE(test::waitUntil([&] { return chat->property("loaded").toBool(); }, 10000));
  ASSERT_NO_FATAL_FAILURE(tapNamed("chatInput"));
  type("Tell me how to move");
  settle(300);

  FrameWatch keys;
  FrameWatch stopShown;
  QObject::connect(
      &window, &QQuickWindow::afterSynchronizing, &window,
      [&] {
        keys.onSynchronized();
        stopShown.onSynchronized();
      },
      Qt::DirectConnection);
  QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window,
      [&] {
        keys.onSwapped();
        stopShown.onSwapped();
      },
      Qt::DirectConnection);
  QQuickItem* field = find("chatInput");
  Probe typed([&] { keys.markChanged(); });
  ASSERT_TRUE(QObject::connect(field, SIGNAL(textChanged()), &typed, SLOT(fire())));
  Probe ended([&] {
    if (!chat->property("busy").toBool()) stopShown.markChanged();
  });
  ASSERT_TRUE(QObject::connect(chat, SIGNAL(stateChanged()), &ended, SLOT(fire())));
  std::atomic<Clock::rep> stoppedAt{0};
  double storedMs = -1;
  QObject::connect(replies_.get(), &ChatReplyNotifier::replyStored, &window, [&] {
    if (stoppedAt.load() != 0) storedMs = msSince(Clock::time_point(Clock::duration(stoppedAt.load())));
  });

  QQuickItem* stopButton = find("sendButton");
  ASSERT_NE(stopButton, nullptr);
  const QPoint stopAt = stopButton->mapToScene(QPointF(stopButton->width() / 2, stopButton->height() / 2)).toPoint();

  // The stream, its CPU taken at its start, after its first window, before its last one and at its end.
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return chat->property("streaming").toBool(); }, 5000));
  const double window5 = std::min(5.0, settings.seconds / 2) * 1000;
  const double total = settings.seconds * 1000;
  struct Sample {
    double wallMs;
    double cpuMs;
  };
  std::vector<Sample> samples;
  const Clock::time_point start = Clock::now();
  const auto sample = [&] { samples.push_back({msSince(start), threadCpuMs()}); };
  sample();
  for (const double at : {window5, total - window5}) {
    QTimer::singleShot(int(at), &window, sample);
  }

  // The keys, from another thread: one at a time, each a few hundred milliseconds after the last was drawn.
  std::atomic<bool> streaming{true};
  std::jthread typist([&](const std::stop_token& stop) {
    std::mt19937 random(53);
    while (streaming && !stop.stop_requested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200 + random() % 300));
      if (!streaming || stop.stop_requested()) break;
      const int before = keys.recorded;
      keys.arm(Clock::now());
      QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
      QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
      const Clock::time_point posted = Clock::now();
      while (keys.recorded == before && msSince(posted) < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });

  // The reader follows the reply past its first part: "Show more" is pressed as soon as it shows, so that the
  // growing part is on screen for the whole stream.
  auto* messages = qobject_cast<ChatMessagesModel*>(chat->property("messages").value<QObject*>());
  ASSERT_NE(messages, nullptr);
  QTimer reader;
  QObject::connect(&reader, &QTimer::timeout, &window, [&] {
    if (messages->rowCount() > 1 && messages->index(1).data(ChatMessagesModel::MoreRole).toBool()) {
      messages->showMore(1);
      reader.stop();
    }
  });
  reader.start(100);
  QEventLoop loop;
  QTimer::singleShot(int(total), &loop, &QEventLoop::quit);
  loop.exec();
  reader.stop();
  sample();
  // The typist ends after the stop: waiting for it here would hold the interface thread while pieces pile up.
  streaming = false;

  // The stop square, clicked as a pointer would.
  const qsizetype writtenBefore = engine_.written().size();
  stopShown.arm(Clock::now());
  stoppedAt = Clock::now().time_since_epoch().count();
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, stopAt);
  ASSERT_TRUE(test::waitUntil([&] { return stopShown.recorded > 0 && storedMs >= 0; }, 10000))
      << "the reply did not end on stop: busy " << chat->property("busy").toBool() << ", stage " << stopShown.stage
      << ", stored after " << storedMs << " ms, keys drawn " << keys.recorded;
  engine_.join();
  typist.request_stop();
  typist.join();

  const auto share = [&](const Sample& from, const Sample& to) {
    return 100.0 * (to.cpuMs - from.cpuMs) / std::max(1.0, to.wallMs - from.wallMs);
  };
  ASSERT_EQ(samples.size(), 4U);
  std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.wallMs < b.wallMs; });
  figure("cpu-share", share(samples[0], samples[3]));
  figure("cpu-share-first", share(samples[0], samples[1]));
  figure("cpu-share-last", share(samples[2], samples[3]));
  figure("stop-shown-ms", stopShown.latencies.front());
  figure("stop-stored-ms", storedMs);
  std::vector<double> latencies;
  {
    const std::lock_guard hold(keys.lock);
    latencies = keys.latencies;
  }
  ASSERT_FALSE(latencies.empty()) << "no key was drawn";
  std::sort(latencies.begin(), latencies.end());
  figure("key-p95-ms", latencies[std::min(latencies.size() - 1, std::size_t(double(latencies.size()) * 0.95))]);
  figure("keys", double(latencies.size()));
  figure("pieces-after-stop", engine_.afterStop());

  // What was written is what is stored, and what the field got is every key.
  const std::int64_t chatId = chat->property("chatId").toLongLong();
  const std::vector<ChatMessage> stored =
      test::await(ChatRepository(*app->started().container->database).messages(chatId));
  ASSERT_EQ(stored.size(), 2U);
  const QString written = engine_.written().trimmed();
  EXPECT_FALSE(stored[1].content.isEmpty());
  EXPECT_TRUE(written.startsWith(stored[1].content)) << "the stored reply is what the engine wrote";
  figure("stored-chars", double(stored[1].content.size()));
  figure("written-chars", double(writtenBefore));
  EXPECT_EQ(field->property("text").toString(), QString(qsizetype(latencies.size()), 'a'))
      << "every key reached the field";
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Runs the child processes, one run each, and prints the medians and the goals.
int runAll(const QString& program, int runs, int cpu) {
  std::map<std::string, std::vector<double>> figures;
  for (int run = 0; run < runs; ++run) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {"--child", "--chars-per-second", QString::number(settings.charsPerSecond), "--seconds",
                          QString::number(settings.seconds), "--cpu", QString::number(cpu)});
    if (!child.waitForFinished(int(settings.seconds * 1000) + 120000) || child.exitCode() != 0) {
      std::printf("run %d failed (exit %d)\n%s\n", run + 1, child.exitCode(),
                  child.readAllStandardOutput().constData());
      return 1;
    }
    std::printf("run %d:", run + 1);
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
      const QList<QByteArray> parts = line.trimmed().split(' ');
      if (parts.size() != 3 || parts[0] != "figure") continue;
      figures[parts[1].toStdString()].push_back(parts[2].toDouble());
      std::printf(" %s %s", parts[1].constData(), parts[2].constData());
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  std::printf("medians of %d runs at %.0f characters a second for %.1f s, on cpu %d:\n", runs, settings.charsPerSecond,
              settings.seconds, cpu);
  for (const auto& [name, values] : figures) std::printf("  %s %.2f\n", name.c_str(), median(values));
  const auto goal = [&](const char* text, const std::string& name, double bound) {
    const double value = median(figures[name]);
    std::printf("%s: %.2f (at most %.0f) %s\n", text, value, bound, value <= bound ? "met" : "NOT met");
  };
  goal("interface thread CPU over the stream, % of its wall time", "cpu-share", 20);
  goal("interface thread CPU over the first 5 s, %", "cpu-share-first", 20);
  goal("interface thread CPU over the last 5 s, %", "cpu-share-last", 20);
  goal("stop to the last piece shown, ms", "stop-shown-ms", 100);
  goal("stop to the reply stored, ms", "stop-stored-ms", 100);
  goal("key to its character drawn, p95 ms", "key-p95-ms", 50);
  return 0;
}

int firstAllowedCpu() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 0;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) return cpu;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool child = false;
  int runs = 5;
  int cpu = firstAllowedCpu();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (arg == "--child") {
      child = true;
    } else if (arg == "--chars-per-second") {
      settings.charsPerSecond = std::stod(next());
    } else if (arg == "--seconds") {
      settings.seconds = std::stod(next());
    } else if (arg == "--runs") {
      runs = std::stoi(next());
    } else if (arg == "--cpu") {
      cpu = std::stoi(next());
    } else {
      std::fprintf(stderr, "usage: chat-stream-bench [--chars-per-second N] [--seconds S] [--runs N] [--cpu N]\n");
      return 2;
    }
  }
  if (settings.seconds <= 0 || settings.charsPerSecond <= 0 || runs < 1) return 2;
  if (!child) {
    QCoreApplication app(argc, argv);
    return runAll(QCoreApplication::applicationFilePath(), runs, cpu);
  }
  // One core for the whole process, its threads to come included.
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  if (sched_setaffinity(0, sizeof(set), &set) != 0) std::perror("sched_setaffinity");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  int childArgc = 1;
  QGuiApplication app(childArgc, argv);
  test::failOnQmlWarnings();
  ::testing::InitGoogleTest(&childArgc, argv);
  return RUN_ALL_TESTS();
}

#include "ChatStreamBench.moc"
