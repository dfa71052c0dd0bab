/*
 * Rewrites only an exact match of the old default; custom addresses stay untouched.
 */
#include "framework/crosspromo/vosk/vosk_config_node.h"

namespace Velmora::CrossPromo::Vosk {

bool VoskConfigNode::UpgradeVersion() {
  if (serviceUrl != kPlainDefaultServiceUrl) return false;
  serviceUrl = kDefaultServiceUrl;
  return true;
}

}  // namespace Velmora::CrossPromo::Vosk
