#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_tavolozze.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <cstring>

#include "orv_canvas_ui/src/features/design/codec/file_a_livelli_scelta.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_finestra_riferimento.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/pannello_tavolozze.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/tavolozze_memoria.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/file_picker.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

QString paletteText(const QString& key) {
  return S::current()->t(key);
}

FilePicker* pickerOf(DesignScreenState& s) {
  ProviderContainer* container = s._container();
  return container && !container->isDisposed() ? container->read(filePickerProvider) : nullptr;
}

// The first frame, scaled to 400 pixels wide; a null image when it does not decode.
QImage photoForPalette(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (size.width() > 0 && size.height() > 0)
    reader.setScaledSize(QSize(400, std::max(1, int(std::lround(400.0 * size.height() / size.width())))));
  return reader.read();
}

}  // namespace

PannelloTavolozze* DesignScreenTavolozze::_pannelloTavolozze() {
  TavolozzeMemoria::carica(s_._tenantPrefs);
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  PannelloTavolozzeProps props;
  props.colore = DesignScreenColorPopup(s_)._colorPopupInitial();
  props.prefs = s_._tenantPrefs;
  props.onColore = [state, alive](quint32 colour) {
    if (!alive.isAlive()) return;
    DesignScreenColorPopup(*state)._applyColorPopupColor(colour);
    TavolozzeMemoria::usato(state->_tenantPrefs, colour);
  };
  props.onDaFoto = [state, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenTavolozze(*state)._tavolozzaDaFoto());
  };
  if (DesignScreenFinestraRiferimento(s_)._fotoClienteRiferimento()) {
    props.onDaFotoCliente = [state, alive] {
      if (!alive.isAlive()) return;
      if (const std::optional<QImage> photo =
              DesignScreenFinestraRiferimento(*state)._fotoClienteRiferimento())
        DesignScreenTavolozze(*state)._tavolozzaDaImmagine(
            *photo, paletteText(QStringLiteral("design.tavolozza_da_foto_cliente")));
    };
  }
  props.onImporta = [state, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenTavolozze(*state)._importaTavolozza());
  };
  props.onCondividi = [state, alive](const Tavolozza& tavolozza) {
    if (alive.isAlive())
      startUnawaited(u"ZR Design: ", DesignScreenTavolozze(*state)._condividiTavolozza(tavolozza));
  };
  return new PannelloTavolozze(std::move(props));
}

QString DesignScreenTavolozze::_nomeDelFile(const QString& nome) {
  if (nome.isEmpty()) return QStringLiteral("tavolozza");
  static const QRegularExpression others(QStringLiteral("[^A-Za-z0-9]+"));
  return QString(nome).replace(others, QStringLiteral("_"));
}

QCoro::Task<void> DesignScreenTavolozze::_condividiTavolozza(Tavolozza tavolozza) {
  DesignScreenState& s = s_;
  // Named first: g++ 12 cannot build a string literal's array inside a co_await.
  const QString extension = QString::fromLatin1("gpl");
  const QString mime = QString::fromLatin1("text/plain");
  std::vector<QByteArray> files{tavolozzaInTesto(tavolozza).toUtf8()};
  co_await DesignScreenUtils(s)._shareExportFiles(std::move(files), extension, _nomeDelFile(tavolozza.nome),
                                                  mime, tavolozza.nome);
}

QCoro::Task<void> DesignScreenTavolozze::_importaTavolozza() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  FilePicker* picker = pickerOf(s);
  if (!picker) co_return;
  const std::optional<QByteArray> bytes = co_await scegliFileALivelli(*picker);
  if (!bytes || !alive.isAlive()) co_return;
  const std::optional<Tavolozza> tavolozza =
      tavolozzaDaTesto(QString::fromUtf8(*bytes), TavolozzeMemoria::nuovoId());
  if (!tavolozza) {
    DesignScreenLayout(s)._snack(paletteText(QStringLiteral("design.tavolozza_non_letta")));
    co_return;
  }
  TavolozzeMemoria::aggiungi(s._tenantPrefs, *tavolozza);
}

QCoro::Task<void> DesignScreenTavolozze::_tavolozzaDaFoto() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  FilePicker* picker = pickerOf(s);
  if (!picker) co_return;
  const std::vector<PickedFile> picked = co_await picker->pickImages({.withData = true, .extension = {}});
  if (picked.empty() || !alive.isAlive()) co_return;
  QByteArray bytes = picked.front().bytes.value_or(QByteArray());
  if (bytes.isEmpty() && picked.front().path) {
    QFile file(picked.front().path->c_str());
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  }
  const QImage photo = photoForPalette(bytes);
  if (photo.isNull()) {
    Logger::instance().print(QStringLiteral("[ZRDesign] tavolozza da una foto: immagine non leggibile"));
    co_return;
  }
  DesignScreenTavolozze(s)._tavolozzaDaImmagine(photo,
                                                paletteText(QStringLiteral("design.tavolozza_da_foto")));
}

void DesignScreenTavolozze::_tavolozzaDaImmagine(const QImage& image, const QString& nome) {
  if (image.isNull() || !s_._mounted()) return;
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  std::vector<std::uint8_t> pixels(std::size_t(rgba.width()) * std::size_t(rgba.height()) * 4);
  for (int y = 0; y < rgba.height(); ++y)
    std::memcpy(pixels.data() + std::size_t(y) * std::size_t(rgba.width()) * 4, rgba.constScanLine(y),
                std::size_t(rgba.width()) * 4);
  std::vector<quint32> colori = coloriPrincipali(pixels, rgba.width(), rgba.height());
  if (colori.empty()) return;
  TavolozzeMemoria::aggiungi(s_._tenantPrefs, {TavolozzeMemoria::nuovoId(), nome, std::move(colori)});
  DesignScreenColorPopup(s_)._rebuildColorPopup();
}

}  // namespace orv::ui
