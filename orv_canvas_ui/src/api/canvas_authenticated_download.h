#pragma once

// Fetches the bytes of a picture the back end made (an AI result, a glyph): over the
// back-end session when the address is on the back end's host, without any credential
// anywhere else, and from disk for "file://" addresses inside the application's folders.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/src/http_session.h"

namespace orv::ui {

// The most bytes one download may bring, from the network or from disk: it is held whole
// and then decoded into an image several times its size, so it may take a quarter of the
// editor's memory budget on the default device tier.
qint64 canvasDownloadByteLimit();

// The folders "file://" addresses may name: the application's data and cache folders.
QStringList canvasAppOwnedFolders();

// Whether the address goes to the session's own host (same scheme, host and port), so
// the session's credential may ride on it. A relative path always does.
bool isCanvasBackendAddress(const HttpSession& session, const QString& url);

// A session with the given one's limits and TLS settings but none of its headers or
// interceptors: for addresses on other hosts, which must never see the credential.
std::unique_ptr<HttpSession> canvasSessionWithoutCredentials(const HttpSession& session);

// An empty file or reply fails with "empty_image"; a file outside the allowed folders
// with "file_outside_app_folders", a larger one than canvasDownloadByteLimit with
// "download_too_large"; reading and HTTP failures pass unchanged (a reply over the limit
// or shorter than it declared is an HTTP failure).
QCoro::Task<QByteArray> downloadCanvasAuthenticatedBytes(HttpSession& session, QString url);
QCoro::Task<QByteArray> downloadCanvasAuthenticatedBytes(HttpSession& session, QString url,
                                                         QStringList allowedFolders);

}  // namespace orv::ui
