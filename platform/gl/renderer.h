// Draws the running scene through its camera: every MeshRenderer with its generated model and
// picture, figures posed from their clips, blob shadows, the sky and, round a pitch, the stadium.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "platform/gl/figure.h"
#include "platform/gl/gl_objects.h"
#include "platform/gl/texture_library.h"

namespace sevens {
class MeshRenderer;
}

namespace sevens::platform {

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  // Whether a camera drew this frame (menus have none).
  bool camera = false;
  // Objects on screen by model name.
  std::map<std::string, int> drawn;
};

class Renderer {
 public:
  explicit Renderer(TextureLibrary& textures);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Everything a match needs from textures.h: the renderer starts painting it when it is made,
  // and whoever starts earlier (before the window opens) has it ready sooner.
  static const std::vector<std::string>& WorldTextures();

  // Clears and draws the scene into the current framebuffer of `width` × `height` pixels.
  void DrawScene(Engine& engine, int width, int height);
  const RenderStats& stats() const { return stats_; }

 private:
  struct StaticMesh {
    std::unique_ptr<GpuMesh> gpu;
    std::vector<MeshPart> parts;
    // The model's bounds in its own space.
    Vec3 low, high;
  };
  struct Batch {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
  };
  struct Blended {
    const StaticMesh* mesh;
    const MeshPart* part;
    Mat4 model;
    const GpuTexture* texture;
    float distance;
  };

  StaticMesh& MeshFor(const MeshRenderer& renderer, float facing);
  void AddFigure(const MeshRenderer& renderer, bool fan);
  void AddShadow(Vec3 at, float radius);
  // The ring on the ground straight below the ball.
  void AddBallMarker(Vec3 ball);
  static void AddGroundQuad(Batch& batch, Vec3 centre, float radius);
  void DrawPart(const GpuMesh& mesh, const MeshPart& part, const GpuTexture& texture,
                const Mat4& model, bool lit);
  bool Visible(Vec3 centre, float radius) const;
  bool BoxVisible(const Mat4& model, Vec3 low, Vec3 high) const;
  // Whether any of the sky shows over the stadium's skyline from the camera.
  bool SkyAboveStadium(const Quat& view) const;

  TextureLibrary& textures_;
  std::unique_ptr<ShaderProgram> solidShader_, blendShader_, pitchShader_;
  ShaderProgram* shader_ = nullptr;
  std::unordered_map<std::string, StaticMesh> meshes_;
  StaticMesh sky_, backdrop_, ground_;
  FigureModel player_, keeper_, fan_;
  std::unordered_map<std::string, Batch> figures_;
  Batch shadows_;
  Batch markers_;
  std::unique_ptr<GpuMesh> dynamic_;
  std::vector<Blended> blended_;
  Mat4 view_, projection_;
  Vec3 eye_;
  float tanHalfY_ = 1, tanHalfX_ = 1, far_ = 500;
  RenderStats stats_;
};

}  // namespace sevens::platform
