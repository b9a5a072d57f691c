// Builders of the scenes of the first play and of the rooms (registered by registry.cpp).
#pragma once

#include <functional>

#include "engine/ref.h"

namespace vz::scenes {

void BuildCreaGiocatore();           // "0_CreaGiocatore"
void BuildLoadingScreenFirstPlay();  // "00_LoadingScreen_FirstPlay"
void BuildLoadingScreen();           // "0_A_Loading_Screen"
void BuildLoadingScene();            // "1_Loading"
void BuildGuardaroba();              // "0A_Guardaroba"
void BuildRoomGuardaroba();          // "1_Room_Guardaroba"
void BuildRoom(int roomLevel);       // "Room1" ... "Room8"

// A button listener that calls `op` on `target` while it lives (a dead target logs).
template <class T>
std::function<void()> Call(T& target, void (T::*op)()) {
  Ref<T> ref(&target);
  return [ref, op] { ((*ref).*op)(); };
}

}  // namespace vz::scenes
