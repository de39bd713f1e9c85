#version 330 core
// Filtered view of a zoomed-out image: each output pixel is the mean of the image over a
// lato x lato square of image pixels around the matching position. Uniforms: 0-1 where
// the image's top-left lies in the drawing's coordinates, 2-3 its size in pixels, 4 lato.
// The taps are bounded (at most 8 x 8, evenly spread over the square), so wide squares
// stay cheap on software renderers.
uniform mat3 uLocale;
#define vLocal ((uLocale * vec3(gl_FragCoord.xy, 1.0)).xy)
uniform float uF[32];
uniform sampler2D uTex0;
out vec4 fragColor;

void main() {
  vec2 size = vec2(uF[2], uF[3]);
  float lato = max(uF[4], 1.0);
  vec2 centre = vLocal - vec2(uF[0], uF[1]);
  int n = int(min(ceil(lato), 8.0));
  float step = lato / float(n);
  vec2 start = centre - vec2(lato * 0.5) + vec2(step * 0.5);
  vec4 sum = vec4(0.0);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      vec2 p = start + vec2(float(i), float(j)) * step;
      vec2 uv = p / size;
      if (uv.x >= 0.0 && uv.y >= 0.0 && uv.x <= 1.0 && uv.y <= 1.0) sum += texture(uTex0, uv);
    }
  }
  fragColor = sum / float(n * n);
}
