#pragma once

#include <QByteArray>

#include "core/network/HttpLimits.h"
#include "core/network/HttpMessage.h"

namespace vellora {

// Incremental HTTP/1.x request parser for one connection. It never holds more than one request's worth of
// bytes beyond what the caller appended, refuses requests over the limits as soon as they are known to be too
// large, and keeps the bytes after a complete request for the next one (pipelining).
class HttpRequestParser {
 public:
  enum class Status { NeedMore, Complete, Failed };

  explicit HttpRequestParser(HttpLimits limits);

  void append(const QByteArray& data);
  // Parses as far as the buffered bytes allow. After Complete, takeRequest() gives the request and the next
  // call starts on the following one. After Failed the parser stays failed.
  Status next();
  [[nodiscard]] HttpRequest takeRequest();

  // The status and text to answer a failed request with (400, 413, 431, 501 or 505).
  [[nodiscard]] int errorStatus() const { return errorStatus_; }
  [[nodiscard]] const QByteArray& errorMessage() const { return errorMessage_; }
  // True once per request whose client waits for "100 Continue" before sending its body.
  [[nodiscard]] bool takeContinueRequest();
  // Whether any byte of an unfinished request is buffered.
  [[nodiscard]] bool hasPartialRequest() const;
  // Whether the unfinished request's head has been read whole (its body is still arriving).
  [[nodiscard]] bool inBody() const {
    return state_ != State::Head && state_ != State::Failed && state_ != State::Done;
  }

 private:
  enum class State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done, Failed };

  Status fail(int status, const char* message);
  Status parseHead();
  Status parseBody();
  Status parseChunked();
  // The index just past the next line end at or after `from`, or -1; the line excludes its CR LF.
  [[nodiscard]] qsizetype lineEnd(qsizetype from) const;
  void finish();

  HttpLimits limits_;
  QByteArray buffer_;
  qsizetype pos_ = 0;            // first unconsumed byte of buffer_
  qsizetype headScan_ = 0;       // where the search for the end of the head resumes
  qsizetype headLineStart_ = 0;  // start of the head line being scanned
  bool headSawLine_ = false;     // a non-blank line (the request line) has been seen
  State state_ = State::Head;
  HttpRequest request_;
  qsizetype bodyRemaining_ = 0;
  qsizetype headBytes_ = 0;  // bytes of head and trailers so far, bounded by maxHeaderBytes
  bool continuePending_ = false;
  int errorStatus_ = 0;
  QByteArray errorMessage_;
};

}  // namespace vellora
