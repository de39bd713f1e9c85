#version 330 core
// technical pen: a hard round dot in the brush colour; drawn as coverage (a translucent pen),
// the colour comes as white and the dot writes its coverage
// Uniforms by index: 0-1 centre, 2 radius, 3 angle, 4-7 colour, 8 pressure, 9 tilt,
// 10 azimuth, 11 random value, 12 1/radius, 13 flow, 14-15 path point, 16-18 grain
// reference. vLocal is the fragment in the drawing's coordinates.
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
uniform sampler2D uTex0;
uniform sampler2D uTex1;
out vec4 fragColor;

vec2 stampSpace() {
  vec2 d = vLocal - vec2(uF[0], uF[1]);
  float c = cos(uF[3]);
  float s = sin(uF[3]);
  return vec2(c * d.x + s * d.y, -s * d.x + c * d.y) / max(uF[2], 1e-4);
}
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
// Coverage of a disc of unit radius and radius r in pixels, anti-aliased over about one pixel.
float disc(vec2 q, float r) { return clamp((1.0 - length(q)) * max(r, 0.5) + 0.5, 0.0, 1.0); }
// The share of a pixel's square inside a disc of radius r (in pixels) whose centre lies at
// -d from the pixel's centre: the square cut by the disc's edge taken as straight there.
float bordo(vec2 d, float r) {
  float l = length(d);
  vec2 n = l > 1e-6 ? abs(d) / l : vec2(1.0, 0.0);
  float w = max(n.x, n.y);
  float h = min(n.x, n.y);
  float x = r - l;
  float lo = 0.5 * (w + h);
  float mid = 0.5 * (w - h);
  if (x <= -lo) return 0.0;
  if (x >= lo) return 1.0;
  if (x < -mid) return (x + lo) * (x + lo) / (2.0 * w * h);
  if (x > mid) return 1.0 - (lo - x) * (lo - x) / (2.0 * w * h);
  return (x + 0.5 * w) / w;
}
float strength() { return uF[7] * uF[13]; }

// The point of the quadratic curve from a through b's pull to c nearest the fragment: the
// nearest of nine points along it, then a few steps of Newton's method from there, each
// kept only when it comes nearer (a pull close to one end makes the curve's pace uneven).
vec2 piuVicino(vec2 f, vec2 a, vec2 b, vec2 c) {
  vec2 e = a - 2.0 * b + c;
  vec2 g = b - a;
  float t = 0.0;
  float migliore = dot(f - a, f - a);
  for (int i = 1; i <= 8; ++i) {
    float s = float(i) / 8.0;
    vec2 q = a + 2.0 * s * g + s * s * e;
    float d = dot(f - q, f - q);
    if (d < migliore) {
      migliore = d;
      t = s;
    }
  }
  for (int i = 0; i < 4; ++i) {
    vec2 q = a + 2.0 * t * g + t * t * e;
    vec2 dq = 2.0 * (g + t * e);
    float den = dot(dq, dq) + 2.0 * dot(q - f, e);
    if (den <= 1e-8) break;
    float u = clamp(t - dot(q - f, dq) / den, 0.0, 1.0);
    vec2 p = a + 2.0 * u * g + u * u * e;
    float d = dot(f - p, f - p);
    if (d >= migliore) break;
    migliore = d;
    t = u;
  }
  return a + 2.0 * t * g + t * t * e;
}

void main() {
  // A round dot, or a piece standing for a segment of the stroke (19-20 its far end, 22-23
  // the pull of its curve, 21 its radius): at each fragment the nearest point of the curve,
  // the piece's radius around it.
  float r = uF[21];
  vec2 d = vLocal - piuVicino(vLocal, vec2(uF[0], uF[1]), vec2(uF[22], uF[23]), vec2(uF[19], uF[20]));
  float alpha = (r >= 0.5 ? bordo(d, r) : disc(d / max(r, 1e-4), r)) * strength();
  fragColor = vec4(uF[4] * alpha, uF[5] * alpha, uF[6] * alpha, alpha);
}
