#version 330 core
// The edges pass of the hand stencil: cleans the line ink of lone specks and lays the
// shadow zones, the tone cut into bands, darker bands denser. Uniforms: 0-1 size, 2 lines,
// 3 shadows, 4 solid blacks, 5 zones. Sampler 0 the tone pass. Output: red 1 on paper,
// falling towards 0 where ink is laid.
uniform float uF[6];
uniform sampler2D uTex0;
out vec4 fragColor;

void main() {
  ivec2 size = ivec2(uF[0], uF[1]);
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 here = texelFetch(uTex0, p, 0);
  float ink = 0.0;
  if (uF[2] > 0.5 && here.g > 0.0) {
    int neighbours = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        if (texelFetch(uTex0, clamp(p + ivec2(dx, dy), ivec2(0), size - 1), 0).g > 0.5) ++neighbours;
      }
    ink = neighbours >= 2 ? here.g : 0.0;
  }
  if (uF[3] > 0.5) {
    float n = clamp(uF[5], 2.0, 6.0);
    float band = min(floor(here.r * n), n - 1.0);
    float shade = (n - 1.0 - band) / (n - 1.0);
    if (band < 0.5 && uF[4] < 0.5) shade *= 0.8;
    ink = max(ink, shade * 0.9 + (band < 0.5 && uF[4] > 0.5 ? 0.1 : 0.0));
  }
  float paper = 1.0 - clamp(ink, 0.0, 1.0);
  fragColor = vec4(paper, paper, paper, 1.0);
}
