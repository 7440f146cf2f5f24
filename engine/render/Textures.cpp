// The texture registry, the workers that draw it ahead of need, and the
// engine's own few textures.
#include "engine/render/Textures.h"

#include <algorithm>
#include <future>
#include <stdexcept>
#include <thread>

#include "engine/render/TexturePaint.h"

namespace jp {

namespace {

using namespace paint;

TextureImage White() { return Canvas(4, 4, kWhite).ToImage(); }

TextureImage Sparkle() {
  Canvas c(64, 64);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      glm::vec2 p{(static_cast<float>(x) + 0.5f) / 32 - 1, (static_cast<float>(y) + 0.5f) / 32 - 1};
      const float r = glm::length(p);
      // Two thin crossed arms. Each is brightest on its axis and gone where the other coordinate
      // passes 1/9, about 3.6 pixels from the centre line, while it fades along its length to the
      // edge.
      const float star = std::max(0.0f, 1 - std::abs(p.x) * 9) * std::max(0.0f, 1 - std::abs(p.y)) +
                         std::max(0.0f, 1 - std::abs(p.y) * 9) * std::max(0.0f, 1 - std::abs(p.x));
      const float glow = std::max(0.0f, 1 - r) * std::max(0.0f, 1 - r) * 0.7f;
      // Near the centre both arms and the glow add up to well over 1, so the sum is clamped before
      // it becomes alpha.
      c.At(x, y) = {1, 1, 1, std::clamp(star + glow, 0.0f, 1.0f)};
    }
  return c.ToImage();
}

TextureImage SoftCircle() {
  Canvas c(64, 64);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      // Pixel centres mapped to -1..1: x = 0 gives -0.984 and x = 63 gives 0.984, so the spot is
      // symmetric. The 32 is half the canvas size and must change with it.
      glm::vec2 p{(static_cast<float>(x) + 0.5f) / 32 - 1, (static_cast<float>(y) + 0.5f) / 32 - 1};
      // Solid in the middle, fading over the outer half: blob shadows keep their size.
      const float t = std::clamp((1 - glm::length(p)) / 0.6f, 0.0f, 1.0f);
      // Smoothstep removes the visible edge at both ends of the fade. At distance 0.7, t is 0.5
      // and alpha is 0.5; within 0.4 alpha is 1.
      c.At(x, y) = {1, 1, 1, t * t * (3 - 2 * t)};
    }
  return c.ToImage();
}

}  // namespace

// Every texture of the library, drawn once by a few workers that take the next one in turn.
class TextureLibrary::Prepared {
 public:
  explicit Prepared(const TextureLibrary& library) : library_(library), promises_(library.entries_.size()) {
    // All futures exist before the first worker starts, so Get can read the vector without a lock.
    // They are shared because several callers may ask for one image.
    for (std::promise<TextureImage>& p : promises_) futures_.push_back(p.get_future().share());
    // hardware_concurrency may return 0, which counts as 2 here and gives one worker. Four cores
    // give three workers, eight give the cap of four.
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 2u);
    const unsigned workers = std::min(cores - 1, 4u);
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
  }

  // Blocks until the image's worker has delivered it. The reference stays valid as long as
  // futures_ holds the shared state.
  const TextureImage& Get(std::size_t index) const { return futures_[index].get(); }

 private:
  void Work() {
    // The atomic increment hands each index to exactly one worker, so no promise is set twice.
    for (std::size_t i = next_++; i < promises_.size(); i = next_++) {
      TextureImage image;
      // This has to be Draw: once ready_ is set, Get would wait for the very promise this worker
      // has yet to fulfil.
      library_.Draw(library_.names_[i], image);
      promises_[i].set_value(std::move(image));
    }
  }

  const TextureLibrary& library_;
  std::vector<std::promise<TextureImage>> promises_;
  std::vector<std::shared_future<TextureImage>> futures_;
  std::atomic<std::size_t> next_{0};
  std::vector<std::jthread> workers_;  // last: joined before the promises go
};

TextureLibrary::TextureLibrary() {
  Add("white", &White, TextureWrap::Repeat);
  Add("sparkle", &Sparkle);
  Add("soft_circle", &SoftCircle);
}

// Defined here because destroying prepared_ needs the complete Prepared type.
TextureLibrary::~TextureLibrary() = default;

void TextureLibrary::Insert(std::string name, Entry entry) {
  if (name.empty()) throw std::logic_error("a texture needs a name");
  if (ready_.load(std::memory_order_acquire))
    throw std::logic_error("texture \"" + name + "\" is registered after the textures were prepared");
  if (index_.count(name)) throw std::logic_error("texture \"" + name + "\" is registered twice");
  // The index is the size before the push, which keeps names_, entries_ and index_ in step. The
  // name is copied here, before the next line moves it away.
  index_.emplace(name, names_.size());
  names_.push_back(std::move(name));
  entries_.push_back(std::move(entry));
}

void TextureLibrary::Add(std::string name, TexturePainter paint, TextureWrap wrap) {
  // A null painter in an Entry means "use pixels", so one passed in by mistake must not get that
  // far.
  if (!paint) throw std::logic_error("texture \"" + name + "\" has no painter");
  Insert(std::move(name), Entry{paint, {}, wrap});
}

void TextureLibrary::Add(std::string name, TextureImage pixels, TextureWrap wrap) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4)
    throw std::logic_error("texture \"" + name + "\": its pixels do not match its size");
  Insert(std::move(name), Entry{nullptr, std::move(pixels), wrap});
}

// An unknown name yields names_.size(), one past the last valid index; callers test against that.
std::size_t TextureLibrary::IndexOf(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? names_.size() : it->second;
}

const TextureLibrary::Entry* TextureLibrary::Find(std::string_view name) const {
  const std::size_t i = IndexOf(name);
  return i < entries_.size() ? &entries_[i] : nullptr;
}

bool TextureLibrary::Has(std::string_view name) const { return Find(name) != nullptr; }

TextureWrap TextureLibrary::Wrap(std::string_view name) const {
  const Entry* entry = Find(name);
  return entry ? entry->wrap : TextureWrap::Clamp;
}

void TextureLibrary::Prepare() {
  std::call_once(prepareOnce_, [this] {
    prepared_ = std::make_unique<Prepared>(*this);
    // Published only after the constructor finishes; the release pairs with the acquire in Get, so
    // a reader that sees the pointer also sees the futures.
    ready_.store(prepared_.get(), std::memory_order_release);
  });
}

bool TextureLibrary::Draw(std::string_view name, TextureImage& out) const {
  out = {};
  const Entry* entry = Find(name);
  if (!entry) return false;
  out = entry->paint ? entry->paint() : entry->pixels;
  return true;
}

bool TextureLibrary::Get(std::string_view name, TextureImage& out) const {
  if (const Prepared* prepared = ready_.load(std::memory_order_acquire)) {
    const std::size_t i = IndexOf(name);
    if (i < names_.size()) {
      out = prepared->Get(i);
      return true;
    }
    out = {};
    return false;
  }
  return Draw(name, out);
}

}  // namespace jp
