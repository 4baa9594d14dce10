#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vellora {

// Settings of one LiteRT-LM recognition.
struct LiteRtSpeechSettings {
  QString modelPath;
  QString tokenizerPath;
  QString preset;
  QString backend = QStringLiteral("cpu");
  int threads = 4;
  float maxBufferSeconds = 30.0F;  // no less than the longest recognition window (30 s)
  float overlapRatio = 0.4F;
};

// The LiteRT-LM speech runtime, loaded at run time from one folder (by default the application's own library
// folder, never the working directory). Without the library every capability query answers "not supported"
// with the reason, so the rest of the application runs without it.
class LiteRtSpeechRuntime {
 public:
  static constexpr const char* kLibraryName = "liblitertlm_speech.so";
  static constexpr std::size_t kChunkSamples = 1600;  // 0.1 s at 16 kHz

  explicit LiteRtSpeechRuntime(QString libraryFolder = defaultLibraryFolder());
  ~LiteRtSpeechRuntime();
  LiteRtSpeechRuntime(const LiteRtSpeechRuntime&) = delete;
  LiteRtSpeechRuntime& operator=(const LiteRtSpeechRuntime&) = delete;

  // The folder that holds the application library itself.
  static QString defaultLibraryFolder();

  // Whether the runtime's library is in its folder and has every function; loads it on the first call.
  [[nodiscard]] bool installed();

  struct Capabilities {
    bool supported = false;
    QString reason;  // why not, when not supported
  };
  // Builds a front end from the settings and asks it whether it can run here.
  Capabilities capabilities(const LiteRtSpeechSettings& settings);

  // Recognizes `samples` (16 kHz mono floats): builds the front end, fails with the runtime's reason when it is
  // not supported, streams the samples in chunks of kChunkSamples, finishes and returns the trimmed result.
  // `samples` is asked for only once the front end is known to work. Fails with the completion's error, or
  // "empty transcript" when the result is blank. `stopRequested` is polled between chunks.
  QString transcribe(const LiteRtSpeechSettings& settings, const std::function<std::vector<float>()>& samples,
                     const std::function<bool()>& stopRequested);

 private:
  struct Library;
  Library& library();

  QString libraryFolder_;
  std::unique_ptr<Library> library_;
};

}  // namespace vellora
