#pragma once

#include <memory>

namespace Velmora {
class PropertyTree;
}

namespace Velmora::Serialization::Json {

// An object that converts itself: the writer writes the tree Serialize gives, and the reader hands
// the tree to Deserialize of a new object instead of filling its fields.
class ICustomJsonSerialization {
 public:
  virtual ~ICustomJsonSerialization() = default;
  virtual std::shared_ptr<PropertyTree> Serialize() const = 0;
  virtual void Deserialize(const PropertyTree& tree) = 0;
};

}  // namespace Velmora::Serialization::Json
