#pragma once

#include <string>
#include <string_view>

namespace Engine {
class SceneObject;
}

namespace Game::Car {
class CarFacade;
class CarSinglePiece;
}  // namespace Game::Car

namespace Game::Content {

// The models' resource folder: "Cars/Models/<name>" for every car of the catalogue.
inline constexpr std::string_view kCarModelsFolder = "Cars/Models/";

// One car of a match under `parent`: the car object with its rigid body, collider, obstacle
// contacts, engine and crash sounds, and a car loader with `loaderSlots` loader slots (at least one
// more than the level with the most opponents). No model yet; the level swaps one in.
Game::Car::CarFacade& AddCarSlot(Engine::SceneObject& parent, std::string name, int loaderSlots);

// The match's one wreck piece under `parent`, with slots for the largest rope-piece template of
// the catalogue's cars.
Game::Car::CarSinglePiece& AddCarSinglePiece(Engine::SceneObject& parent);

// The scene's skid-mark pool with its template mark.
void AddSkidMarksPool(Engine::SceneObject& parent);

}  // namespace Game::Content
