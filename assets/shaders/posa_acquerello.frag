#version 330 core
// Watercolour lay-down: coverage (red channel, on opaque black) becomes the brush colour
// with a darker pooled edge. Uniforms: 0-1 coverage size, 2-4 colour, 5 strength, 6-7
// where the coverage image's top-left lies in the drawing's coordinates.
// The fragment in the drawing's own coordinates: its pixel centre mapped back through the
// canvas transform, exact for whole-pixel moves, so tiles and whole layers agree.
uniform mat3 uLocale;
#define vLocal ((uLocale * vec3(gl_FragCoord.xy, 1.0)).xy)
uniform float uF[32];
uniform sampler2D uTex0;
out vec4 fragColor;

float cover(vec2 p) {
  vec2 uv = (p - vec2(uF[6], uF[7])) / vec2(uF[0], uF[1]);
  if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) return 0.0;
  return texture(uTex0, uv).r;
}

void main() {
  float c = cover(vLocal);
  float around = 0.25 * (cover(vLocal + vec2(2, 0)) + cover(vLocal - vec2(2, 0)) + cover(vLocal + vec2(0, 2)) +
                         cover(vLocal - vec2(0, 2)));
  float edge = clamp((c - around) * 3.0, 0.0, 0.35);
  float a = clamp(c * (1.0 + edge), 0.0, 1.0) * uF[5];
  fragColor = vec4(uF[2] * a, uF[3] * a, uF[4] * a, a);
}
