#include "orv_canvas_ui/src/features/portfolio/replay_video_composer.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_design_core/src/photo/foto_instagram_pipeline.h"
#include "platform/src/async.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {
namespace fs = std::filesystem;

namespace {

constexpr quint32 kSfondoScuro = 0xFF0B0C10;
constexpr quint32 kTestoFoglio = 0xFF3A3D45;
constexpr int kLatoMassimo = 1904;

int floorTo16(double side) {
  return std::max(16, static_cast<int>(std::floor(side / 16.0)) * 16);
}

}  // namespace

QString nomeFormato(FormatoVideo formato) {
  switch (formato) {
    case FormatoVideo::storia:
      return QStringLiteral("storia");
    case FormatoVideo::post:
      return QStringLiteral("post");
    case FormatoVideo::quadrato:
      return QStringLiteral("quadrato");
    case FormatoVideo::foglio:
      return QStringLiteral("foglio");
  }
  return QStringLiteral("storia");
}

FormatoVideo formatoDaNome(const QString& name) {
  for (FormatoVideo f :
       {FormatoVideo::storia, FormatoVideo::post, FormatoVideo::quadrato, FormatoVideo::foglio}) {
    if (nomeFormato(f) == name) return f;
  }
  return FormatoVideo::storia;
}

std::optional<QSize> misuraFissa(FormatoVideo formato) {
  switch (formato) {
    case FormatoVideo::storia:
      return QSize(1072, 1904);
    case FormatoVideo::post:
      return QSize(1072, 1344);
    case FormatoVideo::quadrato:
      return QSize(1072, 1072);
    case FormatoVideo::foglio:
      return std::nullopt;
  }
  return std::nullopt;
}

OpzioniVideo::Caricate OpzioniVideo::carica(TenantPrefs& prefs) {
  Caricate out;
  if (const auto name = prefs.getString(QString::fromLatin1(kFormatoKey)).value) {
    out.opzioni.formato = formatoDaNome(*name);
  }
  const std::optional<qint64> durata = prefs.getInt(QString::fromLatin1(kDurataKey)).value;
  out.opzioni.durata =
      durata && (*durata == 15 || *durata == 30 || *durata == 60) ? static_cast<int>(*durata) : 30;
  out.nome = prefs.getString(QString::fromLatin1(kNomeStudioKey)).value.value_or(QString());
  out.nomeAcceso = prefs.getBool(QString::fromLatin1(kNomeAccesoKey)).value.value_or(true);
  if (out.nomeAcceso) out.opzioni.nomeStudio = out.nome;
  return out;
}

Status OpzioniVideo::salva(TenantPrefs& prefs, int durata, FormatoVideo formato, const QString& nome,
                           bool nomeAcceso) {
  for (const Status& written : {prefs.setString(QString::fromLatin1(kFormatoKey), nomeFormato(formato)),
                                prefs.setInt(QString::fromLatin1(kDurataKey), durata),
                                prefs.setString(QString::fromLatin1(kNomeStudioKey), nome.trimmed()),
                                prefs.setBool(QString::fromLatin1(kNomeAccesoKey), nomeAcceso)}) {
    if (!written) return written;
  }
  return Status::success();
}

PianoVideo pianoVideo(int frameCount, int durataSecondi) {
  PianoVideo piano;
  if (frameCount < 1) return piano;
  const int motion = std::max(durataSecondi - 2, 1);
  piano.fps = std::clamp((frameCount + motion - 1) / motion, 8, 30);
  const std::int64_t motionFrames = static_cast<std::int64_t>(motion) * piano.fps;
  const std::int64_t last = frameCount - 1;
  piano.indici.reserve(static_cast<std::size_t>(motionFrames + 2 * piano.fps));
  for (std::int64_t i = 0; i < motionFrames; ++i) {
    if (frameCount == 1 || motionFrames == 1) {
      piano.indici.push_back(0);
      continue;
    }
    // round(last × i / (motionFrames − 1)), halves up, in whole numbers.
    const std::int64_t d = motionFrames - 1;
    piano.indici.push_back(static_cast<int>((2 * last * i + d) / (2 * d)));
  }
  for (int i = 0; i < 2 * piano.fps; ++i) piano.indici.push_back(static_cast<int>(last));
  return piano;
}

QSize misuraVideo(FormatoVideo formato, int frameWidth, int frameHeight) {
  if (const std::optional<QSize> fixed = misuraFissa(formato)) return *fixed;
  double w = frameWidth;
  double h = frameHeight;
  const double longer = std::max(w, h);
  if (longer > kLatoMassimo) {
    w *= kLatoMassimo / longer;
    h *= kLatoMassimo / longer;
  }
  return {floorTo16(w), floorTo16(h)};
}

Disposizione disposizione(FormatoVideo formato, QSizeF video, QSizeF image, bool hasCaption) {
  const double W = video.width();
  const double H = video.height();
  QRectF area;
  Disposizione out;
  if (formato == FormatoVideo::foglio) {
    const double e = hasCaption ? 0.07 * H : 0;
    area = QRectF(QPointF(0, 0), QPointF(W, H - e));
    out.fascia = QRectF(QPointF(0, H - e), QPointF(W, H));
  } else {
    const double m = 0.07 * W;
    const double b = hasCaption ? 0.12 * H : m;
    area = QRectF(QPointF(m, m), QPointF(W - m, H - b));
    out.fascia = QRectF(QPointF(0, H - b), QPointF(W, H));
  }
  if (image.width() > 0 && image.height() > 0) {
    const double s = std::min(area.width() / image.width(), area.height() / image.height());
    const QSizeF fitted(image.width() * s, image.height() * s);
    out.immagine = QRectF(
        QPointF(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2), fitted);
  } else {
    out.immagine = QRectF(area.center(), QSizeF(0, 0));
  }
  return out;
}

StileDidascalia stileDidascalia(FormatoVideo formato, QSizeF video, double bandHeight) {
  const double W = video.width();
  const double size = formato == FormatoVideo::foglio ? 0.36 * bandHeight : 0.042 * W;
  return {std::clamp(size, 10.0, 64.0), 0.004 * W, 0.86 * W};
}

QByteArray componiFotogramma(const QByteArray& png, int height, FormatoVideo formato, int width,
                             const std::optional<QString>& caption) {
  const QImage decoded = QImage::fromData(png);
  if (decoded.isNull()) return {};
  const Disposizione layout =
      disposizione(formato, QSizeF(width, height), QSizeF(decoded.size()), caption.has_value());
  QImage frame(width, height, QImage::Format_ARGB32_Premultiplied);
  frame.fill(formato == FormatoVideo::foglio ? QColor(Qt::white) : QColor::fromRgba(kSfondoScuro));
  QPainter painter(&frame);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.fillRect(layout.immagine, Qt::white);
  painter.drawImage(layout.immagine, decoded);
  if (caption && layout.fascia.height() > 0) {
    const StileDidascalia stile = stileDidascalia(formato, QSizeF(width, height), layout.fascia.height());
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(stile.fontSize))));
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, stile.spacing);
    const QFontMetricsF metrics(font);
    const QString line = metrics.elidedText(caption->toUpper(), Qt::ElideRight, stile.maxWidth);
    const double lineWidth = metrics.horizontalAdvance(line);
    const double lineHeight = metrics.height();
    painter.setFont(font);
    painter.setPen(formato == FormatoVideo::foglio ? QColor::fromRgba(kTestoFoglio) : QColor(Qt::white));
    const QPointF topLeft((width - lineWidth) / 2,
                          layout.fascia.top() + (layout.fascia.height() - lineHeight) / 2);
    painter.drawText(QRectF(topLeft, QSizeF(lineWidth + 1, lineHeight)), Qt::AlignLeft | Qt::AlignTop, line);
  }
  painter.end();
  return imageToPngBytes(frame).value_or(QByteArray());
}

QCoro::Task<VideoComposto> componiTutti(std::vector<ReplayFrame> frames, PianoVideo piano,
                                        OpzioniVideo opzioni, fs::path workFolder,
                                        std::function<void(double)> onProgress) {
  VideoComposto out;
  if (frames.empty() || piano.indici.empty()) co_return out;
  QImageReader reader(qPath(frames.front().path));
  const QSize first = reader.size();
  if (!first.isValid()) throw std::runtime_error("replay frame unreadable: " + utf8Path(frames.front().path));
  const QSize video = misuraVideo(opzioni.formato, first.width(), first.height());
  out.width = video.width();
  out.height = video.height();
  std::optional<QString> caption;
  if (opzioni.nomeStudio && !opzioni.nomeStudio->trimmed().isEmpty()) caption = opzioni.nomeStudio->trimmed();

  const std::set<int> used(piano.indici.begin(), piano.indici.end());
  std::vector<int> positions(used.begin(), used.end());
  std::vector<QFuture<QString>> jobs;
  jobs.reserve(positions.size());
  std::map<int, fs::path> pathOf;
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const int position = std::clamp(positions[k], 0, static_cast<int>(frames.size()) - 1);
    const fs::path source = frames[static_cast<std::size_t>(position)].path;
    const fs::path target =
        workFolder / QStringLiteral("v%1.png").arg(k, 5, 10, QLatin1Char('0')).toStdU16String();
    pathOf[positions[k]] = target;
    const FormatoVideo formato = opzioni.formato;
    // Each job answers an error text, empty when its frame is written.
    jobs.push_back(QtConcurrent::run([source, target, video, formato, caption]() -> QString {
      const std::optional<QByteArray> bytes = readWholeFile(source);
      if (!bytes) return QStringLiteral("replay frame unreadable: ") + qPath(source);
      const QByteArray composed = componiFotogramma(*bytes, video.height(), formato, video.width(), caption);
      if (composed.isEmpty()) return QStringLiteral("replay frame undecodable: ") + qPath(source);
      // A work file, removed with its folder: no flush to the disk is owed.
      QFile file(qPath(target));
      if (!file.open(QIODevice::WriteOnly) || file.write(composed) != composed.size()) {
        return QStringLiteral("composed frame not written: ") + qPath(target);
      }
      return {};
    }));
  }
  QString failure;
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    const QString error = co_await jobs[k];
    if (failure.isEmpty() && !error.isEmpty()) failure = error;
    if (failure.isEmpty() && onProgress)
      onProgress(static_cast<double>(k + 1) / static_cast<double>(jobs.size()));
  }
  // Every job has ended before the error leaves, so none writes into a folder being removed.
  if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
  out.paths.reserve(piano.indici.size());
  for (int position : piano.indici) out.paths.push_back(pathOf[position]);
  co_return out;
}

}  // namespace orv::ui
