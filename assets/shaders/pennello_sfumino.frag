#version 330 core
// smudge: ink carried from the stroke's earlier stamps to this one, read from the frozen
// source. Drawn twice per stamp: pass 0 (destination-out) takes the stamp's share of the ink
// away, pass 1 (plus) puts the carried ink back in its place, so together they blend the
// ink towards what lay under the earlier stamps.
// Uniforms by index: 0-1 centre, 2 radius, 3 angle, 4-7 colour, 8 pressure, 9 tilt,
// 10 azimuth, 11 random value, 12 1/radius, 13 flow, 14-15 path point, 16-18 grain
// reference, 19-28 path points of the five earlier stamps, 29 pass, 30-31 source size.
// The CPU painter's twin of this program (sfumino_gemello_cpu) repeats its arithmetic:
// change both together.
// The fragment in the drawing's own coordinates: its pixel centre mapped back through the
// canvas transform, exact for whole-pixel moves, so tiles and whole layers agree.
uniform mat3 uLocale;
#define vLocal ((uLocale * vec3(gl_FragCoord.xy, 1.0)).xy)
uniform float uF[32];
uniform sampler2D uTex0;
uniform sampler2D uTex1;
out vec4 fragColor;

vec2 stampSpace() {
  vec2 d = vLocal - vec2(uF[0], uF[1]);
  float c = cos(uF[3]);
  float s = sin(uF[3]);
  return vec2(c * d.x + s * d.y, -s * d.x + c * d.y) / max(uF[2], 1e-4);
}
// Coverage of a disc of unit radius, anti-aliased over about one pixel.
float disc(vec2 q, float edge) { return clamp((1.0 - length(q)) * max(uF[2], 0.5) / edge + 0.5, 0.0, 1.0); }
float strength() { return clamp(uF[7] * uF[13] * uF[8], 0.0, 1.0); }

// The stamp's own place weighs least: the nearer earlier stamps carry most of the ink.
const float kWeights[6] = float[6](0.2, 0.3, 0.2, 0.15, 0.1, 0.05);

vec4 carried() {
  vec2 size = vec2(uF[30], uF[31]);
  vec2 path = vec2(uF[14], uF[15]);
  vec4 sum = kWeights[0] * texture(uTex0, vLocal / size);
  for (int k = 0; k < 5; ++k) {
    vec2 earlier = vec2(uF[19 + 2 * k], uF[20 + 2 * k]);
    sum += kWeights[k + 1] * texture(uTex0, (vLocal + earlier - path) / size);
  }
  return sum;
}

void main() {
  float a = disc(stampSpace(), 2.0) * strength();
  fragColor = uF[29] < 0.5 ? vec4(a) : carried() * a;
}
