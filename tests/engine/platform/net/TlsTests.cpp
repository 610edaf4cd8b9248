/*
 * Runs the HTTPS client and the WebSocket link against a real OpenSSL server in the same process,
 * and checks that both refuse a certificate they were not told to accept or that names another
 * host. Each round makes a new certificate, writes it to a file, binds a port and starts the
 * client. Only then does the test's own thread serve that client, so the client has to make its
 * connection in the background. The outcome comes back through the request's wait, or through a
 * promise that the link's listener fulfils.
 */
#include "engine/platform/net/Http.h"
#include "engine/platform/net/Link.h"
#include "support/engine/EngineTest.h"
#include "support/engine/TempDir.h"
#include "support/engine/WebSocketHandshake.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <csignal>
#include <future>

using namespace Engine;

namespace {

template <typename T, typename Free>
std::unique_ptr<T, Free> Owned(T* pointer, Free free)
{
    return {pointer, free};
}

// Stops the handshake with a fatal alert when the client sent no server name, so a client that
// leaves the name out fails even the cases that expect success.
int RequireServerName(SSL* connection, int*, void*)
{
    return SSL_get_servername(connection, TLSEXT_NAMETYPE_host_name) ? SSL_TLSEXT_ERR_OK : SSL_TLSEXT_ERR_ALERT_FATAL;
}

/// A TLS server on loopback with a fresh self-signed certificate, which it writes to a file.
class SelfSignedServer {
public:
    SelfSignedServer(const std::string& hostName, const std::filesystem::path& certificateFile)
    {
        const auto key = Owned(EVP_EC_gen("P-256"), EVP_PKEY_free);
        const auto certificate = Owned(X509_new(), X509_free);
        X509_NAME* name = X509_get_subject_name(certificate.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, AsBytes(hostName).data(), -1, -1, 0);
        // Issuer and subject are the same name and the key signs its own certificate, so the
        // written file can itself serve as the client's authority.
        X509_set_issuer_name(certificate.get(), name);
        // Starting a minute in the past keeps the certificate valid if the clock is read slightly
        // earlier elsewhere; it lasts an hour.
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
        X509_set_pubkey(certificate.get(), key.get());
        X509_sign(certificate.get(), key.get(), EVP_sha256());
        // The temporary file BIO is freed at the end of this statement, which closes the file
        // before a client reads it.
        PEM_write_bio_X509(Owned(BIO_new_file(certificateFile.c_str(), "w"), BIO_free).get(), certificate.get());

        const auto context = Owned(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
        SSL_CTX_use_certificate(context.get(), certificate.get());
        SSL_CTX_use_PrivateKey(context.get(), key.get());
        // As a server of several sites does, it takes no client that does not name the one it wants.
        SSL_CTX_set_tlsext_servername_callback(context.get(), &RequireServerName);
        // The acceptor owns the TLS filter from here on, and puts a copy of it before each
        // accepted connection. The filter holds its own reference to the context, so the context
        // may go when the constructor ends.
        BIO_set_accept_bios(m_acceptor.get(), BIO_new_ssl(context.get(), 0));
        // The first call binds; the second takes a client.
        BIO_do_accept(m_acceptor.get());
    }

    std::string url() const { return fmt::format("https://localhost:{}/", BIO_get_accept_port(m_acceptor.get())); }

    int32_t port() const { return std::stoi(BIO_get_accept_port(m_acceptor.get())); }

    void AnswerOneClient(std::string (*answerTo)(const std::string& request))
    {
        // One byte is kept back from the read, so the zeroed array still ends the request as a C
        // string.
        std::array<char, 1024> request{};
        BIO_do_accept(m_acceptor.get());
        // The handshake runs inside this first read. When the client refuses the certificate the
        // read gives no bytes, and the method returns without an answer.
        if (BIO_read(m_acceptor.get(), request.data(), request.size() - 1) > 0) {
            const std::string answer = answerTo(request.data());
            BIO_write(m_acceptor.get(), answer.data(), static_cast<int>(answer.size()));
        }
    }

private:
    // Port 0 lets the system pick a free one, so the port can be asked for only after the
    // constructor has bound the socket.
    std::unique_ptr<BIO, decltype(&BIO_free_all)> m_acceptor{BIO_new_accept("127.0.0.1:0"), BIO_free_all};
};

std::string SayOk(const std::string&)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
}

/// Accepts a WebSocket, and sends the text "no" and the bytes "ok".
std::string SayOkOnWebSocket(const std::string& request)
{
    // The text frame goes first: a link that passed text on would make "no" the first news, and
    // the expected "ok" would not match.
    return Testing::AcceptWebSocket(request) + "\x81\x02no\x82\x02ok";
}

/// Gives the first bytes that a link receives, or its error.
struct FirstNews : Link::Listener {
    void OnOpened() override {}
    void OnReceived(ByteView bytes) override { OnClosed(std::string(AsText(bytes))); }
    void OnClosed(std::string error) override
    {
        // A promise throws when it is set twice, and a link may close after it has received, so
        // only the first call counts.
        std::call_once(once, [&] { news.set_value(error); });
    }

    std::once_flag once;
    std::promise<std::string> news;
};

using SecureWebSocket = Testing::EngineTest;

} // namespace

TEST(Https, AcceptsOnlyATrustedCertificateForTheRightHost)
{
    struct Case {
        std::string certifiedName;
        bool trusted;
        HttpResult result;
    };
    // A write to a client that has already hung up would otherwise end the whole test process.
    std::signal(SIGPIPE, SIG_IGN);
    const Testing::TempDir dir;
    const std::filesystem::path certificate = dir / "server.pem";
    for (const Case& c :
         {Case{"localhost", true, HttpResult::Success}, Case{"localhost", false, HttpResult::ConnectionError},
          Case{"elsewhere", true, HttpResult::ConnectionError}}) {
        SelfSignedServer server(c.certifiedName, certificate);
        // The socket already listens, so the client can connect before the server gets to accept
        // it.
        HttpRequest request(
            {.url = server.url(), .timeoutSeconds = 20, .trustedCertificates = c.trusted ? certificate : ""});
        server.AnswerOneClient(SayOk);
        EXPECT_EQ(request.Wait().result, c.result) << c.certifiedName << ": " << request.response().error;
    }
}

TEST_F(SecureWebSocket, AcceptsOnlyATrustedCertificateForTheRightHost)
{
    struct Case {
        std::string certifiedName;
        bool trusted;
        std::string news;
    };
    std::signal(SIGPIPE, SIG_IGN);
    const std::filesystem::path certificate = folder / "server.pem";
    for (const Case& c : {Case{"localhost", true, "ok"}, Case{"localhost", false, "certificate verify failed"},
                          Case{"elsewhere", true, "certificate verify failed"}}) {
        SelfSignedServer server(c.certifiedName, certificate);
        // OpenSSL reads its default authorities from this variable, so it has to be set before the
        // link opens. The null device holds no certificate at all.
        setenv("SSL_CERT_FILE", c.trusted ? certificate.c_str() : "/dev/null", 1);
        // Declared before the link, the listener is destroyed after it and outlives its callbacks.
        FirstNews listener;
        const auto link = Link::Open("wss://localhost", server.port(), listener);
        server.AnswerOneClient(SayOkOnWebSocket);
        // Only the start is compared, since an error may go on with further detail.
        EXPECT_EQ(listener.news.get_future().get().substr(0, c.news.size()), c.news);
    }
    unsetenv("SSL_CERT_FILE");
}
