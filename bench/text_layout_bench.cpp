/*
 * Times Engine::LayoutText on a marked-up paragraph, with best-fit sizing and on mixed scripts,
 * and FontAtlas::Add on a layout it has already been given. Every benchmark makes its measured
 * call once before the timed loop, so that work done only the first time is not counted. Inside
 * the loop a result goes to DoNotOptimize, which keeps the compiler from dropping the call.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/font_atlas.h"
#include "engine/text/text_layout.h"

namespace {

const std::string kParagraph =
    "Pull <b>harder</b> than your rival to drag the <color=#FFA500>orange</color> car over the line. "
    "Win <size=28>three</size> duels in a row for a <color=yellow>bonus</color> <sprite=0> and shift "
    "gears at the right moment: too early or too late costs <i>pulling power</i>. "
    "Upgrade the engine, the tyres and the rope between rounds.";

void BM_LayoutRichParagraph(benchmark::State& state) {
  Engine::TextSettings settings;
  settings.fontSize = 20;
  settings.alignment = Engine::TextAnchor::MiddleCenter;
  Engine::LayoutText(kParagraph, settings, {400, 300});  // loads the faces outside the timing
  for (auto _ : state) {
    auto result = Engine::LayoutText(kParagraph, settings, {400, 300});
    benchmark::DoNotOptimize(result.characters.data());
  }
  // An item is one byte of the source text, tags included, so the rate reads as bytes laid out per
  // second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kParagraph.size()));
}
BENCHMARK(BM_LayoutRichParagraph);

void BM_LayoutBestFit(benchmark::State& state) {
  Engine::TextSettings settings;
  settings.bestFit = true;
  settings.bestFitMinSize = 10;
  settings.bestFitMaxSize = 60;
  Engine::LayoutText(kParagraph, settings, {400, 300});
  for (auto _ : state) {
    auto result = Engine::LayoutText(kParagraph, settings, {400, 300});
    benchmark::DoNotOptimize(result.fontSizeUsed);
  }
}
BENCHMARK(BM_LayoutBestFit);

void BM_LayoutMixedScripts(benchmark::State& state) {
  // One string joins Arabic, which runs right to left, with Chinese, Cyrillic, Latin letters and
  // digits.
  const std::string text = "Score \u0645\u0631\u062D\u0628\u0627 \u4F60\u597D\u4E16\u754C \u041F\u0440\u0438\u0432\u0435\u0442 42";
  Engine::TextSettings settings;
  Engine::LayoutText(text, settings, {300, 100});
  for (auto _ : state) {
    auto result = Engine::LayoutText(text, settings, {300, 100});
    benchmark::DoNotOptimize(result.characters.data());
  }
}
BENCHMARK(BM_LayoutMixedScripts);

void BM_AtlasLookups(benchmark::State& state) {
  Engine::TextSettings settings;
  auto layout = Engine::LayoutText(kParagraph, settings, {400, 300});
  Engine::FontAtlas atlas;
  // Added once before the timing, so each timed Add meets a layout the atlas has seen.
  atlas.Add(layout);
  for (auto _ : state) {
    benchmark::DoNotOptimize(atlas.Add(layout));
  }
}
BENCHMARK(BM_AtlasLookups);

}  // namespace
