#pragma once

#include <string>

namespace Velmora::Assets {

struct AssetsServerConfig {
  std::string url;  // base address of the resource server
};

}  // namespace Velmora::Assets
