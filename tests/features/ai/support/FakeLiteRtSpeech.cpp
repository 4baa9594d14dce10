// A stand-in for the LiteRT-LM speech runtime. It reads its behaviour from the first line of the "model file":
//   ok <text>            recognises <text>; "<chunks>" in it is replaced by the chunk sizes it was fed
//   slow <ms> <text>     recognises <text> after <ms> milliseconds
//   unsupported <reason> answers the capability query with <reason>
//   error <message>      completes with <message> as the error
//   refuse <message>     fails to build the front end
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "features/ai/data/LiteRtSpeechApi.h"

namespace {

char* copy(const std::string& text) {
  char* result = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(result, text.c_str(), text.size() + 1);
  return result;
}

struct FrontEnd {
  std::string command;
  std::string argument;
};

struct Stream {
  const FrontEnd* frontEnd;
  std::string chunks;
  bool finished = false;
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* litert_speech_create(const litert_speech_settings* settings,
                                                                  char** error) {
  std::ifstream file(settings->model_path);
  std::string line;
  std::getline(file, line);
  const std::size_t space = line.find(' ');
  auto* frontEnd = new FrontEnd{line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1)};
  if (frontEnd->command == "refuse") {
    *error = copy(frontEnd->argument);
    delete frontEnd;
    return nullptr;
  }
  return frontEnd;
}

__attribute__((visibility("default"))) int litert_speech_capabilities(void* frontEnd, char** reason) {
  const auto* self = static_cast<FrontEnd*>(frontEnd);
  if (self->command != "unsupported") return 1;
  *reason = copy(self->argument);
  return 0;
}

__attribute__((visibility("default"))) void* litert_speech_start(void* frontEnd, litert_speech_event_fn onEvent,
                                                                 void* user, char** /*error*/) {
  onEvent(user, 1, "started");
  return new Stream{static_cast<FrontEnd*>(frontEnd), {}};
}

__attribute__((visibility("default"))) int litert_speech_feed(void* stream, const float* /*samples*/, size_t count,
                                                              char** /*error*/) {
  auto* self = static_cast<Stream*>(stream);
  if (!self->chunks.empty()) self->chunks += ",";
  self->chunks += std::to_string(count);
  return 0;
}

__attribute__((visibility("default"))) int litert_speech_finish(void* stream, char** /*error*/) {
  static_cast<Stream*>(stream)->finished = true;
  return 0;
}

__attribute__((visibility("default"))) int litert_speech_result(void* stream, char** text, char** error) {
  const auto* self = static_cast<Stream*>(stream);
  if (!self->finished) {
    *error = copy("result before finish");
    return 1;
  }
  if (self->frontEnd->command == "error") {
    *error = copy(self->frontEnd->argument);
    return 1;
  }
  std::string result = self->frontEnd->argument;
  if (self->frontEnd->command == "slow") {
    const std::size_t space = result.find(' ');
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(result.substr(0, space))));
    result = space == std::string::npos ? "" : result.substr(space + 1);
  }
  const std::size_t marker = result.find("<chunks>");
  if (marker != std::string::npos) result.replace(marker, 8, self->chunks);
  *text = copy(result);
  return 0;
}

__attribute__((visibility("default"))) void litert_speech_close(void* stream) { delete static_cast<Stream*>(stream); }

__attribute__((visibility("default"))) void litert_speech_destroy(void* frontEnd) {
  delete static_cast<FrontEnd*>(frontEnd);
}

__attribute__((visibility("default"))) void litert_speech_free(char* text) { std::free(text); }
}
