// Hands the models' parts to the window's part painter.
#include "app/equipment_icons.h"

#include "front/part_icons.h"
#include "scenes/equipment_models.h"

namespace vz::app {

SDL_Surface* PaintEquipmentIcon(std::string_view id) {
  const std::vector<scenes::ModelPart> model = scenes::IconModelParts(id);
  if (model.empty()) return nullptr;
  std::vector<front::IconPart> parts;
  parts.reserve(model.size());
  for (const scenes::ModelPart& p : model)
    parts.push_back({p.mesh, p.position, p.size, p.euler, p.color});
  return front::PaintPartsIcon(parts, 256);
}

}  // namespace vz::app
