// The simulator's three pictures. Everything is drawn at twice the final size on a software
// renderer and scaled down once, which gives smooth lines and text without a window or a GPU.
#include "sim/plots.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string_view>
#include <system_error>

namespace vz::sim {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kSuper = 2;  // drawing scale; the saved picture is kWidth x kHeight
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDot = " \xC2\xB7 ";  // " · "

struct Rgb {
  Uint8 r, g, b;
};

// One palette for the three pictures: dark navy, light text, one bright hue per line.
namespace palette {
constexpr Rgb kBackground{15, 23, 42};
constexpr Rgb kPanel{22, 32, 56};
constexpr Rgb kPanelBand{26, 37, 64};
constexpr Rgb kGrid{46, 60, 90};
constexpr Rgb kGridMinor{31, 43, 70};
constexpr Rgb kFrame{100, 116, 150};
constexpr Rgb kText{226, 232, 240};
constexpr Rgb kTextDim{148, 163, 184};
constexpr Rgb kRoomMark{84, 98, 130};
constexpr Rgb kRoomLine{56, 189, 248};
constexpr Rgb kMarker{251, 191, 36};
constexpr Rgb kCoins{251, 191, 36};
constexpr Rgb kIncome{45, 212, 191};
constexpr auto kTrackColors = std::to_array<Rgb>({
    {96, 165, 250},   // smartphone
    {244, 114, 182},  // internet
    {250, 204, 21},   // intrattenimento
    {52, 211, 153},   // voiceover
    {248, 113, 113},  // sfida
    {167, 139, 250},  // ballo
    {34, 211, 238},   // videogiochi
    {163, 230, 53},   // fitness
    {251, 146, 60},   // cucina
});
static_assert(kTrackColors.size() == kTrackCount, "every track needs its colour");
}  // namespace palette

// Layout shared by the pictures, in final pixels.
constexpr float kPlotLeft = 112;
constexpr float kPlotRight = 1300;
constexpr float kLegendLeft = 1336;
constexpr float kTitleY = 22;
constexpr float kSubtitleY = 64;

bool Finite(double v) {
  return std::isfinite(v);
}

std::string Format(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// "950", "12.3K", "811M": a coin amount at a glance.
std::string FormatCoins(double v) {
  if (!Finite(v)) return "?";
  static constexpr const char* kSuffixes[] = {"", "K", "M", "B", "T"};
  int group = 0;
  double shown = std::fabs(v);
  if (shown >= 999.95e12) return Format("%.2e", v);
  while (shown >= 999.95 && group < 4) shown /= 1000, ++group;
  const char* sign = v < 0 ? "-" : "";
  if (group == 0) return sign + Format("%.0f", shown);
  return sign + Format(shown < 99.95 ? "%.1f" : "%.0f", shown) + kSuffixes[group];
}

// "2 h 55": hours and minutes of play.
std::string FormatPlayTime(double seconds) {
  if (!Finite(seconds) || seconds < 0) seconds = 0;
  seconds = std::min(seconds, 1e15);
  // Whole minutes gone, as the table counts them.
  const long long minutes = static_cast<long long>(seconds / 60.0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld h %02lld", minutes / 60, minutes % 60);
  return buf;
}

// The calendar day a moment falls on, counting the install day as day 1.
long long CalendarDay(double calendarSeconds) {
  if (!Finite(calendarSeconds) || calendarSeconds < 0) return 1;
  return static_cast<long long>(std::min(calendarSeconds / 86400.0, 1e15)) + 1;
}

// 1, 10, 100, 1K ... 100T, then powers of ten.
std::string FormatDecade(int exponent) {
  static constexpr const char* kSuffixes[] = {"", "K", "M", "B", "T"};
  if (exponent < 0) return Format("%g", std::pow(10.0, exponent));
  if (exponent < 15) {
    const int group = exponent / 3;
    return Format("%.0f", std::pow(10.0, exponent % 3)) + kSuffixes[group];
  }
  return "1e" + std::to_string(exponent);
}

// An axis: the range it shows and the ticks it labels.
struct Tick {
  double value;
  std::string label;  // empty for minor ticks
  bool major;
};

struct Axis {
  double lo = 0;
  double hi = 1;
  bool log = false;  // lo/hi are then decade exponents
  std::vector<Tick> ticks;

  // Where `v` falls between lo (0) and hi (1).
  double Fraction(double v) const {
    if (log) v = std::log10(std::max(v, 1.0));
    return (v - lo) / (hi - lo);
  }
};

// 1, 2 or 5 times a power of ten, near span / target.
double NiceStep(double span, int target) {
  const double raw = span / target;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  const double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
  return nice * magnitude;
}

// A linear axis from `lo` to at least `hi`, extended to the next tick. `minSpan` keeps a tiny or
// empty range readable; `minStep` keeps whole-number axes on whole numbers.
Axis LinearAxis(double lo, double hi, double minSpan, double minStep, int target) {
  Axis a;
  if (!Finite(hi) || hi < lo + minSpan) hi = lo + minSpan;
  const double step = std::max(NiceStep(hi - lo, target), minStep);
  a.lo = lo;
  a.hi = std::max(std::ceil(hi / step - 1e-9) * step, lo + step);
  const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 6);
  for (long long i = static_cast<long long>(std::ceil(a.lo / step - 1e-9));; ++i) {
    const double v = static_cast<double>(i) * step;
    if (v > a.hi + step * 1e-6) break;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    a.ticks.push_back({v, std::fabs(v) >= 1e5 ? FormatCoins(v) : buf, true});
  }
  return a;
}

// Log axis over whole decades covering [lo, hi]; values below 1 read as 1.
Axis LogAxis(double lo, double hi) {
  Axis a;
  a.log = true;
  lo = Finite(lo) ? std::max(lo, 1.0) : 1.0;
  hi = Finite(hi) ? std::max(hi, lo) : lo;
  a.lo = std::floor(std::log10(lo));
  a.hi = std::max(std::ceil(std::log10(hi) - 1e-12), a.lo + 1);
  const int decades = static_cast<int>(a.hi - a.lo);
  const int labelEvery = decades <= 12 ? 1 : decades <= 24 ? 2 : (decades + 11) / 12;
  for (int e = static_cast<int>(a.lo); e <= static_cast<int>(a.hi); ++e) {
    const bool labelled = (e - static_cast<int>(a.lo)) % labelEvery == 0;
    a.ticks.push_back({std::pow(10.0, e), labelled ? FormatDecade(e) : "", labelled});
    if (decades <= 8 && e < a.hi)
      for (int m = 2; m <= 9; ++m) a.ticks.push_back({m * std::pow(10.0, e), "", false});
  }
  return a;
}

// A plotting area and its two axes.
struct Panel {
  SDL_FRect rect;
  Axis x, y;

  SDL_FPoint At(double xv, double yv) const {
    const double fx = std::clamp(x.Fraction(xv), -0.05, 1.05);
    const double fy = std::clamp(y.Fraction(yv), -0.05, 1.05);
    return {static_cast<float>(rect.x + fx * rect.w),
            static_cast<float>(rect.y + rect.h - fy * rect.h)};
  }
};

// The drawing surface, the renderer and the two fonts, freed on every path.
class Canvas {
 public:
  Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    if (bold_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ownsTtf_) TTF_Quit();
  }

  bool Open(std::string* error) {
    if (!TTF_WasInit()) {
      if (TTF_Init() != 0)
        return Fail(error, std::string("cannot start SDL_ttf: ") + TTF_GetError());
      ownsTtf_ = true;
    }
    regular_ = TTF_OpenFont(kFontPath, 16);
    if (!regular_)
      return Fail(error, std::string("cannot open font ") + kFontPath + ": " + TTF_GetError());
    bold_ = TTF_OpenFont(kBoldFontPath, 16);
    if (!bold_)
      return Fail(error, std::string("cannot open font ") + kBoldFontPath + ": " + TTF_GetError());
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth * kSuper, kHeight * kSuper, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return Fail(error, std::string("cannot make a surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return Fail(error, std::string("cannot make a renderer: ") + SDL_GetError());
    SDL_RenderSetScale(renderer_, kSuper, kSuper);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    return true;
  }

  void Clear(Rgb c) {
    firstError_.clear();
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
  }

  void Clip(const SDL_FRect* r) {
    if (!r) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      return;
    }
    // A few pixels of slack, so a line running along an edge (a balance of 0 on the log axis)
    // shows whole.
    constexpr int kSlack = 4;
    const SDL_Rect ir{static_cast<int>(std::floor(r->x)) - kSlack,
                      static_cast<int>(std::floor(r->y)) - kSlack,
                      static_cast<int>(std::ceil(r->w)) + 2 * kSlack,
                      static_cast<int>(std::ceil(r->h)) + 2 * kSlack};
    SDL_RenderSetClipRect(renderer_, &ir);
  }

  void Fill(SDL_FRect r, Rgb c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderFillRectF(renderer_, &r);
  }

  // A polyline `width` pixels thick; square caps close the corners of step lines.
  void Line(const std::vector<SDL_FPoint>& points, float width, Rgb c) {
    if (points.size() == 1) {
      Disc(points[0], width, c);
      return;
    }
    verts_.clear();
    const SDL_Color color{c.r, c.g, c.b, 255};
    const float half = width / 2;
    for (size_t i = 1; i < points.size(); ++i) {
      const SDL_FPoint a = points[i - 1];
      const SDL_FPoint b = points[i];
      const float dx = b.x - a.x;
      const float dy = b.y - a.y;
      const float len = std::sqrt(dx * dx + dy * dy);
      if (!(len > 1e-4f)) continue;
      const float ux = dx / len * half;
      const float uy = dy / len * half;
      const SDL_FPoint p0{a.x - ux - uy, a.y - uy + ux};
      const SDL_FPoint p1{b.x + ux - uy, b.y + uy + ux};
      const SDL_FPoint p2{b.x + ux + uy, b.y + uy - ux};
      const SDL_FPoint p3{a.x - ux + uy, a.y - uy - ux};
      for (const SDL_FPoint& p : {p0, p1, p2, p0, p2, p3}) verts_.push_back({p, color, {0, 0}});
    }
    Geometry();
  }

  void Dashed(SDL_FPoint a, SDL_FPoint b, float width, float dash, Rgb c) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (!(len > dash)) return;
    for (float t = 0; t < len; t += 2 * dash) {
      const float e = std::min(t + dash, len);
      Line({{a.x + dx * t / len, a.y + dy * t / len}, {a.x + dx * e / len, a.y + dy * e / len}},
           width, c);
    }
  }

  void Disc(SDL_FPoint centre, float radius, Rgb c) {
    verts_.clear();
    const SDL_Color color{c.r, c.g, c.b, 255};
    constexpr int kSegments = 24;
    for (int i = 0; i < kSegments; ++i) {
      const float a0 = static_cast<float>(2 * std::numbers::pi * i / kSegments);
      const float a1 = static_cast<float>(2 * std::numbers::pi * (i + 1) / kSegments);
      verts_.push_back({centre, color, {0, 0}});
      verts_.push_back(
          {{centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)}, color, {0, 0}});
      verts_.push_back(
          {{centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)}, color, {0, 0}});
    }
    Geometry();
  }

  // Text anchored at (x, y): ax/ay 0 = left/top, 0.5 = centre, 1 = right/bottom. `upright`
  // turns it to read bottom to top (for the y axis title). Returns the text's width.
  float Text(const std::string& text, float x, float y, int size, bool bold, Rgb c, float ax,
             float ay, bool upright = false) {
    if (text.empty()) return 0;
    TTF_Font* font = bold ? bold_ : regular_;
    TTF_SetFontSize(font, size * kSuper);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    if (!s) {
      Note(std::string("cannot draw text \"") + text + "\": " + TTF_GetError());
      return 0;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    const float w = static_cast<float>(s->w) / kSuper;
    const float h = static_cast<float>(s->h) / kSuper;
    SDL_FreeSurface(s);
    if (!t) {
      Note(std::string("cannot draw text \"") + text + "\": " + SDL_GetError());
      return 0;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (upright) {
      // The box turns about its centre: on screen it is h wide and w tall.
      const float cx = x - (ax - 0.5f) * h;
      const float cy = y - (ay - 0.5f) * w;
      const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
      SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -90.0, nullptr, SDL_FLIP_NONE);
    } else {
      const SDL_FRect dst{x - ax * w, y - ay * h, w, h};
      SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    }
    SDL_DestroyTexture(t);
    return w;
  }

  float TextWidth(const std::string& text, int size, bool bold) {
    TTF_Font* font = bold ? bold_ : regular_;
    TTF_SetFontSize(font, size * kSuper);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w) / kSuper;
  }

  // Scales the drawing down to the final size and writes it as `path`: first under a temporary
  // name, renamed only once complete, so a failed write never leaves a broken picture behind.
  bool Save(const fs::path& path, std::string* error) {
    if (!firstError_.empty())
      return Fail(error, "cannot draw " + path.string() + ": " + firstError_);
    SDL_RenderFlush(renderer_);
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return Fail(error, "cannot write " + path.string() + ": " + SDL_GetError());
    if (SDL_SoftStretchLinear(surface_, nullptr, out, nullptr) != 0) {
      SDL_FreeSurface(out);
      return Fail(error, "cannot write " + path.string() + ": " + SDL_GetError());
    }
    fs::path tmp = path;
    tmp += ".tmp";
    errno = 0;
    const int saved = IMG_SavePNG(out, tmp.c_str());
    const int saveErrno = errno;  // SDL's message says what failed, errno says why
    SDL_FreeSurface(out);
    std::error_code ec;
    if (saved != 0) {
      std::string reason = IMG_GetError();
      if (saveErrno != 0) reason += std::string(" (") + std::strerror(saveErrno) + ")";
      fs::remove(tmp, ec);
      return Fail(error, "cannot write " + path.string() + ": " + reason);
    }
    fs::rename(tmp, path, ec);
    if (ec) {
      std::error_code ignored;
      fs::remove(tmp, ignored);
      return Fail(error, "cannot write " + path.string() + ": " + ec.message());
    }
    return true;
  }

 private:
  void Geometry() {
    if (verts_.empty()) return;
    if (SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()),
                           nullptr, 0) != 0)
      Note(std::string("cannot draw lines: ") + SDL_GetError());
  }
  void Note(const std::string& what) {
    if (firstError_.empty()) firstError_ = what;
  }
  static bool Fail(std::string* error, const std::string& what) {
    if (error) *error = "plots: " + what;
    return false;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TTF_Font* regular_ = nullptr;
  TTF_Font* bold_ = nullptr;
  bool ownsTtf_ = false;
  std::string firstError_;  // the first drawing failure, reported when the picture is saved
  std::vector<SDL_Vertex> verts_;
};

// ---- pieces every picture shares ----

void DrawHeader(Canvas& c, const Series& s, const std::string& title, const std::string& extra) {
  c.Text(title, kPlotLeft, kTitleY, 28, true, palette::kText, 0, 0);
  std::string sub = "policy " + (s.policy.empty() ? std::string("?") : s.policy);
  sub += kDot + Format("%g", Finite(s.hoursPerDay) ? s.hoursPerDay : 0.0) + " h of play a day";
  sub += kDot + std::to_string(s.days) + (s.days == 1 ? " day" : " days");
  if (!extra.empty()) sub += kDot + extra;
  c.Text(sub, kPlotLeft, kSubtitleY, 18, false, palette::kTextDim, 0, 0);
}

// Panel background, grid, frame and tick labels. Data goes on top, clipped to the panel.
// `dayBands` shades every other whole x unit (calendar days), so the nights read at once.
void DrawFrame(Canvas& c, const Panel& p, const std::string& xTitle, const std::string& yTitle,
               bool dayBands = false) {
  const SDL_FRect& r = p.rect;
  c.Fill(r, palette::kPanel);
  if (dayBands && p.x.hi - p.x.lo <= 60) {
    for (double d = std::floor(p.x.lo) + 1; d < p.x.hi; d += 2) {
      const float x0 = p.At(d, 0).x;
      const float x1 = p.At(std::min(d + 1, p.x.hi), 0).x;
      c.Fill({x0, r.y, x1 - x0, r.h}, palette::kPanelBand);
    }
  }
  for (int pass = 0; pass < 2; ++pass) {  // minor lines first, so major ones stay on top
    for (const Tick& t : p.x.ticks) {
      if (t.major != (pass == 1)) continue;
      const float x = p.At(t.value, 0).x;
      c.Fill({x - 0.5f, r.y, 1, r.h}, t.major ? palette::kGrid : palette::kGridMinor);
    }
    for (const Tick& t : p.y.ticks) {
      if (t.major != (pass == 1)) continue;
      const float y = p.At(p.x.lo, t.value).y;
      c.Fill({r.x, y - 0.5f, r.w, 1}, t.major ? palette::kGrid : palette::kGridMinor);
    }
  }
  c.Fill({r.x - 1, r.y + r.h - 1, r.w + 1, 2}, palette::kFrame);
  c.Fill({r.x - 1, r.y, 2, r.h}, palette::kFrame);
  for (const Tick& t : p.x.ticks) {
    if (t.label.empty()) continue;
    const float x = p.At(t.value, 0).x;
    c.Fill({x - 1, r.y + r.h, 2, 6}, palette::kFrame);
    c.Text(t.label, x, r.y + r.h + 9, 15, false, palette::kTextDim, 0.5f, 0);
  }
  float widest = 0;
  for (const Tick& t : p.y.ticks) {
    if (t.label.empty()) continue;
    const float y = p.At(p.x.lo, t.value).y;
    c.Fill({r.x - 7, y - 1, 6, 2}, palette::kFrame);
    widest = std::max(widest, c.Text(t.label, r.x - 11, y, 15, false, palette::kTextDim, 1, 0.5f));
  }
  c.Text(xTitle, r.x + r.w / 2, r.y + r.h + 34, 16, false, palette::kText, 0.5f, 0);
  // Just clear of the widest tick label, never off the picture.
  const float titleX = std::max(r.x - 22 - widest, 28.0f);
  c.Text(yTitle, titleX, r.y + r.h / 2, 16, false, palette::kText, 1, 0.5f, true);
}

void DrawNoData(Canvas& c, const Panel& p) {
  c.Text("no samples", p.rect.x + p.rect.w / 2, p.rect.y + p.rect.h / 2, 20, false,
         palette::kTextDim, 0.5f, 0.5f);
}

// Legend rows in the column right of the plots; returns the y below the last row.
struct LegendRow {
  std::string label;
  Rgb color;
  enum Kind { kLine, kDot, kDash } kind;
};

float DrawLegend(Canvas& c, float y, const std::string& heading,
                 const std::vector<LegendRow>& rows) {
  c.Text(heading, kLegendLeft, y, 16, true, palette::kText, 0, 0);
  y += 34;
  for (const LegendRow& row : rows) {
    const float cy = y + 10;
    switch (row.kind) {
      case LegendRow::kLine:
        c.Line({{kLegendLeft, cy}, {kLegendLeft + 30, cy}}, 3, row.color);
        break;
      case LegendRow::kDot:
        c.Disc({kLegendLeft + 15, cy}, 6, row.color);
        break;
      case LegendRow::kDash:
        c.Dashed({kLegendLeft, cy}, {kLegendLeft + 30, cy}, 2, 5, row.color);
        break;
    }
    c.Text(row.label, kLegendLeft + 42, cy, 16, false, palette::kText, 0, 0.5f);
    y += 30;
  }
  return y;
}

double PlayHours(double seconds) {
  return Finite(seconds) ? std::max(seconds, 0.0) / 3600 : 0;
}
double DayNumber(double seconds) {
  return Finite(seconds) ? std::max(seconds, 0.0) / 86400 + 1 : 1;
}

// The play-time axis every picture uses: 0 to the end of the run, at least a minute.
Axis PlayAxis(const Series& s) {
  double end = 0;
  for (const Sample& x : s.samples) end = std::max(end, PlayHours(x.playSeconds));
  for (const RoomReached& r : s.rooms) end = std::max(end, PlayHours(r.playSeconds));
  return LinearAxis(0, end, end > 0 ? 1.0 / 60 : 1, 0, 10);
}

// Keeps a point only once it moved half a pixel: a 400-hour run has far more samples than the
// plot has columns.
void AddPoint(std::vector<SDL_FPoint>& pts, SDL_FPoint p) {
  if (!pts.empty() && std::fabs(pts.back().x - p.x) < 0.5f && std::fabs(pts.back().y - p.y) < 0.5f)
    return;
  pts.push_back(p);
}

// Faint dashed verticals where a room was reached (after the first), numbered at the top.
// Numbers closer than a label's width are left out rather than drawn over each other.
void DrawRoomMarks(Canvas& c, const Panel& p, const Series& s) {
  float lastLabel = -1e9f;
  for (const RoomReached& r : s.rooms) {
    if (r.room <= 1) continue;
    const float x = p.At(PlayHours(r.playSeconds), 0).x;
    const float top = p.rect.y;
    c.Dashed({x, top + 22}, {x, top + p.rect.h}, 1.5f, 5, palette::kRoomMark);
    if (x - lastLabel < 16) continue;
    c.Text(std::to_string(r.room), x, top + 4, 14, true, palette::kTextDim, 0.5f, 0);
    lastLabel = x;
  }
}

const LegendRow kRoomMarkRow{"room reached", palette::kRoomMark, LegendRow::kDash};

// ---- rooms.png ----

struct RoomStep {
  int room;
  double playSeconds;
  double calendarSeconds;
};

// The moments the room changed: the recorded list, or the samples when it is missing.
std::vector<RoomStep> RoomSteps(const Series& s) {
  std::vector<RoomStep> steps;
  if (!s.rooms.empty()) {
    for (const RoomReached& r : s.rooms)
      steps.push_back({r.room, r.playSeconds, r.calendarSeconds});
  } else {
    for (const Sample& x : s.samples)
      if (steps.empty() || steps.back().room != x.room)
        steps.push_back({x.room, x.playSeconds, x.calendarSeconds});
  }
  return steps;
}

std::string RoomLabel(const RoomStep& r) {
  return "Room " + std::to_string(r.room) + kDot + FormatPlayTime(r.playSeconds) + kDot + "day " +
         std::to_string(CalendarDay(r.calendarSeconds));
}

// One room panel: the step line, a marker and a label at each room reached. A label sits just
// below its level to the right of its marker, where the line never goes (the next step rises
// above it), or above-left when it would run out of the panel.
void DrawRoomPanel(Canvas& c, const Panel& p, const std::vector<RoomStep>& steps, double endX,
                   bool byDay) {
  auto xOf = [&](const RoomStep& r) {
    return byDay ? DayNumber(r.calendarSeconds) : PlayHours(r.playSeconds);
  };
  std::vector<SDL_FPoint> pts;
  for (size_t i = 0; i < steps.size(); ++i) {
    const double x = xOf(steps[i]);
    if (i > 0) AddPoint(pts, p.At(x, steps[i - 1].room));
    AddPoint(pts, p.At(x, steps[i].room));
  }
  if (!steps.empty()) AddPoint(pts, p.At(std::max(endX, xOf(steps.back())), steps.back().room));
  c.Clip(&p.rect);
  c.Line(pts, 3, palette::kRoomLine);
  c.Clip(nullptr);
  for (const RoomStep& r : steps) c.Disc(p.At(xOf(r), r.room), 6, palette::kMarker);
  for (const RoomStep& r : steps) {
    const SDL_FPoint m = p.At(xOf(r), r.room);
    const std::string label = RoomLabel(r);
    const float w = c.TextWidth(label, 15, false);
    if (m.x + 10 + w <= p.rect.x + p.rect.w - 4)
      c.Text(label, m.x + 10, m.y + 7, 15, false, palette::kText, 0, 0);
    else
      c.Text(label, std::max(m.x - 10, p.rect.x + 4 + w), m.y - 7, 15, false, palette::kText, 1, 1);
  }
}

void DrawRooms(Canvas& c, const Series& s) {
  c.Clear(palette::kBackground);
  const std::vector<RoomStep> steps = RoomSteps(s);
  int top = 1;
  for (const RoomStep& r : steps) top = std::max(top, r.room);
  std::string extra;
  if (!steps.empty())
    extra = "reached room " + std::to_string(top) + " of " + std::to_string(kRoomCount) +
            " after " + FormatPlayTime(steps.back().playSeconds) + " of play";
  DrawHeader(c, s, "Rooms reached", extra);

  Axis rooms;
  rooms.lo = 0.4;
  rooms.hi = kRoomCount + 0.6;
  for (int i = 1; i <= kRoomCount; ++i) rooms.ticks.push_back({double(i), std::to_string(i), true});

  double endPlay = 0;
  double endDay = 1;
  for (const Sample& x : s.samples) {
    endPlay = std::max(endPlay, PlayHours(x.playSeconds));
    endDay = std::max(endDay, DayNumber(x.calendarSeconds));
  }
  for (const RoomStep& r : steps) endDay = std::max(endDay, DayNumber(r.calendarSeconds));

  const Panel byPlay{{kPlotLeft, 120, kPlotRight - kPlotLeft, 330}, PlayAxis(s), rooms};
  const Panel byDay{
      {kPlotLeft, 560, kPlotRight - kPlotLeft, 330}, LinearAxis(1, endDay, 1, 1, 10), rooms};
  DrawFrame(c, byPlay, "play time (h)", "room");
  DrawFrame(c, byDay, "calendar day", "room", true);
  if (steps.empty()) {
    DrawNoData(c, byPlay);
    DrawNoData(c, byDay);
  } else {
    DrawRoomPanel(c, byPlay, steps, endPlay, false);
    DrawRoomPanel(c, byDay, steps, endDay, true);
  }

  float y = DrawLegend(c, 120, "Legend",
                       {{"room", palette::kRoomLine, LegendRow::kLine},
                        {"room reached", palette::kMarker, LegendRow::kDot}});
  y += 24;
  if (!steps.empty()) c.Text("Each room", kLegendLeft, y, 16, true, palette::kText, 0, 0);
  y += 34;
  for (const RoomStep& r : steps) {
    if (y > kHeight - 40) break;
    c.Text("Room " + std::to_string(r.room), kLegendLeft, y, 15, false, palette::kText, 0, 0);
    c.Text(FormatPlayTime(r.playSeconds), kLegendLeft + 150, y, 15, false, palette::kTextDim, 1, 0);
    c.Text("day " + std::to_string(CalendarDay(r.calendarSeconds)), kLegendLeft + 240, y, 15, false,
           palette::kTextDim, 1, 0);
    y += 26;
  }
}

// ---- coins.png ----

double CoinValue(const Sample& x, bool income) {
  return income ? x.incomePerHour : static_cast<double>(x.coins);
}

void DrawCoins(Canvas& c, const Series& s) {
  c.Clear(palette::kBackground);
  std::string extra;
  if (!s.samples.empty())
    extra = "final balance " + FormatCoins(static_cast<double>(s.samples.back().coins)) + kDot +
            "income " + FormatCoins(s.samples.back().incomePerHour) + " coins/h";
  DrawHeader(c, s, "Coins and income", extra);

  double lo = INFINITY;
  double hi = 1;
  for (const Sample& x : s.samples)
    for (bool income : {false, true}) {
      const double v = CoinValue(x, income);
      if (!Finite(v)) continue;
      lo = std::min(lo, std::max(v, 1.0));
      hi = std::max(hi, v);
    }
  const Panel p{{kPlotLeft, 120, kPlotRight - kPlotLeft, 770}, PlayAxis(s), LogAxis(lo, hi)};
  DrawFrame(c, p, "play time (h)", "coins, coins per hour (log scale)");
  if (s.samples.empty()) DrawNoData(c, p);
  DrawRoomMarks(c, p, s);
  c.Clip(&p.rect);
  for (bool income : {false, true}) {
    std::vector<SDL_FPoint> pts;
    for (const Sample& x : s.samples) {
      const double v = CoinValue(x, income);
      if (Finite(v) && Finite(x.playSeconds)) AddPoint(pts, p.At(PlayHours(x.playSeconds), v));
    }
    c.Line(pts, income ? 2.5f : 3, income ? palette::kIncome : palette::kCoins);
  }
  c.Clip(nullptr);
  DrawLegend(c, 120, "Legend",
             {{"balance (coins)", palette::kCoins, LegendRow::kLine},
              {"income (coins/h)", palette::kIncome, LegendRow::kLine},
              kRoomMarkRow});
  c.Text("values below 1 drawn at 1", kLegendLeft, 260, 14, false, palette::kTextDim, 0, 0);
}

// ---- levels.png ----

void DrawLevels(Canvas& c, const Series& s) {
  c.Clear(palette::kBackground);
  DrawHeader(c, s, "Track levels", "");
  double top = 0;
  for (const Sample& x : s.samples)
    for (int32_t v : x.levels) top = std::max(top, static_cast<double>(v));
  const Panel p{
      {kPlotLeft, 120, kPlotRight - kPlotLeft, 770}, PlayAxis(s), LinearAxis(0, top, 5, 1, 10)};
  DrawFrame(c, p, "play time (h)", "level");
  if (s.samples.empty()) DrawNoData(c, p);
  DrawRoomMarks(c, p, s);
  c.Clip(&p.rect);
  std::vector<SDL_FPoint> pts;
  for (int t = kTrackCount - 1; t >= 0; --t) {  // the first tracks end up on top
    pts.clear();
    for (const Sample& x : s.samples)
      if (Finite(x.playSeconds)) AddPoint(pts, p.At(PlayHours(x.playSeconds), x.levels[t]));
    c.Line(pts, 2.5f, palette::kTrackColors[t]);
  }
  c.Clip(nullptr);
  std::vector<LegendRow> rows;
  for (int t = 0; t < kTrackCount; ++t) {
    std::string label = kTrackNames[t];
    if (!s.samples.empty()) {
      const int32_t last = s.samples.back().levels[t];
      label += "  " + (std::abs(static_cast<int64_t>(last)) >= 100000 ? FormatCoins(last)
                                                                      : std::to_string(last));
    }
    rows.push_back({label, palette::kTrackColors[t], LegendRow::kLine});
  }
  rows.push_back(kRoomMarkRow);
  DrawLegend(c, 120, "Track (final level)", rows);
}

}  // namespace

bool WritePlots(const Series& series, const std::string& dir, std::vector<std::string>* written,
                std::string* error) {
  const fs::path folder(dir);
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(folder, ec)) {
    if (error) {
      std::error_code ignored;
      const std::string why = dir.empty()                   ? "is not named"
                              : ec                          ? "cannot be read: " + ec.message()
                              : fs::exists(folder, ignored) ? "is not a folder"
                                                            : "does not exist";
      *error = "plots: folder \"" + dir + "\" " + why;
    }
    return false;
  }
  // Days on the install day's calendar: a session in the morning of day 3 is on day 3, even
  // when the install was in an afternoon.
  Series onCalendar = series;
  const double offset = Finite(series.installSecondsIntoDay) ? series.installSecondsIntoDay : 0;
  for (Sample& x : onCalendar.samples) x.calendarSeconds += offset;
  for (RoomReached& r : onCalendar.rooms) r.calendarSeconds += offset;
  Canvas canvas;
  if (!canvas.Open(error)) return false;
  struct Picture {
    const char* name;
    void (*draw)(Canvas&, const Series&);
  };
  for (const Picture& pic : {Picture{"rooms.png", DrawRooms}, Picture{"coins.png", DrawCoins},
                             Picture{"levels.png", DrawLevels}}) {
    pic.draw(canvas, onCalendar);
    const fs::path path = folder / pic.name;
    if (!canvas.Save(path, error)) return false;
    if (written) written->push_back(path.string());
  }
  return true;
}

}  // namespace vz::sim
