#include "engine/storage/write_ahead_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

namespace Engine {

namespace {

// The log: a 32-byte header, then frames of a 24-byte header and one page. Fields are big-endian.
constexpr std::uint32_t kLogMagic = 0x377f0682;  // the low bit tells the byte order of checksums
constexpr std::uint32_t kFormatVersion = 3007000;
constexpr std::size_t kLogHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::uint32_t kMinPageSize = 512;
constexpr std::uint32_t kMaxPageSize = 65536;

// The index: two copies of a 48-byte header, then the checkpoint record whose first field is the
// number of frames already copied into the main file. Fields are in the machine's byte order.
constexpr std::size_t kIndexHeaderSize = 48;
constexpr std::size_t kIndexBytesRead = 2 * kIndexHeaderSize + 4;
constexpr std::size_t kBackfillOffset = 2 * kIndexHeaderSize;
// The byte every open connection holds a shared lock on.
constexpr off_t kOpenConnectionLockByte = 128;

struct Checksum {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  bool operator==(const Checksum&) const = default;
};

std::uint32_t BigEndian(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

std::uint32_t LittleEndian(const unsigned char* bytes) {
  return (std::uint32_t{bytes[3]} << 24) | (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[1]} << 8) |
         std::uint32_t{bytes[0]};
}

std::uint32_t Native(const unsigned char* bytes) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The log's running checksum over pairs of 32-bit words; `size` is a multiple of 8.
void AddToChecksum(Checksum& sum, const unsigned char* data, std::size_t size, bool bigEndianWords) {
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const std::uint32_t x0 = bigEndianWords ? BigEndian(data + i) : LittleEndian(data + i);
    const std::uint32_t x1 = bigEndianWords ? BigEndian(data + i + 4) : LittleEndian(data + i + 4);
    sum.first += x0 + sum.second;
    sum.second += x1 + sum.first;
  }
}

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

  // Exactly `size` bytes at `offset`, or false.
  bool Read(std::uint64_t offset, unsigned char* into, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pread(fd_, into + done, size - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
};

std::uint64_t SizeOf(const std::filesystem::path& path, bool& exists) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  exists = !error;
  return error ? 0 : static_cast<std::uint64_t>(size);
}

std::filesystem::path Beside(const std::filesystem::path& database, const char* suffix) {
  auto path = database;
  path += suffix;
  return path;
}

struct IndexHeader {
  std::uint32_t committedFrames = 0;
  std::array<unsigned char, 8> salts{};
  Checksum lastFrameChecksum;
  std::uint32_t copiedFrames = 0;
};

// The index header when the index holds a complete, initialised one; SQLite writes its two copies one
// after the other, so copies that differ mean it was caught in the middle and says nothing.
std::optional<IndexHeader> ReadIndexHeader(const std::filesystem::path& database) {
  ReadOnlyFile index(Beside(database, "-shm"));
  std::array<unsigned char, kIndexBytesRead> bytes{};
  if (!index.IsOpen() || !index.Read(0, bytes.data(), bytes.size())) return std::nullopt;
  const unsigned char* first = bytes.data();
  const unsigned char* second = bytes.data() + kIndexHeaderSize;
  if (std::memcmp(first, second, kIndexHeaderSize) != 0) return std::nullopt;
  if (Native(first) != kFormatVersion || first[12] != 1) return std::nullopt;
  IndexHeader header;
  header.committedFrames = Native(first + 16);
  std::memcpy(header.salts.data(), first + 32, header.salts.size());
  header.lastFrameChecksum = {Native(first + 24), Native(first + 28)};
  header.copiedFrames = Native(bytes.data() + kBackfillOffset);
  return header;
}

std::string Frames(std::uint64_t count) { return std::to_string(count) + (count == 1 ? " frame" : " frames"); }

}  // namespace

WriteAheadLogReport InspectWriteAheadLog(const std::filesystem::path& database) {
  WriteAheadLogReport report;
  const auto logPath = Beside(database, "-wal");
  bool logExists = false;
  const std::uint64_t logSize = SizeOf(logPath, logExists);
  if (logSize == 0) {
    // A checkpoint that empties the log resets the index first, so only damage leaves an empty log
    // whose index still counts frames.
    if (const auto index = ReadIndexHeader(database); index && index->committedFrames > 0) {
      report.damage = "the write-ahead log is empty while its index records " + Frames(index->committedFrames) +
                      " as committed";
      report.mainFileAlone = index->copiedFrames > 0;
    }
    return report;
  }
  bool databaseExists = false;
  report.databaseEmpty = SizeOf(database, databaseExists) == 0;

  std::vector<std::string> problems;
  if (report.databaseEmpty) {
    problems.push_back("the database file is " + std::string(databaseExists ? "empty" : "missing") +
                       " beside a write-ahead log of " + std::to_string(logSize) + " bytes");
  }
  auto finish = [&]() {
    if (!problems.empty()) {
      std::string text = problems[0];
      for (std::size_t i = 1; i < problems.size(); ++i) text += "; " + problems[i];
      report.damage = std::move(text);
    }
    return report;
  };

  ReadOnlyFile log(logPath);
  // Unreadable files are the caller's to report; nothing here can say they are damaged.
  if (!log.IsOpen()) return finish();
  std::array<unsigned char, kLogHeaderSize> header{};
  if (logSize < kLogHeaderSize || !log.Read(0, header.data(), header.size())) {
    problems.push_back("the write-ahead log is " + std::to_string(logSize) + " bytes, shorter than its header");
    return finish();
  }
  const std::uint32_t magic = BigEndian(header.data());
  const bool bigEndianWords = (magic & 1u) != 0;
  const std::uint32_t pageSize = BigEndian(header.data() + 8);
  Checksum running;
  AddToChecksum(running, header.data(), 24, bigEndianWords);
  if ((magic & ~1u) != kLogMagic || BigEndian(header.data() + 4) != kFormatVersion || pageSize < kMinPageSize ||
      pageSize > kMaxPageSize || (pageSize & (pageSize - 1)) != 0 ||
      running != Checksum{BigEndian(header.data() + 24), BigEndian(header.data() + 28)}) {
    problems.push_back("the write-ahead log's header is damaged");
    return finish();
  }

  const auto index = ReadIndexHeader(database);
  const std::size_t frameSize = kFrameHeaderSize + pageSize;
  const std::uint64_t framesInFile = (logSize - kLogHeaderSize) / frameSize;
  std::vector<unsigned char> frame(frameSize);
  std::string pendingFirstPage;
  std::uint64_t goodFrames = 0;
  std::uint64_t lastCommit = 0;
  std::optional<Checksum> checksumAtIndexedFrame;
  std::optional<Checksum> storedAtFirstBadFrame;

  auto frameChecksumFrom = [&](Checksum start) {
    AddToChecksum(start, frame.data(), 8, bigEndianWords);
    AddToChecksum(start, frame.data() + kFrameHeaderSize, pageSize, bigEndianWords);
    return start;
  };
  auto stored = [&] { return Checksum{BigEndian(frame.data() + 16), BigEndian(frame.data() + 20)}; };
  auto saltsMatch = [&] { return std::memcmp(frame.data() + 8, header.data() + 16, 8) == 0; };

  for (std::uint64_t i = 1; i <= framesInFile; ++i) {
    if (!log.Read(kLogHeaderSize + (i - 1) * frameSize, frame.data(), frameSize)) break;
    const std::uint32_t page = BigEndian(frame.data());
    const Checksum next = frameChecksumFrom(running);
    if (page == 0 || !saltsMatch() || next != stored()) {
      storedAtFirstBadFrame = stored();
      // A process killed while writing leaves its last frame half written, and later frames of an
      // earlier pass of the log carry other salts. A frame after the bad one that carries this
      // pass's salts and continues its checksums was written after it: the bad one was damaged later.
      if (i < framesInFile && log.Read(kLogHeaderSize + i * frameSize, frame.data(), frameSize) && saltsMatch() &&
          BigEndian(frame.data()) != 0 && frameChecksumFrom(*storedAtFirstBadFrame) == stored()) {
        problems.push_back("the write-ahead log is damaged at frame " + std::to_string(i) +
                           " while later frames are intact");
      }
      break;
    }
    running = next;
    goodFrames = i;
    if (page == 1) pendingFirstPage.assign(frame.begin() + kFrameHeaderSize, frame.end());
    if (BigEndian(frame.data() + 4) != 0) {
      lastCommit = i;
      if (!pendingFirstPage.empty()) report.firstPage = std::move(pendingFirstPage);
      pendingFirstPage.clear();
    }
    if (index && i == index->committedFrames) checksumAtIndexedFrame = running;
  }

  if (index && index->committedFrames > 0) {
    if (!std::equal(index->salts.begin(), index->salts.end(), header.data() + 16)) {
      problems.push_back("the write-ahead log does not belong to its index");
    } else if (goodFrames < index->committedFrames) {
      problems.push_back("the write-ahead log holds " + Frames(goodFrames) + " in good order of the " +
                         Frames(index->committedFrames) + " its index records as committed");
    } else if (checksumAtIndexedFrame != index->lastFrameChecksum) {
      problems.push_back("the write-ahead log does not match its index");
    }
    report.mainFileAlone = !problems.empty() && !report.databaseEmpty && index->copiedFrames > lastCommit;
  }
  return finish();
}

bool WriteAheadLogInUseElsewhere(const std::filesystem::path& database) {
  ReadOnlyFile index(Beside(database, "-shm"));
  if (!index.IsOpen()) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = kOpenConnectionLockByte;
  probe.l_len = 1;
  if (::fcntl(index.Descriptor(), F_GETLK, &probe) != 0) return false;
  return probe.l_type != F_UNLCK;
}

}  // namespace Engine
