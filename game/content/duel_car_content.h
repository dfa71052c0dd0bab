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

// The layer pairs the cars need apart: wheel rays pass car bodies and broken pieces, and a shown
// wreck does not push the car it replaces. Called by AddCarSlot; calling it again changes nothing.
void ConfigureCarLayers();

// One car of a match under `parent`: the car object with its rigid body, collider, obstacle
// contacts, engine and crash sounds, and a car loader with `loaderSlots` loader slots (at least one
// more than the level with the most opponents). No model yet; the level swaps one in, and the car's
// box then takes the model's body. The car's configuration is "Cars/CarConfig".
Game::Car::CarFacade& AddCarSlot(Engine::SceneObject& parent, std::string name, int loaderSlots);

// The match's one wreck piece under `parent`, with slots for the largest rope-piece template of
// the catalogue's cars, each switched off, and its hook; on the pieces' layer.
Game::Car::CarSinglePiece& AddCarSinglePiece(Engine::SceneObject& parent);

// The scene's skid-mark pool with its template mark.
void AddSkidMarksPool(Engine::SceneObject& parent);

}  // namespace Game::Content
