#!/usr/bin/env python3
"""Writes the car content of resources/Cars: the catalogue, each car's settings, the skins sold in the
garage, the drive model's tuning (CarConfig) and the price ladders (UpgradesEconomyConfig).

Run from anywhere: python3 tools/duel_content/cars.py. The output is committed; change the tables
below and run it again. The car models themselves are built in code (game/content/car_prefabs.cpp),
one per "path" named here.
"""

import json
import pathlib

RESOURCES = pathlib.Path(__file__).resolve().parents[2] / "resources" / "Cars"

# Catalogue order: the default car first, then by strength; the last three are the bosses' cars.
CARS = [
    # name, base engine level, base boost level
    ("Digger", 1, 1),
    ("Racer", 3, 2),
    ("Hauler", 5, 3),
    ("Buggy", 2, 3),
    ("Pickup", 3, 1),
    ("Tractor", 4, 2),
    ("Bus", 6, 2),
    ("Bulldozer", 7, 4),
    ("Monster", 8, 5),
    ("Tank", 9, 4),
]


def color(r, g, b, a=1):
    return {"r": r, "g": g, "b": b, "a": a}


# The garage's skins, in shop order. type: Color 0, Texture 1, Default 2, Special 3; priceType: Cash 0,
# Gems 1. Parts left out keep white and no texture.
SKINS = [
    ("Default", {"nameLocaleKey": "skin_default", "icon": "skin_default", "type": 2, "price": 0}),
    ("Crimson", {"nameLocaleKey": "skin_crimson", "icon": "skin_crimson", "type": 0, "price": 200,
                 "mainColor": color(0.75, 0.05, 0.1), "hood": {"color": color(0.1, 0.1, 0.1)}}),
    ("Ocean", {"nameLocaleKey": "skin_ocean", "icon": "skin_ocean", "type": 0, "price": 350, "canBeBoughtByAd": True,
               "mainColor": color(0.1, 0.35, 0.8), "wheelArches": {"color": color(1, 1, 1)}}),
    ("Striped", {"nameLocaleKey": "skin_striped", "icon": "skin_striped", "type": 1, "price": 5, "priceType": 1,
                 "mainColor": color(1, 1, 1),
                 "body1": {"texture": "Cars/Textures/Stripes", "color": color(0.1, 0.1, 0.1), "colorToTextureFade": 0.8},
                 "body2": {"texture": "Cars/Textures/Stripes", "color": color(0.9, 0.9, 0.2), "colorToTextureFade": 0.5}}),
    ("Special", {"nameLocaleKey": "skin_special", "icon": "skin_special", "type": 3, "price": 0}),
    ("Forest", {"nameLocaleKey": "skin_forest", "icon": "skin_forest", "type": 0, "price": 500,
                "mainColor": color(0.15, 0.45, 0.2), "hood": {"color": color(0.35, 0.25, 0.1)}}),
    ("Sunset", {"nameLocaleKey": "skin_sunset", "icon": "skin_sunset", "type": 0, "price": 750, "canBeBoughtByAd": True,
                "mainColor": color(0.95, 0.45, 0.15), "body1": {"color": color(0.6, 0.1, 0.4)}}),
    ("Graphite", {"nameLocaleKey": "skin_graphite", "icon": "skin_graphite", "type": 0, "price": 10, "priceType": 1,
                  "mainColor": color(0.22, 0.23, 0.25), "wheelArches": {"color": color(0.9, 0.8, 0.1)}}),
]

# The drive model at its code defaults, with the RPM acceleration curve the defaults leave to data.
# The curve falls from 0.08 at standstill to nothing at full RPM: gear 1 gains 54 RPM a step at first
# and 30 near the top (a = curve x 300 + 30, divided by the gear), so the first shift point (8000)
# comes after about four seconds and every later gear takes longer; two cars of equal strength then
# trade the lead on their shifts and boosts for most of a fight.
RPM_CURVE_START = 0.08
CAR_CONFIG = {
    "baseSpeed": 30,
    "bestRpmToChangeGear": 8000,
    "allowedChangeGearOffset": 500,
    "missMaxGearChangeRpmDrop": 9000,
    "missMinGearChangeRpmDrop": 7000,
    "correctMaxGearChangeRpmDrop": 4500,
    "correctMinGearChangeRpmDrop": 3000,
    "maxEngineRPM": 9000,
    "rpmGrowthPerUpdate": 30,
    "rpmAccelerationMultiplier": 300,
    "rpmAcceleration": {
        "keys": [
            {"time": 0, "value": RPM_CURVE_START, "inTangent": -RPM_CURVE_START, "outTangent": -RPM_CURVE_START},
            {"time": 1, "value": 0, "inTangent": -RPM_CURVE_START, "outTangent": -RPM_CURVE_START},
        ],
        "preWrapMode": "Clamp",
        "postWrapMode": "Clamp",
    },
    "initBoost": 100,
    "timeToFullBoostSpeed": 1,
    "boostTimeReductionMultiplier": 2,
    "boostReductionPerUpdate": 1,
    "boostCapacityMultiplier": 10,
    "boostRegenerationPerSecond": 10,
    "minBoostRequiredToAffect": 10,
    "winVelocityAdditionPerUpdate": 0.2,
    "engineBonusMultiplier": 1,
    "rotationCorrectionDelta": 0.1,
}

UPGRADES_ECONOMY = {name: {"minPrice": 100} for name in ("income", "engine", "boost", "bonus")}


def write(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, indent=2) + "\n", encoding="utf-8")


def main():
    for name, engine, boost in CARS:
        lower = name.lower()
        write(RESOURCES / "Settings" / f"{name}.json", {
            "uniqueName": name,
            "path": f"Cars/Models/{name}",
            "icon": f"car_{lower}",
            "specialIcon": f"car_{lower}_special",
            "baseEngineLevel": engine,
            "baseBoostLevel": boost,
        })
    for name, skin in SKINS:
        write(RESOURCES / "Skins" / f"{name}.json", skin)
    write(RESOURCES / "Catalogue.json", {
        "cars": [f"Cars/Settings/{name}" for name, _, _ in CARS],
        "skins": [f"Cars/Skins/{name}" for name, _ in SKINS],
    })
    write(RESOURCES / "CarConfig.json", CAR_CONFIG)
    write(RESOURCES / "UpgradesEconomyConfig.json", UPGRADES_ECONOMY)


if __name__ == "__main__":
    main()
