// The room's avatar and camera rig. The rig: "CameraRig" follows the avatar at its chest,
// "CameraPivot" under it turns about the vertical and holds the tilt, "Main Camera" under that
// orbits with the pivot and looks at the avatar's chest, so the avatar stays in the middle of
// the view however the player turns or zooms.
#include "scenes/room_life.h"

#include <algorithm>
#include <array>

#include "engine/render.h"
#include "engine/ui.h"
#include "game/avatar/avatar_appearance.h"
#include "game/room/avatar_wandering.h"
#include "game/room/room_view.h"
#include "game/state/temp_var.h"

namespace vz::scenes {
namespace {

constexpr float kChestHeight = 1.0f;  // the camera looks here
constexpr float kClearance = 0.42f;   // half the avatar's width, hands included
constexpr float kTurnSpeed = 540;     // degrees per second of the avatar's turn while walking
constexpr float kAboveHead = 1.5f;    // from the chest to just over the hair

// clang-format off
constexpr std::array<Vector3, 8> kRoomCentres = {{
  {0.15f, 0, 4.9f}, {0.1f, 0, 5.2f}, {1.0f, 0, 5.45f}, {0.4f, 0, 5.7f},
  {0.55f, 0, 5.6f}, {0.05f, 0, 5.85f}, {0.6f, 0, 6.25f}, {0.4f, 0, 5.1f},
}};
// clang-format on

}  // namespace

Vector3 RoomCentre(int level) {
  return kRoomCentres[static_cast<size_t>(std::clamp(level, 1, 8) - 1)];
}

RoomLife BuildRoomLife(const RoomLifeSetup& s) {
  RoomLife life;

  // The floor the avatar walks on: the room less its furniture and what is kept out.
  std::vector<Vector2> floor;
  if (s.furniture) {
    std::vector<Vector2> spots;  // no way to a wall may cover one
    if (const auto* own = WanderSpots(s.roomLevel)) spots.assign(own->begin(), own->end());
    floor = WalkableOutline(s.floor, FootprintsUnder(*s.furniture, kObstacleAbove, kObstacleBelow),
                            kClearance, s.keepOut, spots);
  }

  // The avatar starts where the start view looks, at chest height, so the first frame shows
  // the room as framed.
  const Quaternion view = Quaternion::Euler(s.cameraEuler);
  const Vector3 forward = view * Vector3{0, 0, 1};
  const float along = (kChestHeight - s.cameraPosition.y) / forward.y;
  const Vector3 look = s.cameraPosition + forward * along;

  GameObject& player = GameObject::Create("Player");
  player.transform().localPosition = {look.x, 0, look.z};
  player.transform().SetLocalEulerAngles({0, 215, 0});  // towards the camera, a little aside
  auto& agent = player.AddComponent<NavMeshAgent>();
  agent.floor = floor;
  agent.speed = kWalkSpeed;
  agent.angularSpeed = kTurnSpeed;
  const Vector2 onFloor = agent.NearestOnFloor({look.x, look.z});
  player.transform().localPosition = {onFloor.x, 0, onFloor.y};
  auto& animator = player.AddComponent<Animator>();
  auto& walk = player.AddComponent<PlayerWalk>();
  walk.tempVar = s.tempVar;

  // The figure faces its object's forward (+Z), the way the agent walks.
  life.rig = BuildAvatar(&player.transform(), {0, 0, 0}, 180);
  auto& loader = life.rig.root->AddComponent<Clothes_Loader>();
  WireAvatar(loader, life.rig);
  loader.loadSaveSystem = s.saveSystem;
  auto& cycle = player.AddComponent<AvatarWalkCycle>();
  cycle.animator = &animator;
  cycle.agent = &agent;
  cycle.leftLeg = life.rig.leftLeg;
  cycle.rightLeg = life.rig.rightLeg;
  cycle.leftArm = life.rig.leftArm;
  cycle.rightArm = life.rig.rightArm;
  cycle.figure = life.rig.root;
  GameObject& target = GameObject::Create("CameraTarget", &player.transform());
  target.transform().localPosition = {0, kChestHeight, 0};

  // The point the rig follows and looks at: the avatar's chest, held back where following it
  // would take the room out of the frame. Made before the rig, so it moves first each frame.
  const Vector3 chest = player.transform().localPosition + Vector3{0, kChestHeight, 0};
  GameObject& anchor = GameObject::Create("ViewAnchor");
  anchor.transform().localPosition = chest;
  auto& keep = anchor.AddComponent<KeepRoomInView>();
  keep.avatar = &target;
  keep.roomLow = s.roomLow;
  keep.roomHigh = s.roomHigh;
  keep.window = s.viewWindow;
  const bool framed = s.roomHigh.x > s.roomLow.x && s.viewWindow.w > 0 && s.viewWindow.h > 0;
  keep.SetEnabled(framed);

  // The camera rig.
  GameObject& rig = GameObject::Create("CameraRig");
  rig.transform().localPosition = chest;
  rig.AddComponent<FollowPlayer>().player = &anchor;
  rig.AddComponent<fps_boost>();
  rig.AddComponent<PixelLightCount>();
  GameObject& pivot = GameObject::Create("CameraPivot", &rig.transform());
  const Vector3 pivotAngles{kRoomTilt, s.cameraEuler.y, 0};
  pivot.transform().SetLocalEulerAngles(pivotAngles);
  life.cameraRotation = &pivot.AddComponent<CameraRotation>();

  GameObject& cameraObject = GameObject::Create("Main Camera", &pivot.transform());
  cameraObject.SetTag("MainCamera");
  const Vector3 fromChest = (s.cameraPosition + (chest - look)) - chest;
  cameraObject.transform().localPosition = Quaternion::Euler(pivotAngles).Inverse() * fromChest;
  cameraObject.transform().SetRotation(view);
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = s.cameraSize;
  camera.backgroundColor = s.background;
  life.camera = &camera;
  auto& zoom = cameraObject.AddComponent<Camera_Zoom>();
  zoom.player = &anchor;
  zoom.selectedCamera = &camera;
  zoom.overviewSize = s.cameraSize;
  keep.camera = &camera;
  life.player = &player;
  return life;
}

void PinAboveAvatar(GameObject& element, const RoomLife& life) {
  auto& pin = element.AddComponent<CanvasPin>();
  pin.target = life.player;
  pin.camera = life.camera;
  pin.offset = {0, kChestHeight + kAboveHead, 0};
}

void BlockRoomCamera(GameObject& panel, const RoomLife& life) {
  panel.AddComponent<BlockCamersRotation>().cameraRotation = life.cameraRotation;
}

}  // namespace vz::scenes
