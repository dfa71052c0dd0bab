#!/usr/bin/env python3
"""Writes the match content of resources/Match: the match's tuning (VersusManegerConfig) and the
difficulty curve that turns the player's level into the opponent's engine level.

Run from anywhere: python3 tools/duel_content/match.py. The output is committed; change the tables
below and run it again.
"""

import json
import pathlib

RESOURCES = pathlib.Path(__file__).resolve().parents[2] / "resources" / "Match"

# The match's tuning; every field the game reads, with the values it ships with.
CONFIG = {
    "dustStartSpeed": 50,
    "maxLineDistance": 20,
    "maxTensionForce": 3000,
    "maxVelocity": 3,
    "maxVelocityLineNotTensioned": 5,
    "minOneSideTurningDuration": 0.5,
    "maxOneSideTurningDuration": 2.5,
    "minTurningAngle": 10,
    "maxTurningAngle": 20,
    "afterWinDrag": 0.05,
    "cashForObstacle": 15,
    "distanceCorrectionMultiplier": 2,
    "winImpactForce": 1000,
    "burningGumAfterWinDuration": 0.5,
    "distanceFromFinishLine": 5,
    "reachingNextOpponentSpeed": 2,
    "reachingNextOpponentBoostAddition": 0.5,
    "restoreDefaultPositionDelta": 0.25,
    "restoreDefaultRotationDelta": 5,
    "bonusUpdateVelocityReduction": 0.5,
    "useRotSimForce": False,
    "rotSimForce": 1000,
    "farAwayTriggerDistanceZ": 350,
    "farAwayTriggerDistanceY": 30,
    "bonusForceImpuse": 40000,
    "playingStateDelay": 0.5,
}

# The opponent's engine level is difficulty(level) x level: (player level, factor) points joined by
# straight segments, flat past the last. The factor falls as the level climbs, so that the
# opponent's engine keeps within reach of what a player has bought by then and a fight stays a
# pull of a quarter to half a minute.
DIFFICULTY = [(0, 0.5), (5, 0.5), (20, 0.4), (50, 0.3), (100, 0.2)]


def curve(points):
    keys = []
    for i, (time, value) in enumerate(points):
        slopes = []
        if i > 0:
            slopes.append((value - points[i - 1][1]) / (time - points[i - 1][0]))
        if i + 1 < len(points):
            slopes.append((points[i + 1][1] - value) / (points[i + 1][0] - time))
        in_tangent = slopes[0] if i > 0 else 0.0
        out_tangent = slopes[-1] if i + 1 < len(points) else 0.0
        keys.append({"time": time, "value": value, "inTangent": round(in_tangent, 6),
                     "outTangent": round(out_tangent, 6)})
    return {"keys": keys, "preWrapMode": "Clamp", "postWrapMode": "Clamp"}


def write(name, data):
    RESOURCES.mkdir(parents=True, exist_ok=True)
    (RESOURCES / (name + ".json")).write_text(json.dumps(data, indent=2) + "\n")


def main():
    write("VersusManegerConfig", CONFIG)
    write("Difficulty", {"difficulty": curve(DIFFICULTY)})


if __name__ == "__main__":
    main()
