/*
 * Checks the asset cache on disk together with the status codes and path helpers it rests on. A
 * cache entry is a data file plus a .meta sidecar that share a base path; the sidecar records the
 * version and the data file's extension. The helpers turn an address or a resource variant into
 * such a base path, and the cache functions check, list, move, delete or mark the entry found
 * there. The plain tests need no files, while the CacheTest ones write entries through the fixture
 * first and then look at what is left on disk and in the log.
 */
#include "framework/assets/cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/clock.h"
#include "framework/assets/assets_request_status_code.h"
#include "framework/assets/assets_utility.h"
#include "framework/assets/config/assets_resource.h"
#include "framework/core/exceptions/argument_exception.h"
#include "tests/framework/assets/assets_test_support.h"

namespace Velmora::Assets {
namespace {

using Code = AssetsRequestStatusCode;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(AssetsRequestStatusCodeTest, EveryCodeHasItsMessageAndOthersHaveNone) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {Code::Success, "Loading the resource has loaded successfully."},
      {Code::UnknownError, "Unknown assets request error."},
      {Code::ResourceSaveFailed, "Unknown error while saving the resource on disk."},
      {Code::NoSpaceOnDisk, "Not enough space on disk to save the resource."},
      {Code::ResourceLoadFailed, "Unknown error while loading the resource to memory."},
      {Code::BadWebRequest, "Invalid web request. Check settings of the resource variant in the config."},
      {Code::WebRequestCanceled, "Web request has been cancelled."},
      {Code::AlreadyDownloading, "Already downloading the assets resource by another request."},
      {Code::ClientClosedRequest, "Client closed the request."},
      {Code::ServerError, "Unknown server error."},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(Code::GetMessage(code), message) << code;
  // Codes outside the table give no message at all, not the text of the unknown error. 102 is a
  // file status in the next test but has no asset message of its own.
  for (std::int32_t other : {2, 102, 403, -1, 501}) EXPECT_FALSE(Code::GetMessage(other).has_value()) << other;
}

TEST(AssetsRequestStatusCodeTest, FileDownloadStatusesTranslate) {
  // Most codes pass through unchanged. File status 2 becomes 1, 102 becomes 100, and values that
  // are not known, such as 403 or -7, fall back to 1.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, 0}, {1, 1}, {2, 1}, {100, 100}, {101, 101}, {102, 100}, {400, 400}, {401, 401}, {500, 500}, {403, 1}, {-7, 1},
  };
  for (const auto& [file, asset] : cases) EXPECT_EQ(Code::AnalyzeFileDownloaderStatusCode(file), asset) << file;
}

TEST(AssetsUtilityTest, TemporaryNamesCarryTheAddressNameAndItsHash) {
  struct Case {
    const char* url;
    const char* path;
  };
  // The path is the last part of the address, an underscore and the hash as a decimal number. An
  // empty address still gets a usable name because the hash is there.
  const Case cases[] = {
      {"abc", "Temp/abc_1099313834"},
      // The one hash without a positive counterpart keeps its minus sign.
      {"ap\u290C\uC62D", "Temp/ap\u290C\uC62D_-2147483648"},
      {"", "Temp/_371857150"},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetsUtility::GetTemporaryCacheBasePath(c.url), c.path) << c.url;
  EXPECT_EQ(AssetsUtility::GetTextHash("abc"), 1099313834);
  EXPECT_EQ(AssetsUtility::GetTextHash("ap\u290C\uC62D"), INT32_MIN);
  // A unit 0 ends the text for the hash.
  EXPECT_EQ(AssetsUtility::GetTextHash(std::string("abc\0def", 7)), 1099313834);

  const std::string url = "https://cdn.example/creatives/promo.banner.mp4";
  // Only the last extension is dropped: promo.banner.mp4 becomes promo.banner, and the inner dot
  // stays.
  const std::string expected = "Temp/promo.banner_" + AssetsUtility::GetUrlHashText(url);
  EXPECT_EQ(AssetsUtility::GetTemporaryCacheBasePath(url), expected);
}

TEST(AssetsUtilityTest, ExtensionsComeFromTheExactContentType) {
  // The whole type has to match, letter case included. A parameter such as charset or an
  // upper-case spelling yields an empty extension, and both jpg spellings share .jpg.
  const std::pair<const char*, const char*> cases[] = {
      {"video/mp4", ".mp4"}, {"text/html", ".html"}, {"image/png", ".png"}, {"image/gif", ".gif"},
      {"image/jpg", ".jpg"}, {"image/jpeg", ".jpg"}, {"image/png; charset=binary", ""}, {"IMAGE/PNG", ""},
      {"application/octet-stream", ""}, {"", ""},
  };
  for (const auto& [type, extension] : cases) EXPECT_EQ(AssetsUtility::ExtensionForMimeType(type), extension) << type;
}

TEST(AssetsUtilityTest, AddressesAndCachePathsJoinWithOneSeparator) {
  // Slashes at the end of the base and the start of the path collapse into one, while the pair
  // after the scheme is kept.
  EXPECT_EQ(AssetsUtility::CombineUri("https://h.example//", "//a/b.png"), "https://h.example/a/b.png");
  EXPECT_EQ(AssetsUtility::CombineUri("https://h.example", "a"), "https://h.example/a");
  // An empty base is an error for the caller, not a relative address.
  EXPECT_THROW(AssetsUtility::CombineUri("", "a"), ArgumentException);
  EXPECT_EQ(AssetsUtility::GetFilePathInCache("//cars/red"), "AssetBundles/cars/red");

  AssetsResource resource{"cars", {}, {}};
  // A variant without an identifier lives directly under the resource's name; one with an
  // identifier goes one level deeper, as in AssetBundles/cars/hd.
  AssetsResourceVariant plain;
  AssetsResourceVariant hd;
  hd.identifier = "hd";
  EXPECT_EQ(AssetsUtility::GetVariantCachePath(resource, plain), "AssetBundles/cars");
  EXPECT_EQ(AssetsUtility::GetVariantCachePath(resource, hd), "AssetBundles/cars/hd");
}

// Adds nothing to the shared folder fixture and only gives these tests their own suite name.
class CacheTest : public Testing::AssetsFolderTest {};

TEST_F(CacheTest, OnlyPathsInsideTheCacheFoldersAreUsed) {
  // A path must start with one of the cache folders and name something below it, so the bare
  // "AssetBundles" is refused. Parent steps are refused even when the result would stay inside:
  // AssetBundles/a/../b would end at AssetBundles/b.
  const std::pair<const char*, bool> cases[] = {
      {"AssetBundles/cars", true}, {"Temp/abc_1", true},          {"AssetBundles/../lastPatch.json", false},
      {"Temp/../../x", false},     {"AssetBundles/a/../b", false}, {"/etc/passwd", false},
      {"lastPatch.json", false},   {"AssetBundles", false},        {"", false},
  };
  for (const auto& [path, safe] : cases) EXPECT_EQ(AssetsUtility::IsSafeCachePath(path), safe) << path;

  // A link inside the cache that leads out of it is refused too.
  fs::create_directories(At("AssetBundles"));
  fs::create_directories(root_ / "outside");
  fs::create_directory_symlink(root_ / "outside", At("AssetBundles/link"));
  // The text of this path has no parent step, so it can only be refused by following the link on
  // disk.
  EXPECT_FALSE(AssetsUtility::IsSafeCachePath("AssetBundles/link/file"));
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "leaves the asset cache"));
}

TEST_F(CacheTest, VersionCheckComparesTheRecordedVersion) {
  // With version 3 on disk, asking for 2 is met but warns that the copy is newer, 3 is met
  // silently, and 4 makes the copy stale.
  WriteEntry("AssetBundles/cars", 3);
  struct Case {
    std::uint32_t required;
    bool upToDate;
    bool warns;
  };
  for (const Case c : {Case{2, true, true}, Case{3, true, false}, Case{4, false, false}}) {
    // Without this the warning from the first case would still be in the log when the second
    // expects none.
    logs_.Clear();
    EXPECT_EQ(Cache::IsCachedVersionUpToDate("AssetBundles/cars", c.required), c.upToDate) << c.required;
    EXPECT_EQ(logs_.Contains(Engine::LogKind::Warning, "version is higher than required"), c.warns) << c.required;
  }
  EXPECT_FALSE(Cache::IsCachedVersionUpToDate("AssetBundles/missing", 1));
  // A sidecar without its data file is not a cached copy.
  Write("AssetBundles/orphan.meta", "{\"fileVersion\":5,\"fileExtension\":\"\"}");
  EXPECT_FALSE(Cache::IsCachedVersionUpToDate("AssetBundles/orphan", 1));
}

TEST_F(CacheTest, AnUnreadableSidecarCountsAsAbsentAndGoesWithItsData) {
  // Besides broken JSON, valid JSON that is not an object and an object without fileVersion count
  // as unreadable.
  const char* broken[] = {"{not json", "[1,2]", "17", "{\"other\":1}"};
  for (const char* text : broken) {
    // Both files are written again in each round because the check deletes them. The .png must go
    // although the sidecar that would name its extension can't be read.
    Write("Temp/abc_1099313834.png", "png");
    Write("Temp/abc_1099313834.meta", text);
    EXPECT_FALSE(Cache::IsCachedVersionUpToDate("Temp/abc_1099313834", 1)) << text;
    EXPECT_FALSE(Has("Temp/abc_1099313834.meta")) << text;
    EXPECT_FALSE(Has("Temp/abc_1099313834.png")) << text;
  }
  Write("Temp/abc_1099313834.meta", "{oops");
  // The lookup by address arrives at the same base path, since "abc" maps to Temp/abc_1099313834.
  EXPECT_FALSE(Cache::GetCachedFilePathForUrl("abc", 1).path.has_value());
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Warning, "unreadable asset cache meta file"));
}

TEST_F(CacheTest, DeletingRemovesEmptyFoldersUpToTheCacheRoot) {
  WriteEntry("AssetBundles/cars/hd", 1, ".png");
  Cache::DeleteFile("AssetBundles/cars/hd", true);
  EXPECT_FALSE(Has("AssetBundles/cars/hd.png"));
  EXPECT_FALSE(Has("AssetBundles/cars/hd.meta"));
  // The folder goes because hd was its last entry; the cache root above it stays even when empty.
  EXPECT_FALSE(Has("AssetBundles/cars"));
  EXPECT_TRUE(Has("AssetBundles"));

  WriteEntry("AssetBundles/cars/hd", 1);
  WriteEntry("AssetBundles/cars/sd", 1);
  Cache::DeleteFile("AssetBundles/cars/hd", true);
  // A second entry in the folder stops the clean-up, so deleting hd leaves sd and its folder
  // alone.
  EXPECT_TRUE(Has("AssetBundles/cars/sd"));

  Write("keep.txt", "saved");
  // This path would lead to the file beside the cache folders, so the delete has to do nothing.
  Cache::DeleteFile("AssetBundles/../keep", true);
  EXPECT_TRUE(Has("keep.txt"));
}

TEST_F(CacheTest, ListingGivesEntriesWithTheirRecordedExtension) {
  WriteEntry("AssetBundles/cars/hd", 1, ".png");
  WriteEntry("AssetBundles/tracks", 2);
  Write("AssetBundles/empty.meta", "");
  Write("AssetBundles/stray.bin", "x");
  auto files = Cache::GetFilesInDirectory("AssetBundles");
  // Four files in the folder do not make an entry on their own: the empty sidecar and the data
  // file without a sidecar are both left out, which leaves hd and tracks.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].basePath, "AssetBundles/cars/hd");
  EXPECT_EQ(files[0].dataPath, "AssetBundles/cars/hd.png");
  // The recorded extension is empty, so the data path equals the base path.
  EXPECT_EQ(files[1].dataPath, "AssetBundles/tracks");
  EXPECT_TRUE(Cache::GetFilesInDirectory("Temp").empty());
}

TEST_F(CacheTest, MovingTakesTheSidecarAndRefusesAnOccupiedTarget) {
  WriteEntry("AssetBundles/old/cars.bundle", 1, "", "old");
  // The dot in cars.bundle belongs to the base name. The sidecar is therefore cars.bundle.meta,
  // with .meta appended, and it becomes cars.meta at the target.
  ASSERT_TRUE(Cache::MoveFile("AssetBundles/old/cars.bundle", "AssetBundles/cars"));
  EXPECT_EQ(Read("AssetBundles/cars"), "old");
  EXPECT_TRUE(Has("AssetBundles/cars.meta"));
  EXPECT_FALSE(Has("AssetBundles/old/cars.bundle.meta"));

  WriteEntry("AssetBundles/other", 1, "", "other");
  // A refused move must leave source and target as they were, sidecars included, or data and
  // recorded version could end up mixed.
  EXPECT_FALSE(Cache::MoveFile("AssetBundles/other", "AssetBundles/cars"));
  EXPECT_EQ(Read("AssetBundles/other"), "other");
  EXPECT_TRUE(Has("AssetBundles/other.meta"));
  EXPECT_EQ(Read("AssetBundles/cars"), "old");
}

TEST_F(CacheTest, UsingAFileSetsItsLastUseAndKeepsItsModificationTime) {
  WriteEntry("Temp/a_1", 1);
  const auto modified = fs::last_write_time(At("Temp/a_1"));
  const auto past = std::chrono::system_clock::now() - 30 * 24h;
  SetLastUse("Temp/a_1", past);
  // The last use was set 30 days back and is compared with 29, which leaves a day of slack for the
  // time the test takes and for file time rounding.
  EXPECT_LT(*Cache::GetLastAccessTimeToFile("Temp/a_1"), std::chrono::system_clock::now() - 29 * 24h);

  // The clock is put a day ahead of the system time, so the check below passes only if the mark is
  // taken from the engine clock.
  Engine::ManualClock clock(std::chrono::system_clock::now() + 24h);
  Cache::MarkUsed("Temp/a_1");
  const auto used = *Cache::GetLastAccessTimeToFile("Temp/a_1");
  // The cast drops fractions, so the two times may differ by less than a second in either
  // direction.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(used - Engine::Clock::Now()).count(), 0);
  EXPECT_EQ(fs::last_write_time(At("Temp/a_1")), modified);
}

}  // namespace
}  // namespace Velmora::Assets
