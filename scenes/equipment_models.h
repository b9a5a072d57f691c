// The equipment models, one per piece and tier, made of the engine's primitives. A model is a
// list of parts in its own frame (base on y = 0, front towards -z, metres); the room places it
// and the icon painter draws the same parts, so a tier's icon is its model.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"
#include "game/economy/category_objects.h"
#include "game/room/walkable_floor.h"

namespace vz::scenes {

struct ModelPart {
  PrimitiveType mesh = PrimitiveType::Box;
  Vector3 position;  // centre
  Vector3 size{1, 1, 1};
  Vector3 euler;  // degrees
  Color color;
};

// The parts of `piece`'s model of `tier` (clamped to the piece's tiers).
std::vector<ModelPart> EquipmentModelParts(EquipmentPiece piece, int tier);

// The parts of the pictures of the three tracks without equipment ("intrattenimento",
// "voiceover", "sfida"); empty for any other name.
std::vector<ModelPart> TrackModelParts(std::string_view track);

// The parts of the picture named by a sprite id: "equip_<piece>_<tier>" (pieces "smartphone",
// "internet", "ballo", "videogiochi", "fitness", "cucina"; tiers as the piece has them) and
// "track_intrattenimento", "track_voiceover", "track_sfida", and the wardrobe's pictures of the
// avatar's models, "look_<part>_<model>" (see KeepLookPictures). Empty for any other id.
std::vector<ModelPart> IconModelParts(std::string_view spriteId);

// The placement table's heights are measured from a floor 2.66 below the room's own floor (at
// y = 0): a model's parts stand that much above its pivot.
constexpr float kEquipmentPivotBelowFloor = 2.66f;

// A fresh instance of the model at the origin: root named after the piece and tier, tagged with
// the piece's tag, one box collider round all its parts.
GameObject& BuildEquipmentModel(EquipmentPiece piece, int tier);

// The floor room `level` keeps for its equipment: for every piece the room holds, the outline
// (world x, z) of the ground any of its tiers covers at its place, counting the parts that stand
// between `above` and `below` over the room's floor. A walk worked out before the models stand
// keeps off it, so no later upgrade or unlock puts a model on the avatar's way.
std::vector<FloorOutline> EquipmentFootprints(int roomLevel, float above, float below);

}  // namespace vz::scenes
