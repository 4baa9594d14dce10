/*
 * Downloads one file with libcurl into a partial file, continuing from the bytes already there.
 * run opens the file and calls perform once per request, following redirects itself; curl calls
 * onHeader and onBody from inside perform, on the same thread. They fill the fields run later
 * turns into its Result, with offset_ counting the bytes kept from before and written_ those of
 * the current response. To stop a transfer, onBody notes the reason in a field and returns 0, and
 * perform turns that into an exception. cancel may come from another thread, so multiLock_ guards
 * the curl handles.
 */
#include "features/ai/data/ModelFileTransfer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "features/ai/data/GrowingFileHash.h"
#include "features/ai/data/ModelDownloadError.h"

namespace vellora {

namespace {

// Limits unforced reports to about 20 a second.
constexpr std::int64_t kReportIntervalMs = 50;
constexpr long kBufferBytes = 512 * 1024;

// Every transfer's constructor comes through here, and curl's global set-up should run once,
// without two threads racing in it.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The steady clock, so that setting the system time cannot hold back or hurry reports.
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Text that is no number, or a negative one, counts as a missing header.
std::optional<std::int64_t> parseCount(const QByteArray& text) {
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok);
  if (!ok || value < 0) return std::nullopt;
  return value;
}

// An ETag that is a quoted SHA-256 ("<64 hex>", optionally weak), as the hub gives for LFS files; a git blob id
// (40 hex) or a CDN's own tag is not one.
std::optional<QByteArray> sha256FromEtag(QByteArray value) {
  value = value.trimmed();
  if (value.startsWith("W/")) value = value.mid(2);
  // 64 hex digits and two quotes make 66.
  if (value.size() != 66 || !value.startsWith('"') || !value.endsWith('"')) return std::nullopt;
  // Lower-cased because the check later compares it with the computed hash byte by byte.
  value = value.mid(1, 64).toLower();
  for (const char c : value) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return value;
}

// Other 3xx answers, such as 304, end in run as a server failure.
bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string text(const QString& value) { return value.toStdString(); }

}  // namespace

ModelFileTransfer::ModelFileTransfer(QUrl url, ModelHubSettings settings, QString partialPath,
                                     std::function<void(std::int64_t)> onBytes, std::optional<std::int64_t> maxBytes)
    : url_(std::move(url)),
      settings_(std::move(settings)),
      partialPath_(std::move(partialPath)),
      onBytes_(std::move(onBytes)),
      maxBytes_(maxBytes) {
  initCurlOnce();
}

ModelFileTransfer::~ModelFileTransfer() {
  hash_.reset();  // it reads the file
  // Still open only when run ended with an exception; a successful run closes it and sets -1.
  if (fd_ >= 0) ::close(fd_);
}

// The flag is set before the wake-up, so the loop in perform sees it when its poll returns. The
// lock keeps run from freeing the multi handle between the test and the call.
void ModelFileTransfer::cancel() {
  cancelled_ = true;
  const std::lock_guard lock(multiLock_);
  if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Throws on every path, and callers rely on that. It reads errno, so nothing that could change
// errno may come between the failed call and this one.
void ModelFileTransfer::failWrite(const QString& what) {
  const int error = errno;
  if (error == ENOSPC || error == EDQUOT) {
    throw ModelDownloadError(ModelDownloadFailure::diskFull,
                             "Not enough disk space in the model cache for " + text(partialPath_));
  }
  throw ModelDownloadError(
      ModelDownloadFailure::cacheUnwritable,
      "The model cache cannot be written (" + text(what) + " " + text(partialPath_) + "): " + std::strerror(error));
}

ModelFileTransfer::Result ModelFileTransfer::run() {
  if (cancelled_) throw ModelDownloadCancelled();
  // Covers the first address only; each redirect target gets the same check in the loop below.
  if (!isAllowedDownloadUrl(url_, settings_.address)) {
    throw ModelDownloadError(ModelDownloadFailure::refused,
                             "Model downloads use HTTPS only: " + text(url_.toDisplayString()));
  }
  // Opened without O_TRUNC, since the bytes already there are what a resume builds on. Reading is
  // needed too, for the hash and the magic.
  fd_ = ::open(QFile::encodeName(partialPath_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) failWrite(QStringLiteral("open"));
  struct stat info {};
  if (::fstat(fd_, &info) != 0) failWrite(QStringLiteral("stat"));
  offset_ = info.st_size;
  // onBody writes at the file position, which has to stand behind the kept bytes.
  if (::lseek(fd_, 0, SEEK_END) < 0) failWrite(QStringLiteral("seek"));

  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  {
    // From here on cancel, on another thread, can find the handle to wake.
    const std::lock_guard lock(multiLock_);
    easy_ = easy;
    multi_ = multi;
  }
  // Runs on every way out, exceptions included. Clearing the pointers under the lock means that a
  // late cancel finds nullptr instead of a freed handle.
  struct Cleanup {
    ModelFileTransfer* self;
    ~Cleanup() {
      const std::lock_guard lock(self->multiLock_);
      curl_easy_cleanup(static_cast<CURL*>(self->easy_));
      curl_multi_cleanup(static_cast<CURLM*>(self->multi_));
      self->easy_ = nullptr;
      self->multi_ = nullptr;
    }
  } cleanup{this};

  QUrl current = url_;
  // An empty part is requested without a range, as an ordinary full download.
  bool withRange = offset_ > 0;
  bool restarted = false;
  // hops counts redirects over the whole run: it is not set back when the download restarts after
  // a 416.
  for (int hops = 0;;) {
    const long status = perform(current, withRange);
    if (isRedirect(status)) {
      char* location = nullptr;
      // Curl gives the target as an absolute address, with a relative Location already resolved.
      // The string belongs to the handle and is copied into `next` before the next request.
      curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
      if (location == nullptr) {
        throw ModelDownloadError(ModelDownloadFailure::server,
                                 "The model hub redirected without a location for " + text(current.toDisplayString()));
      }
      // With a limit of 5 the fifth redirect is still followed and the sixth throws.
      if (++hops > settings_.maxRedirects) {
        throw ModelDownloadError(ModelDownloadFailure::redirectLoop, "The model hub redirected more than " +
                                                                         std::to_string(settings_.maxRedirects) +
                                                                         " times for " + text(url_.toDisplayString()));
      }
      const QUrl next(QString::fromUtf8(location));
      if (!isAllowedDownloadUrl(next, settings_.address)) {
        throw ModelDownloadError(
            ModelDownloadFailure::refused,
            "The model hub redirected to an address that is not HTTPS: " + text(next.toDisplayString()));
      }
      current = next;
      continue;
    }
    // Also met when the part is already as long as the file: 1000 bytes of a 1000-byte file ask
    // for "bytes=1000-", which no server can satisfy. Dropping the range allows this restart just
    // once.
    if (status == 416 && withRange && !restarted) {
      // The partial file is not a prefix the server can continue: start it again.
      if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) < 0) failWrite(QStringLiteral("truncate"));
      offset_ = 0;
      withRange = false;
      restarted = true;
      // Back to the first address, so the redirects are followed and checked anew.
      current = url_;
      continue;
    }
    if (status != 200 && status != 206) {
      throw ModelDownloadError(
          status == 404 ? ModelDownloadFailure::notFound : ModelDownloadFailure::server,
          "The model hub answered " + std::to_string(status) + " for " + text(current.toDisplayString()));
    }
    break;
  }
  // Forced, or the last bytes could fall inside the report interval and go unreported.
  reportBytes(true);

  Result result;
  result.size = offset_ + written_;
  // A Content-Range total is the length of the whole file, while Content-Length covers this
  // response alone. A resume at 600 with 400 more bytes announces 1000 either way.
  if (rangeTotal_) {
    result.announced = rangeTotal_;
  } else if (contentLength_) {
    result.announced = offset_ + *contentLength_;
  }
  // May stem from an earlier redirect answer, since perform keeps the linked values from hop to
  // hop.
  result.linkedSize = linkedSize_;
  result.publishedSha256 = linkedEtag_ ? linkedEtag_ : etag_;
  // Without a published hash nothing was hashed, and result.sha256 stays empty.
  if (hash_) {
    try {
      result.sha256 = hash_->finish(result.size);
    } catch (const std::runtime_error& error) {
      // Reported as an unwritable cache, which makes the download task discard the part.
      throw ModelDownloadError(ModelDownloadFailure::cacheUnwritable,
                               "The model cache cannot be read (" + text(partialPath_) + "): " + error.what());
    }
    hash_.reset();
  }
  char magic[4];
  // Read from the file rather than the response, because a resumed response does not contain the
  // first bytes. A file under 4 bytes gives a shorter magic, which then fails the comparison.
  const ssize_t got = ::pread(fd_, magic, sizeof magic, 0);
  if (got > 0) result.magic = QByteArray(magic, got);
  ::close(fd_);
  fd_ = -1;
  return result;
}

// Makes one request with run's handles and returns its HTTP status, whatever that is; a cancel or
// a failed transfer throws.
long ModelFileTransfer::perform(const QUrl& url, bool withRange) {
  CURL* easy = static_cast<CURL*>(easy_);
  CURLM* multi = static_cast<CURLM*>(multi_);
  // Forgets the previous response. linkedSize_ and linkedEtag_ stay, because the redirect that
  // carried them comes before the response with the file.
  status_ = 0;
  contentLength_.reset();
  rangeStart_.reset();
  rangeTotal_.reset();
  etag_.reset();
  bodyStarted_ = false;
  written_ = 0;

  const QByteArray address = url.toEncoded();
  // An open-ended range: "bytes=600-" asks for everything from byte 600 on.
  const QByteArray range = "Range: bytes=" + QByteArray::number(offset_) + '-';
  curl_slist* headers = withRange ? curl_slist_append(nullptr, range.constData()) : nullptr;
  curl_easy_setopt(easy, CURLOPT_URL, address.constData());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Off, so that run sees each redirect and can check its target before anything is requested from
  // it.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Vellora");
  // Keeps curl from using signals for its timeouts, which does not suit a transfer on a worker
  // thread.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kBufferBytes);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings_.connectTimeout.count()));
  // At least 1, because a limit of 0 would switch curl's stall detection off.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, std::max(settings_.stallRate, 1L));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings_.stallTimeout.count()));
  // The plus turns the lambda into a plain function pointer, which a variadic call like this one
  // needs.
  curl_easy_setopt(
      easy, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* self) {
        return static_cast<ModelFileTransfer*>(self)->onHeader(data, size * count);
      });
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(
      easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* self) {
        return static_cast<ModelFileTransfer*>(self)->onBody(data, size * count);
      });
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);

  curl_multi_add_handle(multi, easy);
  int running = 1;
  while (running > 0 && !cancelled_) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    // Returns early on network activity or on cancel's wake-up, otherwise after a second at most.
    if (running > 0) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  CURLcode code = CURLE_OK;
  int left = 0;
  // The transfer's outcome arrives only as a message. After a cancel there may be none and `code`
  // stays CURLE_OK, so cancelled_ has to be tested before `code` is believed.
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE) code = message->data.result;
  }
  curl_multi_remove_handle(multi, easy);
  // The handle is used again for the next hop, so it must not keep pointing at the list freed
  // below.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);

  if (cancelled_) throw ModelDownloadCancelled();
  // Curl reports CURLE_WRITE_ERROR whenever onBody returns too little; the fields tested from here
  // on tell the reasons apart. The general network case must stay last.
  if (code == CURLE_WRITE_ERROR && writeErrno_ != 0) {
    // Put back for failWrite, as the curl calls since the failed write may have changed it.
    errno = writeErrno_;
    failWrite(QStringLiteral("write"));
  }
  if (code == CURLE_WRITE_ERROR && tooLarge_) {
    throw ModelDownloadError(
        ModelDownloadFailure::tooLarge,
        "The model hub sent more than " + std::to_string(*maxBytes_) + " bytes for " + text(url.toDisplayString()));
  }
  if (code == CURLE_WRITE_ERROR && rangeStart_ && *rangeStart_ != offset_) {
    throw ModelDownloadError(ModelDownloadFailure::server,
                             "The model hub resumed at the wrong offset for " + text(url.toDisplayString()));
  }
  // A status means the hub had begun to answer, so the timeout is a stall. Without one it falls
  // through to the network failure below.
  if (code == CURLE_OPERATION_TIMEDOUT && status_ != 0) {
    throw ModelDownloadError(ModelDownloadFailure::stalled,
                             "The model hub sent less than " + std::to_string(settings_.stallRate) + " bytes/s for " +
                                 std::to_string(settings_.stallTimeout.count()) + " s: " + text(url.toDisplayString()));
  }
  if (code != CURLE_OK) {
    throw ModelDownloadError(ModelDownloadFailure::network,
                             "Could not download " + text(url.toDisplayString()) + ": " + curl_easy_strerror(code));
  }
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

// Gets one header line per call. It returns the full size for lines it ignores as well, since
// anything else would make curl abort.
std::size_t ModelFileTransfer::onHeader(const char* data, std::size_t size) {
  const QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
  // A status line begins a new response, and one request can bring several, such as an interim 100
  // before the real one. What the earlier one said must not be taken for the file's.
  if (line.startsWith("HTTP/")) {
    status_ = line.split(' ').value(1).toLong();
    contentLength_.reset();
    rangeStart_.reset();
    rangeTotal_.reset();
    etag_.reset();
    return size;
  }
  const qsizetype colon = line.indexOf(':');
  if (colon <= 0) return size;
  // Header names are case-insensitive.
  const QByteArray name = line.left(colon).trimmed().toLower();
  const QByteArray value = line.mid(colon + 1).trimmed();
  if (name == "content-length") {
    contentLength_ = parseCount(value);
  } else if (name == "content-range") {
    // "bytes START-END/TOTAL"
    static const QRegularExpression pattern(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
    // "bytes 600-999/1000" gives a start of 600 and a total of 1000. A total of "*" does not match
    // and leaves both unset, and startBody then refuses the 206.
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(value));
    if (match.hasMatch()) {
      rangeStart_ = match.captured(1).toLongLong();
      rangeTotal_ = match.captured(3).toLongLong();
    }
  } else if (name == "etag") {
    etag_ = sha256FromEtag(value);
  } else if (name == "x-linked-etag") {
    // Overwritten only by a valid hash, so a later hop with another kind of tag does not erase it.
    if (auto sha = sha256FromEtag(value)) linkedEtag_ = std::move(sha);
  } else if (name == "x-linked-size") {
    if (auto count = parseCount(value)) linkedSize_ = count;
  }
  return size;
}

// Settles, before the first byte of a 200 or 206 is written, where the body belongs and whether it
// may be stored at all. On false, onBody aborts the transfer.
bool ModelFileTransfer::startBody() {
  if (status_ == 200 && offset_ > 0) {
    // A full answer to a range request: the file starts again from zero.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) < 0) {
      writeErrno_ = errno;
      return false;
    }
    offset_ = 0;
  }
  // Appending a range that begins elsewhere would corrupt the file. An unset rangeStart_ also
  // counts as different.
  if (status_ == 206 && rangeStart_ != offset_) return false;
  const std::optional<std::int64_t> announced =
      rangeTotal_ ? rangeTotal_ : (contentLength_ ? std::optional(offset_ + *contentLength_) : std::nullopt);
  // Refuses an oversized file by its announced length, before any of it is stored.
  if (maxBytes_ && announced && *announced > *maxBytes_) {
    tooLarge_ = true;
    return false;
  }
  hash_.reset();
  if (linkedEtag_ || etag_) {
    // Hashed from byte 0, so a resumed file's earlier bytes count too.
    hash_ = std::make_unique<GrowingFileHash>(fd_);
    // Tells the hash about the bytes already in the file; onBody reports the later ones.
    hash_->grew(offset_);
  }
  bodyStarted_ = true;
  return true;
}

// Returning anything but `size` makes curl end the transfer with CURLE_WRITE_ERROR.
std::size_t ModelFileTransfer::onBody(const char* data, std::size_t size) {
  if (cancelled_) return 0;
  // Redirects and error answers: their bodies are not the file.
  if (status_ != 200 && status_ != 206) return size;
  if (!bodyStarted_ && !startBody()) return 0;
  // Checked for each chunk too, as the announced length may be missing or wrong. With a limit of
  // 150 and 140 bytes stored, a chunk of 20 is refused whole.
  if (maxBytes_ && offset_ + written_ + static_cast<std::int64_t>(size) > *maxBytes_) {
    tooLarge_ = true;
    reportBytes(true);  // the bar shows how far it got before the card says why it stopped
    return 0;
  }
  // write may take fewer bytes than asked, so the loop goes on with the rest; an interrupted call
  // is simply repeated.
  for (std::size_t done = 0; done < size;) {
    const ssize_t wrote = ::write(fd_, data + done, size - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      writeErrno_ = errno;
      return 0;
    }
    done += static_cast<std::size_t>(wrote);
  }
  written_ += static_cast<std::int64_t>(size);
  // Only after the write, because the hash reads these bytes back from the file.
  if (hash_) hash_->grew(offset_ + written_);
  reportBytes(false);
  return size;
}

// Hands the file's total length, kept bytes included, to onBytes_ on the transfer's thread. An
// unchanged length is dropped even when forced.
void ModelFileTransfer::reportBytes(bool force) {
  const std::int64_t bytes = offset_ + written_;
  if (!onBytes_ || bytes == lastReport_) return;
  const std::int64_t now = nowMs();
  // While lastReport_ is negative the interval does not apply, so a first report goes out at once.
  if (!force && lastReport_ >= 0 && now - lastReportMs_ < kReportIntervalMs) return;
  lastReport_ = bytes;
  lastReportMs_ = now;
  onBytes_(bytes);
}

}  // namespace vellora
