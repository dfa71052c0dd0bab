#pragma once

#include <map>
#include <string>

namespace Velmora::Firebase {

// The remote configuration: text keys to text values.
using RemoteConfigTable = std::map<std::string, std::string>;

}  // namespace Velmora::Firebase
