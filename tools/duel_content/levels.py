#!/usr/bin/env python3
"""Writes the duel's level content into resources/: the level chain, the map configurations, one
load setting per trap kind and the trap kinds' animator controllers and clips.

Deterministic: running it again writes the same files. Run from anywhere:
    python3 tools/duel_content/levels.py
The map objects themselves (roads, chunks, obstacles, scenery) and the trap objects are built in
code, in game/content/map_prefabs.cpp; the names here must match theirs.
"""

import json
from pathlib import Path

RESOURCES = Path(__file__).resolve().parents[2] / "resources"

# Every trap kind, by the name its settings, object and controller share.
TRAP_KINDS = [
    "Ball", "Bridge", "Cannon", "Catapult", "Chimney", "Container", "Harvester", "Kamikaze", "LavaHole",
    "Pendulum", "Pipe", "Saw", "SawHole", "SpikesHole", "SpikesWalls", "Tnt", "Train", "Truck",
]

# Maps: look and name. The stadium is the championship's.
MAPS = {
    "Quarry": {"ambientLight": [0.55, 0.5, 0.45], "cameraClearColor": [0.78, 0.7, 0.6], "useFog": True,
               "fogSetting": [60.0, 320.0, 0.0], "cameraFar": 400.0},
    "Harbor": {"ambientLight": [0.45, 0.5, 0.6], "cameraClearColor": [0.6, 0.72, 0.85], "useFog": True,
               "fogSetting": [80.0, 420.0, 0.0], "cameraFar": 500.0},
    "Desert": {"ambientLight": [0.65, 0.55, 0.4], "cameraClearColor": [0.95, 0.8, 0.55], "useFog": True,
               "fogSetting": [100.0, 480.0, 0.0], "cameraFar": 500.0},
    "Stadium": {"ambientLight": [0.5, 0.5, 0.55], "cameraClearColor": [0.12, 0.14, 0.22], "useFog": False,
                "fogSetting": [0.0, 500.0, 0.0], "cameraFar": 350.0},
}


def fight(car, boss=False):
    return {"car": car, "isBoss": boss}


CHAIN = {
    "levels": [
        {"name": "Quarry", "map": "Maps/Configs/Quarry", "canBeLooped": False,
         "opponents": [fight("Racer"), fight("Hauler"), fight("Buggy"), fight("Bulldozer", True)]},
        {"name": "Harbor", "map": "Maps/Configs/Harbor", "canBeLooped": True,
         "opponents": [fight("Pickup"), fight("Buggy"), fight("Monster", True), fight("Bus"),
                       fight("Bulldozer", True)]},
        {"name": "Desert", "map": "Maps/Configs/Desert", "canBeLooped": True,
         "opponents": [fight("Tractor"), fight("Hauler"), fight("Racer"), fight("Bus"), fight("Tank", True)]},
    ],
    "special": {"name": "SpecialLevel", "specialMaps": ["Maps/Configs/Stadium"], "opponentCount": 3},
}


# Animator controllers. Clips key paths below the animated object (the trap's parts by name).
def trigger_params(*names):
    return [{"name": n, "type": "Trigger"} for n in names]


def on(trigger, source, target, **extra):
    transition = {"from": source, "to": target, "conditions": [{"parameter": trigger}]}
    transition.update(extra)
    return transition


def curve(path, prop, keys, interpolation=None):
    c = {"path": path, "property": prop, "keys": keys}
    if interpolation:
        c["interpolation"] = interpolation
    return c


def controller(parameters, states, transitions, clips, any_state=None):
    c = {"parameters": parameters, "defaultState": states[0]["name"], "states": states,
         "transitions": transitions, "clips": clips}
    if any_state:
        c["anyStateTransitions"] = any_state
    return c


ANIMATORS = {
    # The flap swings up, throwing what stands on it; the launch volume is live while it is up.
    "Catapult": controller(
        trigger_params("Open", "Close"),
        [{"name": "Closed", "clip": "Closed"}, {"name": "Open", "clip": "Open"}],
        [on("Open", "Closed", "Open"), on("Close", "Open", "Closed", duration=0.3)],
        [{"name": "Closed", "length": 0.1, "curves": [
            curve("Flap", "localEulerAngles.x", [[0, 0]]), curve("Flap/Launch", "active", [[0, 0]])]},
         {"name": "Open", "length": 0.35, "curves": [
             curve("Flap", "localEulerAngles.x", [[0, 0], [0.25, -65]], "smooth"),
             curve("Flap/Launch", "active", [[0, 1]])]}]),
    # Fire across the road for a second, then the chimney idles again by itself.
    "Chimney": controller(
        trigger_params("Fire"),
        [{"name": "Idle", "clip": "Idle"}, {"name": "Fire", "clip": "Fire"}],
        [on("Fire", "Idle", "Fire"), {"from": "Fire", "to": "Idle", "hasExitTime": True, "exitTime": 1.0}],
        [{"name": "Idle", "length": 0.1, "curves": [curve("Flames", "Collider.enabled", [[0, 0]])]},
         {"name": "Fire", "length": 1.2, "curves": [
             curve("Flames", "Collider.enabled", [[0, 1], [1.1, 0]]),
             curve("Stack", "localScale.y", [[0, 1], [0.15, 1.15], [0.4, 1]], "smooth")]}]),
    # The container's cable swings gently while it waits.
    "Container": controller(
        [], [{"name": "Swing", "clip": "Swing", "loop": True}], [],
        [{"name": "Swing", "length": 3.0, "wrapMode": "Loop", "curves": [
            curve("Line", "localEulerAngles.z", [[0, -3], [1.5, 3], [3, -3]], "smooth")]}]),
    # The harvester drives across the road, then is back at its place at the roadside.
    "Harvester": controller(
        trigger_params("Drive"),
        [{"name": "Idle", "clip": "Idle"}, {"name": "Drive", "clip": "Drive"}],
        [on("Drive", "Idle", "Drive"), {"from": "Drive", "to": "Idle", "hasExitTime": True, "exitTime": 1.0}],
        [{"name": "Idle", "length": 0.1, "curves": [curve("Harvester", "localPosition.x", [[0, 13]])]},
         {"name": "Drive", "length": 2.5, "curves": [
             curve("Harvester", "localPosition.x", [[0, 13], [1.8, -13], [2.5, -13]]),
             curve("Harvester/Reel", "localEulerAngles.x", [[0, 0], [2.5, 900]])]}]),
    # The blade runs to and fro across the road while the saw goes; it parks at the side on Stay.
    "Saw": controller(
        trigger_params("Go", "Stay"),
        [{"name": "Stay", "clip": "Stay"}, {"name": "Go", "clip": "Go", "loop": True}],
        [on("Go", "Stay", "Go"), on("Stay", "Go", "Stay")],
        [{"name": "Stay", "length": 0.1, "curves": [curve("Blade", "localPosition.x", [[0, 7]])]},
         {"name": "Go", "length": 1.2, "wrapMode": "Loop", "curves": [
             curve("Blade", "localPosition.x", [[0, 7], [0.6, -7], [1.2, 7]], "smooth"),
             curve("Blade/Disc", "localEulerAngles.x", [[0, 0], [1.2, 1440]])]}]),
    # The saws in the pit spin all the time.
    "SawHole": controller(
        [], [{"name": "Spin", "clip": "Spin", "loop": True}], [],
        [{"name": "Spin", "length": 0.5, "wrapMode": "Loop", "curves": [
            curve("Pit/SawA", "localEulerAngles.x", [[0, 0], [0.5, 720]]),
            curve("Pit/SawB", "localEulerAngles.x", [[0, 0], [0.5, -720]])]}]),
    # The cover halves drop and the spikes rise; closing puts both back.
    "SpikesHole": controller(
        trigger_params("Open", "Close"),
        [{"name": "Closed", "clip": "Closed"}, {"name": "Open", "clip": "Open"}],
        [on("Open", "Closed", "Open"), on("Close", "Open", "Closed", duration=0.25)],
        [{"name": "Closed", "length": 0.1, "curves": [
            curve("CoverLeft", "localEulerAngles.z", [[0, 0]]), curve("CoverRight", "localEulerAngles.z", [[0, 0]]),
            curve("CoverLeft", "Collider.enabled", [[0, 1]]), curve("CoverRight", "Collider.enabled", [[0, 1]]),
            curve("Spikes", "localPosition.y", [[0, -3.5]])]},
         {"name": "Open", "length": 0.4, "curves": [
             curve("CoverLeft", "localEulerAngles.z", [[0, 0], [0.2, 85]], "smooth"),
             curve("CoverRight", "localEulerAngles.z", [[0, 0], [0.2, -85]], "smooth"),
             curve("CoverLeft", "Collider.enabled", [[0, 0]]), curve("CoverRight", "Collider.enabled", [[0, 0]]),
             curve("Spikes", "localPosition.y", [[0, -3.5], [0.3, -1.2]])]}]),
    # One wall: it slams in, holds, and draws back by itself; Close draws it back at once.
    "SpikesWall": controller(
        trigger_params("Open", "Close"),
        [{"name": "Closed", "clip": "Closed"}, {"name": "Open", "clip": "Open"}],
        [on("Open", "Closed", "Open"), on("Close", "Open", "Closed", duration=0.3),
         {"from": "Open", "to": "Closed", "hasExitTime": True, "exitTime": 1.0, "duration": 0.5}],
        [{"name": "Closed", "length": 0.1, "curves": [curve("Wall", "localPosition.x", [[0, 0]])]},
         {"name": "Open", "length": 1.0, "curves": [curve("Wall", "localPosition.x", [[0, 0], [0.2, 4.2], [1.0, 4.2]])]}]),
    # The truck waits at the roadside, then rams across; its hit is the clip's event mid-road.
    "Truck": controller(
        [],
        [{"name": "IdleAnimation", "clip": "Idle"}, {"name": "PlayAnimation", "clip": "Ram"}],
        [],
        [{"name": "Idle", "length": 0.1, "curves": [curve("Truck", "localPosition.x", [[0, 16]])]},
         {"name": "Ram", "length": 1.6, "curves": [curve("Truck", "localPosition.x", [[0, 16], [1.2, -16], [1.6, -16]])],
          "events": [{"time": 0.6, "function": "TruckHit"}]}]),
}

# The pendulum's swing is a clip of its own animation component.
PENDULUM_SWING = {
    "name": "Swing", "length": 1.0, "wrapMode": "ClampForever",
    "curves": [curve("Pivot", "localEulerAngles.z", [[0, 80], [0.45, 0], [1.0, -80]], "smooth")],
}


def write_json(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, indent=2) + "\n")


def main():
    write_json(RESOURCES / "Levels" / "LevelChain.json", CHAIN)
    for name, look in MAPS.items():
        config = {"mapIcon": "map_" + name.lower(), "mapPath": "Maps/" + name, "mapName": name}
        config.update(look)
        write_json(RESOURCES / "Maps" / "Configs" / f"{name}.json", config)
    for kind in TRAP_KINDS:
        write_json(RESOURCES / "Traps" / "Settings" / f"{kind}.json", {"path": "Traps/" + kind})
    for kind, animator in ANIMATORS.items():
        write_json(RESOURCES / "Traps" / "Animators" / f"{kind}.json", animator)
    write_json(RESOURCES / "Traps" / "Animators" / "PendulumSwing.json", PENDULUM_SWING)


if __name__ == "__main__":
    main()
