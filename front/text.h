// Text for the window: DejaVu Sans through SDL2_ttf, laid out (wrapped, aligned) into one
// texture per distinct text and kept in a cache, so a steady frame renders nothing and
// allocates nothing. Textures are rendered white; callers tint them with colour/alpha mod.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vz::front {

enum class TextAlign { Left, Center, Right };

// UTF-8 made safe for the font: malformed sequences and code points the font lacks
// (emoji and the like) become the replacement glyph, control characters other than
// newline are dropped, tabs become spaces. `hasGlyph` is asked for each code point.
std::string SanitizeUtf8(std::string_view in, bool (*hasGlyph)(void* ctx, uint32_t cp), void* ctx,
                         uint32_t replacement = 0xFFFD);

struct TextTexture {
  SDL_Texture* texture = nullptr;  // null for text that draws nothing (empty, all spaces)
  int w = 0, h = 0;                // pixels
};

class TextCache {
 public:
  TextCache() = default;
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  // False (with a log line) when the font cannot be opened; Get then returns empty textures.
  bool Open(SDL_Renderer* renderer, std::string fontPath);
  void Close();

  // Lays `text` out in lines no wider than `wrapWidth` pixels (<= 0: no wrapping) at
  // `pixelSize`, each line aligned within the widest line.
  const TextTexture& Get(std::string_view text, int pixelSize, int wrapWidth, TextAlign align);

  // Drops textures not asked for in the last `keepFrames` frames.
  void EndFrame(int keepFrames = 120);

  uint64_t renderCount() const { return renders_; }
  size_t size() const { return entries_.size(); }
  int lineHeight(int pixelSize);

 private:
  struct Key {
    std::string text;
    int size, wrap, align;
    bool operator==(const Key&) const = default;
  };
  struct KeyView {
    std::string_view text;
    int size, wrap, align;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const noexcept;
    size_t operator()(const Key& k) const noexcept {
      return (*this)(KeyView{k.text, k.size, k.wrap, k.align});
    }
  };
  struct Eq {
    using is_transparent = void;
    bool operator()(const Key& a, const Key& b) const { return a == b; }
    bool operator()(const KeyView& a, const Key& b) const {
      return a.size == b.size && a.wrap == b.wrap && a.align == b.align && a.text == b.text;
    }
    bool operator()(const Key& a, const KeyView& b) const { return (*this)(b, a); }
  };
  struct Entry {
    TextTexture tex;
    uint64_t lastUsed = 0;
  };

  TTF_Font* Font(int pixelSize);
  TextTexture Render(std::string_view text, int pixelSize, int wrapWidth, TextAlign align);
  std::vector<std::string> Wrap(TTF_Font* font, const std::string& text, int wrapWidth);

  SDL_Renderer* renderer_ = nullptr;
  std::string fontPath_;
  bool fontOk_ = false;
  std::unordered_map<int, TTF_Font*> fonts_;
  std::unordered_map<Key, Entry, Hash, Eq> entries_;
  uint64_t frame_ = 0;
  uint64_t renders_ = 0;
  TextTexture empty_;
};

}  // namespace vz::front
