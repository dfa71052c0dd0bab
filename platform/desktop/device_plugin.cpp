/*
 * Answers device queries made through the native-class layer with values from the settings and the
 * engine's screen. Callers start from the utils or activity class; the activity hands out a
 * package manager and display metrics, and an intent from the package manager, or one built
 * directly, goes back into startActivity. The objects are made afresh for each request, so the
 * list of started actions is the only state shared between them.
 */
#include "platform/desktop/device_plugin.h"

#include <algorithm>
#include <mutex>

#include "engine/core/console.h"
#include "engine/input/screen.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/native/native_class.h"
#include "platform/native/native_object.h"

namespace Platform {
namespace {

constexpr const char* kCountrySetting = "device.isoCountry";
constexpr const char* kDefaultCountry = "USA";
constexpr const char* kInstalledAppsSetting = "device.installedApps";
constexpr const char* kPropertiesSetting = "device.properties";
constexpr const char* kDpiSetting = "device.dpi";

// Holds the action of each started intent in call order, repeats included; the mutex covers every
// access to the list.
struct DeviceState {
  std::mutex mutex;
  std::vector<std::string> started;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

// Carries only its action, which startActivity reads back through the field.
class IntentObject final : public NativeObject {
 public:
  explicit IntentObject(std::string action) : NativeObject(DevicePlugin::kIntentClass) {
    SetField("action", std::move(action));
  }
};

class UtilsObject final : public NativeObject {
 public:
  UtilsObject() : NativeObject(DevicePlugin::kUtilsClass) {
    Define("getISOCountry", [](const NativeArgs& args) -> NativeValue {
      NativeArgReader reader("getISOCountry", args, 0);
      return DesktopSettings::Text(kCountrySetting, kDefaultCountry);
    });
    Define("getProp", [](const NativeArgs& args) -> NativeValue {
      NativeArgReader reader("getProp", args, 1);
      const auto properties = DesktopSettings::Value(kPropertiesSetting);
      const auto& name = reader.Get<std::string>(0);
      if (properties.is_object()) {
        // The name is matched as one member, dots and all, unlike a settings key, which is split
        // at its dots. An absent name, a value that is not a string or a missing properties object
        // all end in an empty string, not in a null.
        if (auto it = properties.find(name); it != properties.end() && it->is_string()) return it->get<std::string>();
      }
      return std::string();
    });
  }
};

class PackageManagerObject final : public NativeObject {
 public:
  PackageManagerObject() : NativeObject(DevicePlugin::kPackageManagerClass) {
    Define("getLaunchIntentForPackage", [](const NativeArgs& args) -> NativeValue {
      NativeArgReader reader("getLaunchIntentForPackage", args, 1);
      const auto& package = reader.Get<std::string>(0);
      const auto installed = DesktopSettings::Value(kInstalledAppsSetting);
      // The setting has to be a JSON array of package names. Entries that are not strings are
      // skipped, and anything but an array counts as no installed apps.
      const bool found = installed.is_array() && std::any_of(installed.begin(), installed.end(), [&](const auto& name) {
                           return name.is_string() && name == package;
                         });
      // The empty value stands for the null that Android returns when a package has no launch
      // intent.
      if (!found) return NativeValue{};
      // The package name is not kept in the intent, so starting any of the installed apps records
      // the same MAIN action.
      return NativeObjectPtr(std::make_shared<IntentObject>("android.intent.action.MAIN"));
    });
  }
};

// Takes its numbers once, at construction; after a resize or a changed setting, a caller needs a
// new object from getDisplayMetrics.
class DisplayMetricsObject final : public NativeObject {
 public:
  DisplayMetricsObject() : NativeObject(DevicePlugin::kDisplayMetricsClass) {
    // The setting overrides the screen's own density, and both axes get the same number. It is
    // narrowed to float because Android's xdpi and ydpi are floats, just as the pixel sizes are
    // 32-bit integers.
    const float dpi = static_cast<float>(DesktopSettings::Number(kDpiSetting, Engine::Screen::Dpi()));
    SetField("widthPixels", static_cast<std::int32_t>(Engine::Screen::Width()));
    SetField("heightPixels", static_cast<std::int32_t>(Engine::Screen::Height()));
    SetField("xdpi", dpi);
    SetField("ydpi", dpi);
  }
};

class ActivityObject final : public NativeObject {
 public:
  ActivityObject() : NativeObject(DevicePlugin::kActivityClass) {
    Define("getPackageManager", [](const NativeArgs& args) -> NativeValue {
      NativeArgReader reader("getPackageManager", args, 0);
      return NativeObjectPtr(std::make_shared<PackageManagerObject>());
    });
    Define("getDisplayMetrics", [](const NativeArgs& args) -> NativeValue {
      NativeArgReader reader("getDisplayMetrics", args, 0);
      return NativeObjectPtr(std::make_shared<DisplayMetricsObject>());
    });
    Define("startActivity", [](const NativeArgs& args) -> NativeValue {
      NativeArgReader reader("startActivity", args, 1);
      const auto& intent = reader.Get<NativeObjectPtr>(0);
      // The null check has to come first, since ClassName is called through the pointer. A wrong
      // argument throws before anything is recorded.
      if (!intent || intent->ClassName() != DevicePlugin::kIntentClass) {
        throw NativeCallError("startActivity: expected an android.content.Intent");
      }
      const std::string action = NativeCast<std::string>(intent->Get("action"), "startActivity: action");
      {
        // The lock covers only the append and is released before the console is called.
        std::lock_guard lock(State().mutex);
        State().started.push_back(action);
      }
      Engine::Console::Info("Desktop activity: the screen for " + action + " has no desktop counterpart");
      return NativeValue{};
    });
  }
};

}  // namespace

// Registers just the classes that callers reach by name; the package manager and the display
// metrics come only from an activity object. Both statics build a new object per call, so callers
// cannot rely on getting the same one twice.
void DevicePlugin::Register() {
  NativeClass::Register({.name = kUtilsClass,
                         .statics = {{"instance", [](const NativeArgs& args) -> NativeValue {
                                        NativeArgReader reader("instance", args, 0);
                                        return NativeObjectPtr(std::make_shared<UtilsObject>());
                                      }}}});
  NativeClass::Register({.name = kActivityClass,
                         .statics = {{"get", [](const NativeArgs& args) -> NativeValue {
                                        NativeArgReader reader("get", args, 0);
                                        return NativeObjectPtr(std::make_shared<ActivityObject>());
                                      }}}});
  // An intent built this way may hold any action text, and startActivity records it as given.
  NativeClass::Register({.name = kIntentClass, .constructor = [](const NativeArgs& args) -> NativeObjectPtr {
                           NativeArgReader reader("Intent", args, 1);
                           return std::make_shared<IntentObject>(reader.Get<std::string>(0));
                         }});
}

void DevicePlugin::Reset() {
  std::lock_guard lock(State().mutex);
  State().started.clear();
}

// Returns a copy made under the lock, so the caller can go through it while further activities
// start.
std::vector<std::string> DevicePlugin::StartedActivities() {
  std::lock_guard lock(State().mutex);
  return State().started;
}

}  // namespace Platform
