// JSON parse and write throughput of the framework's reader and writer, side by side in one run with
// nlohmann-json (what the rest of the game uses for plain records) and RapidJSON (the fast one), on
// the same texts: the shipped configuration, a 4 MB document of records, many small documents, and
// arrays of numbers of growing length (the time per element must stay flat).
//
// Every parse benchmark also reports what the parsed tree holds on the heap ("tree_bytes", measured
// with mallinfo2 around one parse, and "tree_per_text_byte").
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "framework/core/serialization/json/json.h"

namespace {

using Velmora::Serialization::Json::Json;

// The file is read once, on the first call, and later calls return the same string. A file that
// cannot be opened gives an empty string here, not an exception.
const std::string& ShippedConfiguration() {
  static const std::string text = [] {
    std::ifstream in(Engine::AppPaths::DataPath() / "Core" / "config.json", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }();
  return text;
}

// About 4 MB of records with text (some escaped), numbers, booleans, nulls and nested arrays.
const std::string& RecordsDocument() {
  // Built on first use and kept for the whole run, so every library parses the same bytes and the
  // pointers that Texts hands out stay valid.
  static const std::string text = [] {
    std::string out = "{\"records\":[";
    // The size is checked before a record is added, so the text ends with the first complete
    // record that reaches 4,194,304 bytes and is slightly longer than that.
    for (int i = 0; out.size() < (4u << 20); ++i) {
      if (i > 0) out += ',';
      // The doubled backslashes put real JSON escapes into the text, so a reader has to decode
      // each name and cannot copy it as it stands. Record 73 gets score 27.010000, active true and
      // pos [73,-23,1.5e-3]: the remainder of a negative number keeps its sign, which brings
      // negative integers into the document.
      out += "{\"id\":" + std::to_string(i) + ",\"name\":\"record number " + std::to_string(i) +
             " with \\\"quotes\\\" and caf\\u00e9\",\"score\":" + std::to_string(i * 0.37) +
             ",\"active\":" + (i % 2 ? "true" : "false") + ",\"parent\":null,\"tags\":[\"a\",\"b\",\"c\"],\"pos\":[" +
             std::to_string(i % 100) + "," + std::to_string(-i % 50) + ",1.5e-3]}";
    }
    return out + "]}";
  }();
  return text;
}

// A thousand small documents of the kind the game reads one at a time: asset sidecars, remote
// values, promotional answers.
const std::vector<std::string>& SmallDocuments() {
  // Texts returns pointers to these strings, so the vector must not change once it is built.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (int i = 0; i < 1000; ++i) {
      // The three shapes take turns: 334 documents of the first and 333 of each of the others.
      switch (i % 3) {
        case 0:
          // The product is computed in 32-bit unsigned arithmetic and wraps, which gives scattered
          // digits. For i = 3 the size is 3093 and the hash is "3668339987abcdef".
          out.push_back("{\"version\":" + std::to_string(i) + ",\"url\":\"https://cdn.example.invalid/assets/bundle_" +
                        std::to_string(i) + ".bin\",\"size\":" + std::to_string(i * 1031) + ",\"hash\":\"" +
                        std::to_string(i * 2654435761u) + "abcdef\"}");
          break;
        case 1:
          // The member name itself changes with each document, so a reader meets a new key each
          // time: document 1 has "skin_1" with price 101.
          out.push_back("{\"skin_" + std::to_string(i) + "\":{\"price\":" + std::to_string(100 + i) +
                        ",\"currency\":\"gems\",\"canBeBoughtByAd\":" + (i % 2 ? "true" : "false") + "},\"enabled\":true}");
          break;
        default:
          // The remainder is appended as digits after "0.", not divided: document 5 gets weight
          // 0.5 and document 98 gets 0.1.
          out.push_back("{\"queue\":[{\"id\":\"" + std::to_string(i) + "\",\"weight\":0." + std::to_string(i % 97) +
                        ",\"unit\":2},{\"id\":\"x" + std::to_string(i) + "\",\"weight\":1,\"unit\":3}],\"ttl\":3600}");
      }
    }
    return out;
  }();
  return texts;
}

// A count of zero gives "[]", which is still a valid document.
std::string NumberArray(std::int64_t count) {
  std::string out = "[";
  for (std::int64_t i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    // The step spreads the values over 0 to 1000002, so their lengths vary from one to seven
    // digits: element 127 is 1005713 - 1000003 = 5710. The index is 64-bit, so the product does
    // not overflow at the lengths used here.
    out += std::to_string((i * 7919) % 1000003);
  }
  return out + "]";
}

// Argument 0: the shipped configuration; 1: the 4 MB document; 2: the small documents.
std::vector<const std::string*> Texts(std::int64_t which) {
  // The result holds pointers into the static texts, so no text is copied and the vector may be
  // dropped while the pointers are still in use.
  if (which == 0) return {&ShippedConfiguration()};
  if (which == 1) return {&RecordsDocument()};
  std::vector<const std::string*> texts;
  // The loop variable has to be a reference. With a copy, every stored pointer would refer to a
  // string that is gone after its turn of the loop.
  for (const std::string& text : SmallDocuments()) texts.push_back(&text);
  return texts;
}

std::size_t TotalSize(const std::vector<const std::string*>& texts) {
  std::size_t size = 0;
  for (const std::string* text : texts) size += text->size();
  return size;
}

void Quiet() { Engine::Console::SetEcho(false); }

// The figure covers the whole process, so it means something only as a difference between two
// readings with nothing else allocating in between.
std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Heap held by the trees of one parse of every text, while they are all alive.
template <typename Parse>
void ReportTreeSize(benchmark::State& state, const std::vector<const std::string*>& texts, Parse parse) {
  // The trees must still be alive at the second reading, which is why parse returns them all in
  // one container. That container's own storage is counted too.
  const std::size_t before = HeapInUse();
  auto trees = parse(texts);
  const std::size_t after = HeapInUse();
  benchmark::DoNotOptimize(trees);
  // The readings are unsigned, so a heap that shrank from 1000 to 900 bytes would wrap to a huge
  // number if subtracted directly. Such a case is reported as zero.
  const double bytes = after > before ? static_cast<double>(after - before) : 0.0;
  state.counters["tree_bytes"] = bytes;
  // For the small documents this is one ratio over all thousand texts together, not an average of
  // a thousand ratios.
  state.counters["tree_per_text_byte"] = bytes / static_cast<double>(TotalSize(texts));
}

// ---- The framework ----------------------------------------------------------------------------

std::vector<Velmora::PropertyTreePtr> FrameworkTrees(const std::vector<const std::string*>& texts) {
  std::vector<Velmora::PropertyTreePtr> trees;
  // Reserving up front keeps the vector from growing in steps, so its spare capacity does not
  // inflate the heap figure.
  trees.reserve(texts.size());
  for (const std::string* text : texts) trees.push_back(Json::GetPropertyTreeFromJson(*text));
  return trees;
}

void BM_FrameworkParse(benchmark::State& state) {
  Quiet();
  const auto texts = Texts(state.range(0));
  for (auto _ : state) {
    // The returned pointer is a temporary that ends with the statement, so letting go of the
    // result falls inside the timed loop as well.
    for (const std::string* text : texts) benchmark::DoNotOptimize(Json::GetPropertyTreeFromJson(*text));
  }
  // One iteration parses the whole set, so with argument 2 it covers a thousand documents and the
  // byte count is the sum of their lengths.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalSize(texts)));
  // Runs after the timed loop, so the extra parse does not enter the measured time.
  ReportTreeSize(state, texts, FrameworkTrees);
}

void BM_FrameworkWrite(benchmark::State& state) {
  Quiet();
  // Parsing happens once before the loop, which leaves only the writing to be timed.
  const auto trees = FrameworkTrees(Texts(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& tree : trees) {
      std::string out = Json::GetJsonFromPropertyTree(*tree);
      // Output bytes are counted, not input bytes, because a writer may spell escapes and numbers
      // differently from the source and so produce a text of another length.
      bytes += out.size();
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// ---- nlohmann-json -----------------------------------------------------------------------------

std::vector<nlohmann::json> NlohmannTrees(const std::vector<const std::string*>& texts) {
  std::vector<nlohmann::json> trees;
  trees.reserve(texts.size());
  // The parser throws on malformed text and nothing here catches it, so the texts have to be valid
  // JSON.
  for (const std::string* text : texts) trees.push_back(nlohmann::json::parse(*text));
  return trees;
}

void BM_NlohmannParse(benchmark::State& state) {
  const auto texts = Texts(state.range(0));
  for (auto _ : state) {
    // The parsed value is a temporary, so freeing the whole tree is part of the time.
    for (const std::string* text : texts) benchmark::DoNotOptimize(nlohmann::json::parse(*text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalSize(texts)));
  ReportTreeSize(state, texts, NlohmannTrees);
}

void BM_NlohmannWrite(benchmark::State& state) {
  const auto trees = NlohmannTrees(Texts(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& tree : trees) {
      // Without an indent argument, dump writes compact text with no added whitespace.
      std::string out = tree.dump();
      bytes += out.size();
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// ---- RapidJSON ---------------------------------------------------------------------------------

std::vector<std::unique_ptr<rapidjson::Document>> RapidTrees(const std::vector<const std::string*>& texts) {
  // A document owns the pool its values live in, so the whole document has to be kept for as long
  // as its tree is used.
  std::vector<std::unique_ptr<rapidjson::Document>> trees;
  trees.reserve(texts.size());
  for (const std::string* text : texts) {
    auto document = std::make_unique<rapidjson::Document>();
    document->Parse(text->data(), text->size());
    trees.push_back(std::move(document));
  }
  return trees;
}

void BM_RapidJsonParse(benchmark::State& state) {
  const auto texts = Texts(state.range(0));
  for (auto _ : state) {
    for (const std::string* text : texts) {
      // A new document for each text puts setting up and freeing the pool into the time. Parsing
      // again into one document would leave the earlier values in its pool, which would grow with
      // every iteration.
      rapidjson::Document document;
      document.Parse(text->data(), text->size());
      benchmark::DoNotOptimize(document);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalSize(texts)));
  ReportTreeSize(state, texts, RapidTrees);
}

void BM_RapidJsonWrite(benchmark::State& state) {
  const auto trees = RapidTrees(Texts(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& tree : trees) {
      rapidjson::StringBuffer buffer;
      rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
      // Accept walks the tree and sends each value to the writer as an event, and the writer
      // appends the text to the buffer.
      tree->Accept(writer);
      bytes += buffer.GetSize();
      benchmark::DoNotOptimize(buffer.GetString());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// ---- Arrays of growing length ------------------------------------------------------------------

void BM_FrameworkParseNumberArray(benchmark::State& state) {
  Quiet();
  const std::string text = NumberArray(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Json::GetPropertyTreeFromJson(text));
  // Gives the element count to the complexity fit requested at registration. Without it the fit
  // has no N to set the times against.
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  // The braces make a list of one pointer, so the single array goes through the same measurement
  // as the sets of texts.
  ReportTreeSize(state, {&text}, FrameworkTrees);
}

void BM_NlohmannParseNumberArray(benchmark::State& state) {
  const std::string text = NumberArray(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  ReportTreeSize(state, {&text}, NlohmannTrees);
}

void BM_FrameworkWriteNumberArray(benchmark::State& state) {
  Quiet();
  // The array's text is a temporary used for this one parse. The loop below reads only the tree.
  const auto tree = Json::GetPropertyTreeFromJson(NumberArray(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Json::GetJsonFromPropertyTree(*tree));
  state.SetComplexityN(state.range(0));
}

// The arguments are the choices that Texts understands, and they must stay the same in all six
// registrations for the rows to be comparable.
BENCHMARK(BM_FrameworkParse)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NlohmannParse)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonParse)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameworkWrite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NlohmannWrite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonWrite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
// The lengths are 16384, 65536, 262144 and 1048576. The times are fitted to a straight line in N,
// so growth faster than linear shows up as a large fitting error.
BENCHMARK(BM_FrameworkParseNumberArray)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParseNumberArray)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameworkWriteNumberArray)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
