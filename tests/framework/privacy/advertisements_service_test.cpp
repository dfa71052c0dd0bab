/*
 * Requests the advertising identifier status through the service interface, once with the native
 * plug-in in place and once without it. Callers that ask while a request is open share its answer,
 * and a later call opens a new one. A failure also arrives as a status object, so waiters are
 * released either way.
 */
#include <gtest/gtest.h>

#include "framework/privacy/advertisements_service.h"
#include "platform/desktop/native_advertisements_plugin.h"
#include "platform/native/native_class.h"
#include "tests/framework/privacy/privacy_fixture.h"

namespace Velmora::Testing {
namespace {

class AdvertisementsServiceTest : public PrivacyTest {
 protected:
  // Alternates the plug-in's Flush with single rounds of the base fixture, so that work queued in
  // one round meets the flush of the next.
  void Settle(int rounds = 12) {
    for (int i = 0; i < rounds; ++i) {
      Platform::NativeAdvertisementsPlugin::Flush();
      PrivacyTest::Settle(1);
    }
  }
};

TEST_F(AdvertisementsServiceTest, CallersShareOneRequestAndGetTheKeptIdentifierWithoutTheSwitch) {
  // Limiting is on, yet the identifier is still expected in full: this service reports no switch.
  Platform::DesktopSettings::SetForTests("advertisingId.limitAdTracking", true);
  Start("");
  auto service = Core::GetService<Privacy::IAdvertisementsService>();
  ASSERT_NE(service, nullptr);
  ASSERT_TRUE(std::dynamic_pointer_cast<Privacy::AdvertisementsService>(service)->HasProvider());

  auto first = service->GetAdvertisingIdentifierStatusAsync();
  auto second = service->GetAdvertisingIdentifierStatusAsync();
  Settle();

  ASSERT_TRUE(first.IsDone() && second.IsDone());
  ASSERT_NE(first.Result(), nullptr);
  EXPECT_EQ(first.Result(), second.Result());  // one answer for both waiters
  EXPECT_TRUE(first.Result()->IsSupported());
  EXPECT_EQ(first.Result()->ErrorMessage(), "");
  // The same identifier the advertising-identifier service reads from the data folder.
  auto info = AdvertisingId()->GetAdvertisingIdInfoAsync();
  // The qualified name picks the base version, which runs without the plug-in's Flush.
  PrivacyTest::Settle();
  ASSERT_TRUE(info.IsDone());
  EXPECT_EQ(first.Result()->AdvertisingIdentifier(), info.Result().Id);
  EXPECT_EQ(first.Result()->AdvertisingIdentifier().size(), 36u);

  // A later call is a new request, not the earlier answer again.
  auto third = service->GetAdvertisingIdentifierStatusAsync();
  EXPECT_FALSE(third.IsDone());
  Settle();
  ASSERT_TRUE(third.IsDone());
  // Results are pointers, so this compares objects: the status is a new one although the
  // identifier inside it is equal.
  EXPECT_NE(third.Result(), first.Result());
  EXPECT_EQ(third.Result()->AdvertisingIdentifier(), first.Result()->AdvertisingIdentifier());
}

TEST_F(AdvertisementsServiceTest, WithoutThePluginTheWaitersGetTheFailureInsteadOfWaitingForever) {
  // Removed before Start, so the class is absent for the service's whole life.
  Platform::NativeClass::Unregister(Platform::NativeAdvertisementsPlugin::kClassName);
  Start("");
  auto status = Core::GetService<Privacy::IAdvertisementsService>()->GetAdvertisingIdentifierStatusAsync();
  // No Settle comes before this check, so the failure has to complete the task within the call
  // itself.
  ASSERT_TRUE(status.IsDone());
  ASSERT_NE(status.Result(), nullptr);
  EXPECT_EQ(status.Result()->AdvertisingIdentifier(), "");
  EXPECT_FALSE(status.Result()->ErrorMessage().empty());
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "AndroidAdvertisingIdentifierStatusProvider request failed"));
}

}  // namespace
}  // namespace Velmora::Testing
