#pragma once

// The built-in mannequin bodies packaged with the studio: which exist, a body's GLB bytes,
// and a local file copy of its USDZ in the support folder's "mannequin" folder. Failures
// are logged and answered with none (or the neutral body alone), never thrown. User-
// interface thread only; the caches are the process's.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/body_sex.h"

namespace orv::ui {

class BundledMannequinAsset {
 public:
  BundledMannequinAsset() = delete;

  struct GlbDelCorpo {
    QByteArray byte;
    QString chiave;
  };

  // The USDZ and the GLB asset keys; any body but female has the neutral ones.
  static QString assetKey(BodySex corpo);
  static QString glbAssetKey(BodySex corpo);

  // [neutral], and female when the packaged keys hold its GLB; kept as the last list.
  static QCoro::Task<std::vector<BodySex>> corpiDisponibili();
  // The last list corpiDisponibili answered; none before its first answer.
  static const std::optional<std::vector<BodySex>>& ultimiCorpi();
  // Female when asked for and available, else neutral.
  static QCoro::Task<BodySex> corpoEffettivo(BodySex corpo);
  static QCoro::Task<std::optional<GlbDelCorpo>> glbDelCorpo(BodySex corpo);
  // A local file holding the effective body's USDZ, written again when it was deleted.
  static QCoro::Task<std::optional<QString>> resolveLocalPath(BodySex corpo);

  // The support folder the copies go under (the application's data folder unless set), and
  // the caches forgotten; for tests.
  static void impostaCartellaDiSupporto(std::optional<std::filesystem::path> cartella);
  static void dimenticaLeCache();
};

}  // namespace orv::ui
