#include "orv_canvas_ui/src/features/design/gpu/render_tela_motore_unico.h"

#include <cmath>

namespace orv::ui {

RenderTelaMotoreUnico::RenderTelaMotoreUnico(std::shared_ptr<MotoreGpu> motore, double densita, Ganci ganci)
    : motore_(std::move(motore)), densita_(densita), ganci_(std::move(ganci)) {}

RenderTelaMotoreUnico::~RenderTelaMotoreUnico() {
  *vivo_ = false;
  smettiDiAscoltare();
}

void RenderTelaMotoreUnico::ascolta() {
  if (!motore_) return;
  ascolto_ = motore_->addListener([this] { ganci_.ridisegna(); });
}

void RenderTelaMotoreUnico::smettiDiAscoltare() {
  if (motore_ && ascolto_) motore_->removeListener(ascolto_);
  ascolto_ = 0;
}

void RenderTelaMotoreUnico::setMotore(std::shared_ptr<MotoreGpu> motore) {
  if (motore == motore_) return;
  if (attached_) smettiDiAscoltare();
  motore_ = std::move(motore);
  if (attached_) ascolta();
  ganci_.ridisegna();
}

void RenderTelaMotoreUnico::setDensita(double densita) {
  // Any change counts, not-a-number included.
  if (densita == densita_) return;
  densita_ = densita;
  ganci_.ridisegna();
}

void RenderTelaMotoreUnico::attach() {
  if (attached_) return;
  attached_ = true;
  vivo_ = std::make_shared<bool>(true);
  gancioProgrammato_ = false;
  ascolta();
  _dopoIlFotogramma();
}

void RenderTelaMotoreUnico::detach() {
  if (!attached_) return;
  smettiDiAscoltare();
  attached_ = false;
}

bool RenderTelaMotoreUnico::haMisure() const {
  return motore_ && motore_->larghezza > 0 && motore_->altezza > 0 && dimensione_.width() > 0 &&
         dimensione_.height() > 0;
}

double RenderTelaMotoreUnico::scalaSulloSchermo() const {
  const double sx = std::hypot(m_[0], m_[1]) * dimensione_.width() / motore_->larghezza;
  const double sy = std::hypot(m_[4], m_[5]) * dimensione_.height() / motore_->altezza;
  return densita_ * std::min(sx, sy);
}

std::optional<VistaSulloSchermo> RenderTelaMotoreUnico::vistaSulloSchermo() const {
  const double r = densita_;
  const double kx = r * dimensione_.width() / motore_->larghezza;
  const double ky = r * dimensione_.height() / motore_->altezza;
  return VistaSulloSchermo::daMatrice(
      {m_[0] * kx, m_[1] * kx, 0, 0, m_[4] * ky, m_[5] * ky, 0, 0, 0, 0, 1, 0, m_[12] * r, m_[13] * r, 0, 1});
}

bool RenderTelaMotoreUnico::cambiaIlFiltro(double precedente, double attuale) {
  const bool prima = precedente < kSogliaFiltro;
  const bool ora = attuale < kSogliaFiltro;
  if (prima != ora) return true;
  if (!ora) return false;
  return std::abs(attuale - precedente) > 0.01 * precedente;
}

bool RenderTelaMotoreUnico::_stessa(const std::optional<VistaSulloSchermo>& a,
                                    const std::optional<VistaSulloSchermo>& b) {
  if (!a && !b) return true;
  if (!a || !b) return false;
  return a->stessaPosa(*b) && std::abs(a->tx - b->tx) < 0.01 && std::abs(a->ty - b->ty) < 0.01;
}

void RenderTelaMotoreUnico::_dopoIlFotogramma() {
  if (gancioProgrammato_) return;
  gancioProgrammato_ = true;
  ganci_.dopoIlFotogramma([this, vivo = vivo_] {
    if (!*vivo) return;
    gancioProgrammato_ = false;
    if (!attached_) return;
    if (ultimaScala_ && haMisure()) {
      if (cambiaIlFiltro(*ultimaScala_, scalaSulloSchermo())) ganci_.ridisegna();
      _guardaLaVista();
    }
    _dopoIlFotogramma();
  });
}

void RenderTelaMotoreUnico::_guardaLaVista() {
  const std::optional<VistaSulloSchermo> vista = vistaSulloSchermo();
  const bool stessa = vistaVista_ ? _stessa(vista, ultimaVistaVista_) : true;
  ultimaVistaVista_ = vista;
  vistaVista_ = true;
  if (stessa) {
    if (stabili_ < 3 && ++stabili_ == 3) {
      const bool posaNuova = vista && (!ultimaVistaDipinta_ || !ultimaVistaDipinta_->stessaPosa(*vista));
      if (dipintaInMovimento_ || posaNuova) ganci_.ridisegna();
    }
  } else {
    stabili_ = 0;
  }
  if (stabili_ < 3) ganci_.chiediFotogramma();
}

std::optional<RenderTelaMotoreUnico::Passata> RenderTelaMotoreUnico::paint() {
  if (!haMisure()) return std::nullopt;
  Passata p;
  p.scala = scalaSulloSchermo();
  ultimaScala_ = p.scala;
  p.vista = vistaSulloSchermo();
  ultimaVistaDipinta_ = p.vista;
  p.inMovimento = stabili_ < 3 ? true : (vistaVista_ ? !_stessa(p.vista, ultimaVistaVista_) : false);
  dipintaInMovimento_ = p.inMovimento;
  return p;
}

}  // namespace orv::ui
