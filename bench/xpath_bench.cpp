// Costs of compiling XPath expressions, so later changes to the compiler can be
// compared: a first compilation (the tree built in a table that has room) and a
// second one (found in the cache among the other compiled expressions).
#include <benchmark/benchmark.h>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "hb_xpath_compile.h"
#include "hb_xpath_nodes.h"
#include "hb_xpath_report.h"

namespace {

// The expressions the tests compile successfully, from short paths to
// predicates with functions, parameters and the FrameMaker axes.
const char *const kExpressions[] = {
    "/*/Body[2]",
    "//tgroup",
    "descendant-or-self::tgroup",
    "/topic[contains(title, 'Commands')]/topic[1]/title",
    "x[@a != 'v' or b >= 3]/y[c][last()]/$step[$p <= '']",
    "fmprop::PgfTag == \u201cBody\u201d",
    "//Para/@Id = \u2018x\u2019",
    "fmfile::'C:/My Docs/a b.fm'/x",
    "fmbook::*/fmcomp::*/fmchap::*",
    "x[@a='v' and b/c]",
    "a[contains-ci(b, 'x') or starts-with-ci(c, 'y') or not(d)]",
    "a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[b]]]]]]]]]]]]]]]]]]]",
};
constexpr int kCount = static_cast<int>(sizeof kExpressions / sizeof kExpressions[0]);

// A fresh session and an empty table holding every expression but the one
// measured, so a look-up in the cache passes the others first.
void prepare(int measured) {
  fdk::host::reset();
  hb_XPathResetTable();
  for (int i = 0; i < kCount; ++i)
    if (i != measured) hb_XPathCompile(kExpressions[i], 0);
}

// Measure a first compilation: the tree is given back after each round.
void BM_CompileCold(benchmark::State &state) {
  const int i = static_cast<int>(state.range(0));
  prepare(i);
  for (auto _ : state) {
    hb_XPathSeqT sequence = hb_XPathCompile(kExpressions[i], 0);
    state.PauseTiming();
    if (sequence <= 0 || sequence >= hb_XPATH_ERR_FIRST)
      state.SkipWithError("the expression did not compile");
    hb_XPathDropNodesFrom(sequence);  // not cached: the next round compiles it again
    state.ResumeTiming();
  }
  state.SetLabel(kExpressions[i]);
  hb_XPathFreeNodes();
}
BENCHMARK(BM_CompileCold)->DenseRange(0, kCount - 1);

// Measure a compilation the cache answers.
void BM_CompileCached(benchmark::State &state) {
  const int i = static_cast<int>(state.range(0));
  prepare(i);
  hb_XPathSeqT sequence = hb_XPathCompile(kExpressions[i], 0);
  if (sequence <= 0 || sequence >= hb_XPATH_ERR_FIRST) state.SkipWithError("the expression did not compile");
  for (auto _ : state) benchmark::DoNotOptimize(hb_XPathCompile(kExpressions[i], 0));
  state.SetLabel(kExpressions[i]);
  hb_XPathFreeNodes();
}
BENCHMARK(BM_CompileCached)->DenseRange(0, kCount - 1);

}  // namespace
