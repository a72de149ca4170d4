/*
 * Shows one frame at a time on a borderless OpenGL window. Init makes the context, a shader
 * program that swaps red and blue back, and a linearly filtered texture; Present stores the frame
 * in surface_ and draws it at once. Render, which exposes also call, clears the whole window to
 * black, narrows the viewport to the frame's fitted rectangle and uploads pixels only when a new
 * frame arrived since the last upload. The texture is reallocated only when the frame size
 * changes. The router sees every event first.
 */
#include "platform/show/gl_show_window.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QScreen>
#include <QSurfaceFormat>

#include "platform/show/input_router.h"
#include "saver/monitor_layout.h"

namespace kv {
namespace {

// A strip over the whole viewport; texture row 0 is the frame's top row.
// Bitmap32 words 0xAARRGGBB are the bytes B, G, R, A in memory: they are
// uploaded as RGBA (accepted by every GL flavour) and swizzled back here.
constexpr const char* kVertexShader = R"(
attribute vec2 position;
varying vec2 texCoord;
void main() {
  texCoord = vec2(position.x * 0.5 + 0.5, 0.5 - position.y * 0.5);
  gl_Position = vec4(position, 0.0, 1.0);
}
)";

// Only .bgr is sampled and alpha is forced to 1, so the frame is drawn opaque whatever its alpha
// bytes hold.
constexpr const char* kFragmentShader = R"(
uniform sampler2D frame;
varying vec2 texCoord;
void main() {
  gl_FragColor = vec4(texture2D(frame, texCoord).bgr, 1.0);
}
)";

// Four clip-space corners in triangle-strip order (bottom-left, bottom-right, top-left,
// top-right), covering -1 to 1 on both axes.
constexpr GLfloat kQuad[] = {-1.f, -1.f, 1.f, -1.f, -1.f, 1.f, 1.f, 1.f};

}  // namespace

// The surface type has to be set before the native window is created so it can take a GL context.
GlShowWindow::GlShowWindow(InputRouter& router, const QString& title, QScreen* screen) : router_(router) {
  setSurfaceType(QSurface::OpenGLSurface);
  setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setTitle(title);
  setScreen(screen);
  setGeometry(screen->geometry());
}

GlShowWindow::~GlShowWindow() {
  // The texture and program are objects of this context, so they are freed only while it is
  // current.
  if (initialized_ && context_->makeCurrent(this)) {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    program_.reset();
    context_->doneCurrent();
  }
}

bool GlShowWindow::Init() {
  QSurfaceFormat format = requestedFormat();
  // A swap interval of 1 asks for vsync: swapBuffers waits for the display's refresh.
  format.setSwapInterval(1);
  setFormat(format);
  create();
  context_ = std::make_unique<QOpenGLContext>();
  context_->setFormat(format);
  context_->setScreen(screen());
  // On failure initialized_ stays false, so Present and Render do nothing from then on.
  if (!context_->create() || !context_->makeCurrent(this)) return false;
  initializeOpenGLFunctions();
  program_ = std::make_unique<QOpenGLShaderProgram>();
  if (!program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
      !program_->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) || !program_->link()) {
    program_.reset();
    context_->doneCurrent();
    return false;
  }
  // One texture serves every frame; its storage is made on the first upload, since textureWidth_
  // and textureHeight_ start at 0 and never match a non-empty frame.
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  // Clamping keeps linear filtering at the edges from blending in texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  initialized_ = true;
  return true;
}

void GlShowWindow::Present(const Bitmap32& frame) {
  if (!initialized_) return;
  surface_ = frame;
  // Marks the new pixels for upload; a later expose redraws the kept texture without uploading
  // again.
  uploaded_ = false;
  Render();
}

bool GlShowWindow::event(QEvent* event) {
  // Mouse, key and close events are taken by the router; it returns false for every other event,
  // which then goes on to QWindow.
  return router_.Dispatch(event) || QWindow::event(event);
}

void GlShowWindow::exposeEvent(QExposeEvent*) {
  if (isExposed()) Render();
}

void GlShowWindow::Render() {
  if (!initialized_ || !isExposed() || !context_->makeCurrent(this)) return;
  // The viewport is in device pixels: a 1920x1080 window at ratio 2 gets a 3840x2160 viewport.
  const qreal ratio = devicePixelRatio();
  const auto windowWidth = static_cast<int64_t>(width() * ratio);
  const auto windowHeight = static_cast<int64_t>(height() * ratio);
  glViewport(0, 0, static_cast<GLsizei>(windowWidth), static_cast<GLsizei>(windowHeight));
  glClearColor(0.f, 0.f, 0.f, 1.f);
  // The clear covers the whole window, so whatever the fitted rectangle leaves uncovered stays
  // black.
  glClear(GL_COLOR_BUFFER_BIT);
  if (!surface_.Empty()) {
    const ScreenRect view = FitKeepingShape(windowWidth, windowHeight, surface_.Width(), surface_.Height());
    // The quad spans the whole viewport, so narrowing the viewport places the frame without
    // changing the vertices.
    glViewport(view.x, view.y, view.width, view.height);
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (!uploaded_) {
      // Each pixel is 4 bytes, so every row starts 4-byte aligned.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      // A new size reallocates the texture; an unchanged size only overwrites its contents, which
      // avoids reallocating on every frame.
      if (surface_.Width() != textureWidth_ || surface_.Height() != textureHeight_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, surface_.Width(), surface_.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     surface_.Bits());
        textureWidth_ = surface_.Width();
        textureHeight_ = surface_.Height();
      } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, textureWidth_, textureHeight_, GL_RGBA, GL_UNSIGNED_BYTE,
                        surface_.Bits());
      }
      uploaded_ = true;
    }
    program_->bind();
    // The sampler reads texture unit 0, the unit the texture was bound on above.
    program_->setUniformValue("frame", 0);
    const int position = program_->attributeLocation("position");
    program_->enableAttributeArray(position);
    program_->setAttributeArray(position, kQuad, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    program_->disableAttributeArray(position);
    program_->release();
  }
  // The swap happens even with no frame, so an empty surface still shows the black clear.
  context_->swapBuffers(this);
}

}  // namespace kv
