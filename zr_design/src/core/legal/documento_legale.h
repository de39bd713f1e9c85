#pragma once

// The two legal documents the sign-in screens, the consent page and the settings link
// to, opened in the browser: the Spanish page for Spanish, the English one otherwise.

#include <QString>
#include <QUrl>

class QWidget;

namespace zr {

enum class DocumentoLegale { privacy, termini };

QUrl termsOfServiceUrlFor(const QString& lang);
QUrl privacyPolicyUrlFor(const QString& lang);
QUrl indirizzoDocumentoLegale(DocumentoLegale documento, const QString& lang);
// An error notice at the context when the browser refuses it.
void apriDocumentoLegale(const QWidget* context, DocumentoLegale documento);

}  // namespace zr
