/*
 * Runs one HTTP exchange on a libcurl easy handle, from vetting the request to building its
 * result. Prepare creates the handle, opens a temporary file for a download and sets the options.
 * While libcurl runs, OnHeader and OnData gather fields and bytes in the object passed as their
 * user pointer, and note why they stopped a transfer. The exchange ends in Complete with libcurl's
 * code, or in Abandon with a reason from outside; both start from Answer. The temporary file is
 * renamed to its destination on success and otherwise removed, at the latest by the destructor.
 */
#include "engine/net/http_transfer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Engine {

namespace {

constexpr const char* kAllowedProtocols = "http,https";
// mkstemp requires the six X characters at the very end and replaces them to make the name unique.
constexpr const char* kTemporarySuffix = ".part-XXXXXX";
// curl_easy_setopt is variadic and reads this option as a long, so the constant must have that
// type.
constexpr long kVerifyHostName = 2;

constexpr const char* kMalformedUrl = "malformed address";
constexpr const char* kRefusedScheme = "only http and https addresses are allowed, not ";
constexpr const char* kUnsafeHeader = "header field with a line break, a NUL or a bad name: ";
constexpr const char* kNoFolder = "cannot create the download file in ";
constexpr const char* kWriteFailed = "cannot write the downloaded data: ";
constexpr const char* kMoveFailed = "cannot move the download into place: ";
constexpr const char* kTooLarge = "the answer is larger than the limit of ";

std::string TooLargeMessage(std::uint64_t limit) { return kTooLarge + std::to_string(limit) + " bytes"; }

// A query may carry keys; the address reaches log lines and messages without it.
std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

void UseDefaultWhenNotPositive(std::optional<std::chrono::milliseconds>& limit) {
  if (limit && limit->count() <= 0) limit = HttpRequest::kDefaultTimeout;
}

HttpResult Failure(HttpErrorKind kind, std::string message) {
  HttpResult result;
  result.error = kind;
  result.errorMessage = std::move(message);
  return result;
}

HttpErrorKind StorageErrorKind(int error) { return error == ENOSPC ? HttpErrorKind::NoSpace : HttpErrorKind::WriteFailed; }

// CURLE_WRITE_ERROR and CURLE_FILESIZE_EXCEEDED fall through to Other here; Complete looks at them
// again together with tooLarge_ and writeErrno_, which say more than the code alone.
HttpErrorKind KindOf(CURLcode code) {
  switch (code) {
    case CURLE_OK: return HttpErrorKind::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::Timeout;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpErrorKind::BadUrl;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return HttpErrorKind::ConnectionFailed;
    case CURLE_ABORTED_BY_CALLBACK: return HttpErrorKind::Canceled;
    default: return HttpErrorKind::Other;
  }
}

// A colon would end the name early and a line break would start another header line, so both are
// rejected along with blanks and NUL.
bool SafeHeaderName(std::string_view name) {
  return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
    return c == ':' || c == '\r' || c == '\n' || c == '\0' || c == ' ' || c == '\t';
  });
}

// The length 3 is spelled out because a view made from the literal alone would end at the NUL and
// not search for it.
bool SafeHeaderValue(std::string_view value) { return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // libcurl hands over header lines with their line ending, so CR and LF go as well: "
  // text/html\r\n" becomes "text/html".
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

struct UrlHandleDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

}  // namespace

std::optional<HttpResult> HttpTransfer::Refusal(const HttpRequest& request) {
  std::unique_ptr<CURLU, UrlHandleDeleter> url(curl_url());
  if (!url) return Failure(HttpErrorKind::Other, "out of memory");
  // With flags 0 libcurl's parser does not guess a scheme, so "example.com/a" already fails here.
  // The scheme check further down catches those that libcurl knows but this class does not take,
  // such as ftp.
  if (CURLUcode code = curl_url_set(url.get(), CURLUPART_URL, request.url.c_str(), 0); code != CURLUE_OK) {
    return Failure(HttpErrorKind::BadUrl,
                   std::string(kMalformedUrl) + " '" + WithoutQuery(request.url) + "': " + curl_url_strerror(code));
  }
  char* scheme = nullptr;
  if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || scheme == nullptr) {
    return Failure(HttpErrorKind::BadUrl, std::string(kMalformedUrl) + " '" + WithoutQuery(request.url) + "'");
  }
  // curl_url_get allocates the text, so it is copied and freed at once, ahead of the returns
  // below.
  std::string schemeText(scheme);
  curl_free(scheme);
  if (!EqualsIgnoringAsciiCase(schemeText, "http") && !EqualsIgnoringAsciiCase(schemeText, "https")) {
    return Failure(HttpErrorKind::BadUrl, kRefusedScheme + schemeText + " ('" + WithoutQuery(request.url) + "')");
  }
  for (const auto& field : request.headers.Fields()) {
    if (!SafeHeaderName(field.name) || !SafeHeaderValue(field.value)) {
      return Failure(HttpErrorKind::Other, kUnsafeHeader + field.name);
    }
  }
  return std::nullopt;
}

// bodyLimit_ must be computed from request_, since the parameter has been moved from by then. This
// relies on request_ being declared before bodyLimit_.
HttpTransfer::HttpTransfer(HttpRequest request, ProgressSink progress)
    : request_(std::move(request)), progress_(std::move(progress)), bodyLimit_(request_.BodyLimit()) {
  UseDefaultWhenNotPositive(request_.timeout);
  UseDefaultWhenNotPositive(request_.connectTimeout);
  UseDefaultWhenNotPositive(request_.stallTimeout);
}

// The handle goes first because it still points at the header list, which libcurl does not copy.
// After a stored download, RemoveTemporaryFile finds nothing left to do.
HttpTransfer::~HttpTransfer() {
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  if (headerList_ != nullptr) curl_slist_free_all(headerList_);
  RemoveTemporaryFile();
}

std::optional<HttpResult> HttpTransfer::Prepare() {
  easy_ = curl_easy_init();
  if (easy_ == nullptr) return Failure(HttpErrorKind::Other, "cannot create a transfer handle");
  if (request_.downloadPath) {
    HttpResult failure;
    if (!OpenTemporaryFile(failure)) return failure;
  }
  ApplyOptions();
  // Restarts the stall clock, so time between construction and this call does not count as a
  // pause.
  lastData_ = Clock::now();
  return std::nullopt;
}

// The temporary file shares the destination's folder because a rename cannot cross file systems. A
// destination "maps/a.bin" gives "maps/a.bin.part-" plus six characters, which mkstemp writes into
// the pattern itself.
bool HttpTransfer::OpenTemporaryFile(HttpResult& failure) {
  const auto& destination = *request_.downloadPath;
  std::string pattern = (destination.parent_path() / (destination.filename().string() + kTemporarySuffix)).string();
  fd_ = ::mkstemp(pattern.data());
  if (fd_ < 0) {
    // Saved first, as building the message may change errno.
    int error = errno;
    failure = Failure(StorageErrorKind(error), kNoFolder + destination.parent_path().string() + ": " + std::strerror(error));
    return false;
  }
  temporaryPath_ = pattern;
  return true;
}

void HttpTransfer::ApplyOptions() {
  curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  // Signals would reach whichever thread the process picks; the worker must not be interrupted.
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, kVerifyHostName);
  // libcurl keeps this pointer, as it does `this` below, so the object must stay at its address
  // while the handle lives.
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
  // Lets code that holds only the easy handle find its transfer again through CURLINFO_PRIVATE.
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);

  // An answer that announces a larger body is refused before any of it is read.
  curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bodyLimit_));
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, request_.followRedirects ? 1L : 0L);
  // libcurl takes -1 as unlimited, so negative counts are raised to 0; when redirects are
  // followed, the first one then ends the exchange with an error.
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, request_.maxRedirects)));
  if (request_.timeout) curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(request_.timeout->count()));
  if (request_.connectTimeout) {
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request_.connectTimeout->count()));
  }

  if (request_.method == HttpMethod::Post) {
    curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    // libcurl does not copy this data, so request_ must keep the body unchanged until the transfer
    // ends. The explicit size lets it contain NUL bytes.
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.data());
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
  } else {
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  }

  for (const auto& field : request_.headers.Fields()) {
    // libcurl drops "Name:" entirely; "Name;" is how it sends a header with an empty value.
    std::string line = field.value.empty() ? field.name + ";" : field.name + ": " + field.value;
    headerList_ = curl_slist_append(headerList_, line.c_str());
  }
  // Without this libcurl pauses larger posts to wait for a "100 Continue" that many servers never send.
  if (!request_.headers.Contains("Expect")) headerList_ = curl_slist_append(headerList_, "Expect:");
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);

  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnData);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
}

// Returns the full byte count even for lines it skips, since any other value makes libcurl abort
// the transfer.
std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<HttpTransfer*>(self);
  const std::size_t bytes = size * count;
  std::string_view line(data, bytes);
  transfer.lastData_ = Clock::now();
  // Each answer starts with its status line; only the last answer's fields (after redirects and
  // interim 1xx answers) describe the result.
  if (line.starts_with("HTTP/")) {
    transfer.responseHeaders_.Clear();
    return bytes;
  }
  // The first colon splits the line, so "Date: 10:20:30" keeps the later ones in its value. The
  // blank line that ends the header block has none and is skipped.
  auto colon = line.find(':');
  if (colon == std::string_view::npos) return bytes;
  auto name = Trim(line.substr(0, colon));
  if (name.empty()) return bytes;
  transfer.responseHeaders_.Add(std::string(name), std::string(Trim(line.substr(colon + 1))));
  return bytes;
}

std::size_t HttpTransfer::OnData(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<HttpTransfer*>(self);
  const std::size_t bytes = size * count;
  transfer.lastData_ = Clock::now();
  // Answers without a length, or with a false one, are counted as they come.
  if (bytes > transfer.bodyLimit_ - std::min(transfer.received_, transfer.bodyLimit_)) {
    // Comparing with the room left avoids a sum that could overflow: with a limit of 100 and 90
    // received, a block of 10 is kept and one of 11 stops here. The flag is needed because libcurl
    // reports this stop as CURLE_WRITE_ERROR, just like a failed write.
    transfer.tooLarge_ = true;
    return 0;
  }
  if (transfer.fd_ >= 0) {
    std::size_t written = 0;
    // write may take only part of the block, so the loop goes on from where it stopped; an
    // interrupted call is repeated.
    while (written < bytes) {
      ssize_t n = ::write(transfer.fd_, data + written, bytes - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A return of 0 sets no errno, so EIO stands in; Complete recognizes a storage failure by
        // a nonzero writeErrno_.
        transfer.writeErrno_ = n < 0 ? errno : EIO;
        return 0;  // anything short of `bytes` makes libcurl stop with CURLE_WRITE_ERROR
      }
      written += static_cast<std::size_t>(n);
    }
  } else {
    transfer.body_.append(data, bytes);
  }
  // Counted only once the whole block is stored, so a block that failed is not in bytesReceived.
  transfer.received_ += bytes;

  if (transfer.progress_) {
    HttpProgress progress;
    progress.bytesReceived = transfer.received_;
    // libcurl reports -1 for an unknown length, and totalBytes then stays absent.
    curl_off_t length = -1;
    if (curl_easy_getinfo(transfer.easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
      progress.totalBytes = static_cast<std::uint64_t>(length);
    }
    transfer.progress_(progress);
  }
  return bytes;
}

// Only OnHeader and OnData move lastData_ after Prepare, so connecting and waiting for the first
// header count towards the stall too.
bool HttpTransfer::Stalled(Clock::time_point now) const {
  return request_.stallTimeout && now - lastData_ > *request_.stallTimeout;
}

HttpResult HttpTransfer::Answer() const {
  HttpResult result;
  long status = 0;
  if (curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) result.statusCode = static_cast<int>(status);
  long redirects = 0;
  if (curl_easy_getinfo(easy_, CURLINFO_REDIRECT_COUNT, &redirects) == CURLE_OK) {
    result.redirectCount = static_cast<int>(redirects);
  }
  // The text belongs to the handle; the assignment copies it, so the result can outlive the
  // transfer.
  char* url = nullptr;
  if (curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url != nullptr) result.effectiveUrl = url;
  result.headers = responseHeaders_;
  result.bytesReceived = received_;
  return result;
}

HttpResult HttpTransfer::Complete(CURLcode code) {
  HttpResult result = Answer();
  // Moves the body out, so this can be called only once per transfer. After an error other than
  // TooLarge, the part already received stays in the result.
  result.body = std::move(body_);
  if (code != CURLE_OK) {
    result.error = KindOf(code);
    // Tested before the write error: tooLarge_ marks a body that outgrew the limit while arriving,
    // the libcurl code one whose announced length was too big.
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
      result.error = HttpErrorKind::TooLarge;
      result.errorMessage = TooLargeMessage(bodyLimit_);
      result.body.clear();
      // clear alone keeps the capacity, which could be close to the whole limit.
      result.body.shrink_to_fit();
    } else if (code == CURLE_WRITE_ERROR && writeErrno_ != 0) {
      result.error = StorageErrorKind(writeErrno_);
      result.errorMessage = kWriteFailed + std::string(std::strerror(writeErrno_));
    } else {
      // The buffer holds the detailed reason when libcurl has one; otherwise the general text for
      // the code serves.
      result.errorMessage = errorBuffer_[0] != '\0' ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code));
    }
    RemoveTemporaryFile();
    return result;
  }
  if (request_.downloadPath) {
    if (result.Ok()) {
      StoreDownload(result);
    } else {
      // The file holds an error page, say of a 404. It is dropped, error stays None, and a file
      // already at the destination is untouched.
      RemoveTemporaryFile();
    }
  }
  return result;
}

// The handle must not run on after this: with the file closed, OnData would append to body_
// instead. Body data received so far is not put in the result.
HttpResult HttpTransfer::Abandon(HttpErrorKind kind, std::string message) {
  HttpResult result = Answer();
  result.error = kind;
  result.errorMessage = std::move(message);
  RemoveTemporaryFile();
  return result;
}

bool HttpTransfer::StoreDownload(HttpResult& result) {
  // The data must be on the disk before the rename makes it visible, or a crash could leave a
  // complete-looking file with a hole in it.
  int error = 0;
  if (::fsync(fd_) != 0) error = errno;
  // The file is closed even when the flush failed, but the first error is the one reported.
  if (::close(fd_) != 0 && error == 0) error = errno;
  // Reset whatever close returned, so that RemoveTemporaryFile does not close a number that may by
  // now belong to another file.
  fd_ = -1;
  if (error != 0) {
    result.error = StorageErrorKind(error);
    result.errorMessage = kWriteFailed + std::string(std::strerror(error));
    RemoveTemporaryFile();
    return false;
  }
  std::error_code renameError;
  std::filesystem::rename(temporaryPath_, *request_.downloadPath, renameError);
  if (renameError) {
    result.error = HttpErrorKind::WriteFailed;
    result.errorMessage = kMoveFailed + request_.downloadPath->string() + ": " + renameError.message();
    RemoveTemporaryFile();
    return false;
  }
  // The temporary name no longer exists; forgetting it leaves the destructor nothing to remove.
  temporaryPath_.clear();
  return true;
}

// Can be called repeatedly, because it resets both the descriptor and the path. Removal errors are
// ignored, and the error_code overload keeps them from being thrown out of the destructor.
void HttpTransfer::RemoveTemporaryFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporaryPath_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temporaryPath_, ignored);
    temporaryPath_.clear();
  }
}

}  // namespace Engine
