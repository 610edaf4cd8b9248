#include "engine/platform/net/Http.h"
#include "support/engine/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <csignal>

using namespace Engine;

namespace {

template <typename T, typename Free>
std::unique_ptr<T, Free> Owned(T* pointer, Free free)
{
    return {pointer, free};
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
        X509_set_issuer_name(certificate.get(), name);
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
        X509_set_pubkey(certificate.get(), key.get());
        X509_sign(certificate.get(), key.get(), EVP_sha256());
        PEM_write_bio_X509(Owned(BIO_new_file(certificateFile.c_str(), "w"), BIO_free).get(), certificate.get());

        const auto context = Owned(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
        SSL_CTX_use_certificate(context.get(), certificate.get());
        SSL_CTX_use_PrivateKey(context.get(), key.get());
        BIO_set_accept_bios(m_acceptor.get(), BIO_new_ssl(context.get(), 0));
        // The first call binds; the second takes a client.
        BIO_do_accept(m_acceptor.get());
    }

    std::string url() const { return fmt::format("https://localhost:{}/", BIO_get_accept_port(m_acceptor.get())); }

    void AnswerOneClient()
    {
        constexpr std::string_view kAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        std::array<char, 1024> request;
        BIO_do_accept(m_acceptor.get());
        if (BIO_read(m_acceptor.get(), request.data(), request.size()) > 0) {
            BIO_write(m_acceptor.get(), kAnswer.data(), kAnswer.size());
        }
    }

private:
    std::unique_ptr<BIO, decltype(&BIO_free_all)> m_acceptor{BIO_new_accept("127.0.0.1:0"), BIO_free_all};
};

} // namespace

TEST(Https, AcceptsOnlyATrustedCertificateForTheRightHost)
{
    struct Case {
        std::string certifiedName;
        bool trusted;
        HttpResult result;
    };
    std::signal(SIGPIPE, SIG_IGN);
    const Testing::TempDir dir;
    const std::filesystem::path certificate = dir / "server.pem";
    for (const Case& c :
         {Case{"localhost", true, HttpResult::Success}, Case{"localhost", false, HttpResult::ConnectionError},
          Case{"elsewhere", true, HttpResult::ConnectionError}}) {
        SelfSignedServer server(c.certifiedName, certificate);
        HttpRequest request(
            {.url = server.url(), .timeoutSeconds = 20, .trustedCertificates = c.trusted ? certificate : ""});
        server.AnswerOneClient();
        EXPECT_EQ(request.Wait().result, c.result) << c.certifiedName << ": " << request.response().error;
    }
}
