// Textures by name, drawn by our own code. The engine keeps the registry and a
// few textures of its own; the game registers the rest of its art at start-up.
// CPU only; the renderer uploads what it is asked for, once. A start that will
// render calls Prepare first, so that every texture is drawn once, on worker
// threads, while the window opens and the first scene loads.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/TextureNames.h"

namespace jp {

struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes per pixel
};

// How a texture is sampled past its edges.
enum class TextureWrap {
  Clamp,        // UI shapes and sprites: nothing bleeds in from the opposite edge
  Repeat,       // surfaces that tile both ways
  RepeatAlong,  // a strip: repeats along U (it scrolls that way), clamps across V
};

// Draws one texture. It may run on a worker thread, beside other painters, so
// it keeps no state of its own: a plain function.
using TexturePainter = TextureImage (*)();

class TextureLibrary : public TextureNames {
 public:
  // Holds the engine's own textures, the ones the renderer asks for by itself:
  // "white" (a surface without a texture), "soft_circle" (blob shadows) and
  // "sparkle" (an effect that names no texture).
  TextureLibrary();
  ~TextureLibrary() override;
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;

  // Registers a texture drawn by `paint`, or given as `pixels`. Throws
  // std::logic_error for an empty name, a name registered before, or once
  // Prepare has run: a catalogue is made whole before anything is drawn.
  void Add(std::string name, TexturePainter paint, TextureWrap wrap = TextureWrap::Clamp);
  void Add(std::string name, TextureImage pixels, TextureWrap wrap = TextureWrap::Clamp);

  bool Has(std::string_view name) const override;
  // In the order they were registered.
  const std::vector<std::string>& Names() const override { return names_; }
  // Clamp for an unknown name.
  TextureWrap Wrap(std::string_view name) const;

  // Starts drawing every texture on worker threads; once, later calls do
  // nothing. The images stay until the library goes.
  void Prepare();
  // False (and `out` empty) for an unknown name. After Prepare, a copy of the
  // prepared image (waiting for its worker if it is not drawn yet); before,
  // drawn on the calling thread.
  bool Get(std::string_view name, TextureImage& out) const;
  // Always draws, on the calling thread.
  bool Draw(std::string_view name, TextureImage& out) const;

 private:
  struct Entry {
    TexturePainter paint = nullptr;  // null: `pixels` is the texture
    TextureImage pixels;
    TextureWrap wrap = TextureWrap::Clamp;
  };
  class Prepared;

  void Insert(std::string name, Entry entry);
  const Entry* Find(std::string_view name) const;
  std::size_t IndexOf(std::string_view name) const;

  std::vector<std::string> names_;
  std::vector<Entry> entries_;  // parallel to names_
  std::map<std::string, std::size_t, std::less<>> index_;
  std::once_flag prepareOnce_;
  std::unique_ptr<Prepared> prepared_;  // its workers read entries_, so it goes first
  std::atomic<const Prepared*> ready_{nullptr};
};

}  // namespace jp
