// The chat's pictures, drawn at start like the UI's other shapes: round backgrounds
// ("chat/bg_N"), head-and-shoulders avatars by set ("chat/avatar_u_N", "_m_N", "_f_N") and the
// like heart ("chat/heart"). The ids match game/chat's DefaultChatSprites.
#pragma once

#include <SDL.h>

#include <string_view>

namespace vz::front {

// A new surface for a chat picture id, or nullptr when `id` is not one.
SDL_Surface* PaintChatSprite(std::string_view id);

}  // namespace vz::front
