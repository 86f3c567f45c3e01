/*
 * Builds X.509 material in memory with OpenSSL and stores it as PEM files. Constructing the CA
 * makes a key and a certificate naming itself as issuer, signs it and keeps both in Impl; issuing
 * a server certificate makes a fresh key and signs with the kept one. Both routes fill in every
 * field and extension before signing, because the signature covers them. The CA's own private key
 * stays in memory, so only a live TestCa can issue more certificates.
 */
#include "support/TestCa.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("TestCa: " + what); }

struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertDeleter {
    void operator()(X509* x) const { X509_free(x); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

KeyPtr MakeKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) Fail("key generation failed");
    return key;
}

// The value uses OpenSSL's config-file syntax. The context hands the parser both certificates,
// because "hash" is computed from the subject's public key and "keyid" is read from the issuer, so
// both must be set before this call.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) Fail("bad extension value " + value);
    // The certificate stores its own copy, appended at the end (-1), so the extension made here
    // must still be freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Returns an unsigned certificate with no issuer; the caller adds issuer and extensions, then
// signs.
CertPtr MakeCert(EVP_PKEY* subjectKey, const std::string& commonName) {
    CertPtr cert(X509_new());
    if (!cert) Fail("X509_new failed");
    // Versions count from zero: 2 means X.509 v3, the first that allows extensions.
    X509_set_version(cert.get(), 2);
    // Distinct serials per certificate, so no client cache can confuse two test runs.
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    uint64_t serialValue = 0;
    for (unsigned char b : serial) serialValue = (serialValue << 8) | b;
    // The shift clears the top two bits and the OR rules out zero, so the serial is positive and
    // fits 8 bytes: all-zero input gives 1.
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(cert.get()), (serialValue >> 2) | 1u);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    X509_set_pubkey(cert.get(), subjectKey);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Chef Arena Tests"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return cert;
}

// Writes the certificate if there is one, otherwise the key; callers pass null for the other.
void WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail("cannot write " + path);
    const bool ok = cert ? PEM_write_X509(f, cert) == 1
                         : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(f);
    if (!ok) Fail("PEM write failed for " + path);
}

}  // namespace

TempDir::TempDir() {
    // mkdtemp overwrites the six X characters in place, so it needs a mutable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "chef-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("TempDir: mkdtemp failed");
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ec);
}

struct TestCa::Impl {
    KeyPtr key;
    CertPtr cert;
};

TestCa::TestCa(const std::string& dir, std::string commonName, const std::string& fileStem)
    : _impl(std::make_unique<Impl>()), _dir(dir) {
    _impl->key = MakeKey();
    _impl->cert = MakeCert(_impl->key.get(), commonName);
    X509* ca = _impl->cert.get();
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca, ca, NID_subject_key_identifier, "hash");
    if (X509_sign(ca, _impl->key.get(), EVP_sha256()) == 0) Fail("CA signing failed");
    _certPath = dir + "/" + fileStem + ".pem";
    WritePem(_certPath, ca, nullptr);
}

// Defaulted here, where Impl is complete, as unique_ptr needs to delete it.
TestCa::~TestCa() = default;

CertFiles TestCa::IssueServerCert(const std::string& name, const std::vector<std::string>& altNames) const {
    KeyPtr key = MakeKey();
    CertPtr cert = MakeCert(key.get(), name);
    X509* ca = _impl->cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(ca));
    AddExtension(cert.get(), ca, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), ca, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(cert.get(), ca, NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), ca, NID_subject_key_identifier, "hash");
    // Copies the CA's subject key identifier, which the constructor must therefore have added.
    AddExtension(cert.get(), ca, NID_authority_key_identifier, "keyid:always");
    std::string san;
    for (const auto& entry : altNames) san += (san.empty() ? "" : ",") + entry;
    if (!san.empty()) AddExtension(cert.get(), ca, NID_subject_alt_name, san);
    if (X509_sign(cert.get(), _impl->key.get(), EVP_sha256()) == 0) Fail("certificate signing failed");

    CertFiles files{.certPath = _dir + "/" + name + ".pem", .keyPath = _dir + "/" + name + "-key.pem"};
    WritePem(files.certPath, cert.get(), nullptr);
    WritePem(files.keyPath, nullptr, key.get());
    return files;
}

}  // namespace testsupport
