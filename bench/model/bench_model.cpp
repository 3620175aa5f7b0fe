// Building the eleven staging controllers on an SQLite ERP (what the main window does on its first
// activation, and again before each invoice is loaded). Goal: well under 50 ms for all eleven.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "core/Log.h"
#include "erpdb/CriaErp.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/TransacaoErp.h"
#include "model/CodLancto.h"
#include "model/Controller.h"

namespace {

struct Controladores {
    TVEN_NOTACController NotaC;
    TVEN_NOTACCController NotaCC;
    TVEN_NOTAIController NotaI;
    TVEN_NOTAIADController NotaIAD;
    TVEN_NOTAICController NotaIC;
    TVEN_NOTAICMController NotaICM;
    TVEN_NOTAIDDController NotaIDD;
    TVEN_NOTAIDVController NotaIDV;
    TVEN_NOTAIGController NotaIG;
    TVEN_NOTARController NotaR;
    TVEN_NOTAVController NotaV;
};

// An empty ERP in a temporary folder mapped as drive Q, with the data module open on it.
struct ErpVazio {
    QTemporaryDir dir;
    bool criado = (qputenv("LUMEXO_DRIVE_Q", dir.path().toUtf8()), CriaErp::criar(dir.path()), true);
    TSys sys;
    TDM_BDE dm{{QStringLiteral("Q")}, sys};
};

void BM_OnzeControladores(benchmark::State &state)
{
    ErpVazio erp;
    if (!erp.dm.Sessao().ativa()) {
        state.SkipWithError("ERP de teste não abriu");
        return;
    }
    for (auto _ : state) {
        auto c = std::make_unique<Controladores>();
        // The staging extras of the items dataset, as the window adds them.
        c->NotaI.daoNOTAI->AddFieldString(QStringLiteral("Codigo_do_Item_Nota"), 20);
        c->NotaI.daoNOTAI->AddFieldFloat(QStringLiteral("Valor_Total_Item"));
        c->NotaI.daoNOTAI->AddFieldBoolean(QStringLiteral("Casado"));
        benchmark::DoNotOptimize(c.get());
    }
}
BENCHMARK(BM_OnzeControladores)->Unit(benchmark::kMillisecond);

// The next launch number reads every number of the table; how that grows with the table.
void BM_ProximoLancamento(benchmark::State &state)
{
    ErpVazio erp;
    if (!erp.dm.Sessao().ativa()) {
        state.SkipWithError("ERP de teste não abriu");
        return;
    }
    {
        TTransacaoErp transacao(erp.dm.Sessao());
        TQueryErp q(&erp.dm.Sessao(), QStringLiteral("N_CTACOR"));
        q.SetSQL(QStringLiteral("insert into \":N_CTACOR:MOVCONT\" (MOVCONT.\"Numero do Lancamento\") values (:n)"));
        for (int i = 1; i <= state.range(0); ++i) {
            q.SetParam(QStringLiteral("n"), QString::number(i).rightJustified(6, u'0'));
            q.ExecSQL();
        }
        transacao.commit();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(TCodLancto::Proximo_Codigo_Lanc(QStringLiteral("MovCont")));
}
BENCHMARK(BM_ProximoLancamento)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
