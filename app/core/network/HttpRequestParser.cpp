/*
 * Cuts the byte stream of one connection into HTTP/1.x requests, wherever the pieces happen to
 * break. append() adds bytes to buffer_, and next() runs a state machine over them from pos_:
 * parseHead() fills request_ and picks the body framing, parseBody() or parseChunked() collects
 * the body, and finish() drops what was consumed. A stage short of bytes returns NeedMore and
 * keeps its place in the members, so a later call resumes there. After Complete, takeRequest()
 * must run before the next request can be parsed. A failure clears the buffer and leaves a status
 * and text for the reply.
 */
#include "core/network/HttpRequestParser.h"

#include <QList>

namespace vellora {

namespace {

// A chunk-size line is a hexadecimal number with optional extensions; nobody needs more than this.
constexpr qsizetype kMaxChunkLine = 1024;

// Explicit ASCII ranges keep the locale out of it; bytes from 0x80 up match nothing and are
// refused.
bool isTokenChar(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
      return true;
    default:
      return false;
  }
}

bool isToken(const QByteArray& text) {
  if (text.isEmpty()) return false;
  for (char c : text) {
    if (!isTokenChar(c)) return false;
  }
  return true;
}

bool isVisible(const QByteArray& text) {
  if (text.isEmpty()) return false;
  for (char c : text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and be refused
    // as controls.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

// Field values may hold any byte but controls (a horizontal tab is allowed).
bool isFieldValue(const QByteArray& text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && u != '\t') || u == 0x7F) return false;
  }
  return true;
}

QByteArray trimmedField(const QByteArray& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.mid(begin, end - begin);
}

// The line without its terminating LF and the CR before it.
QByteArray lineText(const QByteArray& buffer, qsizetype begin, qsizetype endAfterLf) {
  qsizetype end = endAfterLf - 1;
  // CR is optional, so a bare LF also ends a line. The bound keeps an empty line from looking at
  // the byte before it.
  if (end > begin && buffer[end - 1] == '\r') --end;
  return buffer.mid(begin, end - begin);
}

}  // namespace

HttpRequestParser::HttpRequestParser(HttpLimits limits) : limits_(limits) {}

void HttpRequestParser::append(const QByteArray& data) {
  if (state_ != State::Failed) buffer_.append(data);
}

bool HttpRequestParser::takeContinueRequest() {
  const bool pending = continuePending_;
  continuePending_ = false;
  return pending;
}

// Past the head the state alone decides, since the buffer can be empty while the body is still
// awaited.
bool HttpRequestParser::hasPartialRequest() const { return state_ != State::Head || buffer_.size() > pos_; }

HttpRequestParser::Status HttpRequestParser::fail(int status, const char* message) {
  state_ = State::Failed;
  errorStatus_ = status;
  errorMessage_ = message;
  buffer_.clear();
  pos_ = 0;
  return Status::Failed;
}

qsizetype HttpRequestParser::lineEnd(qsizetype from) const {
  const qsizetype lf = buffer_.indexOf('\n', from);
  return lf < 0 ? -1 : lf + 1;
}

// Each stage returns Complete for itself, so only Done ends the loop with success. Until
// takeRequest() is called, further calls just return Complete again.
HttpRequestParser::Status HttpRequestParser::next() {
  for (;;) {
    Status status = Status::NeedMore;
    switch (state_) {
      case State::Failed:
        return Status::Failed;
      case State::Done:
        return Status::Complete;
      case State::Head:
        status = parseHead();
        break;
      case State::Body:
        status = parseBody();
        break;
      case State::ChunkSize:
      case State::ChunkData:
      case State::ChunkEnd:
      case State::Trailer:
        status = parseChunked();
        break;
    }
    if (status != Status::Complete || state_ == State::Done) return status;
    // Complete here means "this stage is done, go on with the next one".
  }
}

HttpRequestParser::Status HttpRequestParser::parseHead() {
  // Find the blank line that ends the head, resuming where the last call stopped so that a client sending one
  // byte at a time costs linear work. Blank lines before the request line are skipped, as HTTP allows. In this
  // state pos_ is 0: every finished request compacts the buffer.
  qsizetype headEnd = -1;
  // For "\r\nGET / HTTP/1.1\r\n\r\n", the LF at 1 ends a blank line that is skipped, the one at 17
  // ends the request line and sets headSawLine_, and the one at 19 ends a line holding only CR, so
  // headEnd is 20.
  for (qsizetype i = headScan_; i < buffer_.size(); ++i) {
    if (buffer_[i] != '\n') continue;
    const qsizetype length = i - headLineStart_;
    const bool blank = length == 0 || (length == 1 && buffer_[headLineStart_] == '\r');
    headLineStart_ = i + 1;
    if (blank && headSawLine_) {
      headEnd = i + 1;
      break;
    }
    if (!blank) headSawLine_ = true;
  }
  if (headEnd < 0) {
    headScan_ = buffer_.size();
    // Checked before the end is found too, or a head that never ends would grow the buffer without
    // bound.
    if (buffer_.size() - pos_ > limits_.maxHeaderBytes) return fail(431, "Request header fields too large");
    return Status::NeedMore;
  }
  headBytes_ = headEnd - pos_;
  if (headBytes_ > limits_.maxHeaderBytes) return fail(431, "Request header fields too large");

  // Split the head into lines, dropping the leading blank ones and the final blank one.
  QList<QByteArray> lines;
  // A head ends only after a non-blank line was seen, so lines gets at least one entry and front()
  // below is valid.
  for (qsizetype begin = pos_; begin < headEnd;) {
    const qsizetype end = lineEnd(begin);
    QByteArray line = lineText(buffer_, begin, end);
    begin = end;
    if (line.isEmpty()) {
      if (lines.isEmpty()) continue;
      break;
    }
    lines.append(std::move(line));
  }
  pos_ = headEnd;

  const QList<QByteArray> parts = lines.front().split(' ');
  // Splitting at each single space makes a doubled space yield an empty extra part, which fails
  // the count.
  if (parts.size() != 3 || !isToken(parts[0]) || !isVisible(parts[1])) return fail(400, "Malformed request line");
  const QByteArray& version = parts[2];
  if (version == "HTTP/1.1") {
    request_.minorVersion = 1;
  } else if (version == "HTTP/1.0") {
    request_.minorVersion = 0;
  } else if (version.size() == 8 && version.startsWith("HTTP/") && version[6] == '.') {
    // "HTTP/2.0" has the right shape and gets 505; "HTTP/2" is too short and gets 400.
    return fail(505, "HTTP version not supported");
  } else {
    return fail(400, "Malformed request line");
  }
  request_.method = parts[0];
  request_.target = parts[1];
  request_.path = request_.target;
  if (request_.target.startsWith('/')) {
    const qsizetype cut = request_.target.indexOf('?');
    const qsizetype fragment = request_.target.indexOf('#');
    // The earlier mark wins: "/a#b?c" has '#' at 2 and '?' at 4, so the path is "/a". A target not
    // starting with '/' is kept whole as the path.
    const qsizetype end = cut < 0 ? fragment : (fragment < 0 ? cut : std::min(cut, fragment));
    if (end >= 0) request_.path = request_.target.left(end);
  }

  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    if (line.startsWith(' ') || line.startsWith('\t')) return fail(400, "Folded header lines are not accepted");
    const qsizetype colon = line.indexOf(':');
    // Covers both a missing colon (-1) and an empty name (0).
    if (colon <= 0) return fail(400, "Malformed header line");
    const QByteArray name = line.left(colon);
    const QByteArray value = trimmedField(line.mid(colon + 1));
    // The name is not trimmed, so "Host : x" fails here because of the space before the colon.
    if (!isToken(name) || !isFieldValue(value)) return fail(400, "Malformed header line");
    request_.headers.emplace_back(name.toLower(), value);
  }
  if (request_.headerCount("host") > 1) return fail(400, "More than one Host header");

  // Body framing: chunked, a length, or nothing. Both at once is how requests get smuggled: refuse it.
  const int lengthCount = request_.headerCount("content-length");
  const int encodingCount = request_.headerCount("transfer-encoding");
  if (encodingCount > 0) {
    if (lengthCount > 0) return fail(400, "Both Content-Length and Transfer-Encoding given");
    const auto encoding = request_.header("transfer-encoding");
    // header() gives none for a repeated header, so two Transfer-Encoding lines end here as well,
    // as does "gzip, chunked".
    if (!encoding || encoding->toLower() != "chunked")
      return fail(501, "Only the chunked transfer coding is supported");
    state_ = State::ChunkSize;
  } else if (lengthCount > 0) {
    const auto length = request_.header("content-length");
    if (!length || length->isEmpty()) return fail(400, "Malformed Content-Length");
    // Digits only: this refuses signs and lists such as "5, 5", which toLongLong() must not be
    // left to judge.
    for (char c : *length) {
      if (c < '0' || c > '9') return fail(400, "Malformed Content-Length");
    }
    // The length test comes first: 18 digits always fit in 64 bits, so the conversion cannot
    // overflow.
    if (length->size() > 18 || length->toLongLong() > limits_.maxBodyBytes) return fail(413, "Request body too large");
    bodyRemaining_ = length->toLongLong();
    state_ = State::Body;
  } else {
    // Without a framing header the body is empty, and parseBody() completes at once without
    // needing more bytes.
    bodyRemaining_ = 0;
    state_ = State::Body;
  }
  // A client that sent "Expect: 100-continue" waits for our go-ahead before it sends the body.
  const auto expect = request_.header("expect");
  const bool bodyFollows = state_ != State::Body || bodyRemaining_ > 0;
  // Bytes already buffered after the head mean that the client did not wait, so no go-ahead is
  // due.
  continuePending_ =
      expect && expect->compare("100-continue", Qt::CaseInsensitive) == 0 && bodyFollows && buffer_.size() == pos_;
  return Status::Complete;
}

HttpRequestParser::Status HttpRequestParser::parseBody() {
  // Nothing is consumed until the whole body is there; a later call simply compares again.
  if (buffer_.size() - pos_ < bodyRemaining_) return Status::NeedMore;
  request_.body = buffer_.mid(pos_, bodyRemaining_);
  pos_ += bodyRemaining_;
  bodyRemaining_ = 0;
  finish();
  return Status::Complete;
}

HttpRequestParser::Status HttpRequestParser::parseChunked() {
  for (;;) {
    switch (state_) {
      case State::ChunkSize: {
        const qsizetype end = lineEnd(pos_);
        if (end < 0) {
          if (buffer_.size() - pos_ > kMaxChunkLine) return fail(400, "Malformed chunk size");
          return Status::NeedMore;
        }
        QByteArray line = lineText(buffer_, pos_, end);
        pos_ = end;
        const qsizetype semicolon = line.indexOf(';');
        // Extensions are dropped before the digits are measured: "1A;name=v" becomes "1A", 26
        // bytes.
        if (semicolon >= 0) line.truncate(semicolon);
        line = trimmedField(line);
        // 15 hexadecimal digits are 60 bits and fit in qlonglong; anything longer is refused as
        // too large without converting it.
        if (line.isEmpty() || line.size() > 15) {
          return line.isEmpty() ? fail(400, "Malformed chunk size") : fail(413, "Request body too large");
        }
        bool ok = false;
        const qlonglong size = line.toLongLong(&ok, 16);
        // The conversion accepts a sign, and "-0" would pass as 0, so signs are refused by their
        // character.
        if (!ok || size < 0 || line.startsWith('+') || line.startsWith('-')) return fail(400, "Malformed chunk size");
        // Subtracting avoids an overflowing sum. With a limit of 100 and 90 bytes held, a chunk of
        // "B" (11) exceeds the 10 left.
        if (size > limits_.maxBodyBytes - request_.body.size()) return fail(413, "Request body too large");
        bodyRemaining_ = size;
        // A chunk of size zero is the last one and has no data; trailer lines or the final blank
        // line follow it.
        state_ = size == 0 ? State::Trailer : State::ChunkData;
        break;
      }
      case State::ChunkData: {
        // Takes what has arrived: of a 5-byte chunk, "hel" is appended now and bodyRemaining_
        // stays 2 for the next call.
        const qsizetype available = std::min(buffer_.size() - pos_, bodyRemaining_);
        request_.body.append(buffer_.constData() + pos_, available);
        pos_ += available;
        bodyRemaining_ -= available;
        // Drop consumed bytes so a large chunked body is not held twice.
        buffer_.remove(0, pos_);
        pos_ = 0;
        if (bodyRemaining_ > 0) return Status::NeedMore;
        state_ = State::ChunkEnd;
        break;
      }
      case State::ChunkEnd: {
        if (buffer_.size() - pos_ < 1) return Status::NeedMore;
        if (buffer_[pos_] == '\n') {
          pos_ += 1;
        } else if (buffer_[pos_] == '\r') {
          // The lone CR is not consumed, so the next call sees it again together with the byte
          // after it.
          if (buffer_.size() - pos_ < 2) return Status::NeedMore;
          if (buffer_[pos_ + 1] != '\n') return fail(400, "Malformed chunk");
          pos_ += 2;
        } else {
          return fail(400, "Malformed chunk");
        }
        state_ = State::ChunkSize;
        break;
      }
      case State::Trailer: {
        const qsizetype end = lineEnd(pos_);
        if (end < 0) {
          // Trailers share the head's limit, as headBytes_ still holds the head's size. An
          // unfinished line is only measured here and added once it is complete, so it is not
          // counted twice.
          if (headBytes_ + (buffer_.size() - pos_) > limits_.maxHeaderBytes) {
            return fail(431, "Request header fields too large");
          }
          return Status::NeedMore;
        }
        const QByteArray line = lineText(buffer_, pos_, end);
        headBytes_ += end - pos_;
        pos_ = end;
        if (headBytes_ > limits_.maxHeaderBytes) return fail(431, "Request header fields too large");
        if (line.isEmpty()) {
          finish();
          return Status::Complete;
        }
        break;  // trailer fields carry nothing this server uses
      }
      default:
        return Status::Complete;
    }
  }
}

void HttpRequestParser::finish() {
  state_ = State::Done;
  // Bytes after this request stay and move to the front, where parseHead() expects the next head,
  // so the scan positions restart at 0.
  buffer_.remove(0, pos_);
  pos_ = 0;
  headScan_ = 0;
  headLineStart_ = 0;
  headSawLine_ = false;
}

// Call it only after Complete: finish() has then compacted the buffer and reset the scan, which is
// not done here. Assigning a fresh HttpRequest keeps headers and body from carrying over into the
// next request.
HttpRequest HttpRequestParser::takeRequest() {
  HttpRequest request = std::move(request_);
  request_ = HttpRequest();
  state_ = State::Head;
  headBytes_ = 0;
  bodyRemaining_ = 0;
  continuePending_ = false;
  return request;
}

}  // namespace vellora
