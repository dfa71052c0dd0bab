#pragma once

#include <any>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/event.h"
#include "framework/core/exceptions/argument_exception.h"

namespace Velmora {

// The untyped view of an observable value, for code that handles properties of any type.
class ISmartProperty {
 public:
  virtual ~ISmartProperty() = default;
  virtual std::any BoxedValue() const = 0;
  // Throws InvalidCastException when the boxed value is not of the property's type.
  virtual void SetBoxedValue(const std::any& value) = 0;
  virtual std::string ToString() const = 0;

  Engine::Event<ISmartProperty&> SmartPropertyValueChanged;
};

namespace detail {
template <typename T>
std::string SmartPropertyText(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (requires(std::ostream& os, const T& v) { os << v; }) {
    std::ostringstream out;
    out << value;
    return out.str();
  } else {
    return {};
  }
}
}  // namespace detail

// An observable holder: setting a different value stores it and raises the change events; setting
// an equal one does nothing.
template <typename T>
class SmartProperty : public ISmartProperty {
 public:
  SmartProperty() = default;
  explicit SmartProperty(T value) : storedValue_(std::move(value)) {}
  SmartProperty(const SmartProperty&) = delete;
  SmartProperty& operator=(const SmartProperty&) = delete;

  const T& Value() const { return storedValue_; }
  void SetValue(T value) {
    if (value == storedValue_) return;
    T previous = std::exchange(storedValue_, std::move(value));
    Notify(previous);
  }

  // Stores a different value without any event; whoever merges many values raises them later
  // through SendUpdateEvent, once the whole change is in place.
  bool Update(T value) {
    if (value == storedValue_) return false;
    storedValue_ = std::move(value);
    return true;
  }
  void SendUpdateEvent(const T& previous) { Notify(previous); }

  std::any BoxedValue() const override { return storedValue_; }
  void SetBoxedValue(const std::any& value) override {
    const T* typed = std::any_cast<T>(&value);
    if (typed == nullptr) throw InvalidCastException("The value is not of the property's type");
    SetValue(*typed);
  }
  std::string ToString() const override { return detail::SmartPropertyText(storedValue_); }

  Engine::Event<const T&> ValueChanged;
  Engine::Event<const T&, const T&> ValueChangedFrom;  // new value, previous value

 protected:
  // Runs before the events; a subclass may react to every change here.
  virtual void ValueChange() {}

 private:
  void Notify(const T& previous) {
    ValueChange();
    ValueChanged.Raise(storedValue_);
    ValueChangedFrom.Raise(storedValue_, previous);
    SmartPropertyValueChanged.Raise(*this);
  }

  T storedValue_{};
};

// A missing property reads as the type's default value.
template <typename T>
T ValueOf(const std::shared_ptr<SmartProperty<T>>& property) {
  return property ? property->Value() : T{};
}

using TextProperty = SmartProperty<std::string>;

}  // namespace Velmora
