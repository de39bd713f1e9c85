#pragma once

// Course texts that never break a word: the font size at which the widest single word of
// a text fits the width offered (lines still wrap between words), and the measuring widget
// that answers size questions about such a text so it can sit in layouts that ask for
// heights by width.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "orv_design_core/src/text/text_paragraph.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

// A transparent picture of the widget's size at its device pixel ratio, painted through the
// canvas in the widget's own units.
QImage dipintoPer(const QWidget& widget, const std::function<void(Canvas&)>& dipingi);

// The widget takes the width offered and asks for the height that width gives it.
void altezzaDallaLarghezza(QWidget& widget);

// The width of one word laid out alone on one line, in the style at its font size, times
// the text scaler.
using MisuraParola = std::function<double(const QString& parola, const TextStyle& stile, double scala)>;

// Qt's own layout of the word.
double misuraParolaQt(const QString& parola, const TextStyle& stile, double scala);

// The words of a text: pieces between runs of white space, no-break spaces included.
QStringList paroleDi(const QString& testo);

// The style's size when the widest word fits (or the width is unbounded or no number);
// otherwise a whole size at which it fits 97 % of the width, shrinking no further than
// half the style's size. 0 for a zero width.
double grandezzaSenzaParoleSpezzate(const QString& testo, const TextStyle& stile, double scala,
                                    double larghezzaMassima, const MisuraParola& misura = misuraParolaQt);

// The fitted sizes already found, by text, style, scaler and width.
class GrandezzeSenzaParoleSpezzate {
 public:
  explicit GrandezzeSenzaParoleSpezzate(MisuraParola misura = misuraParolaQt) : misura_(std::move(misura)) {}
  double grandezza(const QString& testo, const TextStyle& stile, double scala, double larghezzaMassima);
  int calcolate() const { return calcolate_; }

 private:
  using Chiave = std::tuple<QString, QString, double, int, double, double, double>;
  MisuraParola misura_;
  std::map<Chiave, double> grandezze_;
  int calcolate_ = 0;
};

// What a fitted text is measured by; compared field by field.
struct MisuraTesto {
  QString testo{};
  // Always carries the base font size.
  TextStyle stile{};
  std::optional<int> righeMassime{};
  double scala = 1;

  bool operator==(const MisuraTesto& altra) const;
};

// One fitted text: its size answers come from the measure record, and it paints the text
// at the size fitted to its own width, wrapping between words. A fitted size of 0 or less
// paints nothing.
class _MisuraTesto : public QWidget {
  Q_OBJECT
 public:
  explicit _MisuraTesto(MisuraTesto misura, QWidget* parent = nullptr);

  const MisuraTesto& misura() const { return misura_; }
  // A record that differs asks for a new layout; an equal one changes nothing.
  void setMisura(MisuraTesto misura);
  int layoutChiesti() const { return layoutChiesti_; }
  // The fitted size at the widget's current width.
  double grandezzaOra() const;

  QSizeF _taglia(double larghezza) const;
  double _larghezza(bool minima) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TextStyle _aGrandezza(double grandezza) const;

  MisuraTesto misura_;
  int layoutChiesti_ = 0;
};

// What a course text takes from where it is shown: the text scaler, whether the system asks
// for bold text, and the line limit of the surrounding text.
struct AmbienteTesto {
  double scala = 1;
  bool grassetto = false;
  std::optional<int> righeMassime{};

  bool operator==(const AmbienteTesto&) const = default;
};

// A course text that never breaks a word: shown at the largest size, up to its style's own,
// at which its widest word fits the width, and measured at that size wherever a layout
// asks. A change of its surroundings lays it out again only when its measure changes.
class TestoSenzaParoleSpezzate : public _MisuraTesto {
  Q_OBJECT
 public:
  // `chiaveTesto`, when given, names the text for automation.
  TestoSenzaParoleSpezzate(QString testo, TextStyle stile, std::optional<QString> chiaveTesto = {},
                           AmbienteTesto ambiente = {}, QWidget* parent = nullptr);

  // The measure record: the text and its style (at weight 700 when the system asks for bold
  // text), with the surroundings' scaler and line limit.
  static MisuraTesto misuraDi(const QString& testo, const TextStyle& stile, const AmbienteTesto& ambiente);

  const AmbienteTesto& ambiente() const { return ambiente_; }
  void setAmbiente(AmbienteTesto ambiente);

 private:
  QString testo_;
  TextStyle stile_;
  AmbienteTesto ambiente_;
};

}  // namespace orv::ui
