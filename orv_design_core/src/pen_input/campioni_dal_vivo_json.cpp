#include "orv_design_core/src/pen_input/campioni_dal_vivo_json.h"

#include <QByteArray>
#include <QtEndian>
#include <cstring>

#include "platform/src/json/json.h"

namespace orv {

Json campioniDalVivoToJson(const CampioniDalVivo& campioni) {
  QByteArray packed(qsizetype(campioni.campioni.size()) * 4, '\0');
  for (size_t i = 0; i < campioni.campioni.size(); ++i) {
    const float value = static_cast<float>(campioni.campioni[i]);
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    qToLittleEndian(bits, packed.data() + i * 4);
  }
  Json refs = Json::array();
  for (const QPointF& p : campioni.riferimenti) {
    refs.push_back(p.x());
    refs.push_back(p.y());
  }
  return Json{{"v", 1}, {"c", packed.toBase64().toStdString()}, {"r", refs}};
}

std::optional<CampioniDalVivo> campioniDalVivoFromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto v = value.find("v");
  const auto c = value.find("c");
  const auto r = value.find("r");
  if (v == value.end() || !v->is_number() || v->get<double>() != 1) return std::nullopt;
  if (c == value.end() || !c->is_string() || r == value.end() || !r->is_array() || r->size() != 6)
    return std::nullopt;
  std::array<double, 6> refs{};
  for (size_t i = 0; i < 6; ++i) {
    const std::optional<double> n = jsonNumber((*r)[i]);
    if (!n) return std::nullopt;
    refs[i] = *n;
  }
  const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(c->get<std::string>()),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  const QByteArray& bytes = decoded.decoded;
  if (bytes.isEmpty() || bytes.size() % 24 != 0) return std::nullopt;
  CampioniDalVivo out;
  out.campioni.reserve(size_t(bytes.size() / 4));
  for (qsizetype i = 0; i < bytes.size(); i += 4) {
    const quint32 bits = qFromLittleEndian<quint32>(bytes.constData() + i);
    float f;
    std::memcpy(&f, &bits, 4);
    out.campioni.push_back(f);
  }
  for (int i = 0; i < 3; ++i)
    out.riferimenti[size_t(i)] = QPointF(refs[size_t(i) * 2], refs[size_t(i) * 2 + 1]);
  return out;
}

}  // namespace orv
