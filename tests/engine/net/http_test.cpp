// The HTTP layer against a real nginx over TLS and HTTP/2, and a loopback cpp-httplib
// server for the faults nginx does not produce.
#include "engine/net/http.h"

#include <httplib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "engine/core/engine.h"
#include "support/fixture.h"
#include "support/web_server.h"

namespace {

using namespace eng::net;
using testing_support::WebServer;

class HttpTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    web = &WebServer::get();
    // The client is reached through Client::get() and shared by the tests. Those that need other
    // limits start from web->settings() and change a copy, which keeps the server's CA file unless
    // they clear it.
    Client::get().configure(web->settings());
  }
  void TearDown() override {
    // Puts default settings back so that one test's caps, CA file or file access do not carry over
    // to the next.
    Client::get().configure(Settings{});
    HeadlessTest::TearDown();
  }
  // Runs frames until the request ends (at most `limit` simulated seconds, which the
  // waiting poll keeps close to real seconds).
  bool finish(const Request& r, float limit = 15) {
    return runUntil([&] { return r.isDone(); }, limit);
  }
  std::string url(const std::string& path) const { return web->base() + path; }
  WebServer* web = nullptr;
};

std::string fileBytes(const std::string& relative) {
  return testing_support::readBytes(eng::defaultAssetsDir() / relative);
}

TEST_F(HttpTest, TextBytesPictureAndSoundBytesArriveOverHttp2) {
  web->put("h/doc.xml", "<game>привет</game>");
  web->put("h/pic.jpg", fileBytes("Resources/Q73100002/images/fish.jpg"));
  web->put("h/snd.wav", fileBytes("Resources/sounds/snd_12.wav"));
  auto doc = getText(url("h/doc.xml"));
  auto raw = getBytes(url("h/pic.jpg"));
  auto pic = Client::get().get(url("h/pic.jpg"), Kind::Picture);
  auto snd = Client::get().get(url("h/snd.wav"), Kind::Sound);
  // All four requests were started before the first wait, so they may overlap. The raw pointers
  // only borrow; the variables above keep the requests alive.
  for (auto* r : {doc.get(), raw.get(), pic.get(), snd.get()}) {
    ASSERT_TRUE(finish(*r)) << r->url();
    EXPECT_TRUE(r->ok()) << r->error();
    EXPECT_TRUE(r->overHttp2()) << r->url();
    EXPECT_EQ(r->status(), 200);
  }
  EXPECT_EQ(doc->text(), "<game>привет</game>");
  EXPECT_EQ(raw->bytes().size(), fileBytes("Resources/Q73100002/images/fish.jpg").size());
  // Bytes only: decoding is the caller's.
  EXPECT_EQ(pic->bytes(), raw->bytes());
  EXPECT_EQ(snd->bytes().size(), fileBytes("Resources/sounds/snd_12.wav").size());
  EXPECT_FALSE(doc->etag().empty());
  EXPECT_FALSE(doc->lastModified().empty());
}

TEST_F(HttpTest, ManyTransfersAtOnceAllComplete) {
  std::vector<RequestPtr> all;
  for (int i = 0; i < 40; ++i) {
    // Sizes differ from file to file, so a body delivered to the wrong request shows up in the
    // check below. File 27, for example, is 1027 bytes of 'b'.
    web->put("many/f" + std::to_string(i) + ".txt", std::string(1000 + i, 'a' + i % 26));
    all.push_back(getText(url("many/f" + std::to_string(i) + ".txt")));
  }
  ASSERT_TRUE(runUntil(
      [&] { return std::all_of(all.begin(), all.end(), [](auto& r) { return r->isDone(); }); },
      15));
  for (int i = 0; i < 40; ++i) {
    EXPECT_TRUE(all[i]->ok()) << all[i]->error();
    EXPECT_EQ(all[i]->bytes().size(), size_t(1000 + i));
  }
}

// Each failure says its own reason, in words no other failure's text holds (every text begins
// with the address); each cap at its boundary.
TEST_F(HttpTest, FailuresEndTheRequestWithAReason) {
  // Each body is one byte over the cap set further down: 4097 against 4096 for documents, 5000
  // against 4999 for pictures. The differing caps also show in the error text which one was
  // applied.
  web->put("f/big.xml", std::string(4097, 'x'));
  web->put("f/big.jpg", std::string(5000, 'x'));
  web->put("f/ok.txt", "ok");
  // The port is only picked, and nothing here listens on it, so a connection to it should be
  // refused.
  const int closedPort = serve::freePort();
  struct Case {
    const char* name;
    std::string url;
    Kind kind;
    std::string why;  // part of the error text
  } cases[] = {
      {"missing file", url("f/none.xml"), Kind::Document, "status 404"},
      {"over the document cap", url("f/big.xml"), Kind::Document, "larger than 4096 bytes"},
      {"over the picture cap", url("f/big.jpg"), Kind::Picture, "larger than 4999 bytes"},
      {"plain http is never spoken",
       "http://localhost:" + std::to_string(web->server().port()) + "/f/ok.txt", Kind::Document,
       "Protocol \"http\" not supported"},
      {"file urls are refused outside local mode", "file:///etc/hostname", Kind::Document,
       "Protocol \"file\" not supported"},
      {"refused connection", "https://127.0.0.1:" + std::to_string(closedPort) + "/x",
       Kind::Document, "Failed to connect"},
  };
  Settings s = web->settings();
  s.documentBytes = 4096;
  s.pictureBytes = 4999;
  // The lowered caps must be in place before the requests start, and they stay for the boundary
  // checks after the loop.
  Client::get().configure(s);
  for (const auto& c : cases) {
    auto r = Client::get().get(c.url, c.kind);
    ASSERT_TRUE(finish(*r)) << c.name;
    EXPECT_FALSE(r->ok()) << c.name;
    EXPECT_NE(r->error().find(c.why), std::string::npos) << c.name << ": " << r->error();
    EXPECT_TRUE(r->bytes().empty()) << c.name;
  }
  // At the caps themselves the files arrive.
  web->put("f/big.xml", std::string(4096, 'x'));
  web->put("f/big.jpg", std::string(4999, 'x'));
  for (const auto& [file, kind] :
       {std::pair{"f/big.xml", Kind::Document}, std::pair{"f/big.jpg", Kind::Picture}}) {
    auto r = Client::get().get(url(file), kind);
    ASSERT_TRUE(finish(*r)) << file;
    EXPECT_TRUE(r->ok()) << r->error();
  }
}

TEST_F(HttpTest, ACertificateOfAnUntrustedCaIsRefused) {
  web->put("t/ok.txt", "ok");
  Settings s = web->settings();
  // The server and its certificate are the same as in the other tests; only the CA file that
  // vouches for them is taken away.
  s.caFile.clear();  // only the system's certificates
  Client::get().configure(s);
  auto r = getText(url("t/ok.txt"));
  ASSERT_TRUE(finish(*r));
  EXPECT_FALSE(r->ok());
  EXPECT_TRUE(r->bytes().empty());
  EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
}

TEST_F(HttpTest, TheHostNameMustMatchTheCertificate) {
  web->put("t/ok.txt", "ok");
  // The certificate names localhost and 127.0.0.1; the machine's own name is not on it.
  char host[256] = {};
  // One byte is held back because a truncated name need not be terminated; the zeroed last byte
  // then ends the string.
  gethostname(host, sizeof host - 1);
  // A machine without a name, or one called localhost, can't show a mismatch, since the
  // certificate covers localhost.
  if (std::string(host).empty() || std::string(host) == "localhost") GTEST_SKIP();
  auto r = getText("https://" + std::string(host) + ":" + std::to_string(web->server().port()) +
                   "/t/ok.txt");
  ASSERT_TRUE(finish(*r));
  EXPECT_FALSE(r->ok());
}

TEST_F(HttpTest, ConditionalRequestOfAnUnchangedFileAnswersNotModified) {
  web->put("c/doc.xml", "<a/>");
  auto first = getText(url("c/doc.xml"));
  ASSERT_TRUE(finish(*first));
  ASSERT_TRUE(first->ok());
  // Sends back the validators of the first answer, so the server can reply that its copy is
  // unchanged instead of sending the body.
  auto again = getText(url("c/doc.xml"), {first->etag(), first->lastModified()});
  ASSERT_TRUE(finish(*again));
  // An unchanged file counts as success but has no body, so a caller has to look at notModified()
  // before using the bytes.
  EXPECT_TRUE(again->ok()) << again->error();
  EXPECT_TRUE(again->notModified());
  EXPECT_TRUE(again->bytes().empty());

  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // a new modification second
  web->put("c/doc.xml", "<changed/>");
  // Still uses the first answer's validators, which no longer describe the file, so the full new
  // body must come with status 200.
  auto changed = getText(url("c/doc.xml"), {first->etag(), first->lastModified()});
  ASSERT_TRUE(finish(*changed));
  EXPECT_EQ(changed->status(), 200);
  EXPECT_EQ(changed->text(), "<changed/>");
}

TEST_F(HttpTest, LocalModeReadsFileUrls) {
  Settings s = web->settings();
  s.allowFileUrls = true;
  Client::get().configure(s);
  // The space in the name makes the test cover fileUrl's handling of characters that can't stand
  // bare in a URL.
  web->put("local/a b.txt", "from disk");
  auto r = getText(fileUrl((web->tree() / "local/a b.txt").string()));
  ASSERT_TRUE(finish(*r));
  EXPECT_TRUE(r->ok()) << r->error();
  EXPECT_EQ(r->text(), "from disk");
  auto missing = getText(fileUrl((web->tree() / "local/none.txt").string()));
  ASSERT_TRUE(finish(*missing));
  EXPECT_FALSE(missing->ok());
}

// A request held by a routine ends with the routine's object: nothing arrives afterwards.
class Fetcher : public eng::Component {
 public:
  // Not owned: the string must outlive the routine, which writes to it after the wait.
  std::string* out = nullptr;
  // The address is taken by value so the coroutine's frame has its own copy; a reference could
  // dangle once the routine is suspended. The request handle lives in the same frame and goes when
  // the frame is destroyed.
  eng::Routine fetch(std::string address) {
    auto r = getText(address);
    co_await *r;
    *out = r->text();
  }
};

// Faults only a hand-made server shows: a body that stops coming, a body cut short, and the
// form a POST sends.
class LoopbackTest : public HttpTest {
 protected:
  void SetUp() override {
    // Must run first: it sets `web`, whose certificate and key the loopback server reuses so that
    // the client accepts it under the same settings.
    HttpTest::SetUp();
    server = std::make_unique<httplib::SSLServer>(web->server().certificate().c_str(),
                                                  web->server().key().c_str());
    // With several workers, a handler that sleeps holds up only its own connection. The server
    // takes ownership of the pool.
    server->new_task_queue = [] { return new httplib::ThreadPool(8); };
    server->set_keep_alive_max_count(1);  // stop() then need not wait out idle connections
    server->Get("/stall", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "text/plain",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 // Ten of the promised 1000 bytes go out on the first call. Later
                                 // calls come with offset 10, write nothing and return true, so
                                 // the connection stays open without progress until `stopping` is
                                 // set.
                                 if (offset == 0) sink.write("0123456789", 10);
                                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                 return !stopping;
                               });
    });
    server->Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write("0123456789", 10);
        return false;  // closes the connection with 990 bytes missing
      });
    });
    server->Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // The delay leaves time to destroy the requesting object while the answer is still
      // outstanding.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      res.set_content("late", "text/plain");
    });
    // One header line of 1 MB, and header lines of 65,600 bytes in all.
    server->Get("/bigheader", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Big", std::string(1 << 20, 'a'));
      res.set_content("body", "text/plain");
    });
    server->Get("/manyheaders", [](const httplib::Request&, httplib::Response& res) {
      // 80 values of 820 bytes make 65,600 bytes before names are counted, though no single line
      // is long.
      for (int i = 0; i < 80; ++i) res.set_header("X-H" + std::to_string(i), std::string(820, 'a'));
      res.set_content("body", "text/plain");
    });
    server->Get("/headers", [](const httplib::Request&, httplib::Response& res) {
      // Half as many lines, 32,800 bytes of values, which must still be accepted.
      for (int i = 0; i < 40; ++i) res.set_header("X-H" + std::to_string(i), std::string(820, 'a'));
      res.set_content("body", "text/plain");
    });
    // Echoes the content type and the raw body, so the test sees the form exactly as it was sent.
    server->Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
    });
    // Binding here, before the thread starts, means `port` is known by the time a test builds an
    // address.
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    // The flag is static and the previous test's TearDown left it true; without the reset "/stall"
    // would end at once instead of stalling.
    stopping = false;
  }
  void TearDown() override {
    // Set before stop() so that a stalled body provider gives up at its next return. The join has
    // to follow, because destroying a thread that is still joinable ends the program.
    stopping = true;
    server->stop();
    thread.join();
    HttpTest::TearDown();
  }
  std::string loop(const std::string& path) const {
    // Uses localhost, a name the certificate carries, although the server is bound to 127.0.0.1.
    return "https://localhost:" + std::to_string(port) + path;
  }
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  int port = 0;
  // Static so the captureless handler lambda can read it, and atomic because that happens on the
  // server's threads.
  static inline std::atomic<bool> stopping{false};
};

TEST_F(LoopbackTest, ARequestEndsWithItsOwner) {
  std::string written = "untouched";
  auto& obj = eng::createObject("owner");
  auto& f = obj.addComponent<Fetcher>();
  f.out = &written;
  f.startRoutine(f.fetch(loop("/slow")));
  // Already 1 without a frame in between: the routine has run as far as its co_await and started
  // the request.
  EXPECT_EQ(Client::get().running(), 1u);
  eng::destroy(obj);
  // The request is expected to be gone after one frame, well before the answer is due.
  step();
  EXPECT_EQ(Client::get().running(), 0u);
  runFor(1.0f);
  EXPECT_EQ(written, "untouched");

  // The same routine with its object alive delivers.
  auto& kept = eng::createObject("kept");
  auto& g = kept.addComponent<Fetcher>();
  g.out = &written;
  g.startRoutine(g.fetch(loop("/slow")));
  // Shows that the unchanged string above came from destroying the owner and not from a routine
  // that never delivers.
  ASSERT_TRUE(runUntil([&] { return written != "untouched"; }, 10));
  EXPECT_EQ(written, "late");
}

TEST_F(LoopbackTest, AStalledOrCutBodyFails) {
  auto started = std::chrono::steady_clock::now();
  auto stall = getText(loop("/stall"));
  ASSERT_TRUE(finish(*stall, 10));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_FALSE(stall->ok());
  // Ten bytes did arrive, but a failed request must not hand out a partial body.
  EXPECT_TRUE(stall->bytes().empty());
  EXPECT_LT(seconds, 5.0) << "the stall timeout is 1 s";

  auto cut = getText(loop("/cut"));
  ASSERT_TRUE(finish(*cut, 10));
  EXPECT_FALSE(cut->ok());
  EXPECT_TRUE(cut->bytes().empty());
}

// A header past the limit is reported as too large, whether one line or many; headers within
// it pass.
TEST_F(LoopbackTest, AResponseHeaderPastTheLimitIsTooLarge) {
  for (const char* path : {"/bigheader", "/manyheaders"}) {
    auto r = getText(loop(path));
    ASSERT_TRUE(finish(*r, 10)) << path;
    EXPECT_FALSE(r->ok()) << path;
    EXPECT_NE(r->error().find("the response header is too large"), std::string::npos) << r->error();
  }
  auto fine = getText(loop("/headers"));
  ASSERT_TRUE(finish(*fine, 10));
  EXPECT_EQ(fine->text(), "body") << fine->error();
}

TEST_F(LoopbackTest, PostSendsAnEscapedForm) {
  // Escaping works on UTF-8 bytes, so "И" becomes %D0%98. A space becomes %20, not a plus, and "&"
  // and "=" inside values become %26 and %3D, leaving the bare ones as separators only.
  auto r = postForm(loop("/form"), {{"name", "Ива & Co"}, {"text", "a=b c"}});
  ASSERT_TRUE(finish(*r));
  ASSERT_TRUE(r->ok()) << r->error();
  EXPECT_EQ(r->text(),
            "application/x-www-form-urlencoded\n"
            "name=%D0%98%D0%B2%D0%B0%20%26%20Co&text=a%3Db%20c");
}

}  // namespace
