#pragma once

#include <string>

// Marks that steer how a registered field is written and read, given where the field is registered:
//   registry.Add<Offer>("Game.Offer").Field("price", &Offer::price, SerializeToJsonAs{"p"});
namespace Velmora::Serialization::Json {

// The JSON key of the field instead of its name; the reader maps the alias back to the field.
struct SerializeToJsonAs {
  std::string Alias;
};

// A number, boolean, character or enumeration value of the field written as a quoted string.
struct SerializeToJsonAsString {};

// The concrete type's name written with the field's value, so it reads back as that type.
struct EncodeInstanceTypeToJson {};

}  // namespace Velmora::Serialization::Json
