#pragma once

// A biometric key operation the back end refused or could not be reached for, by its
// short code ("key_unknown", "http_502", ...).

#include <QString>
#include <stdexcept>

namespace orv::impronta {

class ErroreImpronta : public std::runtime_error {
 public:
  explicit ErroreImpronta(QString codice)
      : std::runtime_error(("ErroreImpronta(" + codice + ")").toStdString()), codice_(std::move(codice)) {}
  const QString& codice() const { return codice_; }

 private:
  QString codice_;
};

}  // namespace orv::impronta
