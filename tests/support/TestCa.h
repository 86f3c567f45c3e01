#pragma once
// Test-only TLS material: a throwaway certificate authority and the server certificates it
// signs, written as PEM files into a temporary folder. Made with OpenSSL's C API so the tests
// need no external command.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A fresh folder under the system temp directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string File(std::string_view name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

struct CertFiles {
    std::string certPath;  // PEM certificate
    std::string keyPath;   // PEM private key, unencrypted
};

class TestCa {
public:
    // Makes a self-signed CA (EC P-256, valid from an hour ago for 30 days) and writes
    // <dir>/<fileStem>.pem. Throws std::runtime_error when OpenSSL fails.
    explicit TestCa(const std::string& dir, std::string commonName = "Chef Arena Test CA",
                    const std::string& fileStem = "ca");
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    const std::string& CertPath() const { return _certPath; }

    // Issues a server certificate for subjectAltName entries such as "IP:127.0.0.1" and
    // "DNS:localhost"; writes <dir>/<name>.pem and <dir>/<name>-key.pem.
    CertFiles IssueServerCert(const std::string& name, const std::vector<std::string>& altNames) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _dir;
    std::string _certPath;
};

}  // namespace testsupport
