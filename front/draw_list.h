// The few SDL drawing calls the UI makes, behind one small painter that can also record
// them. A recorded list replays the frame with nothing computed: the benchmark's floor.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace vz::front {

struct DrawOp {
  enum Kind : uint8_t { Clip, NoClip, Fill, Copy, TurnedFill } kind;
  SDL_Texture* texture = nullptr;
  bool hasSrc = false;
  SDL_Rect rect{};  // Clip: the clip; Copy: the source
  SDL_FRect dst{};
  SDL_Color color{};  // Fill colour, or the texture's colour and alpha mod
  float degrees = 0;  // TurnedFill: dst turned about its centre, clockwise on screen
};

class Painter {
 public:
  SDL_Renderer* renderer = nullptr;
  std::vector<DrawOp>* record = nullptr;  // also appended to when set

  void Clip(const SDL_Rect* clip);
  void Fill(const SDL_FRect& dst, SDL_Color c);
  // `dst` turned `degrees` about its centre (clockwise on screen, y down).
  void TurnedFill(const SDL_FRect& dst, float degrees, SDL_Color c);
  void Copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod);
};

void Replay(SDL_Renderer* renderer, const std::vector<DrawOp>& ops);

}  // namespace vz::front
