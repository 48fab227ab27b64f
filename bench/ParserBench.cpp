// Parse and evaluate typical field inputs: one new parser per text, as every
// numeric input does. The arithmetic inputs also run through muparser (parse
// to bytecode and evaluate with one reused parser object) for comparison.
// The one-time cost of readying the function library, as a starting program
// pays it, is measured once in the fresh process and shown in the context
// lines above the table; run the program a few times for its spread.

#include "values/uDParser.h"
#include "values/uFunctionLibrary.h"
#include "values/uNamespace.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#ifdef TARVIN_WITH_MUPARSER
#include <muParser.h>
#endif

namespace {
struct TBenchInput {
    const char* Text;
    bool Arithmetic; // also understood by muparser
};

constexpr TBenchInput Inputs[] = {
    {"2*(3+4)", true},
    {"sqrt(2)", true},
    {"1+2*3-4/5", true},
    {"sin(0.5)^2+cos(0.5)^2", true},
    {"((1+2)*(3+4))/((5-6)*(7+8))", true},
    {"$FF+#1010", false},
    {"1:30", false},
};

void Tarvin(benchmark::State& State, const char* Text)
{
    const QString Line = QString::fromLatin1(Text);
    TParserMessages Messages;
    for (auto _ : State) {
        TDParser Parser(Line);
        Parser.Messages = &Messages;
        benchmark::DoNotOptimize(Parser.ReadFA(-1.1e4932L, 0, 1.1e4932L));
    }
    if (Messages.Count() > 0)
        State.SkipWithError(Messages.ToString().toUtf8().constData());
}

#ifdef TARVIN_WITH_MUPARSER
void MuParser(benchmark::State& State, const char* Text)
{
    mu::Parser Parser;
    const std::string Expression(Text);
    for (auto _ : State) {
        Parser.SetExpr(Expression);
        benchmark::DoNotOptimize(Parser.Eval());
    }
}
#endif

std::string Microseconds(std::chrono::steady_clock::duration Duration)
{
    return std::to_string(std::chrono::duration<double, std::micro>(Duration).count()) + " us";
}

// The library costs nothing at start; the first name lookup builds its index.
void MeasureFunctionLibraryStart()
{
    const auto Start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(FindFunction(QStringView(u"sqrt"), 1));
    const auto Found = std::chrono::steady_clock::now();
    benchmark::AddCustomContext("function library first lookup", Microseconds(Found - Start));
}

void RegisterBenchmarks()
{
    for (const TBenchInput& Input : Inputs) {
        benchmark::RegisterBenchmark((std::string("Tarvin/") + Input.Text).c_str(), Tarvin, Input.Text);
#ifdef TARVIN_WITH_MUPARSER
        if (Input.Arithmetic)
            benchmark::RegisterBenchmark((std::string("muparser/") + Input.Text).c_str(), MuParser, Input.Text);
#endif
    }
}
} // namespace

int main(int argc, char** argv)
{
    MeasureFunctionLibraryStart();
    RegisterBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
