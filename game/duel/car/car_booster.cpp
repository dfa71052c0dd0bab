/*
 * Drives one particle effect through a reference that may be empty, in which case each call does
 * nothing; Restore also removes the particles that Stop leaves to fade.
 */
#include "game/duel/car/car_booster.h"

#include "engine/particles/particle_system.h"
#include "engine/scene/ref_remap.h"

namespace Game::Car {

void CarBooster::Play() {
  auto* effect = booster.Get();
  if (effect && !effect->IsPlaying()) effect->Play();
}

void CarBooster::Stop() {
  if (auto* effect = booster.Get()) effect->Stop();
}

void CarBooster::Restore() {
  if (auto* effect = booster.Get()) effect->Stop(true, ::Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
}

void CarBooster::RemapReferences(const ::Engine::RefRemap& remap) { remap(booster); }

}  // namespace Game::Car
