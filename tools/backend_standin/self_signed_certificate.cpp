#include "tools/backend_standin/self_signed_certificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <random>
#include <stdexcept>
#include <string>

namespace standin {
namespace {

void addExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) throw std::runtime_error("certificate extension refused");
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

std::string pemOf(X509* certificate) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, certificate);
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  std::string pem(data, size_t(size));
  BIO_free(bio);
  return pem;
}

}  // namespace

SelfSignedCertificate SelfSignedCertificate::make() {
  SelfSignedCertificate made;
  made.key = EVP_EC_gen("P-256");
  if (!made.key) throw std::runtime_error("no key pair");
  made.certificate = X509_new();
  X509_set_version(made.certificate, 2);
  const long serial = long(std::random_device{}() & 0x7fffffff);
  ASN1_INTEGER_set(X509_get_serialNumber(made.certificate), serial);
  X509_gmtime_adj(X509_getm_notBefore(made.certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(made.certificate), 24L * 3600);
  X509_set_pubkey(made.certificate, made.key);
  X509_NAME* name = X509_get_subject_name(made.certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  // Each certificate names itself apart, so a client can trust two stand-ins at once.
  const std::string unit = "stand-in " + std::to_string(serial);
  X509_NAME_add_entry_by_txt(name, "OU", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(unit.c_str()),
                             -1, -1, 0);
  X509_set_issuer_name(made.certificate, name);
  addExtension(made.certificate, NID_basic_constraints, "critical,CA:TRUE");
  addExtension(made.certificate, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  addExtension(made.certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
  if (X509_sign(made.certificate, made.key, EVP_sha256()) == 0)
    throw std::runtime_error("certificate not signed");
  made.pem = pemOf(made.certificate);
  return made;
}

void SelfSignedCertificate::release() {
  X509_free(certificate);
  EVP_PKEY_free(key);
  certificate = nullptr;
  key = nullptr;
}

}  // namespace standin
