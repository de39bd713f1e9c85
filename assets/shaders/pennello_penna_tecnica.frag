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
float strength() { return uF[7] * uF[13]; }

void main() {
  // A round dot, or a piece standing for a run of them (19-20 the far dot's centre, 21 its
  // radius; the near dot's own for a lone dot): at each fragment the dot between the two
  // that covers it most, its radius growing evenly along the piece. A round dot looks the
  // same at any angle, so its offset is scaled, not turned.
  vec2 a = vec2(uF[0], uF[1]);
  vec2 ab = vec2(uF[19], uF[20]) - a;
  float ra = uF[2];
  float rb = uF[21];
  float l = length(ab);
  float t = 0.0;
  if (l > 1e-4) {
    vec2 u = ab / l;
    vec2 p = vLocal - a;
    float x = dot(p, u);
    float y = abs(u.x * p.y - u.y * p.x);
    float k = (rb - ra) / l;
    // Where the radius less the distance is largest along the piece; when one end's dot
    // holds the other's, that end.
    t = abs(k) < 1.0 ? clamp((x + k * y / sqrt(1.0 - k * k)) / l, 0.0, 1.0) : (rb > ra ? 1.0 : 0.0);
  }
  float r = mix(ra, rb, t);
  vec2 q = (vLocal - (a + ab * t)) / max(r, 1e-4);
  float alpha = disc(q, r) * strength();
  fragColor = vec4(uF[4] * alpha, uF[5] * alpha, uF[6] * alpha, alpha);
}
