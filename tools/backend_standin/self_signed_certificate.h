#pragma once

// A key pair and a self-signed certificate for 127.0.0.1 and localhost, made in memory.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace standin {

struct SelfSignedCertificate {
  X509* certificate = nullptr;
  EVP_PKEY* key = nullptr;
  std::string pem;

  static SelfSignedCertificate make();
  void release();
};

}  // namespace standin
