/*
 * Feeds raw bytes to the request parser and checks the finished request or the HTTP error status
 * it ends with. The order of calls is append(), then next(), and takeRequest() once next() reports
 * Complete; bytes behind a finished request stay in the parser for the following next(). The table
 * test sends each input both whole and byte by byte, since a network may split it anywhere.
 */
#include <gtest/gtest.h>

#include "core/network/HttpRequestParser.h"

using namespace vellora;

namespace {

// Low enough for short inputs to cross: a 17-byte body passes the 16-byte limit, and a 300-byte
// header value passes the 256 for the head.
HttpLimits smallLimits() {
  HttpLimits limits;
  limits.maxHeaderBytes = 256;
  limits.maxBodyBytes = 16;
  return limits;
}

// The request is filled in only when the status is Complete, and stays default-made otherwise.
struct Outcome {
  HttpRequestParser::Status status;
  HttpRequest request;
  int errorStatus = 0;
};

// Feeds `raw` whole or one byte at a time; both must end the same way.
Outcome parse(const QByteArray& raw, bool byteByByte) {
  HttpRequestParser parser(smallLimits());
  auto status = HttpRequestParser::Status::NeedMore;
  if (byteByByte) {
    for (char c : raw) {
      parser.append(QByteArray(1, c));
      status = parser.next();
      // Stops at the first final status, so the remaining bytes are not fed. With "Content-Length:
      // +3" the parser can fail at the end of the head, before "abc" is appended.
      if (status != HttpRequestParser::Status::NeedMore) break;
    }
  } else {
    parser.append(raw);
    status = parser.next();
  }
  Outcome outcome{status, {}, parser.errorStatus()};
  if (status == HttpRequestParser::Status::Complete) outcome.request = parser.takeRequest();
  return outcome;
}

struct ParseCase {
  const char* name;
  QByteArray raw;
  int errorStatus;  // 0: the request completes with `body`
  QByteArray body;
};

TEST(HttpRequestParserTest, RequestsCompleteOrFailWithTheirStatus) {
  // The chunked body is 4 + 5 = 9 bytes and fits. Chunks of 9 and 8 make 17, which must give 413
  // on the second size line, as the input ends there without the data. The 20-digit length does
  // not fit in 64 bits and still has to give 413, not 400. The oversized head never reaches its
  // blank line, so the limit must apply while the head is still arriving.
  const std::vector<ParseCase> cases = {
      {"no body", "GET /mcp HTTP/1.1\r\nHost: a\r\n\r\n", 0, ""},
      {"blank lines before the request line", "\r\n\r\nGET /mcp HTTP/1.1\r\nHost: a\r\n\r\n", 0, ""},
      {"bare line feeds", "POST /mcp HTTP/1.1\nHost: a\nContent-Length: 2\n\nhi", 0, "hi"},
      {"length-framed body", "POST /mcp HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 0, "hello"},
      {"body at the limit", "POST / HTTP/1.1\r\nContent-Length: 16\r\n\r\n0123456789abcdef", 0, "0123456789abcdef"},
      {"chunked body with extension and trailer",
       "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n5;x=1\r\npedia\r\n0\r\nT: 1\r\n\r\n", 0,
       "Wikipedia"},
      {"HTTP/1.0", "GET / HTTP/1.0\r\n\r\n", 0, ""},
      {"two spaces in the request line", "GET  / HTTP/1.1\r\n\r\n", 400, ""},
      {"lower-case version", "GET / http/1.1\r\n\r\n", 400, ""},
      {"HTTP/2 over text", "GET / HTTP/2.0\r\n\r\n", 505, ""},
      {"folded header", "GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n", 400, ""},
      {"header without colon", "GET / HTTP/1.1\r\nNoColon\r\n\r\n", 400, ""},
      {"space before the colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", 400, ""},
      {"control byte in a value", QByteArray("GET / HTTP/1.1\r\nA: b\x01\r\n\r\n"), 400, ""},
      {"two Host headers", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400, ""},
      {"length and chunked together",
       "POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400, ""},
      {"unknown transfer coding", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501, ""},
      {"signed length", "POST / HTTP/1.1\r\nContent-Length: +3\r\n\r\nabc", 400, ""},
      {"two different lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400, ""},
      {"announced body over the limit", "POST / HTTP/1.1\r\nContent-Length: 17\r\n\r\n", 413, ""},
      {"huge announced body", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 413, ""},
      {"chunks over the limit", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n123456789\r\n8\r\n", 413,
       ""},
      {"malformed chunk size", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400, ""},
      {"chunk without its line end", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab", 400, ""},
      {"head over the limit", "GET / HTTP/1.1\r\nX: " + QByteArray(300, 'a'), 431, ""},
      {"trailers over the limit",
       "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nT: " + QByteArray(300, 'a') + "\r\n\r\n", 431, ""},
  };
  for (const auto& c : cases) {
    for (const bool byteByByte : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (byteByByte ? " (byte by byte)" : " (whole)"));
      const Outcome outcome = parse(c.raw, byteByByte);
      if (c.errorStatus == 0) {
        ASSERT_EQ(outcome.status, HttpRequestParser::Status::Complete);
        EXPECT_EQ(outcome.request.body, c.body);
      } else {
        ASSERT_EQ(outcome.status, HttpRequestParser::Status::Failed);
        EXPECT_EQ(outcome.errorStatus, c.errorStatus);
      }
    }
  }
}

TEST(HttpRequestParserTest, KeepsTheRequestLineHeadersAndWhatFollows) {
  HttpRequestParser parser(smallLimits());
  // Two requests and the start of a third arrive in one append(), as a pipelining client may send
  // them.
  parser.append(
      "POST /mcp?x=1 HTTP/1.1\r\nHost: 127.0.0.1:4433\r\nMcp-Session-Id:  abc \r\nContent-Length: 2\r\n\r\n{}"
      "GET /two HTTP/1.0\r\n\r\nDEL");
  ASSERT_EQ(parser.next(), HttpRequestParser::Status::Complete);
  const HttpRequest first = parser.takeRequest();
  EXPECT_EQ(first.method, "POST");
  EXPECT_EQ(first.target, "/mcp?x=1");
  // The path is the target without its query.
  EXPECT_EQ(first.path, "/mcp");
  EXPECT_EQ(first.header("host"), "127.0.0.1:4433");
  // Names are looked up in lower case whatever case they were sent in, and the blanks around the
  // value are gone.
  EXPECT_EQ(first.header("mcp-session-id"), "abc");
  EXPECT_TRUE(first.keepAlive());

  ASSERT_EQ(parser.next(), HttpRequestParser::Status::Complete);
  const HttpRequest second = parser.takeRequest();
  EXPECT_EQ(second.path, "/two");
  EXPECT_FALSE(second.keepAlive());  // HTTP/1.0 without keep-alive
  EXPECT_EQ(parser.next(), HttpRequestParser::Status::NeedMore);
  // "DEL" is left over. NeedMore alone would also fit an empty buffer; this call tells that a
  // request has begun.
  EXPECT_TRUE(parser.hasPartialRequest());
}

TEST(HttpRequestParserTest, AsksForContinueOnlyWhileTheBodyIsStillToCome) {
  HttpRequestParser waiting(smallLimits());
  waiting.append("POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n");
  EXPECT_EQ(waiting.next(), HttpRequestParser::Status::NeedMore);
  EXPECT_TRUE(waiting.takeContinueRequest());
  // The first call used the wish up, so a server that asks again does not send a second 100
  // Continue.
  EXPECT_FALSE(waiting.takeContinueRequest());
  waiting.append("{}");
  EXPECT_EQ(waiting.next(), HttpRequestParser::Status::Complete);

  HttpRequestParser eager(smallLimits());
  // Both body bytes come along with the head, so there is nothing left for the client to be told
  // to send.
  eager.append("POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n{}");
  EXPECT_EQ(eager.next(), HttpRequestParser::Status::Complete);
  EXPECT_FALSE(eager.takeContinueRequest());
}

}  // namespace
