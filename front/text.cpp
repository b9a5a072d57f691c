// Text layout and the texture cache behind every Text, Button label and InputField.
#include "front/text.h"

#include <algorithm>

#include "engine/log.h"

namespace vz::front {
namespace {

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
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool IsSpace(char c) {
  return c == ' ';
}

}  // namespace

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
  fonts_[16] = probe;
  fontOk_ = true;
  return true;
}

void TextCache::Close() {
  for (auto& [key, e] : entries_)
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
  entries_.clear();
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  fontOk_ = false;
  renderer_ = nullptr;
}

size_t TextCache::Hash::operator()(const KeyView& k) const noexcept {
  size_t h = std::hash<std::string_view>{}(k.text);
  h ^= static_cast<size_t>(k.size) * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<size_t>(k.wrap) << 20) + static_cast<size_t>(k.align) * 0xC2B2AE3Dull;
  return h;
}

TTF_Font* TextCache::Font(int pixelSize) {
  if (!fontOk_) return nullptr;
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
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

const TextTexture& TextCache::Get(std::string_view text, int pixelSize, int wrapWidth,
                                  TextAlign align) {
  if (!fontOk_ || !renderer_ || text.empty()) return empty_;
  if (wrapWidth < 0) wrapWidth = 0;
  const KeyView view{text, pixelSize, wrapWidth, static_cast<int>(align)};
  auto it = entries_.find(view);
  if (it == entries_.end()) {
    Entry e;
    e.tex = Render(text, pixelSize, wrapWidth, align);
    it = entries_.emplace(Key{std::string(text), pixelSize, wrapWidth, static_cast<int>(align)}, e)
             .first;
  }
  it->second.lastUsed = frame_;
  return it->second.tex;
}

void TextCache::EndFrame(int keepFrames) {
  ++frame_;
  // Sweep only now and then: a full pass every frame would cost more than it saves.
  if (frame_ % 30 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
      if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<std::string> TextCache::Wrap(TTF_Font* font, const std::string& text, int wrapWidth) {
  std::vector<std::string> lines;
  const auto width = [&](const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
  };
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (wrapWidth <= 0 || width(para) <= wrapWidth) {
      lines.push_back(std::move(para));
    } else {
      // Greedy by words; a word wider than the line is broken between code points.
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        size_t j = i;
        while (j < para.size() && IsSpace(para[j])) ++j;
        while (j < para.size() && !IsSpace(para[j])) ++j;
        std::string word = para.substr(i, j - i);
        std::string candidate = line + word;
        if (line.empty() || width(candidate) <= wrapWidth) {
          line = std::move(candidate);
        } else {
          lines.push_back(line);
          size_t k = 0;
          while (k < word.size() && IsSpace(word[k])) ++k;
          line = word.substr(k);
        }
        while (width(line) > wrapWidth && line.size() > 1) {
          // Longest prefix (at a code point boundary) that fits.
          size_t cut = 0, next = 0;
          while (next < line.size()) {
            size_t n = next + 1;
            while (n < line.size() && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80) ++n;
            if (width(line.substr(0, n)) > wrapWidth) break;
            next = n;
            cut = n;
          }
          if (cut == 0) {
            cut = 1;
            while (cut < line.size() && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
              ++cut;
          }
          lines.push_back(line.substr(0, cut));
          line = line.substr(cut);
        }
        i = j;
      }
      lines.push_back(std::move(line));
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

TextTexture TextCache::Render(std::string_view raw, int pixelSize, int wrapWidth, TextAlign align) {
  ++renders_;
  TTF_Font* font = Font(pixelSize);
  if (!font) return {};
  const uint32_t replacement = TTF_GlyphIsProvided32(font, 0xFFFD) ? 0xFFFD : '?';
  const std::string text = SanitizeUtf8(
      raw,
      [](void* f, uint32_t cp) {
        return TTF_GlyphIsProvided32(static_cast<TTF_Font*>(f), cp) != 0;
      },
      font, replacement);
  std::vector<std::string> lines = Wrap(font, text, wrapWidth);
  const int skip = TTF_FontLineSkip(font);
  std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
  int w = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Trailing spaces do not count for alignment.
    std::string& l = lines[i];
    while (!l.empty() && l.back() == ' ') l.pop_back();
    if (l.empty()) continue;
    rendered[i] = TTF_RenderUTF8_Blended(font, l.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered[i]) w = std::max(w, rendered[i]->w);
  }
  const int h = skip * static_cast<int>(lines.size());
  TextTexture out;
  if (w > 0 && h > 0) {
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (all) {
      SDL_FillRect(all, nullptr, SDL_MapRGBA(all->format, 255, 255, 255, 0));
      for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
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
    out.h = h;
  }
  for (SDL_Surface* s : rendered)
    if (s) SDL_FreeSurface(s);
  return out;
}

}  // namespace vz::front
