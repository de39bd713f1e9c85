#pragma once

// The application's remembered-accounts service (over the back-end client and the secure
// store) and the texts of the remembered-accounts list.

#include <QString>
#include <memory>

#include "orv_impronta/src/servizio_impronta_accesso.h"
#include "platform/src/provider_container.h"

namespace zr {

class CanvasI18n;

extern const orv::Provider<std::shared_ptr<orv::impronta::ServizioImprontaAccesso>>
    servizioImprontaAccessoDesignProvider;

struct TestiAccountRicordati {
  QString titolo;
  QString togli;
  QString annulla;
  QString togliSi;
  QString oppure;
  const CanvasI18n* s;

  QString togliConferma(const QString& nome) const;
  // The label of a record's kind; unknown kinds read as a studio.
  QString tipo(const QString& tipo) const;
};

TestiAccountRicordati testiAccountRicordatiDesign(const CanvasI18n& s);

// The name shown for a record: its name trimmed, else its studio id.
QString nomeAccount(const orv::impronta::ChiaveImpronta& record);
// The avatar's letter: the name's first character in upper case, "?" without a name.
QString inizialeAccount(const orv::impronta::ChiaveImpronta& record);

}  // namespace zr
