// Text layout and the texture cache behind every Text, Button label and InputField.
#include "front/text.h"

#include <algorithm>
#include <atomic>

#include "engine/log.h"

namespace vz::front {
namespace {

// Turns UTF-8 strings into cached white textures, keyed by text, size, wrap, alignment and fit. A
// request goes through Get to Lookup, which on a miss calls Render; there LayOut bounds the input,
// sanitises it, wraps it and shortens lines with an ellipsis before the glyphs are drawn. Open
// must succeed before Get returns anything but the empty texture, and EndFrame drops entries that
// went unused. A caller may hold a slot pointing straight at an entry; the generation number tells
// when that pointer is stale, so whatever erases entries must call Invalidate.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one code point at s[i]; returns its length, or 0 for a malformed sequence
// (overlong forms, surrogates and values past U+10FFFF are malformed too).
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t len;
  uint32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Checked before the continuation bytes are read, so a sequence cut off by the end of the string
  // never reads past it.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 80 A6 starts as 0x2, becomes 0x80, then 0x2026.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // min is the smallest value that needs this length, so C0 80, which decodes to 0, is refused as
  // overlong.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool IsSpace(char c) {
  return c == ' ';
}

constexpr int kFallbackOutput = 4096;  // pixels, when the renderer cannot say its size

bool IsLead(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

size_t CodePoints(std::string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), IsLead));
}

// The byte offset after the first `n` code points (the whole string when it has fewer).
size_t EndOfFirst(std::string_view s, size_t n) {
  // The scan stops at the lead byte after the n-th, so a multi-byte character is never split: for
  // "aé b" and n = 2 it passes 'a' and both bytes of 'é' and returns 3.
  size_t i = 0;
  for (; i < s.size(); ++i)
    if (IsLead(s[i]) && n-- == 0) break;
  return i;
}

// The byte offset where the last `n` code points start (0 when it has fewer).
size_t StartOfLast(std::string_view s, size_t n) {
  // Zero must be handled apart, because the pre-decrement below would wrap it round to a huge
  // count.
  if (n == 0) return s.size();
  for (size_t i = s.size(); i-- > 0;)
    if (IsLead(s[i]) && --n == 0) return i;
  return 0;
}

int LineWidth(TTF_Font* font, std::string_view s) {
  if (s.empty()) return 0;
  const std::string z(s);  // the font wants a terminated string
  int w = 0, h = 0;
  TTF_SizeUTF8(font, z.c_str(), &w, &h);
  return w;
}

// The byte length of the longest prefix of `s` (whole code points, at least one) no wider
// than `width`, looking at `maxCodePoints` at most.
size_t FitPrefix(TTF_Font* font, std::string_view s, int width, size_t maxCodePoints) {
  // Only the head is copied and measured, which keeps the cost bounded however long the string is.
  const std::string head(s.substr(0, EndOfFirst(s, maxCodePoints)));
  int extent = 0, count = 0;
  TTF_MeasureUTF8(font, head.c_str(), std::max(1, width), &extent, &count);
  size_t end = EndOfFirst(head, static_cast<size_t>(std::max(0, count)));
  // The count is of glyphs; make sure of the width by whole code points.
  while (end > 0 && LineWidth(font, std::string_view(head).substr(0, end)) > width)
    end = StartOfLast(std::string_view(head).substr(0, end), 1);
  // At least one code point is returned for non-empty input even when it is too wide. The breaking
  // loop in Wrap needs this to make progress; Ellipsize measures the result again for the same
  // reason.
  if (end == 0) end = EndOfFirst(head, 1);
  return end;
}

}  // namespace

// Returns valid UTF-8 as long as the replacement is a valid code point. A null hasGlyph accepts
// every printable code point. The replacement itself is not tested for a glyph, so the caller has
// to pick one the font can draw.
std::string SanitizeUtf8(std::string_view in, bool (*hasGlyph)(void*, uint32_t), void* ctx,
                         uint32_t replacement) {
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    uint32_t cp = 0;
    size_t len = DecodeUtf8(in, i, cp);
    if (len == 0) {
      AppendUtf8(out, replacement);
      // The offending byte is always consumed, so the loop advances even on a stray continuation
      // byte. E2 80 followed by 'a' gives one replacement and then 'a'.
      ++i;
      // Skip the rest of a broken sequence so one bad character gives one replacement.
      while (i < in.size() && (static_cast<unsigned char>(in[i]) & 0xC0) == 0x80) ++i;
      continue;
    }
    i += len;
    if (cp == '\n') {
      out += '\n';
    } else if (cp == '\t') {
      out += ' ';
    } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
      continue;  // control characters draw nothing
    } else if (cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D) {
      continue;  // emoji presentation selectors and joiners: the base already got a glyph
    } else if (hasGlyph && !hasGlyph(ctx, cp)) {
      AppendUtf8(out, replacement);
    } else {
      AppendUtf8(out, cp);
    }
  }
  return out;
}

TextCache::~TextCache() {
  Close();
}

bool TextCache::Open(SDL_Renderer* renderer, std::string fontPath) {
  // Opening again starts from nothing: old textures belong to the old renderer and old fonts to
  // the old path.
  Close();
  renderer_ = renderer;
  fontPath_ = std::move(fontPath);
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Debug::LogError(std::string("front: TTF_Init failed: ") + TTF_GetError());
    return false;
  }
  TTF_Font* probe = TTF_OpenFont(fontPath_.c_str(), 16);
  if (!probe) {
    Debug::LogError("front: cannot open font " + fontPath_ + ": " + TTF_GetError() +
                    "; texts will not be drawn");
    return false;
  }
  // The probe is kept as the size 16 font, so it is closed with the others.
  fonts_[16] = probe;
  fontOk_ = true;
  return true;
}

void TextCache::Invalidate() {
  // Shared by every cache, so a slot filled by one cache never matches another.
  static std::atomic<uint64_t> next{1};
  // The counter starts at 1, so 0 is never handed out and can stand for a cache that has no number
  // yet.
  generation_ = next.fetch_add(1, std::memory_order_relaxed);
}

// Must run while the renderer still exists, since the textures belong to it. Safe to repeat: the
// containers are left empty and the pointers cleared.
void TextCache::Close() {
  for (auto& [key, e] : entries_)
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
  entries_.clear();
  // Slots still hold pointers to the entries just erased; the new number keeps them from being
  // followed.
  Invalidate();
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  fontOk_ = false;
  renderer_ = nullptr;
}

// The fit limits are left out, so keys differing only in those collide and are separated by
// comparison. Equal keys must still hash equal, so a field may be mixed in here only if equality
// compares it too.
size_t TextCache::Hash::operator()(const KeyView& k) const noexcept {
  size_t h = std::hash<std::string_view>{}(k.text);
  h ^= static_cast<size_t>(k.size) * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<size_t>(k.wrap) << 20) + static_cast<size_t>(k.align) * 0xC2B2AE3Dull;
  return h;
}

TTF_Font* TextCache::Font(int pixelSize) {
  if (!fontOk_) return nullptr;
  // Clamped before the lookup, so requests for 600 and 512 share one open font.
  pixelSize = std::clamp(pixelSize, 4, 512);
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!f) {
    Debug::LogError("front: cannot open font " + fontPath_ + " at size " +
                    std::to_string(pixelSize) + ": " + TTF_GetError());
    return nullptr;
  }
  fonts_[pixelSize] = f;
  return f;
}

int TextCache::lineHeight(int pixelSize) {
  TTF_Font* f = Font(pixelSize);
  // Without a font the pixel size stands in, so callers still get a usable line height.
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

std::pair<const TextCache::Key, TextCache::Entry>& TextCache::Lookup(std::string_view text,
                                                                    int pixelSize, int wrapWidth,
                                                                    TextAlign align, TextFit fit) {
  const KeyView view{text,         pixelSize,     wrapWidth,  static_cast<int>(align),
                     fit.maxWidth, fit.maxHeight, fit.keepEnd};
  // Searching with a view means a hit copies no text; the owning Key is built only on a miss.
  auto it = entries_.find(view);
  if (it == entries_.end()) {
    Entry e;
    // The result is stored even when Render produced no texture, so a failing text is not rendered
    // again each frame. The entry owns the texture from here on.
    e.tex = Render(text, pixelSize, wrapWidth, align, fit);
    it = entries_
             .emplace(Key{std::string(text), pixelSize, wrapWidth, static_cast<int>(align),
                          fit.maxWidth, fit.maxHeight, fit.keepEnd},
                      e)
             .first;
  }
  it->second.lastUsed = frame_;
  return *it;
}

const TextTexture& TextCache::Get(std::string_view text, int pixelSize, int wrapWidth,
                                  TextAlign align, TextFit fit) {
  if (!fontOk_ || !renderer_ || text.empty()) return empty_;
  // Negative limits mean the same as 0, no limit; folding them together avoids duplicate entries
  // for one picture.
  if (wrapWidth < 0) wrapWidth = 0;
  fit.maxWidth = std::max(0, fit.maxWidth);
  fit.maxHeight = std::max(0, fit.maxHeight);
  return Lookup(text, pixelSize, wrapWidth, align, fit).second.tex;
}

const TextTexture& TextCache::Get(std::string_view text, int pixelSize, int wrapWidth,
                                  TextAlign align, TextFit fit, TextSlot& slot) {
  if (!fontOk_ || !renderer_ || text.empty()) return empty_;
  if (wrapWidth < 0) wrapWidth = 0;
  fit.maxWidth = std::max(0, fit.maxWidth);
  fit.maxHeight = std::max(0, fit.maxHeight);
  if (generation_ == 0) Invalidate();
  using Node = std::pair<const Key, Entry>;
  // The generation has to be compared before the pointer is followed, because the entry may have
  // been erased since the slot was filled.
  if (slot.entry && slot.generation == generation_) {
    auto* node = static_cast<Node*>(const_cast<void*>(slot.entry));
    const KeyView view{text,         pixelSize,     wrapWidth,  static_cast<int>(align),
                       fit.maxWidth, fit.maxHeight, fit.keepEnd};
    // A live entry may still be the wrong one: the caller's text, size or limits can have changed
    // since the last call.
    if (Eq{}(view, node->first)) {
      node->second.lastUsed = frame_;
      return node->second.tex;
    }
  }
  Node& node = Lookup(text, pixelSize, wrapWidth, align, fit);
  // Insertion does not change the generation, so this relies on the map keeping its entries at
  // fixed addresses as it grows.
  slot = {&node, generation_};
  return node.second.tex;
}

// Call once per frame, after drawing, since references returned by Get may die here. With
// keepFrames = 60, an entry last used in frame 10 survives the sweep at 60 (age 50) and goes at 90
// (age 80).
void TextCache::EndFrame(int keepFrames) {
  ++frame_;
  // Sweep only now and then: a full pass every frame would cost more than it saves.
  if (frame_ % 30 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
      if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
      it = entries_.erase(it);
      Invalidate();
    } else {
      ++it;
    }
  }
}

// Splits at newlines, then wraps each paragraph. Empty text gives one empty line, and "a\n" gives
// "a" and an empty line. Without keepEnd it stops once there is one line more than maxLines, which
// is how LayOut learns that text overflowed; with keepEnd every line is produced, because the last
// ones are wanted.
std::vector<TextCache::Line> TextCache::Wrap(TTF_Font* font, std::string_view text, int wrapWidth,
                                             size_t maxLines, size_t maxCodePoints, bool keepEnd) {
  std::vector<Line> lines;
  // Past maxLines only the end is wanted, and only when keeping the end.
  const auto enough = [&] { return !keepEnd && lines.size() > maxLines; };
  size_t start = 0;
  while (start <= text.size() && !enough()) {
    const size_t nl = text.find('\n', start);
    const std::string_view para =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    const size_t points = CodePoints(para);
    // The count is tested first so that an overlong paragraph is never measured whole. A wrapWidth
    // of 0 keeps each paragraph on one line, cut to maxCodePoints if need be.
    if (wrapWidth <= 0 || (points <= maxCodePoints && LineWidth(font, para) <= wrapWidth)) {
      Line l;
      if (points > maxCodePoints) {
        l.text = keepEnd ? para.substr(StartOfLast(para, maxCodePoints))
                         : para.substr(0, EndOfFirst(para, maxCodePoints));
        l.cut = true;
      } else {
        l.text = para;
      }
      lines.push_back(std::move(l));
    } else {
      // Greedy by words; a word wider than the line is broken between code points.
      std::string line;
      size_t i = 0;
      while (i < para.size() && !enough()) {
        size_t j = i;
        while (j < para.size() && IsSpace(para[j])) ++j;
        while (j < para.size() && !IsSpace(para[j])) ++j;
        // A word carries the spaces before it, so "a  b" splits into "a" and "  b" and joining the
        // pieces restores the spacing. The spaces are dropped only when the word starts a new line
        // after a break.
        const std::string_view word = para.substr(i, j - i);
        std::string candidate = line;
        candidate += word;
        if (line.empty() || LineWidth(font, candidate) <= wrapWidth) {
          line = std::move(candidate);
        } else {
          lines.push_back({line});
          size_t k = 0;
          while (k < word.size() && IsSpace(word[k])) ++k;
          line = word.substr(k);
        }
        // A single code point wider than the line is left alone, otherwise this would never end.
        // The last piece stays in line, so the next word can follow it.
        while (!enough() && CodePoints(line) > 1 &&
               (CodePoints(line) > maxCodePoints || LineWidth(font, line) > wrapWidth)) {
          const size_t cut = FitPrefix(font, line, wrapWidth, maxCodePoints);
          lines.push_back({line.substr(0, cut)});
          line.erase(0, cut);
        }
        i = j;
      }
      if (!enough()) lines.push_back({std::move(line)});
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

void TextCache::Ellipsize(TTF_Font* font, Line& line, int maxWidth, bool keepEnd) {
  std::string& t = line.text;
  // A cut line gets its ellipsis even if it fits, to show that text is missing.
  if (!line.cut && CodePoints(t) <= 2 * static_cast<size_t>(maxWidth) + 8 &&
      LineWidth(font, t) <= maxWidth)
    return;
  const std::string ellipsis = TTF_GlyphIsProvided32(font, 0x2026) ? "\xE2\x80\xA6" : "...";
  const int room = maxWidth - LineWidth(font, ellipsis);
  if (room < 0) {
    t.clear();  // not even the ellipsis fits
    return;
  }
  if (!keepEnd) {
    size_t end = FitPrefix(font, t, room, 2 * static_cast<size_t>(room) + 8);
    // FitPrefix may return one code point that is too wide; then the ellipsis stands alone.
    if (LineWidth(font, std::string_view(t).substr(0, end)) > room) end = 0;
    t.erase(end);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    t += ellipsis;
    return;
  }
  // The shortest tail that fits, found by halving over code point starts.
  std::vector<size_t> starts;
  for (size_t i = 0; i < t.size(); ++i)
    if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) starts.push_back(i);
  // Tails narrow as the start moves right, so this finds the first start that fits, which keeps
  // the longest tail. With five equal characters and room for two, mid goes 2 (too wide), 4
  // (fits), 3 (fits), and the tail starts at 3.
  size_t lo = 0, hi = starts.size();  // hi: the empty tail, which always fits
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (LineWidth(font, std::string_view(t).substr(starts[mid])) <= room)
      hi = mid;
    else
      lo = mid + 1;
  }
  std::string tail = hi < starts.size() ? t.substr(starts[hi]) : std::string();
  while (!tail.empty() && tail.front() == ' ') tail.erase(0, 1);
  t = ellipsis + tail;
}

std::vector<TextCache::Line> TextCache::LayOut(TTF_Font* font, std::string_view raw, int wrapWidth,
                                               TextFit fit, int& outW) {
  // Nothing is laid out larger than what the renderer shows.
  int outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0)
    outW = outH = kFallbackOutput;
  const int skip = std::max(1, TTF_FontLineSkip(font));
  const int maxW = fit.maxWidth > 0 ? std::min(fit.maxWidth, outW) : outW;
  if (wrapWidth > maxW) wrapWidth = maxW;
  int height = outH;
  // A third of a line of slack lets a slightly short box keep its last line: 55 pixels with a skip
  // of 20 become 61 and hold three lines instead of two.
  if (fit.maxHeight > 0) height = std::min(height, fit.maxHeight + skip / 3);
  const size_t maxLines = static_cast<size_t>(std::max(1, height / skip));
  // No line shows more than about a code point per pixel: what lies past that many is never
  // looked at, so a text of any length lays out in a time bounded by its box.
  const size_t perLine = 2 * static_cast<size_t>(maxW) + 8;
  // One line beyond the limit is kept so Wrap can still detect overflow. For maxW = 300 and three
  // lines, that is 608 * 4 = 2432 code points.
  const size_t budget = perLine * (maxLines + 1);
  std::string_view bounded = raw;
  if (fit.keepEnd)
    bounded = bounded.substr(StartOfLast(bounded, budget));
  else
    bounded = bounded.substr(0, EndOfFirst(bounded, budget));
  // Compared before sanitising, which can itself change the length without dropping visible text.
  const bool dropped = bounded.size() < raw.size();
  const uint32_t replacement = TTF_GlyphIsProvided32(font, 0xFFFD) ? 0xFFFD : '?';
  const std::string text = SanitizeUtf8(
      bounded,
      [](void* f, uint32_t cp) {
        return TTF_GlyphIsProvided32(static_cast<TTF_Font*>(f), cp) != 0;
      },
      font, replacement);
  std::vector<Line> lines = Wrap(font, text, wrapWidth, maxLines, perLine, fit.keepEnd);
  if (lines.size() > maxLines) {
    if (fit.keepEnd)
      lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(maxLines));
    else
      lines.resize(maxLines);
    (fit.keepEnd ? lines.front() : lines.back()).cut = true;
  }
  if (dropped && !lines.empty()) (fit.keepEnd ? lines.front() : lines.back()).cut = true;
  for (Line& l : lines) {
    // Trailing spaces do not count for alignment.
    while (!l.text.empty() && l.text.back() == ' ') l.text.pop_back();
    // A blank line stays blank unless it is marked as cut, in which case it shows just the
    // ellipsis.
    if (!l.text.empty() || l.cut) Ellipsize(font, l, maxW, fit.keepEnd);
  }
  return lines;
}

std::vector<std::string> TextCache::Layout(std::string_view text, int pixelSize, int wrapWidth,
                                           TextFit fit) {
  std::vector<std::string> out;
  TTF_Font* font = renderer_ ? Font(pixelSize) : nullptr;
  if (!font) return out;
  int outW = 0;
  // Uses the same layout as Render, so these are the lines a texture would show; nothing is
  // cached.
  for (Line& l : LayOut(font, text, std::max(0, wrapWidth), fit, outW))
    out.push_back(std::move(l.text));
  return out;
}

// Measures the text as given, as one line, without sanitising, wrapping or shortening.
int TextCache::Width(int pixelSize, std::string_view text) {
  TTF_Font* f = Font(pixelSize);
  return f ? LineWidth(f, text) : 0;
}

TextTexture TextCache::Render(std::string_view raw, int pixelSize, int wrapWidth, TextAlign align,
                              TextFit fit) {
  ++renders_;
  TTF_Font* font = Font(pixelSize);
  if (!font) return {};
  int outW = 0;
  const std::vector<Line> lines = LayOut(font, raw, wrapWidth, fit, outW);
  const int skip = std::max(1, TTF_FontLineSkip(font));
  std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
  int w = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i].text;
    if (l.empty()) continue;
    // Drawn in white because the key holds no colour; one texture can then be tinted for every
    // use.
    rendered[i] = TTF_RenderUTF8_Blended(font, l.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered[i]) w = std::max(w, rendered[i]->w);
  }
  w = std::min(w, outW);  // a glyph's overhang past its advance stays inside too
  // Empty lines count too, so blank lines keep their height.
  const int h = skip * static_cast<int>(lines.size());
  TextTexture out;
  if (w > 0 && h > 0) {
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (all) {
      // Transparent white rather than black, so that filtering at glyph edges does not mix in a
      // dark fringe.
      SDL_FillRect(all, nullptr, SDL_MapRGBA(all->format, 255, 255, 255, 0));
      for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        // Copies pixels with their alpha as it is, rather than blending them into the transparent
        // sheet.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        // For a 60 pixel line in a 100 pixel sheet, x is 0, 20 or 40.
        int x = align == TextAlign::Left     ? 0
                : align == TextAlign::Center ? (w - s->w) / 2
                                             : w - s->w;
        SDL_Rect dst{x, static_cast<int>(i) * skip, s->w, s->h};
        SDL_BlitSurface(s, nullptr, all, &dst);
      }
      out.texture = SDL_CreateTextureFromSurface(renderer_, all);
      if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        out.w = w;
        out.h = h;
      }
      SDL_FreeSurface(all);
    }
  } else {
    // Nothing to draw, but the height is still reported so blank text takes up its lines.
    out.h = h;
  }
  for (SDL_Surface* s : rendered)
    if (s) SDL_FreeSurface(s);
  return out;
}

}  // namespace vz::front
