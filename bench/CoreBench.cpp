// The calculation core against the C library doing comparable work:
//   ParseMoney / TextToMoney  vs  strtold        (same texts)
//   MoneyToChars / MoneyToText  vs  snprintf("%.4Lf")  (same counts)
//   ComputeIrg2008 alone, and its software and x87 ways side by side.
// Run: bench_core --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// For a ratio such as soft / x87 add --benchmark_enable_random_interleaving=true:
// on a shared machine the speed of the x87 unit swings between runs.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "rtl/X87.h"
#include "tax/Irg2008.h"
#include "tax/Money.h"

namespace {

// Payroll amounts: 1 000 to 2 000 000, mostly with centimes, some whole,
// a few with three or four decimals. Fixed seed.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::mt19937_64 random(2008);
        std::vector<std::string> v;
        for (int i = 0; i < 4096; ++i) {
            const auto whole = 1000 + random() % 1999000;
            const auto kind = random() % 10;
            std::string t = std::to_string(whole);
            if (kind < 6) {
                char fraction[8];
                std::snprintf(fraction, sizeof fraction, ".%02u", static_cast<unsigned>(random() % 100));
                t += fraction;
            } else if (kind == 9) {
                char fraction[8];
                std::snprintf(fraction, sizeof fraction, ".%04u", static_cast<unsigned>(random() % 10000));
                t += fraction;
            }
            v.push_back(t);
        }
        return v;
    }();
    return texts;
}

const std::vector<tax::TMoney>& Counts() {
    static const std::vector<tax::TMoney> counts = [] {
        std::vector<tax::TMoney> v;
        for (const auto& t : Texts())
            v.push_back(tax::TextToMoney(t, '.'));
        return v;
    }();
    return counts;
}

// Any inexact x87 operation leaves the sticky precision flag set, and a parse
// must give the caller its flags back: both cases are measured.
void SetCallerFlags(const benchmark::State& state) {
    if (state.range(0) != 0)
        rtl::x87::SetFlags(rtl::x87::kPrecision);
    else
        rtl::x87::ClearFlags();
}

void BM_ParseMoney(benchmark::State& state) {
    const auto& texts = Texts();
    std::size_t i = 0;
    SetCallerFlags(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tax::ParseMoney(texts[i], '.'));
        i = (i + 1) & (texts.size() - 1); // a power of two: no division in the loop
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseMoney)->ArgName("callerFlags")->Arg(0)->Arg(1);

void BM_TextToMoney(benchmark::State& state) {
    const auto& texts = Texts();
    std::size_t i = 0;
    rtl::x87::ClearFlags();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tax::TextToMoney(texts[i], '.'));
        i = (i + 1) & (texts.size() - 1); // a power of two: no division in the loop
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextToMoney);

void BM_strtold(benchmark::State& state) {
    std::setlocale(LC_NUMERIC, "C");
    const auto& texts = Texts();
    std::size_t i = 0;
    for (auto _ : state) {
        char* end;
        benchmark::DoNotOptimize(std::strtold(texts[i].c_str(), &end));
        benchmark::DoNotOptimize(end);
        i = (i + 1) & (texts.size() - 1); // a power of two: no division in the loop
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_strtold);

// What every parse pays to work under its own control word and give the
// caller's word and flags back.
void BM_X87Scope(benchmark::State& state) {
    SetCallerFlags(state);
    for (auto _ : state) {
        rtl::x87::Scope scope;
        benchmark::DoNotOptimize(scope.Raised());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_X87Scope)->ArgName("callerFlags")->Arg(0)->Arg(1);

void BM_MoneyToChars(benchmark::State& state) {
    const auto& counts = Counts();
    std::size_t i = 0;
    char buffer[tax::kMaxMoneyTextLength];
    for (auto _ : state) {
        benchmark::DoNotOptimize(tax::MoneyToChars(buffer, counts[i], '.'));
        benchmark::ClobberMemory();
        i = (i + 1) & (counts.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoneyToChars);

void BM_MoneyToText(benchmark::State& state) {
    const auto& counts = Counts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tax::MoneyToText(counts[i], '.'));
        i = (i + 1) & (counts.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoneyToText);

void BM_snprintf_4Lf(benchmark::State& state) {
    std::setlocale(LC_NUMERIC, "C");
    const auto& counts = Counts();
    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            std::snprintf(buffer, sizeof buffer, "%.4Lf", static_cast<long double>(counts[i]) / 10000.0L));
        benchmark::ClobberMemory();
        i = (i + 1) & (counts.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_snprintf_4Lf);

// The scale as the programs use it, and its two ways side by side.
template <tax::TMoney (*Compute)(tax::TMoney)>
void BM_ComputeWay(benchmark::State& state) {
    const auto& counts = Counts();
    std::size_t i = 0;
    rtl::x87::Initialise(); // the word the program runs under
    for (auto _ : state) {
        benchmark::DoNotOptimize(Compute(counts[i]));
        i = (i + 1) & (counts.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeWay<tax::ComputeIrg2008>)->Name("BM_ComputeIrg2008");
BENCHMARK(BM_ComputeWay<tax::soft::ComputeIrg2008>)->Name("BM_ComputeIrg2008/soft");
#if RTL_HAVE_X87
BENCHMARK(BM_ComputeWay<tax::x87::ComputeIrg2008>)->Name("BM_ComputeIrg2008/x87");
#endif

} // namespace

BENCHMARK_MAIN();
