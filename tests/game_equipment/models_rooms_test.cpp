// The models themselves (tag, collider, footing, each tier more than the one before), the
// pictures drawn from them, their names and descriptions in both languages, and the rooms they
// stand in (free places, tables of the right height, rooms that grow).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "../game_flow/flow_fixture.h"
#include "engine/render.h"
#include "game/economy/category_objects.h"
#include "game/room/walkable_floor.h"
#include "scenes/equipment_models.h"
#include "scenes/room_interiors.h"
#include "scenes/room_life.h"

namespace vz {
namespace {

using scenes::ModelPart;
using test::FlowTest;

constexpr EquipmentPiece kPieces[] = {EquipmentPiece::Smartphone, EquipmentPiece::Internet,
                                      EquipmentPiece::Ballo,      EquipmentPiece::Videogiochi,
                                      EquipmentPiece::Fitness,    EquipmentPiece::Cucina};

bool Lit(const ModelPart& p) {
  return p.color.r > 1 || p.color.g > 1 || p.color.b > 1;
}

// Horizontal and vertical reach of a part's corners.
struct Extent {
  float radius = 0, low = 1e9f, high = -1e9f;
};
Extent Reach(const std::vector<ModelPart>& parts) {
  Extent e;
  for (const ModelPart& p : parts) {
    const Vector3 half = p.mesh == PrimitiveType::Cylinder || p.mesh == PrimitiveType::Capsule
                             ? Vector3{0.5f, 1, 0.5f}
                             : Vector3{0.5f, 0.5f, 0.5f};
    const Quaternion q = Quaternion::Euler(p.euler);
    for (float sx : {-1.f, 1.f})
      for (float sy : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f}) {
          const Vector3 c = p.position + q * Vector3{sx * half.x * p.size.x, sy * half.y * p.size.y,
                                                     sz * half.z * p.size.z};
          e.radius = std::max(e.radius, std::hypot(c.x, c.z));
          e.low = std::min(e.low, c.y);
          e.high = std::max(e.high, c.y);
        }
  }
  return e;
}

// Every tier is a model of its own, stands on its floor (or desk top) and keeps within its place;
// the last has more to it than the first.
TEST(EquipmentModels, EachTierIsItsOwnModelOnItsFootingWithinItsPlace) {
  for (EquipmentPiece piece : kPieces) {
    std::vector<ModelPart> previous;
    for (int t = 0; t < EquipmentTierCount(piece); ++t) {
      SCOPED_TRACE(std::string(EquipmentTag(piece)) + " tier " + std::to_string(t));
      const std::vector<ModelPart> parts = scenes::EquipmentModelParts(piece, t);
      ASSERT_GE(parts.size(), 3u);
      const Extent e = Reach(parts);
      // The gaming tower stands on the floor beside the desk the set stands on.
      const float low = piece == EquipmentPiece::Videogiochi && t >= 3 ? -0.74f : 0.0f;
      EXPECT_NEAR(e.low, low, 0.02f);
      EXPECT_LT(e.radius, 1.0f);
      EXPECT_LT(e.high, 2.5f);
      if (t > 0) {
        const bool same =
            parts.size() == previous.size() &&
            std::equal(parts.begin(), parts.end(), previous.begin(), [](auto& a, auto& b) {
              return a.position == b.position && a.size == b.size && a.mesh == b.mesh;
            });
        EXPECT_FALSE(same) << "the same as the tier before";
      }
      previous = parts;
    }
    const auto first = scenes::EquipmentModelParts(piece, 0);
    const auto last = scenes::EquipmentModelParts(piece, EquipmentTierCount(piece) - 1);
    EXPECT_GT(last.size(), first.size() + 4) << EquipmentTag(piece);
    EXPECT_GT(std::count_if(last.begin(), last.end(), Lit),
              std::count_if(first.begin(), first.end(), Lit))
        << EquipmentTag(piece);
  }
}

class EquipmentModelObjects : public FlowTest {};

// A built model carries its piece's tag and one collider round every part, so a tap anywhere
// on it is a tap on it; its parts stand the pivot's depth above it.
TEST_F(EquipmentModelObjects, ModelsCarryTheirTagAndAColliderRoundEveryPart) {
  Boot([] {});
  for (EquipmentPiece piece : kPieces)
    for (int t = 0; t < EquipmentTierCount(piece); ++t) {
      SCOPED_TRACE(std::string(EquipmentTag(piece)) + " tier " + std::to_string(t));
      GameObject& model = scenes::BuildEquipmentModel(piece, t);
      EXPECT_EQ(model.tag(), EquipmentTag(piece));
      const Collider* c = model.GetComponent<Collider>();
      ASSERT_NE(c, nullptr);
      std::vector<MeshRenderer*> renderers;
      model.GetComponentsInChildren(renderers);
      EXPECT_EQ(renderers.size(), scenes::EquipmentModelParts(piece, t).size());
      for (MeshRenderer* r : renderers) {
        const Vector3 local = model.transform().InverseTransformPoint(r->transform().position());
        for (int k = 0; k < 3; ++k) {
          const float d = k == 0   ? local.x - c->center.x
                          : k == 1 ? local.y - c->center.y
                                   : local.z - c->center.z;
          const float half = (k == 0 ? c->size.x : k == 1 ? c->size.y : c->size.z) / 2;
          EXPECT_LE(std::abs(d), half + 1e-4f) << r->gameObject().name();
        }
      }
      EXPECT_NEAR(c->center.y - c->size.y / 2,
                  scenes::kEquipmentPivotBelowFloor +
                      (piece == EquipmentPiece::Videogiochi && t >= 3 ? -0.74f : 0.0f),
                  0.02f);
      Destroy(model);
    }
  Frames(1);
}

TEST(EquipmentIcons, EveryIconIdNamesAModelAndOthersNone) {
  const std::map<std::string, int> tiers = {{"smartphone", 8},  {"internet", 6}, {"ballo", 8},
                                            {"videogiochi", 8}, {"fitness", 8},  {"cucina", 8}};
  for (const auto& [name, count] : tiers)
    for (int t = 0; t < count; ++t)
      EXPECT_FALSE(scenes::IconModelParts("equip_" + name + "_" + std::to_string(t)).empty())
          << name << t;
  for (const char* id : {"track_intrattenimento", "track_voiceover", "track_sfida"})
    EXPECT_FALSE(scenes::IconModelParts(id).empty()) << id;
  for (const char* id : {"equip_internet_6", "equip_ballo_8", "equip_smartphone_", "equip_x_1",
                         "equip_ballo_-1", "equip_cucina_10", "track_ballo", "circle", ""})
    EXPECT_TRUE(scenes::IconModelParts(id).empty()) << id;
  // The gaming icons show the desk the set stands on.
  EXPECT_GT(scenes::IconModelParts("equip_videogiochi_0").size(),
            scenes::EquipmentModelParts(EquipmentPiece::Videogiochi, 0).size());
}

// The names and descriptions of every tier, in both languages, as the upgrade tab and the
// information panels look them up.
TEST(EquipmentPhrases, EveryTierHasANameAndADescriptionInBothLanguages) {
  std::ifstream in(VERAVOZ_SOURCE_DIR "/data/phrases.json");
  const nlohmann::json table = nlohmann::json::parse(in);
  std::vector<std::string> keys;
  for (int t = 0; t < 8; ++t) keys.push_back("NomeCamera" + std::to_string(t));
  for (int t = 0; t < 6; ++t) keys.push_back("NomeInternet_" + std::to_string(t) + "_RayCastP");
  for (int t = 0; t <= 8; ++t) keys.push_back("nomeBallo_" + std::to_string(t) + "_RayCastP");
  for (const char* family : {"NomeVideogiochi_", "NomeFitness_", "NomeCucina_"})
    for (int t = 0; t < 8; ++t) keys.push_back(family + std::to_string(t) + "_RayCastP");
  for (const char* piece : {"Smartphone", "Ballo", "Videogiochi", "Fitness", "Cucina"})
    for (int t = 0; t < 8; ++t)
      keys.push_back(std::string("Descrizione") + piece + "_" + std::to_string(t) + "_RayCastP");
  for (int t = 0; t < 6; ++t)
    keys.push_back("DescrizioneInternet_" + std::to_string(t) + "_RayCastP");
  ASSERT_EQ(keys.size(), 93u);
  for (const char* lang : {"it", "en"}) {
    std::set<std::string> names;
    for (const std::string& key : keys) {
      ASSERT_TRUE(table[lang].contains(key)) << lang << " " << key;
      const std::string text = table[lang][key];
      EXPECT_FALSE(text.empty()) << lang << " " << key;
      if (key.find("Descrizione") == std::string::npos) names.insert(text);
    }
    EXPECT_EQ(names.size(), 8u + 6 + 9 + 8 + 8 + 8) << lang << ": two tiers share a name";
    // The dance names begin with a lower-case n, the others with a capital.
    EXPECT_FALSE(table[lang].contains("NomeBallo_0_RayCastP")) << lang;
  }
  EXPECT_NE(table["it"]["nomeBallo_8_RayCastP"], table["it"]["nomeBallo_7_RayCastP"]);
}

class RoomInteriorTest : public FlowTest, public testing::WithParamInterface<int> {};

// The equipment's places are inside the walls and clear of the furniture; what stands on
// furniture gets a table whose top is at its height.
TEST_P(RoomInteriorTest, EquipmentPlacesAreFreeAndTheirTablesHaveTheirHeight) {
  const int level = GetParam();
  PlayerDataClass r;
  r.roomLevel = level;
  WriteSave(r);
  BootScene("Room" + std::to_string(level));
  GameObject* room = GameObject::Find("Room");
  ASSERT_NE(room, nullptr);
  const scenes::RoomLook& look = scenes::RoomLookFor(level);
  const Vector3 centre = room->transform().position();
  for (EquipmentPiece piece : kPieces) {
    if (!RoomHasEquipment(level, piece)) continue;
    SCOPED_TRACE(EquipmentTag(piece));
    const EquipmentPlacement at = EquipmentPlacementIn(level, piece);
    const Vector2 place{at.position.x, at.position.z};
    EXPECT_GT(place.x, centre.x - look.width / 2 + 0.3f);
    EXPECT_LT(place.x, centre.x + look.width / 2 - 0.3f);
    EXPECT_GT(place.y, centre.z - look.depth / 2 + 0.3f);
    EXPECT_LT(place.y, centre.z + look.depth / 2 - 0.3f);
    const bool onTable = piece == EquipmentPiece::Internet || piece == EquipmentPiece::Videogiochi;
    const std::string table = piece == EquipmentPiece::Internet ? "RouterTable" : "GamingDesk";
    // Nothing but the piece's own table within reach of its place.
    for (size_t i = 0; i < room->transform().childCount(); ++i) {
      const GameObject& part = room->transform().GetChild(i).gameObject();
      if (onTable && part.name().rfind(table, 0) == 0) continue;
      if (part.name().rfind("Shell", 0) == 0) continue;  // the walls: kept off above
      const std::vector<FloorRect> foot = FootprintsUnder(part, 0.1f, 2.0f);
      for (const FloorRect& f : foot) {
        const float dx = std::max({f.x0 - place.x, 0.0f, place.x - f.x1});
        const float dz = std::max({f.z0 - place.y, 0.0f, place.y - f.z1});
        // What stands on the floor keeps half a metre round it; a table's set stays on it.
        EXPECT_GT(std::hypot(dx, dz), onTable ? 0.3f : 0.55f) << part.name();
      }
    }
    if (onTable) {
      Transform* found = room->transform().Find(table + "0");
      ASSERT_NE(found, nullptr) << table;
      GameObject* top = &found->gameObject();
      const float surface = top->transform().position().y + top->transform().localScale.y / 2;
      EXPECT_NEAR(surface, at.position.y + scenes::kEquipmentPivotBelowFloor, 1e-3f);
    }
  }
  EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomInteriorTest, testing::Range(1, 9));

// Moving up is a reward the player sees: every room is larger than the one before, and each
// has its own furniture, not the last one's in new colours.
TEST(RoomInteriors, RoomsGrowAndEachHasItsOwnFurniture) {
  float area = 0;
  for (int level = 1; level <= 8; ++level) {
    const scenes::RoomLook& look = scenes::RoomLookFor(level);
    EXPECT_GT(look.width * look.depth, area) << "room " << level;
    area = look.width * look.depth;
  }
  for (int a = 1; a <= 8; ++a) EXPECT_GE(scenes::RoomLookFor(a).width, 5.0f);
  EXPECT_GT(scenes::RoomLookFor(8).width * scenes::RoomLookFor(8).depth,
            2.5f * scenes::RoomLookFor(1).width * scenes::RoomLookFor(1).depth);
}

class RoomLayoutTest : public FlowTest {};

TEST_F(RoomLayoutTest, NoTwoRoomsShareTheirFurniture) {
  std::vector<std::multiset<std::string>> rooms;
  for (int level = 1; level <= 8; ++level) {
    Boot([level] { scenes::BuildRoomShell(level, scenes::RoomCentre(level)); });
    std::multiset<std::string> pieces;
    GameObject* room = GameObject::Find("Room");
    ASSERT_NE(room, nullptr);
    for (size_t i = 0; i < room->transform().childCount(); ++i) {
      const GameObject& part = room->transform().GetChild(i).gameObject();
      const Vector3 p = part.transform().position();
      // A piece by its kind and where it stands, to the decimetre.
      std::string kind = part.name();
      while (!kind.empty() && std::isdigit(static_cast<unsigned char>(kind.back())))
        kind.pop_back();
      pieces.insert(kind + "@" + std::to_string(std::lround(p.x * 10)) + "," +
                    std::to_string(std::lround(p.z * 10)));
    }
    for (size_t j = 0; j < rooms.size(); ++j) {
      std::vector<std::string> shared;
      std::set_intersection(pieces.begin(), pieces.end(), rooms[j].begin(), rooms[j].end(),
                            std::back_inserter(shared));
      EXPECT_LT(shared.size(), pieces.size() / 3) << "rooms " << j + 1 << " and " << level;
    }
    rooms.push_back(pieces);
    runtime_->Quit();
    runtime_.reset();
  }
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

// Two convex outlines overlap unless some edge of one separates them.
bool Overlap(const FloorOutline& a, const FloorOutline& b) {
  for (const FloorOutline* poly : {&a, &b})
    for (size_t i = 0; i < poly->size(); ++i) {
      const Vector2 p = (*poly)[i], q = (*poly)[(i + 1) % poly->size()];
      const Vector2 axis{q.y - p.y, p.x - q.x};
      float a0 = 1e30f, a1 = -1e30f, b0 = 1e30f, b1 = -1e30f;
      for (Vector2 v : a) a0 = std::min(a0, Dot(v, axis)), a1 = std::max(a1, Dot(v, axis));
      for (Vector2 v : b) b0 = std::min(b0, Dot(v, axis)), b1 = std::max(b1, Dot(v, axis));
      if (a1 <= b0 || b1 <= a0) return false;
    }
  return true;
}

class EquipmentLayoutTest : public FlowTest {};

// However far each piece has been upgraded, no two pieces in a room stand in each other: the
// ground any tier of a piece covers, with the table it stands on, is apart from every other's.
TEST_F(EquipmentLayoutTest, NoTwoPiecesOfARoomOverlapAtAnyTier) {
  for (int level = 1; level <= 8; ++level) {
    SCOPED_TRACE("room " + std::to_string(level));
    Boot([level] { scenes::BuildRoomShell(level, scenes::RoomCentre(level)); });
    GameObject* room = GameObject::Find("Room");
    ASSERT_NE(room, nullptr);
    const std::vector<FloorOutline> models = scenes::EquipmentFootprints(level, 0.0f, 3.0f);
    std::vector<std::string> names;
    std::vector<FloorOutline> pieces;
    size_t m = 0;
    for (EquipmentPiece piece : kPieces) {
      if (!RoomHasEquipment(level, piece)) continue;
      ASSERT_LT(m, models.size());
      FloorOutline ground = models[m++];
      // The table under the connection and the gaming set belongs to its piece.
      const char* table = piece == EquipmentPiece::Internet      ? "RouterTable"
                          : piece == EquipmentPiece::Videogiochi ? "GamingDesk"
                                                                 : nullptr;
      if (table)
        for (size_t i = 0; i < room->transform().childCount(); ++i) {
          const GameObject& part = room->transform().GetChild(i).gameObject();
          if (part.name().rfind(table, 0) != 0) continue;
          // The turned box's own corners (its axis-aligned bounds would reach further).
          for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f}) {
              const Vector3 c = part.transform().TransformPoint({sx, 0, sz});
              ground.push_back({c.x, c.z});
            }
        }
      pieces.push_back(ConvexHull(std::move(ground)));
      names.emplace_back(EquipmentTag(piece));
    }
    EXPECT_EQ(m, models.size());
    for (size_t i = 0; i < pieces.size(); ++i)
      for (size_t j = i + 1; j < pieces.size(); ++j)
        EXPECT_FALSE(Overlap(pieces[i], pieces[j])) << names[i] << " and " << names[j] << [&] {
          std::string s;
          for (const FloorOutline* o : {&pieces[i], &pieces[j]}) {
            s += "\n";
            for (Vector2 v : *o) s += "(" + std::to_string(v.x) + "," + std::to_string(v.y) + ") ";
          }
          return s;
        }();
    runtime_->Quit();
    runtime_.reset();
  }
}

}  // namespace
}  // namespace vz
