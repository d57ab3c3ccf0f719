// A certificate for the loopback server's HTTPS, made when a run asks for it: a fresh key and a
// self-signed certificate for 127.0.0.1, valid for a day, in a folder of its own that goes with
// the object. The run's HTTP client trusts exactly this certificate, so nothing that expires is
// kept anywhere.
#pragma once

#include <filesystem>
#include <string>

namespace sevens::sim {

class LoopbackCertificate {
 public:
  // Throws std::runtime_error saying why when the key, the certificate or the files cannot be
  // made.
  LoopbackCertificate();
  ~LoopbackCertificate();
  LoopbackCertificate(const LoopbackCertificate&) = delete;
  LoopbackCertificate& operator=(const LoopbackCertificate&) = delete;

  // PEM files: the certificate (also the trust anchor) and its private key.
  std::string certificateFile() const { return (folder_ / "certificate.pem").string(); }
  std::string privateKeyFile() const { return (folder_ / "key.pem").string(); }

 private:
  std::filesystem::path folder_;
};

}  // namespace sevens::sim
