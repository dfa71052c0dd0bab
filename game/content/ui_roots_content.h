#pragma once

#include "engine/scene/scene_object.h"

// The gameplay scene's interface roots under `root`: the main canvas with its scaler (which enters
// the home state when it is created), the interface camera, the fade curtain, the loading window
// with its caption and animated title, and the input blocker.
void AddUiRoots(Engine::SceneObject& root);
