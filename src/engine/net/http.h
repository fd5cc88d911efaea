// HTTP(S) requests over the libcurl multi interface, polled once per frame on the main
// thread. A request is an awaitable operation that belongs to whoever holds it:
//
//   eng::Routine load() {
//     auto doc = eng::net::getText(url);            // std::unique_ptr<Request>
//     co_await *doc;
//     if (!doc->ok()) { eng::log(doc->error()); co_return; }
//     use(doc->text());
//     auto pic = eng::net::Client::get().get(picUrl, eng::net::Kind::Picture);
//     co_await *pic;                                // bytes only: the caller decodes them
//     if (pic->ok()) use(pic->bytes());
//   }
//
// Dropping the request (its routine ended with its object or scene, or the holder let it
// go) cancels the transfer at once: nothing of a dropped request is ever written anywhere.
//
// Every request has a connect timeout, a stall timeout (no bytes for N seconds), a total
// limit and a size cap chosen by its kind. A status of 400 or more is a failure. Only https
// is spoken (and file:// when local files are allowed); redirects go to https only. TLS
// verifies peer and host name against the system's certificates plus an optional extra CA
// file. Transfers to one host share kept-alive connections (HTTP/2 multiplexing where the
// server offers it), at most `maxHostConnections` of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

namespace eng::net {

// What a response is used for; chooses its size cap. Bodies are bytes: decoding pictures and
// sounds is the caller's business (the engine's decode pool).
enum class Kind { Document, Bytes, Picture, Sound };

struct Settings {
  double connectSeconds = 10;  // to set up the connection, TLS included
  double stallSeconds = 10;    // longest time without a received byte
  double totalSeconds = 120;   // whole transfer
  std::uint64_t documentBytes = 8u << 20;
  std::uint64_t pictureBytes = 32u << 20;  // also the cap of Kind::Bytes
  std::uint64_t soundBytes = 32u << 20;
  std::string caFile;           // extra trusted CA certificates (PEM), beside the system's
  bool allowFileUrls = false;   // file:// addresses (local mode reads a packaged tree)
  long maxHostConnections = 8;  // parallel connections per host
  long maxTotalConnections = 32;
  // Longest wait for network activity per poll while transfers are running. 0 for a window
  // paced by its display; the headless backend waits so that its simulated clock does not
  // race past real timeouts.
  int pollWaitMs = 0;
};

// Conditional request headers: an unchanged file answers 304 (notModified) without a body.
struct Conditions {
  std::string etag;          // If-None-Match
  std::string lastModified;  // If-Modified-Since, as the server sent it
};

class Client;

class Request : public AsyncOperation {
 public:
  ~Request() override;
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  bool isDone() const override { return done_; }
  // Done without fault: a status below 400 (or 304 when conditions were sent), the body
  // within its cap.
  bool ok() const { return done_ && error_.empty(); }
  const std::string& error() const { return error_; }  // for the log only
  long status() const { return status_; }              // 0 for file:// and failures
  // Answered 304: no body, the caller's kept copy stands.
  bool notModified() const { return status_ == 304; }
  // The server was never reached: its name did not resolve, the connection was refused, or
  // connecting timed out.
  bool unreachable() const { return unreachable_; }
  bool overHttp2() const { return http2_; }
  const std::string& url() const { return url_; }
  Kind kind() const { return kind_; }

  const std::vector<std::uint8_t>& bytes() const { return body_; }
  std::string text() const { return std::string(body_.begin(), body_.end()); }
  // The body, moved out (the request keeps none).
  std::vector<std::uint8_t> takeBytes() { return std::move(body_); }
  // Validators of the response, for a later conditional request.
  const std::string& etag() const { return etag_; }
  const std::string& lastModified() const { return lastModified_; }

 private:
  friend class Client;
  Request(std::string url, Kind kind);
  struct Transfer;
  std::unique_ptr<Transfer> transfer_;
  std::string url_;
  Kind kind_;
  bool done_ = false;
  std::string error_;
  long status_ = 0;
  bool http2_ = false;
  bool unreachable_ = false;
  std::vector<std::uint8_t> body_;
  std::string etag_, lastModified_;
};

using RequestPtr = std::unique_ptr<Request>;

// The one client of the process. Its poll runs every frame through the engine's service
// hooks, before components update.
class Client {
 public:
  static Client& get();
  void configure(const Settings& s);
  const Settings& settings() const { return settings_; }

  RequestPtr get(const std::string& url, Kind kind, const Conditions& when = {});
  // POST of `fields` as application/x-www-form-urlencoded (names and values escaped here).
  RequestPtr postForm(const std::string& url,
                      const std::vector<std::pair<std::string, std::string>>& fields);

  // Moves transfers on and finishes those that ended. Called once per frame.
  void poll();
  size_t running() const { return active_.size(); }
  // Total requests started, for tests and benchmarks.
  std::uint64_t started() const { return started_; }

  ~Client();

 private:
  Client();
  RequestPtr start(RequestPtr r, const Conditions& when, const std::string* postBody);
  void finish(Request& r, int curlCode);
  void forget(Request& r);
  friend class Request;

  Settings settings_;
  std::string systemCaPath_;  // the system's certificate folder, beside the extra CA file
  std::string caBlob_;        // else: system bundle + extra CA file, handed to every transfer
  void* multi_ = nullptr;
  std::vector<Request*> active_;  // transfers on the wire
  std::uint64_t started_ = 0;
};

RequestPtr getText(const std::string& url, const Conditions& when = {});
RequestPtr getBytes(const std::string& url, const Conditions& when = {});
RequestPtr postForm(const std::string& url,
                    const std::vector<std::pair<std::string, std::string>>& fields);

// Percent-encodes one path segment or form value (RFC 3986 unreserved characters stay).
std::string escape(std::string_view s);
// "file://" + the absolute, percent-encoded path.
std::string fileUrl(const std::string& absolutePath);

}  // namespace eng::net
