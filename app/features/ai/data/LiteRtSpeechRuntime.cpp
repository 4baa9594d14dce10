#include "features/ai/data/LiteRtSpeechRuntime.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "features/ai/data/LiteRtSpeechApi.h"
#include "features/ai/data/LlamaEngine.h"

namespace vellora {

struct LiteRtSpeechRuntime::Library {
  void* handle = nullptr;
  QString missingReason;  // set when the library could not be used
  litert_speech_create_fn create = nullptr;
  litert_speech_capabilities_fn capabilities = nullptr;
  litert_speech_start_fn start = nullptr;
  litert_speech_feed_fn feed = nullptr;
  litert_speech_finish_fn finish = nullptr;
  litert_speech_result_fn result = nullptr;
  litert_speech_close_fn close = nullptr;
  litert_speech_destroy_fn destroy = nullptr;
  litert_speech_free_fn release = nullptr;

  ~Library() {
    if (handle != nullptr) dlclose(handle);
  }

  // Takes ownership of a string the library allocated.
  QString take(char* text) const {
    if (text == nullptr) return {};
    QString value = QString::fromUtf8(text);
    release(text);
    return value;
  }
};

namespace {

template <typename Fn>
bool bind(void* handle, const char* name, Fn& target) {
  target = reinterpret_cast<Fn>(dlsym(handle, name));
  return target != nullptr;
}

void ignoreEvent(void* /*user*/, int /*kind*/, const char* /*text*/) {}

// Owns a front end and destroys it on every way out.
class FrontEnd {
 public:
  FrontEnd(LiteRtSpeechRuntime::Capabilities& capabilities, const LiteRtSpeechSettings& settings, const auto& library)
      : destroy_(library.destroy) {
    const QByteArray model = settings.modelPath.toUtf8();
    const QByteArray tokenizer = settings.tokenizerPath.toUtf8();
    const QByteArray preset = settings.preset.toUtf8();
    const QByteArray backend = settings.backend.toUtf8();
    const litert_speech_settings native{model.constData(),    tokenizer.constData(), preset.constData(),
                                        backend.constData(),  settings.threads,      settings.maxBufferSeconds,
                                        settings.overlapRatio};
    char* error = nullptr;
    handle_ = library.create(&native, &error);
    if (handle_ == nullptr) {
      capabilities = {false, library.take(error)};
      if (capabilities.reason.isEmpty()) capabilities.reason = QStringLiteral("The speech runtime did not start");
      return;
    }
    char* reason = nullptr;
    capabilities.supported = library.capabilities(handle_, &reason) == 1;
    capabilities.reason = library.take(reason);
    if (!capabilities.supported && capabilities.reason.isEmpty()) {
      capabilities.reason = QStringLiteral("The speech runtime cannot run on this machine");
    }
  }
  ~FrontEnd() {
    if (handle_ != nullptr) destroy_(handle_);
  }
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  [[nodiscard]] void* handle() const { return handle_; }

 private:
  litert_speech_destroy_fn destroy_;
  void* handle_ = nullptr;
};

}  // namespace

LiteRtSpeechRuntime::LiteRtSpeechRuntime(QString libraryFolder) : libraryFolder_(std::move(libraryFolder)) {}

LiteRtSpeechRuntime::~LiteRtSpeechRuntime() = default;

QString LiteRtSpeechRuntime::defaultLibraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LiteRtSpeechRuntime::defaultLibraryFolder), &info) == 0 ||
      info.dli_fname == nullptr) {
    return {};
  }
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

LiteRtSpeechRuntime::Library& LiteRtSpeechRuntime::library() {
  if (library_) return *library_;
  library_ = std::make_unique<Library>();
  Library& lib = *library_;
  // Only an absolute path inside the chosen folder is ever opened: a bare name would make the loader search
  // the library path, and a relative folder would depend on the working directory.
  if (libraryFolder_.isEmpty() || !QDir::isAbsolutePath(libraryFolder_)) {
    lib.missingReason = QStringLiteral("The LiteRT-LM speech runtime is not available: no library folder");
    return lib;
  }
  const QString path = QDir(libraryFolder_).absoluteFilePath(QString::fromLatin1(kLibraryName));
  if (!QFileInfo(path).isFile()) {
    lib.missingReason = QStringLiteral("The LiteRT-LM speech runtime is not installed (%1 is missing)").arg(path);
    return lib;
  }
  lib.handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (lib.handle == nullptr) {
    lib.missingReason =
        QStringLiteral("The LiteRT-LM speech runtime could not be loaded: %1").arg(QString::fromLocal8Bit(dlerror()));
    return lib;
  }
  const bool complete =
      bind(lib.handle, "litert_speech_create", lib.create) &&
      bind(lib.handle, "litert_speech_capabilities", lib.capabilities) &&
      bind(lib.handle, "litert_speech_start", lib.start) && bind(lib.handle, "litert_speech_feed", lib.feed) &&
      bind(lib.handle, "litert_speech_finish", lib.finish) && bind(lib.handle, "litert_speech_result", lib.result) &&
      bind(lib.handle, "litert_speech_close", lib.close) && bind(lib.handle, "litert_speech_destroy", lib.destroy) &&
      bind(lib.handle, "litert_speech_free", lib.release);
  if (!complete) {
    lib.missingReason = QStringLiteral("The LiteRT-LM speech runtime at %1 lacks required functions").arg(path);
    dlclose(lib.handle);
    lib.handle = nullptr;
  }
  return lib;
}

bool LiteRtSpeechRuntime::installed() { return library().handle != nullptr; }

LiteRtSpeechRuntime::Capabilities LiteRtSpeechRuntime::capabilities(const LiteRtSpeechSettings& settings) {
  Library& lib = library();
  if (lib.handle == nullptr) return {false, lib.missingReason};
  Capabilities result;
  const FrontEnd frontEnd(result, settings, lib);
  return result;
}

QString LiteRtSpeechRuntime::transcribe(const LiteRtSpeechSettings& settings,
                                        const std::function<std::vector<float>()>& samples,
                                        const std::function<bool()>& stopRequested) {
  Library& lib = library();
  if (lib.handle == nullptr) throw std::runtime_error(lib.missingReason.toStdString());
  Capabilities capabilities;
  const FrontEnd frontEnd(capabilities, settings, lib);
  if (!capabilities.supported) throw std::runtime_error(capabilities.reason.toStdString());

  const std::vector<float> audio = samples();
  char* error = nullptr;
  void* stream = lib.start(frontEnd.handle(), &ignoreEvent, nullptr, &error);
  if (stream == nullptr) throw std::runtime_error(lib.take(error).toStdString());
  struct StreamGuard {
    const Library& lib;
    void* stream;
    ~StreamGuard() { lib.close(stream); }
  } guard{lib, stream};

  for (std::size_t offset = 0; offset < audio.size(); offset += kChunkSamples) {
    if (stopRequested && stopRequested()) throw GenerationStopped();
    const std::size_t count = std::min(kChunkSamples, audio.size() - offset);
    if (lib.feed(stream, audio.data() + offset, count, &error) != 0) {
      throw std::runtime_error(lib.take(error).toStdString());
    }
  }
  if (lib.finish(stream, &error) != 0) throw std::runtime_error(lib.take(error).toStdString());

  char* text = nullptr;
  const int status = lib.result(stream, &text, &error);
  const QString transcript = lib.take(text).trimmed();
  const QString failure = lib.take(error);
  if (status == 0 && !transcript.isEmpty()) return transcript;
  throw std::runtime_error(failure.isEmpty() ? std::string("empty transcript") : failure.toStdString());
}

}  // namespace vellora
