#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// A look at a SQLite database's write-ahead log ("-wal") and its index ("-shm") before SQLite opens
// them. SQLite replays only the good start of a damaged log and says nothing, and it deletes the log
// of a database file that is empty, so either would quietly take saved values with it. This reads
// the documented file formats itself: the log's header and frame checksums, and the index header
// that a process killed with the log open leaves behind, which says how many frames were committed.
struct WriteAheadLogReport {
  // Why the files cannot be opened as they are; none when SQLite may open them.
  std::optional<std::string> damage;
  // The main file is absent or empty while the log holds data.
  bool databaseEmpty = false;
  // The main file already holds pages newer than the good part of the log (they were copied over
  // before the log was damaged): only the main file alone is a consistent state.
  bool mainFileAlone = false;
  // The newest committed copy of the first page in the good part of the log, for rebuilding an
  // empty main file; empty when the log holds none.
  std::string firstPage;
};

WriteAheadLogReport InspectWriteAheadLog(const std::filesystem::path& database);

// Whether another process has the database open: every SQLite connection in WAL mode holds a shared
// lock on one byte of the index file for as long as it is open, and its log is then live.
bool WriteAheadLogInUseElsewhere(const std::filesystem::path& database);

}  // namespace Engine
