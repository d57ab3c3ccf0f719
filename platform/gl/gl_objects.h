// Small owners of OpenGL objects: shader programs, meshes in vertex arrays, textures. Every call
// needs the window's context to be current.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/gl.h"
#include "platform/gl/mat4.h"
#include "platform/gl/mesh_data.h"
#include "platform/gl/textures.h"

namespace sevens::platform {

// "#version 330 core" in a desktop GL context, "#version 300 es" in a GLES 3 one (WebGL 2 reports
// itself as OpenGL ES 3.0), read from the current context.
const char* GlslVersionLine();

class ShaderProgram {
 public:
  // The sources without a #version line: GlslVersionLine() puts the current context's first, so
  // one source serves GL 3.3 core and WebGL 2. They keep to what both languages accept: a
  // precision for each fragment shader's floats, inputs by layout location, nothing of the
  // desktop's alone.
  ShaderProgram(std::string_view vertex, std::string_view fragment);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  void Set(const char* name, const Mat4& m) const;
  void Set(const char* name, Vec3 v) const;
  void Set(const char* name, float r, float g, float b, float a) const;
  void Set(const char* name, float v) const;
  void Set(const char* name, int v) const;

 private:
  GLuint program_ = 0;
};

// Vertices in the layout of Vertex: position at 0, normal at 1, uv at 2.
class GpuMesh {
 public:
  // A mesh that is rewritten every frame has `dynamic` set.
  explicit GpuMesh(bool dynamic = false);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Upload(const Vertex* vertices, size_t vertexCount, const uint32_t* indices,
              size_t indexCount);
  void Upload(const MeshData& mesh) {
    Upload(mesh.vertices.data(), mesh.vertices.size(), mesh.indices.data(), mesh.indices.size());
  }
  void Draw(uint32_t firstIndex, uint32_t count) const;

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  bool dynamic_;
};

struct GpuTexture {
  GLuint id = 0;
  int width = 0;
  int height = 0;
};

// Uploads with mipmaps (false keeps UI pictures crisp): `levels` when given, as MipLevels makes
// them, else made here.
GpuTexture UploadTexture(const Pixels& pixels, bool mipmaps = true,
                         const std::vector<Pixels>* levels = nullptr);

}  // namespace sevens::platform
