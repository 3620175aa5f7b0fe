// DANFE to PDF in memory (layout, drawing, bar code, PDF writing), from a document already read:
// BM_DanfePdf/20 gives DANFEs per second of an ordinary invoice, BM_DanfePdf/990 the time of the
// largest one the demonstration makes. BM_DanfeLayout/990 is the layout alone (fonts, line breaks,
// sheets).
#include "app/cli/demo/AmostrasDemo.h"
#include "danfe/DanfeRetrato.h"
#include "nfe/NotasFiscais.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// One generated invoice of `itens` items, read by the NF-e reader once per size.
const TNFe &Nota(int itens)
{
    static std::map<int, std::unique_ptr<TNotasFiscais>> cache;
    auto &notas = cache[itens];
    if (!notas) {
        OpcoesDemo o;
        o.produtos = 1200;
        o.notas = 1;
        o.itens = itens;
        notas = std::make_unique<TNotasFiscais>();
        notas->LoadFromString(QString::fromUtf8(AmostrasDemo::Gera(o).value(0).conteudo));
    }
    return (*notas)[0].NFe;
}

void BM_DanfePdf(benchmark::State &estado)
{
    const TNFe &nfe = Nota(int(estado.range(0)));
    qint64 bytes = 0;
    int folhas = 0;
    for (auto _ : estado) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const DanfeRetrato danfe(nfe);
        danfe.GravaPdf(buffer);
        bytes = buffer.size();
        folhas = danfe.Folhas();
    }
    estado.counters["DANFEs/s"] = benchmark::Counter(double(estado.iterations()), benchmark::Counter::kIsRate);
    estado.counters["folhas"] = folhas;
    estado.counters["KiB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_DanfePdf)->Arg(20)->Arg(990)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DanfeLayout(benchmark::State &estado)
{
    const TNFe &nfe = Nota(int(estado.range(0)));
    for (auto _ : estado) {
        const DanfeRetrato danfe(nfe);
        benchmark::DoNotOptimize(danfe.Folhas());
    }
}
BENCHMARK(BM_DanfeLayout)->Arg(20)->Arg(990)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
