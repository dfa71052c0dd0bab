/*
 * Collects named values for an analytics event: the put methods read a name and a value and end in
 * Put, and logEvent takes the result through Entries.
 */
#include "platform/desktop/bundle_object.h"

#include "platform/native/native_class.h"

namespace Platform {

BundleObject::BundleObject() : NativeObject(kClassName) {
  Define("putString", [this](const NativeArgs& args) {
    NativeArgReader reader("putString", args, 2);
    if (reader.IsNull(1)) {
      Put(reader.Get<std::string>(0), NativeValue{});
    } else {
      Put(reader.Get<std::string>(0), reader.Get<std::string>(1));
    }
    return NativeValue{};
  });
  DefinePut<std::int32_t>("putInt");
  DefinePut<std::int64_t>("putLong");
  DefinePut<float>("putFloat");
  DefinePut<double>("putDouble");
  DefinePut<bool>("putBoolean");
}

template <typename T>
void BundleObject::DefinePut(const char* method) {
  // The method name is captured as a bare pointer, so it must outlive the object; the constructor
  // passes string literals, which do.
  Define(method, [this, method](const NativeArgs& args) {
    NativeArgReader reader(method, args, 2);
    Put(reader.Get<std::string>(0), reader.Get<T>(1));
    return NativeValue{};
  });
}

// A linear search keeps names unique and in the order of their first put: level=1, score=5,
// level=2 leaves level=2, score=5.
void BundleObject::Put(std::string name, NativeValue value) {
  for (auto& entry : entries_) {
    if (entry.first == name) {
      entry.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(name), std::move(value));
}

void BundleObject::Register() {
  NativeClass::Register({.name = kClassName, .constructor = [](const NativeArgs& args) -> NativeObjectPtr {
                           NativeArgReader reader("Bundle", args, 0);
                           return std::make_shared<BundleObject>();
                         }});
}

}  // namespace Platform
