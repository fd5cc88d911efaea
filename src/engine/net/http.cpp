/*
 * Moves web requests through one shared libcurl multi handle. Client::start gives a Request a
 * Transfer with its own easy handle and size cap and lists it in active_; poll then drives the
 * handles, while onBody and onHeader write straight into the owning Request. A transfer that ends
 * or stalls leaves the multi handle and active_ before finish turns its result into status, error
 * and done_. A Request destroyed earlier goes through forget instead. configure works out which
 * certificates later transfers get.
 */
#include "engine/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/file.h"
#include "engine/core/log.h"

namespace eng::net {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  // The casts to unsigned char matter: std::tolower is undefined for negative values, which a
  // plain char above 127 can give.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// Header values arrive with the space after the colon and the line ending still on them: from the
// line `ETag: "a1"` the part after the colon comes out as `"a1"`, quotes kept.
std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' '))
    s.remove_suffix(1);
  return std::string(s);
}

// A response's header lines, all together: a few hundred bytes are usual, servers allow 8 to
// 64 KB.
constexpr std::uint64_t kMaxHeaderBytes = 64 * 1024;
// A certificate bundle: the system's is about 200 KB.
constexpr std::uint64_t kMaxCaFileBytes = 8 << 20;

}  // namespace

// The state libcurl needs for one request. libcurl keeps plain pointers into it (error text, POST
// body, header list, callback argument), so it lives on the heap and stays at one address until
// its easy handle is gone.
struct Request::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string postBody;
  std::uint64_t cap = 0;
  bool overCap = false;
  std::uint64_t headerBytes = 0;  // of the response being read (a redirect starts over)
  bool headerTooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
  // Not owned. It stays valid because ~Request goes through Client::forget while a transfer still
  // exists.
  Request* owner = nullptr;
  // When a byte last arrived (or the transfer started). curl's own low-speed check averages
  // over several seconds, so a stall is timed here.
  std::chrono::steady_clock::time_point lastData = std::chrono::steady_clock::now();

  // The easy handle goes first, since it refers to the header list. It must already be out of the
  // multi handle by then.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  static size_t onBody(char* data, size_t size, size_t n, void* self) {
    auto* t = static_cast<Transfer*>(self);
    auto& body = t->owner->body_;
    const size_t len = size * n;
    t->lastData = std::chrono::steady_clock::now();
    // Checked before the bytes are stored, so the body never grows past the cap; a body of exactly
    // cap bytes still passes. The flag lets finish name the reason, as libcurl itself reports just
    // a write error.
    if (body.size() + len > t->cap) {
      t->overCap = true;
      return 0;  // aborts the transfer
    }
    body.insert(body.end(), data, data + len);
    return len;
  }
  // libcurl hands over one complete header line per call, so a name can be matched at the start of
  // the data without joining pieces.
  static size_t onHeader(char* data, size_t size, size_t n, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t len = size * n;
    t->lastData = std::chrono::steady_clock::now();
    std::string_view line(data, len);
    Request& r = *t->owner;
    // Without this reset a validator sent with a redirect could be taken for one of the final
    // response, and the header bytes of several responses would add up against one limit.
    if (startsWithNoCase(line, "HTTP/")) {  // a new response (after a redirect): start over
      r.etag_.clear();
      r.lastModified_.clear();
      t->headerBytes = 0;
    }
    t->headerBytes += len;
    if (t->headerBytes > kMaxHeaderBytes) {
      t->headerTooLarge = true;
      return 0;  // aborts the transfer
    }
    if (startsWithNoCase(line, "HTTP/")) {
    } else if (startsWithNoCase(line, "etag:")) {
      // 5 is the length of "etag:", as 14 below is that of "last-modified:".
      r.etag_ = trimmed(line.substr(5));
    } else if (startsWithNoCase(line, "last-modified:")) {
      r.lastModified_ = trimmed(line.substr(14));
    }
    return len;
  }
};

Request::Request(std::string url, Kind kind) : url_(std::move(url)), kind_(kind) {}

// finish and a failed start both leave transfer_ null, so just a request still under way has
// anything to cancel.
Request::~Request() {
  if (transfer_) Client::get().forget(*this);
}

Client& Client::get() {
  static Client* client = new Client();  // never destroyed, like the engine
  return *client;
}

Client::Client() {
  // libcurl's global setup has to come before the first handle is made.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  Engine::get().addServiceHook([this] { poll(); }, [this] { return active_.empty(); });
  configure(Settings{});
}

Client::~Client() = default;

// Applies to transfers started afterwards: caps, connect and total limits and certificates are set
// on each one in start. stallSeconds and pollWaitMs are read anew in every poll, so those also
// reach transfers already running.
void Client::configure(const Settings& s) {
  settings_ = s;
  systemCaPath_.clear();
  curl_multi_setopt(multi_, CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
  curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, s.maxHostConnections);
  curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, s.maxTotalConnections);
  // Both certificate sources are empty before the early returns below, so without a usable extra
  // file start sets neither option and libcurl's defaults hold.
  caBlob_.clear();
  if (s.caFile.empty()) return;
  const SmallFile ca = readSmallFile(s.caFile, kMaxCaFileBytes);
  std::string extra = ca.bytes;
  if (extra.empty()) {
    log("net: the CA file " + (ca.ok() ? s.caFile + ": empty" : ca.error) +
        "; only the system's certificates count");
    return;
  }
  // The extra CA is trusted beside the system's certificates, not instead of them: through
  // the system's certificate folder where libcurl knows one, else as one bundle of both.
  systemCaPath_.clear();
  // A fresh easy handle reports the certificate folder and bundle that libcurl uses by default; it
  // never transfers anything.
  CURL* probe = curl_easy_init();
  char* systemPath = nullptr;
  char* systemBundle = nullptr;
  if (probe && curl_easy_getinfo(probe, CURLINFO_CAPATH, &systemPath) == CURLE_OK && systemPath &&
      *systemPath)
    systemCaPath_ = systemPath;
  else if (probe && curl_easy_getinfo(probe, CURLINFO_CAINFO, &systemBundle) == CURLE_OK &&
           systemBundle)
    caBlob_ = readSmallFile(systemBundle, kMaxCaFileBytes).bytes;
  if (probe) curl_easy_cleanup(probe);
  // With a folder known, start passes the extra file by its path, and no joined bundle is needed.
  if (!systemCaPath_.empty()) return;
  // PEM is read line by line: without the line break the END line of the last system certificate
  // and the BEGIN line of the extra one would run together.
  if (!caBlob_.empty() && caBlob_.back() != '\n') caBlob_ += '\n';
  caBlob_ += extra;
}

RequestPtr Client::get(const std::string& url, Kind kind, const Conditions& when) {
  return start(RequestPtr(new Request(url, kind)), when, nullptr);
}

// The fields a = "x y" and b = "1&2" become a=x%20y&b=1%262. Escaping each part first keeps a & or
// = inside a value from being read as a separator. Every field adds at least "=", so the test for
// an empty body finds the first field even when its name is empty.
RequestPtr Client::postForm(const std::string& url,
                            const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += escape(name) + "=" + escape(value);
  }
  return start(RequestPtr(new Request(url, Kind::Document)), {}, &body);
}

// Always returns a request. If the transfer cannot start, it is already done and carries an error,
// so a caller handles that like any other failure. A non-null postBody makes it a POST, even when
// the text is empty.
RequestPtr Client::start(RequestPtr r, const Conditions& when, const std::string* postBody) {
  ++started_;
  auto t = std::make_unique<Request::Transfer>();
  t->owner = r.get();
  switch (r->kind_) {
    case Kind::Document:
      t->cap = settings_.documentBytes;
      break;
    case Kind::Bytes:
    case Kind::Picture:
      t->cap = settings_.pictureBytes;
      break;
    case Kind::Sound:
      t->cap = settings_.soundBytes;
      break;
  }
  CURL* e = t->easy = curl_easy_init();
  if (!e) {
    r->done_ = true;
    r->error_ = r->url_ + ": cannot start a transfer";
    return r;
  }
  const char* protocols = settings_.allowFileUrls ? "https,file" : "https";
  curl_easy_setopt(e, CURLOPT_URL, r->url_.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!systemCaPath_.empty()) {
    // The extra CA as the bundle, the system's certificates from their hashed folder, which
    // OpenSSL reads certificate by certificate as needed: handing every connection the whole
    // system bundle costs milliseconds per connection.
    curl_easy_setopt(e, CURLOPT_CAINFO, settings_.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_CAPATH, systemCaPath_.c_str());
  } else if (!caBlob_.empty()) {
    // With NOCOPY libcurl reads caBlob_ in place, so the string must stay unchanged for as long as
    // a transfer uses it.
    curl_blob blob{caBlob_.data(), caBlob_.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
  }
  // HTTP/2 is offered during the TLS handshake; a server without it is spoken to in HTTP/1.1.
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
  curl_easy_setopt(e, CURLOPT_PIPEWAIT, 1L);  // share an HTTP/2 connection rather than open one
  // Keeps libcurl from using signals for its timeouts, which could disturb the rest of the
  // process.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(settings_.connectSeconds * 1000));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(settings_.totalSeconds * 1000));
  // A backstop for the stall check of poll(), which is exact.
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // The 5 extra seconds let the check in poll act first: with stallSeconds at 10 this one waits
  // for 15.
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long(settings_.stallSeconds) + 5);
  // Refuses a response whose announced length is over the cap before its body is read. onBody
  // covers those that announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->cap));
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Velmora/" VELMORA_VERSION);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Request::Transfer::onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Request::Transfer::onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
  if (!when.etag.empty())
    t->headers = curl_slist_append(t->headers, ("If-None-Match: " + when.etag).c_str());
  if (!when.lastModified.empty())
    t->headers = curl_slist_append(t->headers, ("If-Modified-Since: " + when.lastModified).c_str());
  // libcurl does not copy the list, so the Transfer keeps it until the easy handle is cleaned up.
  if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  if (postBody) {
    // CURLOPT_POSTFIELDS stores just the pointer, and the caller's string ends with postForm, so
    // the Transfer needs its own copy.
    t->postBody = *postBody;
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->postBody.size()));
  }
  r->transfer_ = std::move(t);
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    r->transfer_.reset();
    r->done_ = true;
    r->error_ = r->url_ + ": cannot start a transfer";
    return r;
  }
  // Listed only once the multi handle has accepted it, so each entry of active_ has a transfer_
  // that poll may use.
  active_.push_back(r.get());
  return r;
}

void Client::poll() {
  if (active_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int runningHandles = 0;
  curl_multi_perform(multi, &runningHandles);
  // Waits for network activity up to the limit, then runs once more so that what arrived is
  // handled in this same poll.
  if (runningHandles > 0 && settings_.pollWaitMs > 0) {
    curl_multi_poll(multi, nullptr, 0, settings_.pollWaitMs, nullptr);
    curl_multi_perform(multi, &runningHandles);
  }
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    Request* r = nullptr;
    curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &r);
    // The result is copied out first, because the message is no longer valid once its handle has
    // been removed.
    const int code = m->data.result;
    curl_multi_remove_handle(multi, m->easy_handle);
    active_.erase(std::remove(active_.begin(), active_.end(), r), active_.end());
    if (r) finish(*r, code);
  }
  const auto now = std::chrono::steady_clock::now();
  const auto stall = std::chrono::duration<double>(settings_.stallSeconds);
  for (size_t i = 0; i < active_.size();) {
    Request* r = active_[i];
    auto& t = *r->transfer_;
    curl_off_t begun = 0;  // 0 while the transfer waits for a connection
    curl_easy_getinfo(t.easy, CURLINFO_PRETRANSFER_TIME_T, &begun);
    // Waiting for a free connection or setting one up does not count as a stall; the total limit
    // still runs.
    if (begun == 0) t.lastData = now;
    if (now - t.lastData < stall) {
      ++i;
      continue;
    }
    // The index stays put after the erase, as the next entry has moved into this place.
    curl_multi_remove_handle(multi, t.easy);
    active_.erase(active_.begin() + long(i));
    // finish prefers this text to libcurl's general one for the code; 10 seconds reads as "no data
    // for 10 seconds".
    std::snprintf(t.errorText, sizeof t.errorText, "no data for %g seconds",
                  settings_.stallSeconds);
    finish(*r, CURLE_OPERATION_TIMEDOUT);
  }
}

// Expects a handle already taken out of the multi handle, because resetting transfer_ destroys it.
// Everything asked of the handle must come before that reset.
void Client::finish(Request& r, int code) {
  auto& t = *r.transfer_;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status_);
  long version = 0;
  curl_easy_getinfo(t.easy, CURLINFO_HTTP_VERSION, &version);
  r.http2_ = version == CURL_HTTP_VERSION_2_0;
  curl_off_t connected = 0;
  curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
  r.unreachable_ = code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT ||
                   (code == CURLE_OPERATION_TIMEDOUT && connected == 0);
  // The specific causes are tested before the general code, since a callback that stops a transfer
  // shows up there merely as a write error.
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    r.error_ = r.url_ + ": larger than " + std::to_string(t.cap) + " bytes";
  } else if (t.headerTooLarge || (code == CURLE_OUT_OF_MEMORY && r.body_.empty())) {
    // libcurl refuses one header line past its own limit (100 KB) as "out of memory".
    r.error_ = r.url_ + ": the response header is too large (over " +
               std::to_string(kMaxHeaderBytes / 1024) + " KB)";
  } else if (code != CURLE_OK) {
    r.error_ = r.url_ + ": " + (t.errorText[0] ? t.errorText : curl_easy_strerror(CURLcode(code)));
  } else if (r.status_ >= 400) {
    r.error_ = r.url_ + ": status " + std::to_string(r.status_);
  }
  // A failed request keeps no partial body and no error page.
  if (!r.error_.empty() || r.status_ == 304) r.body_.clear();
  r.transfer_.reset();
  r.done_ = true;
}

// Cancels a transfer whose request is being destroyed. The handle leaves the multi handle before
// it is cleaned up, so no callback can run later and write into the dead owner.
void Client::forget(Request& r) {
  if (r.transfer_->easy && !r.done_ &&
      std::find(active_.begin(), active_.end(), &r) != active_.end())
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), r.transfer_->easy);
  active_.erase(std::remove(active_.begin(), active_.end(), &r), active_.end());
  r.transfer_.reset();
}

RequestPtr getText(const std::string& url, const Conditions& when) {
  return Client::get().get(url, Kind::Document, when);
}
RequestPtr getBytes(const std::string& url, const Conditions& when) {
  return Client::get().get(url, Kind::Bytes, when);
}
RequestPtr postForm(const std::string& url,
                    const std::vector<std::pair<std::string, std::string>>& fields) {
  return Client::get().postForm(url, fields);
}

std::string escape(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Going through unsigned char keeps both hex indexes within 0 to 15 for bytes above 127. A space
  // (0x20) gives %20, and the two UTF-8 bytes C3 A9 give %C3%A9.
  for (unsigned char c : s) {
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string fileUrl(const std::string& absolutePath) {
  std::string out = "file://";
  size_t start = 0;
  while (start <= absolutePath.size()) {
    size_t slash = absolutePath.find('/', start);
    if (slash == std::string::npos) slash = absolutePath.size();
    out += escape(std::string_view(absolutePath).substr(start, slash - start));
    if (slash < absolutePath.size()) out += '/';
    start = slash + 1;
  }
  return out;
}

}  // namespace eng::net
