// HttpClient against a real cpp-httplib server on loopback, over plain HTTP and HTTPS with a
// test CA made for the run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpPollSystem.h"
#include "support/TestCa.h"

using engine::HttpClient;
using engine::HttpFields;
using engine::HttpRequest;
using engine::HttpResponse;
using testing::HasSubstr;

namespace {

// What the server saw of the last request.
struct Seen {
    std::string body;
    httplib::Headers headers;
    // Stays empty for the large route, which stores the raw body without parsing it.
    httplib::Params params;
};

// Runs one server, plain or TLS, on its own thread for as long as the object lives. The
// constructor registers the routes, binds and waits until the server accepts; the destructor lets
// blocked handlers go, stops the server and joins. Handlers run on server threads, so what they
// share with the test is guarded by _mutex.
class LoopbackServer {
public:
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server) : _server(std::move(server)) {
        _server->set_tcp_nodelay(true);
        _server->Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The request is recorded before the response is sent, so a test that has its
                // response can read LastSeen without waiting. The inner scope drops the lock
                // before the response is built.
                std::lock_guard lock(_mutex);
                _seen = {req.body, req.headers, req.params};
            }
            res.set_content(req.body, "text/plain");
        });
        // Large bodies go through a content reader: the library refuses big parsed forms.
        _server->Post("/echo-large", [this](const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& content) {
            std::string body;
            // The receiver is called once per chunk, so the pieces are appended; returning true
            // asks for the next one.
            content([&](const char* data, size_t n) {
                body.append(data, n);
                return true;
            });
            {
                std::lock_guard lock(_mutex);
                _seen = {body, req.headers, {}};
            }
            res.set_content(std::to_string(body.size()), "text/plain");
        });
        // The captured digits become both the status and the body: /status/404 answers 404 with
        // "status 404". The pattern admits only digits, so stoi finds a number to parse.
        _server->Post(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        _server->Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(_mutex);
            // Holds the answer back until the destructor releases it, or for ten seconds at most.
            // The wait gives up the mutex meanwhile, so other handlers and LastSeen aren't
            // blocked. The predicate covers spurious wakeups and a release that came before the
            // wait began.
            _release.wait_for(lock, std::chrono::seconds(10), [this] { return _released; });
            res.set_content("late", "text/plain");
        });
        // The system picks a free port, so parallel runs don't collide. Binding happens before the
        // thread starts, so _port is final by the time anything reads it.
        _port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        // stop() is a no-op until the accept loop runs, so wait for it before handing out the port.
        while (!_server->is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(_mutex);
            // Set under the mutex so that a handler which has just tested the flag, but isn't
            // asleep yet, cannot miss the notification.
            _released = true;
        }
        _release.notify_all();
        // By now the slow handlers have been released; otherwise the join could wait out their ten
        // seconds. The join itself is required, since destroying a thread that is still joinable
        // ends the process.
        _server->stop();
        _thread.join();
    }

    int Port() const { return _port; }
    Seen LastSeen() {
        // The copy is made while the lock is held, so the caller can inspect it freely while
        // handlers record later requests.
        std::lock_guard lock(_mutex);
        return _seen;
    }

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _release;
    bool _released = false;
    Seen _seen;
};

// Polls as a frame loop would, until the response completes; the cap only guards against a
// hang and is never the thing under test.
void Drive(HttpClient& client, const HttpResponse& response) {
    // A steady clock keeps the cap right even if the system time is changed. Reaching the cap
    // raises no failure here; the caller's own checks on the response show it.
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Poll is what advances the transfer, and it fills in the same response object the caller
    // holds, so done can change through this const reference.
    while (!response.done && std::chrono::steady_clock::now() < cap) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A loopback port with nothing listening: bound once to learn a free number, then closed.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0, which asks the kernel for any free one. getsockname then reads
    // back the number chosen, in network byte order.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

std::string Url(int port, const std::string& path, const char* scheme = "http", const char* host = "127.0.0.1") {
    return std::string(scheme) + "://" + host + ":" + std::to_string(port) + path;
}

}  // namespace

// Names and values follow the same rule. A space becomes %20, not '+', so a real plus sign must be
// %2B to stay distinct. Text is encoded byte by byte: the two UTF-8 bytes C3 BC become %C3%BC. An
// empty name or value still keeps its '='.
TEST(FormEncoding, EncodesEverythingButUnreservedCharacters) {
    struct Case {
        HttpFields form;
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{{"a", "1"}}, "a=1"},
        {{{"b", "2"}, {"a", "1"}}, "b=2&a=1"},  // order kept, not sorted
        {{{"k", "x&y=z"}}, "k=x%26y%3Dz"},
        {{{"sp ace", "a b"}}, "sp%20ace=a%20b"},
        {{{"plus", "1+1"}}, "plus=1%2B1"},
        {{{"keep", "AZaz09-._~"}}, "keep=AZaz09-._~"},
        {{{"u", "\xC3\xBC"}, {"jp", "\xE6\x97\xA5\xE6\x9C\xAC"}}, "u=%C3%BC&jp=%E6%97%A5%E6%9C%AC"},
        {{{"empty", ""}, {"", "v"}}, "empty=&=v"},
        {{{"json", "{\"a\":[1,2]}"}}, "json=%7B%22a%22%3A%5B1%2C2%5D%7D"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::EncodeForm(c.form), c.expected);
}

TEST(UrlPolicy, PlainHttpOnlyToLoopback) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://gm.example.com/tracker", true},
        {"http://127.0.0.1:8080/tracker", true},
        {"http://127.200.3.4/x", true},
        {"http://localhost:9/x", true},
        {"http://LOCALHOST/x", true},
        {"http://[::1]:9/x", true},
        {"http://gm.example.com/tracker", false},
        {"http://10.0.0.1/x", false},
        {"http://128.0.0.1/x", false},
        {"http://127.0.0.1.example.com/x", false},
        {"http://localhost.example.com/x", false},
        {"http://[::2]/x", false},
        {"ftp://127.0.0.1/x", false},
        {"not a url", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::CheckUrlAllowed(c.url).empty(), c.allowed) << c.url;
    }
}

TEST(HttpClient, RefusedUrlFailsAtOnceWithoutNetwork) {
    HttpClient client;
    int calls = 0;
    auto r = client.Post({.url = "http://gm.example.com/tracker/initialize", .form = {{"a", "1"}}},
                         [&](const HttpResponse& done) {
                             ++calls;
                             EXPECT_TRUE(done.done);
                         });
    // Complete before any Poll, and never handed to libcurl.
    EXPECT_TRUE(r->done);
    EXPECT_EQ(r->status, 0);
    EXPECT_THAT(r->error, HasSubstr("non-loopback"));
    EXPECT_EQ(client.InFlight(), 0u);
    EXPECT_EQ(calls, 0) << "callbacks never run inside Post";
    // Nothing is in flight, yet this Poll delivers the waiting callback. The delay means the
    // caller has the returned response in hand before its callback runs.
    client.Poll();
    EXPECT_EQ(calls, 1);
}

TEST(HttpClient, RefusesHeadersThatCouldSplitTheRequest) {
    HttpClient client;
    // The line break in the first value would end X-A and start a second header, X-B. The second
    // case is refused for its name, even though its value is well formed.
    for (HttpFields headers : {HttpFields{{"X-A", "1\r\nX-B: 2"}}, HttpFields{{"Expect", "100-continue"}}}) {
        auto r = client.Post({.url = "http://127.0.0.1:9/x", .headers = headers});
        EXPECT_TRUE(r->done);
        EXPECT_THAT(r->error, HasSubstr("header"));
    }
    EXPECT_EQ(client.InFlight(), 0u);
}

// The server is declared before the client, so the client is destroyed first and closes its
// kept-alive connections before the server stops.
class HttpClientPlain : public testing::Test {
protected:
    LoopbackServer server{std::make_unique<httplib::Server>()};
    HttpClient client;
};

TEST_F(HttpClientPlain, SendsFieldsInOrderAndEncoded) {
    // The names are deliberately out of alphabetical order, and both the last name and its value
    // are non-ASCII, so sorting or skipping the encoding of names would show in the body.
    const HttpFields form = {
        {"z", "last letter first"}, {"amp", "a&b"}, {"eq", "x=y"}, {"\xC3\xBC", "\xE6\x97\xA5\xE6\x9C\xAC"}};
    auto r = client.Post({.url = Url(server.Port(), "/echo"), .form = form, .timeoutSeconds = 10});
    Drive(client, *r);
    ASSERT_TRUE(r->done);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->error, "");
    const Seen seen = server.LastSeen();
    EXPECT_EQ(seen.body, "z=last%20letter%20first&amp=a%26b&eq=x%3Dy&%C3%BC=%E6%97%A5%E6%9C%AC");
    EXPECT_EQ(r->body, seen.body);
    // The server's own form decoder reads back every value unchanged.
    for (const auto& [name, value] : form) {
        auto it = seen.params.find(name);
        ASSERT_NE(it, seen.params.end()) << name;
        EXPECT_EQ(it->second, value);
    }
    auto header = [&](const char* name) {
        auto it = seen.headers.find(name);
        return it == seen.headers.end() ? std::string("<none>") : it->second;
    };
    EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpClientPlain, SendsASizedBodyWithoutExpect) {
    // Large enough that libcurl would otherwise ask for 100-continue.
    const std::string big(1536 * 1024, 'x');
    auto r = client.Post({.url = Url(server.Port(), "/echo-large"), .form = {{"big", big}}, .headers = {{"X-Test", "1"}}});
    Drive(client, *r);
    ASSERT_EQ(r->status, 200);
    const Seen seen = server.LastSeen();
    // 'x' needs no encoding, so the body keeps its length and can be compared directly.
    EXPECT_EQ(seen.body, "big=" + big);
    EXPECT_EQ(seen.headers.count("Expect"), 0u);
    // A chunked upload would carry this header. Its absence, together with one Content-Length,
    // shows that the size was known from the start.
    EXPECT_EQ(seen.headers.count("Transfer-Encoding"), 0u);
    ASSERT_EQ(seen.headers.count("Content-Length"), 1u);
    // The extra 4 bytes are "big=": 1536 * 1024 is 1572864, so the header must read 1572868.
    EXPECT_EQ(seen.headers.find("Content-Length")->second, std::to_string(big.size() + 4));
    EXPECT_EQ(seen.headers.find("X-Test")->second, "1");
}

TEST_F(HttpClientPlain, ReportsStatusCodesAndBodies) {
    // An error status is still a completed exchange: 404 and 503 arrive with their body and an
    // empty error, just like 200. Status 0 is left for requests that got no usable response.
    for (int status : {200, 201, 400, 404, 500, 503}) {
        auto r = client.Post({.url = Url(server.Port(), "/status/" + std::to_string(status))});
        Drive(client, *r);
        ASSERT_TRUE(r->done);
        EXPECT_EQ(r->status, status);
        EXPECT_EQ(r->error, "") << status;
        EXPECT_EQ(r->body, "status " + std::to_string(status));
    }
}

TEST_F(HttpClientPlain, TimeoutFailsWithStatusZero) {
    // The route holds its answer far longer than 0.2 seconds, so the client's limit ends the
    // request.
    auto r = client.Post({.url = Url(server.Port(), "/slow"), .timeoutSeconds = 0.2});
    Drive(client, *r);
    ASSERT_TRUE(r->done);
    EXPECT_EQ(r->status, 0);
    EXPECT_THAT(r->error, HasSubstr("timed out"));
    EXPECT_EQ(r->body, "");
}

TEST_F(HttpClientPlain, ManyRequestsInFlightCompleteThroughCallbacks) {
    std::vector<long> statuses;
    for (int status : {200, 404, 500}) {
        // The returned response is dropped on purpose: the client must keep a running request
        // alive without the caller's help.
        client.Post({.url = Url(server.Port(), "/status/" + std::to_string(status))},
                    [&](const HttpResponse& r) { statuses.push_back(r.status); });
    }
    EXPECT_EQ(client.InFlight(), 3u);
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // With no responses to watch, the loop goes by the in-flight count. The check that follows
    // relies on callbacks having run by the time the count reaches zero.
    while (client.InFlight() > 0 && std::chrono::steady_clock::now() < cap) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order is left open because the three transfers run side by side and may finish in any
    // order.
    EXPECT_THAT(statuses, testing::UnorderedElementsAre(200, 404, 500));
}

TEST_F(HttpClientPlain, CancelAllEndsRunningRequestsWithoutCallbacks) {
    int calls = 0;
    auto slow = client.Post({.url = Url(server.Port(), "/slow")}, [&](const HttpResponse&) { ++calls; });
    // One Poll gets the transfer going, so the cancellation meets a running request; the route is
    // still holding back its answer.
    client.Poll();
    EXPECT_EQ(client.InFlight(), 1u);
    client.CancelAll();
    EXPECT_EQ(client.InFlight(), 0u);
    EXPECT_TRUE(slow->done);
    EXPECT_EQ(slow->status, 0);
    EXPECT_EQ(slow->error, "Request cancelled");
    // A request refused by Post gets its callback on the next Poll. A cancelled one must not, so
    // this Poll checks that nothing was left queued.
    client.Poll();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientPlain, LoopbackNamesAreAccepted) {
    auto r = client.Post({.url = Url(server.Port(), "/status/200", "http", "localhost")});
    Drive(client, *r);
    EXPECT_EQ(r->status, 200) << r->error;
}

TEST_F(HttpClientPlain, RoutineAwaitsTheResponse) {
    engine::World world;
    // This system polls the client during each frame, so the loop below steps the world and
    // doesn't call Poll itself.
    engine::HttpPollSystem poll(client);
    world.AddSystem(&poll);
    // -1 means the routine hasn't finished. 0 wouldn't do, because a failed request reports it.
    long status = -1;
    std::string body;
    // The lambda needs a name: a coroutine reaches its captures through the lambda object, so
    // calling a temporary would leave them dangling after the first suspension.
    auto routine = [&]() -> engine::Routine {
        auto send = client.Send({.url = Url(server.Port(), "/echo"), .form = {{"a", "b c"}}});
        co_await send;
        // Setting status ends the frame loop, but body is assigned in the same resume with no
        // suspension in between, so both are ready when the loop looks again.
        status = send->status;
        body = send.Response().body;
    };
    world.Routines().Start(routine());
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (status == -1 && std::chrono::steady_clock::now() < cap) {
        world.StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, "a=b%20c");
    // poll is declared after world and destroyed before it, so it is taken out while the pointer
    // the world was given is still valid.
    world.RemoveSystem(&poll);
}

TEST(HttpClient, ConnectionRefusedGivesTransportError) {
    HttpClient client;
    auto r = client.Post({.url = Url(ClosedPort(), "/x"), .timeoutSeconds = 10});
    Drive(client, *r);
    ASSERT_TRUE(r->done);
    EXPECT_EQ(r->status, 0);
    EXPECT_THAT(r->error, HasSubstr("Failed to connect"));
}

class HttpClientTls : public testing::Test {
protected:
    // Runs once for the whole suite, so the certificates are shared by its tests. Both authorities
    // work inside the same temporary directory, which therefore has to exist first.
    static void SetUpTestSuite() {
        dir = new testsupport::TempDir();
        trusted = new testsupport::TestCa(dir->Path().string(), "Trusted Test CA", "trusted-ca");
        other = new testsupport::TestCa(dir->Path().string(), "Other Test CA", "other-ca");
        loopbackCert = trusted->IssueServerCert("loopback", {"IP:127.0.0.1", "DNS:localhost"});
        // Signed by the same authority as the good certificate, so the host name is the only thing
        // that can make it fail.
        wrongHostCert = trusted->IssueServerCert("wrong-host", {"DNS:gm.example.com"});
    }
    static void TearDownTestSuite() {
        // Deleted in reverse order of creation, with the directory last because both authorities
        // were given its path.
        delete other;
        delete trusted;
        delete dir;
    }
    static std::unique_ptr<httplib::Server> TlsServer(const testsupport::CertFiles& files) {
        auto server = std::make_unique<httplib::SSLServer>(files.certPath.c_str(), files.keyPath.c_str());
        // A bad certificate or key doesn't make the constructor throw; it only leaves the server
        // invalid, so that is checked here.
        EXPECT_TRUE(server->is_valid());
        return server;
    }
    static std::shared_ptr<HttpResponse> Fetch(HttpClient& client, int port) {
        auto r = client.Post({.url = Url(port, "/status/200", "https"), .timeoutSeconds = 10});
        Drive(client, *r);
        return r;
    }

    // Static because GoogleTest builds a new fixture object for each test, while the suite setup
    // runs without one.
    static inline testsupport::TempDir* dir = nullptr;
    static inline testsupport::TestCa* trusted = nullptr;
    static inline testsupport::TestCa* other = nullptr;
    static inline testsupport::CertFiles loopbackCert;
    static inline testsupport::CertFiles wrongHostCert;
};

TEST_F(HttpClientTls, ExtraCaFileIsTrustedBesideTheSystemStore) {
    LoopbackServer server(TlsServer(loopbackCert));
    HttpClient client;  // after the server, so its kept-alive connections close first

    auto untrusted = Fetch(client, server.Port());
    EXPECT_EQ(untrusted->status, 0);
    EXPECT_THAT(untrusted->error, HasSubstr("certificate"));

    // The call succeeds because the file does hold a certificate. It is the handshake that must
    // fail, since this authority didn't sign the server's certificate.
    ASSERT_TRUE(client.SetExtraCaFile(other->CertPath()));
    auto wrongCa = Fetch(client, server.Port());
    EXPECT_EQ(wrongCa->status, 0);
    EXPECT_THAT(wrongCa->error, HasSubstr("certificate"));

    ASSERT_TRUE(client.SetExtraCaFile(trusted->CertPath()));
    auto ok = Fetch(client, server.Port());
    EXPECT_EQ(ok->status, 200) << ok->error;
    EXPECT_EQ(ok->body, "status 200");

    // The previous fetch succeeded and may have left an open connection. The next one must fail
    // all the same, so a change of trust cannot reuse a connection accepted under the old setting.
    ASSERT_TRUE(client.SetExtraCaFile(""));
    auto cleared = Fetch(client, server.Port());
    EXPECT_EQ(cleared->status, 0) << "clearing the extra CA goes back to the system store alone";
}

TEST_F(HttpClientTls, CertificateForAnotherHostIsRejected) {
    LoopbackServer server(TlsServer(wrongHostCert));
    HttpClient client;
    // With the authority accepted, only the name check is left to reject the server.
    ASSERT_TRUE(client.SetExtraCaFile(trusted->CertPath()));
    auto r = Fetch(client, server.Port());
    EXPECT_EQ(r->status, 0);
    EXPECT_THAT(r->error, HasSubstr("127.0.0.1"));
    // The handshake fails before any HTTP is exchanged, so no part of a response may show up.
    EXPECT_EQ(r->body, "");
}

TEST_F(HttpClientTls, CaFileWithoutCertificateIsRefused) {
    const std::string bogus = dir->File("not-a-cert.pem");
    FILE* f = std::fopen(bogus.c_str(), "w");
    std::fputs("hello\n", f);
    std::fclose(f);
    HttpClient client;
    // The file exists but holds no certificate, while the next path doesn't exist at all. Both are
    // reported by the return value, before any request is made.
    EXPECT_FALSE(client.SetExtraCaFile(bogus));
    EXPECT_FALSE(client.SetExtraCaFile(dir->File("missing.pem")));
}
