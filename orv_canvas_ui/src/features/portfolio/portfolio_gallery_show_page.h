#pragma once

// The full-screen show of finished works handed to a client: one large picture per page on
// black, swiped page by page, pills to show one category, the work's title, its show line
// and, where its switch is on, the AI pitch. Back never leaves it; a long press on the exit
// key does. It keeps the screen awake while open.

#include <QMap>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/portfolio/portfolio_tattoo_analysis_service.h"
#include "platform/src/json/json.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace orv::ui {

class CanvasApi;
class PagineScorrevoli;
class PortfolioPreviewLoader;
class PortfolioStore;

// The holders that keep the screen on; the platform is asked on the first and the last.
class SchermoAcceso {
 public:
  SchermoAcceso() = delete;
  static void tieni();
  static void lascia();
  static int holders();
  // Asks the platform; the desktop has no keep-screen-on service, so none is set there.
  static std::function<void(bool on)>& richiesta();
};

class PortfolioGalleryShowPage final : public QWidget {
  Q_OBJECT
 public:
  struct Servizi {
    PortfolioPreviewLoader* loader = nullptr;
    PortfolioStore* portfolio = nullptr;
    std::shared_ptr<CanvasApi> api{};
    // The store's category ids, in its order.
    std::function<std::vector<QString>()> categoryIds{};
  };

  PortfolioGalleryShowPage(std::vector<Json> works, QMap<QString, QString> labels, int startIndex,
                           Servizi servizi, QWidget* parent = nullptr);
  ~PortfolioGalleryShowPage() override;

  static QString nomeCategoria(const QString& id, const QMap<QString, QString>& labels);
  // "5 / 20" above 12 works; empty when dots are drawn.
  static QString testoPuntini(int count, int index);

  std::function<void()> onClose;
  void close();
  // The back action: shows the hint.
  void back();

  int currentIndex() const { return index_; }
  const std::vector<Json>& shown() const { return shown_; }
  std::optional<QString> filter() const { return filter_; }
  bool zoomed() const { return zoomed_; }
  bool hintShown() const { return hintShown_; }
  std::vector<QString> _categorieConDisegni() const;
  void _setCategoryFilter(const std::optional<QString>& id);
  bool fetching(const QString& id) const { return fetching_.contains(id); }
  std::optional<PortfolioTattooAnalysis> analysis(const QString& id) const;
  PagineScorrevoli* pagine() const { return pages_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _applyFilter(const std::optional<QString>& keep);
  const Json* _current() const;
  static QString _catDi(const Json& row);
  static bool _testoAiAcceso(const Json& row);
  void _mostraHintUscita();
  void _testoAiSeAcceso();
  void rebuild();
  void buildEmpty();

  std::vector<Json> works_;
  QMap<QString, QString> labels_;
  Servizi servizi_;
  std::vector<Json> shown_;
  int index_ = 0;
  std::optional<QString> filter_;
  std::vector<QString> categoryIds_;
  bool zoomed_ = false;
  bool hintShown_ = false;
  QTimer hintTimer_;
  QTimer longPress_;
  std::map<QString, PortfolioTattooAnalysis> analyses_;
  QSet<QString> fetching_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool closed_ = false;

  QWidget* top_ = nullptr;
  QPushButton* exit_ = nullptr;
  QLabel* exitHint_ = nullptr;
  QWidget* pills_ = nullptr;
  PagineScorrevoli* pages_ = nullptr;
  QWidget* caption_ = nullptr;
};

}  // namespace orv::ui
