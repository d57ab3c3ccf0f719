#include "app/sim/loopback_certificate.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace sevens::sim {
namespace {

constexpr long kValidSeconds = 24 * 3600;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The certificate is both issuer and subject in the context because it signs itself. X509_add_ext
// stores a copy, so the extension is freed here whether or not it was added.
bool AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) return false;
  const bool added = X509_add_ext(certificate, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  return added;
}

// A new file only its owner may read.
std::unique_ptr<std::FILE, FileCloser> CreatePrivate(const std::string& path) {
  // O_EXCL refuses a name that exists, and the mode applies from creation, so the key is at no
  // moment open to other users.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) return nullptr;
  std::FILE* file = ::fdopen(descriptor, "w");
  if (!file) ::close(descriptor);
  return std::unique_ptr<std::FILE, FileCloser>(file);
}

}  // namespace

LoopbackCertificate::LoopbackCertificate() {
  // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
  // the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "sevens-tls-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for a certificate");
  folder_ = pattern;

  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
  // Version 2 is how X.509 encodes v3, which extensions need.
  bool made = key && certificate && X509_set_version(certificate.get(), 2) == 1 &&
              ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1) == 1 &&
              X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60) &&
              X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValidSeconds) &&
              X509_set_pubkey(certificate.get(), key.get()) == 1;
  // Signing comes last because the signature covers the fields set before it.
  if (made) {
    X509_NAME* name = X509_get_subject_name(certificate.get());
    made = X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                      reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                                      0) == 1 &&
           X509_set_issuer_name(certificate.get(), name) == 1 &&
           AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE") &&
           AddExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1") &&
           X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0;
  }
  if (made) {
    auto keyFile = CreatePrivate(privateKeyFile());
    auto certificateFileHandle = CreatePrivate(certificateFile());
    made = keyFile && certificateFileHandle &&
           PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) ==
               1 &&
           PEM_write_X509(certificateFileHandle.get(), certificate.get()) == 1;
  }
  // A constructor that throws gets no destructor call, so the folder is removed here.
  if (!made) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    throw std::runtime_error("cannot make a certificate for the loopback server");
  }
}

LoopbackCertificate::~LoopbackCertificate() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace sevens::sim
