// The shared renderer in both kinds of context it is written for: a desktop GL 3.3 core one and
// a GLES 3 one, whose shading language is WebGL 2's. Mesa offers both under a virtual X server,
// so the shaders' one source is compiled as a browser would compile it without a browser, and the
// same scene must come out the same in each. Runs under xvfb-run (tests/CMakeLists.txt).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/fonts.h"
#include "platform/gl/gl.h"
#include "platform/gl/gl_objects.h"
#include "platform/gl/renderer.h"
#include "platform/gl/texture_library.h"
#include "platform/native/dejavu_fonts.h"

namespace sevens::platform {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

enum class Kind { DesktopCore, Es };

// A hidden window with a context of `kind`, current while it lives, drawing into a framebuffer
// of its own (a hidden window's own pixels need not exist).
class Context {
 public:
  explicit Context(Kind kind) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("no video: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kind == Kind::Es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind == Kind::Es ? 0 : 3);
    window_ = SDL_CreateWindow("gl contexts", 0, 0, kWidth, kHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (!context_) {
      error_ = std::string("no context: ") + SDL_GetError();
      return;
    }
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(2, buffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      error_ = "the framebuffer is incomplete";
    }
  }
  ~Context() {
    if (context_) {
      glDeleteRenderbuffers(2, buffers_);
      glDeleteFramebuffers(1, &framebuffer_);
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Empty when the context is ready.
  const std::string& error() const { return error_; }

  std::vector<unsigned char> Pixels() const {
    std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint framebuffer_ = 0;
  GLuint buffers_[2] = {};
  std::string error_;
};

// A corner of a pitch seen from above the touchline, with a player, the ball, a stand and a
// board: every shader of the renderer draws some of it.
void BuildScene(Engine& engine) {
  Engine::BuildScope build(engine);
  GameObject* eye = engine.CreateObject("Main Camera");
  eye->transform().setPosition({-30, 14, -50});
  eye->transform().setEulerAngles({30, 20, 0});
  eye->AddComponent<Camera>();
  GameObject* ground = engine.CreateObject("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<MeshRenderer>("pitch", "pitch/grass", Vec3{150, 1, 110});
  GameObject* player = engine.CreateObject("Player");
  player->transform().setPosition({-26, 0, -34});
  player->AddComponent<MeshRenderer>("figure", "goal/white", Vec3{1, 1.8f, 1});
  GameObject* ball = engine.CreateObject("Ball");
  ball->transform().setPosition({-25, 0.16f, -33});
  ball->AddComponent<MeshRenderer>("ball", "ball/classic", Vec3::One() * 0.32f);
  GameObject* stand = engine.CreateObject("Stand");
  stand->transform().setPosition({-47, 0, -25});
  stand->AddComponent<MeshRenderer>("stand", "stands/concrete", Vec3{4, 4, 20});
  GameObject* board = engine.CreateObject("Board");
  board->transform().setPosition({-20, 0, -38.5f});
  board->AddComponent<MeshRenderer>("board", "boards/sponsors", Vec3{12, 0.9f, 0.1f});
}

struct Drawn {
  std::string versionLine;
  std::vector<unsigned char> rgba;
};

// The scene drawn in a fresh context of `kind`; fails the test on any shader error.
Drawn Draw(Kind kind) {
  Context context(kind);
  if (!context.error().empty()) {
    ADD_FAILURE() << context.error();
    return {};
  }
  ScopedLogCapture log;
  Drawn drawn{GlslVersionLine(), {}};
  auto fonts = std::make_shared<const Fonts>(std::make_unique<DejaVuFontSource>());
  TextureLibrary textures({}, fonts);
  {
    Renderer renderer(textures);
    Engine engine;
    BuildScene(engine);
    renderer.DrawScene(engine, kWidth, kHeight);
    EXPECT_TRUE(renderer.stats().camera);
    EXPECT_GE(renderer.stats().drawCalls, 6);
    drawn.rgba = context.Pixels();
  }
  EXPECT_FALSE(log.Contains("does not compile")) << drawn.versionLine;
  EXPECT_FALSE(log.Contains("does not link")) << drawn.versionLine;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << drawn.versionLine;
  return drawn;
}

TEST(GlContextsTest, OneShaderSourceDrawsTheSameSceneInGlCoreAndInGlEs) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const Drawn core = Draw(Kind::DesktopCore);
  const Drawn es = Draw(Kind::Es);
  EXPECT_EQ(core.versionLine, "#version 330 core");
  EXPECT_EQ(es.versionLine, "#version 300 es");
  ASSERT_EQ(core.rgba.size(), es.rgba.size());
  ASSERT_FALSE(core.rgba.empty());

  // Something was drawn: grass in the lower middle of the view (rows run from the bottom).
  const unsigned char* grass =
      &core.rgba[(static_cast<size_t>(kHeight / 5) * kWidth + kWidth / 2) * 4];
  EXPECT_GT(grass[1], grass[0] + 30) << "no grass at the bottom of the view";
  // Each pixel alike in both, but for rounding where a fragment shader's mediump floats may be
  // narrower than the desktop's.
  int worst = 0;
  for (size_t i = 0; i < core.rgba.size(); ++i) {
    worst = std::max(worst, std::abs(core.rgba[i] - es.rgba[i]));
  }
  EXPECT_LE(worst, 2);
}

}  // namespace
}  // namespace sevens::platform
