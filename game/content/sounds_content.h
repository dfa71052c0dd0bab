#pragma once

#include "engine/scene/scene_object.h"

// Adds the gameplay scene's sounds under root: the sounds controller with its named sounds, the
// interface one-shots and the mixer controller that cross-fades the gameplay and garage mixes.
void AddSoundsController(Engine::SceneObject& root);
