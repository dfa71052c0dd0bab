#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velmora::Privacy {

// Kinds of consent as bit flags: one bit is a single kind, anything else a mask.
enum class ConsentType : std::int32_t {
  None = 0,
  PrivacyPolicy = 1,
  Analytics = 2,
  Profiling = 4,
  AdvertisingIdentifier = 8,
  Over16YearsOld = 16,
  All = 31,
};

enum class ConsentStatus : std::int32_t {
  Unknown = 0,
  Granted = 1,
  Denied = 2,
};

constexpr ConsentType operator|(ConsentType a, ConsentType b) {
  return static_cast<ConsentType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr ConsentType operator&(ConsentType a, ConsentType b) {
  return static_cast<ConsentType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr ConsentType operator~(ConsentType a) { return static_cast<ConsentType>(~static_cast<std::int32_t>(a)); }
constexpr ConsentType& operator|=(ConsentType& a, ConsentType b) { return a = a | b; }
constexpr bool HasAny(ConsentType mask, ConsentType kinds) { return (mask & kinds) != ConsentType::None; }

// The single kinds in ascending order.
inline constexpr std::array<ConsentType, 5> kSingleConsentTypes = {
    ConsentType::PrivacyPolicy, ConsentType::Analytics, ConsentType::Profiling, ConsentType::AdvertisingIdentifier,
    ConsentType::Over16YearsOld};

bool IsSingleConsentType(ConsentType type);

// Flag names joined by ", " ("PrivacyPolicy, Analytics"), "None", "All", or the number for bits that
// have no name: the form the log lines and preference keys use.
std::string ToString(ConsentType type);
std::string ToString(ConsentStatus status);

// One single kind with its status.
struct ConsentState {
  ConsentType consentType = ConsentType::None;
  ConsentStatus consentStatus = ConsentStatus::Unknown;

  bool operator==(const ConsentState&) const = default;
};

// A view's answer: the states chosen, or an error text.
class ConsentViewResult {
 public:
  ConsentViewResult() : states_(std::vector<ConsentState>{}) {}
  explicit ConsentViewResult(std::vector<ConsentState> states) : states_(std::move(states)) {}
  static ConsentViewResult FromError(std::string error) {
    ConsentViewResult result;
    result.states_.reset();
    result.error_ = std::move(error);
    return result;
  }

  const std::optional<std::string>& Error() const { return error_; }
  const std::optional<std::vector<ConsentState>>& ConsentsStates() const { return states_; }
  bool IsSuccess() const { return !error_ || error_->empty(); }

 private:
  std::optional<std::string> error_;
  std::optional<std::vector<ConsentState>> states_;
};

}  // namespace Velmora::Privacy
