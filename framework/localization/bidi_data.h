#pragma once

#include <map>
#include <string>

namespace Velmora::Localization {

// The packaged tables of the bidirectional-text conversion: decompositions keyed by a UTF-16 code
// unit written as a decimal number ("192"), and the sequences that compose back into one character.
struct BidiData {
  std::map<std::string, std::string> decomMapping;
  std::map<std::string, std::string> composeMapping;
};

}  // namespace Velmora::Localization
