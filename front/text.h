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

// How a text must fit its box. A line wider than `maxWidth` (and any line, however long,
// wider than the renderer's output) is cut and ends in an ellipsis; so do lines past the
// output's height. `keepEnd`: the cut keeps the end and the ellipsis leads (an input field,
// whose caret is at the end).
struct TextFit {
  int maxWidth = 0;  // pixels; <= 0: the output's width
  bool keepEnd = false;
  // Pixels; > 0: only the lines that (two thirds of a line at least) fit, the last one cut.
  int maxHeight = 0;
};

struct TextTexture {
  SDL_Texture* texture = nullptr;  // null for text that draws nothing (empty, all spaces)
  int w = 0, h = 0;                // pixels
};

class TextCache;
// Where a text was last found, so a caller asking for the same text again (as every frame
// does) is answered without hashing it. Checked in full each time; any cache's clean-up makes
// every slot look again.
struct TextSlot {
  const void* entry = nullptr;
  uint64_t generation = 0;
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
  // `pixelSize`, each line aligned within the widest line. The texture is never larger than
  // the renderer's output, however long the text.
  const TextTexture& Get(std::string_view text, int pixelSize, int wrapWidth, TextAlign align,
                         TextFit fit = {});
  // The same, first trying where `slot` last found a text (and remembering where this one is).
  const TextTexture& Get(std::string_view text, int pixelSize, int wrapWidth, TextAlign align,
                         TextFit fit, TextSlot& slot);

  // Drops textures not asked for in the last `keepFrames` frames.
  void EndFrame(int keepFrames = 120);

  // The lines Get would draw, after wrapping and cutting.
  std::vector<std::string> Layout(std::string_view text, int pixelSize, int wrapWidth,
                                  TextFit fit = {});
  int Width(int pixelSize, std::string_view text);  // pixels, on one line

  uint64_t renderCount() const { return renders_; }
  size_t size() const { return entries_.size(); }
  int lineHeight(int pixelSize);

 private:
  struct Key {
    std::string text;
    int size, wrap, align, maxWidth, maxHeight;
    bool keepEnd;
    bool operator==(const Key&) const = default;
  };
  struct KeyView {
    std::string_view text;
    int size, wrap, align, maxWidth, maxHeight;
    bool keepEnd;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const noexcept;
    size_t operator()(const Key& k) const noexcept {
      return (*this)(KeyView{k.text, k.size, k.wrap, k.align, k.maxWidth, k.maxHeight, k.keepEnd});
    }
  };
  struct Eq {
    using is_transparent = void;
    bool operator()(const Key& a, const Key& b) const { return a == b; }
    bool operator()(const KeyView& a, const Key& b) const {
      return a.size == b.size && a.wrap == b.wrap && a.align == b.align &&
             a.maxWidth == b.maxWidth && a.maxHeight == b.maxHeight && a.keepEnd == b.keepEnd &&
             a.text == b.text;
    }
    bool operator()(const Key& a, const KeyView& b) const { return (*this)(b, a); }
  };
  struct Entry {
    TextTexture tex;
    uint64_t lastUsed = 0;
  };

  struct Line {
    std::string text;
    bool cut = false;  // text followed (or, keeping the end, preceded) that was dropped
  };

  TTF_Font* Font(int pixelSize);
  TextTexture Render(std::string_view text, int pixelSize, int wrapWidth, TextAlign align,
                     TextFit fit);
  // The lines of `raw` as drawn; `outW` gets the renderer's output width.
  std::vector<Line> LayOut(TTF_Font* font, std::string_view raw, int wrapWidth, TextFit fit,
                           int& outW);
  // Lines of `text`: its paragraphs, wrapped greedily by words when wrapWidth > 0. Stops
  // once there are more than `maxLines`; a paragraph keeps at most `maxCodePoints`.
  std::vector<Line> Wrap(TTF_Font* font, std::string_view text, int wrapWidth, size_t maxLines,
                         size_t maxCodePoints, bool keepEnd);
  // Cuts `line` to `maxWidth` pixels with an ellipsis, when it is wider or `force`d.
  void Ellipsize(TTF_Font* font, Line& line, int maxWidth, bool keepEnd);

  SDL_Renderer* renderer_ = nullptr;
  std::string fontPath_;
  bool fontOk_ = false;
  std::unordered_map<int, TTF_Font*> fonts_;
  std::unordered_map<Key, Entry, Hash, Eq> entries_;
  // The entry for these (already checked) arguments, made when missing.
  std::pair<const Key, Entry>& Lookup(std::string_view text, int pixelSize, int wrapWidth,
                                      TextAlign align, TextFit fit);
  // Changes (to a value no cache had before) whenever entries may have been dropped.
  void Invalidate();
  uint64_t generation_ = 0;
  uint64_t frame_ = 0;
  uint64_t renders_ = 0;
  TextTexture empty_;
};

}  // namespace vz::front
