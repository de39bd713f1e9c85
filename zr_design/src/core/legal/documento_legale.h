#pragma once

// The two legal documents the sign-in screens link to, opened in the browser in the
// language of the screen.

#include <QString>
#include <QUrl>

class QWidget;

namespace zr {

enum class DocumentoLegale { privacy, termini };

QUrl indirizzoDocumentoLegale(DocumentoLegale documento, const QString& lang);
// An error notice at the context when the browser refuses it.
void apriDocumentoLegale(const QWidget* context, DocumentoLegale documento);

}  // namespace zr
