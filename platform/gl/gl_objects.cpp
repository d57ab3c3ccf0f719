/*
 * Wraps shader programs, meshes and textures for code that has a GL context current. Programs and
 * meshes meet through fixed attribute slots: position 0, normal 1, uv 2. A mesh records its layout
 * when constructed, needs an Upload before it has anything to draw, and can then draw any range of
 * its indices. Compile and link failures are logged, not thrown.
 */
#include "platform/gl/gl_objects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace sevens::platform {
namespace {

GLuint Compile(GLenum kind, std::string_view body) {
  // GLSL wants the version directive before any other code, so it is put in front here and a body
  // must not bring its own.
  const std::string source = GlslVersionLine() + ("\n" + std::string(body));
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(std::string("shader does not compile: ") + log);
  }
  return shader;
}

}  // namespace

const char* GlslVersionLine() {
  // OpenGL ES contexts begin their version string with "OpenGL ES". A null string, as when no
  // context is current, falls back to the desktop line.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const bool es = version && std::string_view(version).starts_with("OpenGL ES");
  return es ? "#version 300 es" : "#version 330 core";
}

ShaderProgram::ShaderProgram(std::string_view vertex, std::string_view fragment) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Slots take effect only at link time, so they are bound before glLinkProgram. They must match
  // the attribute numbers in GpuMesh's constructor.
  glBindAttribLocation(program_, 0, "aPosition");
  glBindAttribLocation(program_, 1, "aNormal");
  glBindAttribLocation(program_, 2, "aUv");
  glLinkProgram(program_);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    Log::Error(std::string("shader program does not link: ") + log);
  }
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

void ShaderProgram::Set(const char* name, const Mat4& m) const {
  // glUniform calls write to the program in use, so this one must be current before any Set.
  // GL_FALSE means the matrix is already in column order.
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, m.m.data());
}
void ShaderProgram::Set(const char* name, Vec3 v) const {
  glUniform3f(Uniform(name), v.x, v.y, v.z);
}
void ShaderProgram::Set(const char* name, float r, float g, float b, float a) const {
  glUniform4f(Uniform(name), r, g, b, a);
}
void ShaderProgram::Set(const char* name, float v) const { glUniform1f(Uniform(name), v); }
void ShaderProgram::Set(const char* name, int v) const { glUniform1i(Uniform(name), v); }

GpuMesh::GpuMesh(bool dynamic) : dynamic_(dynamic) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  // The vertex array remembers the attribute layout, the buffer behind each attribute and the
  // index buffer, so it must be bound before all of them. Unbinding it at the end keeps later
  // index buffer bindings from changing it.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Upload(const Vertex* vertices, size_t vertexCount, const uint32_t* indices,
                     size_t indexCount) {
  const GLenum usage = dynamic_ ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  glBindVertexArray(vao_);
  // The array buffer binding is not part of the vertex array and has to be set again; the index
  // buffer came back with vao_. glBufferData replaces the whole contents and copies the data
  // before it returns.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), vertices,
               usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)),
               indices, usage);
  glBindVertexArray(0);
}

void GpuMesh::Draw(uint32_t firstIndex, uint32_t count) const {
  if (count == 0) return;
  glBindVertexArray(vao_);
  // The offset is in bytes: firstIndex 6 starts at byte 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
}

GpuTexture UploadTexture(const Pixels& pixels, bool mipmaps, const std::vector<Pixels>* levels) {
  GpuTexture t{0, pixels.width, pixels.height};
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels.rgba.data());
  const GLint wrap = pixels.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    // Made on the processor rather than with glGenerateMipmap, which on a software rasteriser
    // draws each level through a shader it must first compile: a tenth of a second for the
    // pitch alone, before the first frame.
    std::vector<Pixels> made;
    // Levels handed in start at the one below full size, as they are stored from level 1 on. made
    // lives outside this branch so that the pointer to it stays valid through the loop.
    if (!levels) {
      made = MipLevels(pixels);
      levels = &made;
    }
    for (size_t i = 0; i < levels->size(); ++i) {
      const Pixels& level = (*levels)[i];
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, level.width, level.height, 0,
                   GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
    }
    // GL expects a chain down to 1 × 1 unless told where it ends; without this a shorter list
    // would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels->size()));
    // One mip level per sample: on a software rasteriser, blending two levels or sampling
    // anisotropically costs more than the whole rest of the frame.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  } else {
    // The default minifying filter reads mipmaps, so a texture without them needs this to be
    // complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return t;
}

}  // namespace sevens::platform
