#version 330 core
// Round liner and needle groupings: the print of the needle footprint at the stamp, in the
// brush colour. Uniforms by index: 0-1 centre, 2 radius, 3 angle, 4-7 colour, 8 pressure,
// 13 flow, 19 footprint, 20 needle count, 21 cluster spread, 22 dot size, 23 centre
// needle, 24 edge fade, 25 skin, 26 years. vLocal is the fragment in the drawing's
// coordinates. The coverage mirrors the CPU needle footprint so both renderers agree.
// The fragment in the drawing's own coordinates: its pixel centre mapped back through the
// canvas transform, exact for whole-pixel moves, so tiles and whole layers agree.
uniform mat3 uLocale;
#define vLocal ((uLocale * vec3(gl_FragCoord.xy, 1.0)).xy)
// The stamp's values arrive per instance from the stamp vertex stage (four to a vector) and
// are copied into uF before the program's own main, renamed below, runs.
flat in vec4 vF[8];
float uF[32];
void corpoDelTimbro();
void main() {
  for (int i = 0; i < 8; ++i) {
    uF[4 * i] = vF[i].x;
    uF[4 * i + 1] = vF[i].y;
    uF[4 * i + 2] = vF[i].z;
    uF[4 * i + 3] = vF[i].w;
  }
  corpoDelTimbro();
}
#define main corpoDelTimbro
out vec4 fragColor;

const float kPi = 3.14159265358979;
const float kP = 0.6;
const int kMaxNeedles = 64;

float smoothstep0(float e0, float e1, float x) {
  if (e1 == e0) return x < e0 ? 0.0 : 1.0;
  float t = clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

float dotCoverage(vec2 p, vec2 q, float rho, float e0) {
  vec2 d = p - q;
  if (dot(d, d) >= rho * rho) return 0.0;
  return clamp(1.0 - smoothstep0(e0, 1.0, length(d) / rho), 0.0, 1.0);
}

int needlesOf() { return int(clamp(uF[20] + 0.5, 1.0, float(kMaxNeedles))); }
float rowPosition(int i, int n) { return n < 2 ? 0.0 : 2.0 * float(i) / float(n - 1) - 1.0; }
int innerCount(int n) { return n <= 5 ? 0 : (n <= 11 ? 1 : (n <= 18 ? 3 : 7)); }

// The round liner's seven needles, each slightly off its place (the jitter of the hand-set
// bundle): the centre one, then six on a ring.
const vec2 kCentro7 = vec2(0.0067355152, 0.0035902904);
const vec2 kAnello7[6] = vec2[6](vec2(0.5303526, 0.0196), vec2(0.26776755, 0.44861373),
                                 vec2(-0.27851608, 0.43478331), vec2(-0.50362865, 0.011520591),
                                 vec2(-0.2725792, -0.43957384), vec2(0.25894363, -0.4696629));

float roundLiner7(vec2 p, float aa) {
  const float k = 0.1 * kP + 0.2;
  float D = length(p - kCentro7) / 0.24;
  for (int i = 0; i < 6; ++i) {
    float di = length(p - kAnello7[i]) / 0.24;
    float h = max(k - abs(D - di), 0.0) / k;
    D = min(D, di) - h * h * h * k / 6.0;
  }
  return clamp(1.0 - smoothstep0(clamp(1.0 - 1.1 * aa, 0.0, 1.0), 1.0, D), 0.0, 1.0);
}

float cluster(vec2 p, float aa) {
  int fp = int(uF[19] + 0.5);
  int n = needlesOf();
  float r = max(uF[22], 0.02);
  float e0 = clamp(1.0 - 1.05 * aa, 0.0, 1.0);
  float S = uF[21];
  if (fp == 1) {
    bool centre = uF[23] > 0.5;
    int m = centre ? max(n - 1, 1) : max(n, 1);
    float A = centre ? dotCoverage(p, vec2(0.0), r, e0) : 0.0;
    float J = 0.012 * kP + 0.008;
    for (int i = 0; i < min(m, kMaxNeedles); ++i) {
      float v = float(i) * 2.0 * kPi / float(m) + 0.32;
      vec2 q = vec2(cos(v) * S + sin(2.3 * v + 0.4) * J, sin(v) * S + cos(1.7 * v) * J);
      A = max(A, dotCoverage(p, q, r, e0));
    }
    return A;
  }
  bool isFlat = fp == 3 || fp == 4 || fp == 5;
  bool single = fp == 5;
  float F = isFlat ? 0.0 : uF[24];
  float best = 0.0;
  for (int i = 0; i < min(n, kMaxNeedles); ++i) {
    float u = rowPosition(i, n);
    float sizeF = max(1.0 - 0.7 * u * u * F, 0.3);
    float inkF = max(1.0 - u * u * F, 0.15);
    float stagger = single ? 0.0 : (i % 2 == 1 ? 2.0 * r : -2.0 * r);
    float bow = fp == 2 ? (1.0 - u * u) * S * 0.2 : 0.0;
    float along = u * S;
    vec2 q = vec2(along * cos(kPi / 2.0) - (stagger + bow) * sin(kPi / 2.0),
                  along * sin(kPi / 2.0) + (stagger + bow) * cos(kPi / 2.0));
    best = max(best, dotCoverage(p, q, sizeF * r, e0) * inkF);
  }
  return best;
}

float anelloRosetta(int n) {
  int f = innerCount(n);
  int m = max(n - f, 1);
  float chord = m >= 2 ? 0.5 / sin(kPi / float(m)) : 0.0;
  float inner = f == 0 ? -1.0 : (f == 1 ? 0.0 : (f == 3 ? 1.0 / sqrt(3.0) : 1.0));
  return max(chord, inner + 1.0);
}

// One needle of a true-size bundle: ink, radius, x, y in needle spacings.
vec4 needle(int family, int n, int i) {
  float c = float(i) - float(n - 1) / 2.0;
  if (family == 5) return vec4(1.0, 0.75, c, 0.0);
  if (family == 0 || family == 1) {
    float q = family == 1 ? 1.2 : 1.0;
    float rho0 = family == 1 ? 0.575 : 0.65;
    int inner = innerCount(n);
    float R = anelloRosetta(n);
    if (i < inner) {
      if (inner == 1) return vec4(1.0, max(rho0, R * q - rho0 - 0.05), 0.0, 0.0);
      if (inner == 3) {
        float t = float(i) * 2.0 * kPi / 3.0 + kPi / 2.0;
        return vec4(1.0, rho0, cos(t) / sqrt(3.0) * q, sin(t) / sqrt(3.0) * q);
      }
      if (i == 0) return vec4(1.0, rho0, 0.0, 0.0);
      float t = float(i - 1) * 2.0 * kPi / 6.0 + kPi / 2.0;
      return vec4(1.0, rho0, cos(t) * q, sin(t) * q);
    }
    float t = float(i - inner) * 2.0 * kPi / float(max(n - inner, 1)) + 0.32;
    return vec4(1.0, rho0, cos(t) * R * q, sin(t) * R * q);
  }
  float u = rowPosition(i, n);
  float y0 = i % 2 == 1 ? 0.43 : -0.43;
  if (family == 4) return vec4(1.0, 0.7, c * 0.85, y0);
  float W = 0.9 * float(n - 1) + 1.4;
  float g = 0.2 * u * u;
  return vec4(max(1.0 - g, 0.4), max(1.0 - 0.7 * g, 0.5) * 0.7, c * 0.9, y0 + (1.0 - u * u) * W * 0.08);
}

float trueSize(vec2 p, float aa) {
  int n = needlesOf();
  int code = int(uF[19] + 0.5);
  int family = ((code % 10) + 10) % 10;
  float g = max(uF[21], 0.0001);
  float T = 1.0;
  for (int i = 0; i < n; ++i) {
    vec4 a = needle(family, n, i);
    float t = a.y * g * 0.7;
    float boost = t < 1.6 * aa ? 1.6 * aa / t : 1.0;
    float soft = clamp(0.6 * aa / t + 0.15, 0.025, 0.6);
    vec2 c = vec2(a.z * cos(kPi / 2.0) - a.w * sin(kPi / 2.0), a.z * sin(kPi / 2.0) + a.w * cos(kPi / 2.0)) * g;
    float v = length(p - c) / t;
    float s = clamp((v - (1.0 - soft)) / (2.0 * soft), 0.0, 1.0);
    float cover = clamp(clamp(1.0 - s * s * (3.0 - 2.0 * s), 0.0, 1.0) * boost, 0.0, 1.0);
    T *= 1.0 - cover * a.x * 0.8;
  }
  return (1.0 - T) * 0.825;
}

float tintaAnni() {
  if (int(uF[19] + 0.5) == 0 || uF[21] < 0.001) return 1.0;
  float k = 1.0 / (1.0 + 0.14 * clamp(uF[26], 0.0, 10.0));
  return k * k;
}

// A bundle laid in rows (the shaders, magnums and flats) turns with the hand's bar, whose
// angle the samples carry as their azimuth; a round bundle looks the same at any angle.
bool giraColPolso() {
  int fp = int(uF[19] + 0.5);
  return fp != 0 && fp != 1 && fp != 10 && fp != 11 && uF[21] >= 0.001;
}

void main() {
  vec2 d = vLocal - vec2(uF[0], uF[1]);
  float angolo = uF[3] + (giraColPolso() ? uF[10] : 0.0);
  float c = cos(angolo);
  float s = sin(angolo);
  float h = max(uF[2], 1e-4);
  vec2 p = vec2(c * d.x + s * d.y, -s * d.x + c * d.y) / h;
  if (max(abs(p.x), abs(p.y)) > 1.0) discard;
  float aa = max(1.0 / max(h, 1.0), 0.02);
  int fp = int(uF[19] + 0.5);
  bool liner = fp < 10 && (fp == 0 || uF[21] < 0.001);
  // The round liner's needles lie within 0.54 of the centre and its smoothed rim reaches
  // 0.31 past them: beyond 0.85 it leaves nothing.
  if (liner && dot(p, p) > 0.85 * 0.85) discard;
  float a = fp >= 10 ? trueSize(p, aa) : (liner ? roundLiner7(p, aa) : cluster(p, aa));
  // A needle's sample carries the opacity of its hit in the tilt slot (the mean of a bundle's
  // hits, or a plain point's pressure), as the CPU needle drawing reads it.
  float alpha = clamp(a * tintaAnni(), 0.0, 1.0) * uF[7] * clamp(uF[9], 0.02, 1.0) * uF[13];
  fragColor = vec4(uF[4] * alpha, uF[5] * alpha, uF[6] * alpha, alpha);
}
