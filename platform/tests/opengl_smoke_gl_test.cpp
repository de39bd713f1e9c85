#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>

#include "platform/src/gl_context.h"

namespace orv {
namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

const char* const kFragmentShader = R"(#version 330 core
uniform vec4 fill;
out vec4 color;
void main() { color = fill; }
)";

// Creates the context the GPU engine needs without a window, draws a quad over the left
// half of a framebuffer object with a GLSL 330 program and reads the pixels back.
TEST(OpenGlSmoke, DrawsIntoAFramebufferObjectOffScreen) {
  QString error;
  std::unique_ptr<OffscreenGlContext> gl = OffscreenGlContext::create(&error);
  ASSERT_TRUE(gl) << error.toStdString();
  EXPECT_GE(gl->format().version(), qMakePair(3, 3));
  EXPECT_EQ(gl->format().profile(), QSurfaceFormat::CoreProfile);

  QOpenGLShaderProgram program;
  ASSERT_TRUE(program.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader))
      << program.log().toStdString();
  ASSERT_TRUE(program.addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader))
      << program.log().toStdString();
  ASSERT_TRUE(program.link()) << program.log().toStdString();

  constexpr int kSize = 32;
  QOpenGLFramebufferObject fbo(kSize, kSize);
  ASSERT_TRUE(fbo.isValid());
  ASSERT_TRUE(fbo.bind());

  QOpenGLExtraFunctions& f = gl->gl();
  f.glViewport(0, 0, kSize, kSize);
  f.glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  f.glClear(GL_COLOR_BUFFER_BIT);

  // The core profile draws only with a vertex array object bound.
  const GLfloat quad[] = {-1.0f, -1.0f, 0.0f, -1.0f, -1.0f, 1.0f, 0.0f, 1.0f};
  GLuint vao = 0;
  GLuint vbo = 0;
  f.glGenVertexArrays(1, &vao);
  f.glBindVertexArray(vao);
  f.glGenBuffers(1, &vbo);
  f.glBindBuffer(GL_ARRAY_BUFFER, vbo);
  f.glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  f.glEnableVertexAttribArray(0);
  f.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  ASSERT_TRUE(program.bind());
  program.setUniformValue("fill", 1.0f, 0.5f, 0.25f, 1.0f);
  f.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  f.glFinish();
  EXPECT_EQ(f.glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  GLubyte left[4] = {};
  GLubyte right[4] = {};
  f.glReadPixels(kSize / 4, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
  f.glReadPixels(3 * kSize / 4, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
  EXPECT_EQ(left[0], 255);
  EXPECT_NEAR(left[1], 128, 1);
  EXPECT_NEAR(left[2], 64, 1);
  EXPECT_EQ(left[3], 255);
  EXPECT_EQ(right[0], 0);
  EXPECT_EQ(right[1], 0);
  EXPECT_EQ(right[2], 255);

  // The same pixels through Qt's read-back, which flips rows to image order.
  const QImage image = fbo.toImage();
  EXPECT_EQ(image.pixelColor(kSize / 4, kSize / 2).red(), 255);
  EXPECT_EQ(image.pixelColor(3 * kSize / 4, kSize / 2).blue(), 255);

  f.glDeleteBuffers(1, &vbo);
  f.glDeleteVertexArrays(1, &vao);
  fbo.release();
}

TEST(OpenGlSmoke, AShaderThatDoesNotCompileIsReported) {
  std::unique_ptr<OffscreenGlContext> gl = OffscreenGlContext::create();
  ASSERT_TRUE(gl);
  QOpenGLShaderProgram program;
  EXPECT_FALSE(program.addShaderFromSourceCode(QOpenGLShader::Fragment,
                                               "#version 330 core\nout vec4 c; void main() { c = nope; }"));
  EXPECT_FALSE(program.log().isEmpty());
}

}  // namespace
}  // namespace orv
