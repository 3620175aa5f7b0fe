// Time to make the demonstration ERP at the size of the staging and posting measurements:
// 20,000 products and 20,000 customers (one transaction through the ERP layer's cursors), and
// 1,000 invoices of 20 items written as files. Wall-clock: the disk's syncs are part of the cost.
// Goal: the registers in a few seconds, the invoices at more than 500 per second.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "app/cli/demo/GeradorDemo.h"

namespace {

void CriaErpDemo(benchmark::State &estado, int produtos, int clientes, int notas)
{
    for (auto _ : estado) {
        estado.PauseTiming();
        QTemporaryDir dir;
        GeradorDemo::Opcoes o;
        o.pasta = dir.path() + QStringLiteral("/demo");
        o.produtos = produtos;
        o.clientes = clientes;
        o.notas = notas;
        o.itens = 20;
        estado.ResumeTiming();
        const GeradorDemo::Resultado r = GeradorDemo::Gera(o);
        estado.counters["cadastros_ms"] = double(r.msCadastros);
        estado.counters["notas_ms"] = double(r.msNotas);
        estado.counters["notas_por_s"] = r.msNotas > 0 ? 1000.0 * r.arquivos.size() / double(r.msNotas) : 0;
    }
}

BENCHMARK_CAPTURE(CriaErpDemo, cadastros_20000_20000, 20000, 20000, 1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(CriaErpDemo, notas_1000x20, 200, 20, 1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(CriaErpDemo, amostras, 200, 20, 0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
