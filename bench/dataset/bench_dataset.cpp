// Filling and searching an in-memory dataset of staging size and well beyond.
#include "data/DataSetMemoria.h"
#include "data/RotinasDataSet.h"

#include <benchmark/benchmark.h>

namespace {

// Text, float and integer fields; CreateDataSet has to come after the AddFieldDef calls.
void defineCampos(TDataSetMemoria &ds)
{
    ds.AddFieldDef("Codigo_do_Item", TFieldType::ftString, 10);
    ds.AddFieldDef("Descricao_do_Item", TFieldType::ftString, 100);
    ds.AddFieldDef("Quantidade", TFieldType::ftFloat);
    ds.AddFieldDef("Item_do_Documento", TFieldType::ftInteger);
    ds.CreateDataSet();
}

void preenche(TDataSetMemoria &ds, int linhas)
{
    // Held for the whole fill and released when it goes out of scope at the end of the function.
    ControlesSuspensos suspensos(ds);
    for (int i = 0; i < linhas; ++i) {
        ds.Append();
        // Codes are zero-padded to the field's length of 10: row 42 gets "0000000042".
        ds.SetValue("Codigo_do_Item", QString::number(i).rightJustified(10, u'0'));
        ds.SetValue("Descricao_do_Item", QStringLiteral("PRODUTO DE TESTE NUMERO %1").arg(i));
        ds.SetValue("Quantidade", i * 0.5);
        ds.SetValue("Item_do_Documento", i + 1);
        ds.Post();
    }
}

void BM_Append(benchmark::State &estado)
{
    const int linhas = int(estado.range(0));
    // A new dataset is built in each iteration, so the timing includes defining the fields and
    // creating the dataset.
    for (auto _ : estado) {
        TDataSetMemoria ds;
        defineCampos(ds);
        preenche(ds, linhas);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    estado.SetItemsProcessed(estado.iterations() * linhas);
}
BENCHMARK(BM_Append)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Worst case: the searched row is the last one.
void BM_LocateUltimo(benchmark::State &estado)
{
    const int linhas = int(estado.range(0));
    // Built once, outside the timed loop, so only Locate is measured.
    TDataSetMemoria ds;
    defineCampos(ds);
    preenche(ds, linhas);
    const QString alvo = QString::number(linhas - 1).rightJustified(10, u'0');
    for (auto _ : estado)
        benchmark::DoNotOptimize(ds.Locate("codigo_do_item", {alvo}, int(TLocateOption::loCaseInsensitive)));
}
BENCHMARK(BM_LocateUltimo)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
