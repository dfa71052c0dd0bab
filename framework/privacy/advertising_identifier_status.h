/*
 * Holds one answer about the advertising identifier that cannot change once built, so several
 * waiters can share the same object through a pointer to const.
 */
#pragma once

#include <string>

namespace Velmora::Privacy {

class IAdvertisingIdentifierStatus {
 public:
  virtual ~IAdvertisingIdentifierStatus() = default;
  // True does not mean success: the Android provider also passes true with an error text when its
  // plug-in call fails.
  virtual bool IsSupported() const = 0;
  // The reference points into the status object, so it must not outlive it.
  virtual const std::string& AdvertisingIdentifier() const = 0;
  virtual const std::string& ErrorMessage() const = 0;
};

class AdvertisingIdentifierStatus final : public IAdvertisingIdentifierStatus {
 public:
  AdvertisingIdentifierStatus(std::string advertisingIdentifier, std::string errorMessage, bool isSupported)
      : advertisingIdentifier_(std::move(advertisingIdentifier)),
        errorMessage_(std::move(errorMessage)),
        isSupported_(isSupported) {}

  bool IsSupported() const override { return isSupported_; }
  const std::string& AdvertisingIdentifier() const override { return advertisingIdentifier_; }
  const std::string& ErrorMessage() const override { return errorMessage_; }

 private:
  std::string advertisingIdentifier_;
  std::string errorMessage_;
  bool isSupported_;
};

}  // namespace Velmora::Privacy
