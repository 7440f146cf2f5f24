// Small GLES 3 helpers shared by the renderer's parts: programs, buffers and
// textures with clear failure messages. Internal to engine/render.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <string_view>

namespace jp::gl {

// Compiles and links a program; 0 with a message naming `name` on failure.
// Attribute locations are fixed by `layout(location = n)` in the sources.
GLuint MakeProgram(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error);

// A growable dynamic vertex or index buffer: Upload grows the store only when
// the data does not fit, so a steady frame reallocates nothing.
class StreamBuffer {
 public:
  void Create(GLenum target);
  void Destroy();
  void Upload(const void* data, std::size_t bytes);
  GLuint Id() const { return id_; }

 private:
  GLenum target_ = GL_ARRAY_BUFFER;
  GLuint id_ = 0;
  std::size_t capacity_ = 0;
};

// "GL_INVALID_ENUM" etc., or "" when there is no error (drains the error queue).
std::string ErrorString();

}  // namespace jp::gl
