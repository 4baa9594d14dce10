#pragma once

// The C interface of the LiteRT-LM speech runtime library as Vellora loads it at run time
// (liblitertlm_speech.so in the application's library folder). Strings that the library returns through a
// char** are allocated by the library and released with litert_speech_free.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct litert_speech_settings {
  const char* model_path;      // the .tflite model file
  const char* tokenizer_path;  // the tokenizer.json file
  const char* preset;          // the recognition preset of the model family
  const char* backend;         // "cpu"
  int threads;
  float max_buffer_seconds;  // audio kept buffered, at least the preset's window
  float overlap_ratio;       // overlap between recognition windows
} litert_speech_settings;

// Receives the recognition's events (partial text, warnings, errors) while it runs; kind 0 is text.
typedef void (*litert_speech_event_fn)(void* user, int kind, const char* text);

// Builds a speech front end; null with *error set on failure.
typedef void* (*litert_speech_create_fn)(const litert_speech_settings* settings, char** error);
// 1 when the front end can run on this machine, else 0 with *reason set.
typedef int (*litert_speech_capabilities_fn)(void* frontend, char** reason);
// Starts a streaming recognition; null with *error set on failure.
typedef void* (*litert_speech_start_fn)(void* frontend, litert_speech_event_fn on_event, void* user, char** error);
// Feeds 32-bit float PCM samples at 16 kHz; 0 on success.
typedef int (*litert_speech_feed_fn)(void* stream, const float* samples, size_t count, char** error);
// Ends the audio; 0 on success.
typedef int (*litert_speech_finish_fn)(void* stream, char** error);
// Waits for the completion: 0 with *text set, or non-zero with *error set.
typedef int (*litert_speech_result_fn)(void* stream, char** text, char** error);
typedef void (*litert_speech_close_fn)(void* stream);
typedef void (*litert_speech_destroy_fn)(void* frontend);
typedef void (*litert_speech_free_fn)(char* text);

#ifdef __cplusplus
}
#endif
