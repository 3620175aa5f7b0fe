// Staging on an ERP the size of a real installation (20,000 products, 20,000 customers, made by
// `lumexo erp demo`): one 100-item invoice (goal: under 20 ms; product and customer matching go
// through indexes), and `lumexo lote --seco` over 1,000 generated invoices of 20 items as a whole
// process (goal: at least 1,000 invoices per second; bench/staging/lote_seco.sh measures the same run
// by CPU time with its peak memory).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "core/Log.h"
#include "core/UiPortRoteirizada.h"
#include "data/DataSetMemoria.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/TransacaoErp.h"
#include "staging/Preparacao.h"

namespace {

constexpr int kProdutos = 20000;
constexpr int kClientes = 20000;

// `lumexo erp demo` in a folder: the ERP and `notas` generated invoices of `itens` items in PASTA/NFe.
bool geraDemo(const QString &pasta, int notas, int itens, QString &erro)
{
    QProcess p;
    p.start(QString::fromUtf8(LUMEXO_EXECUTAVEL),
            {"erp", "demo", pasta, "--notas", QString::number(notas), "--itens", QString::number(itens), "--produtos",
             QString::number(kProdutos), "--clientes", QString::number(kClientes)});
    p.waitForFinished(-1);
    erro = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// One 100-item invoice staged again and again, each time inside a rolled-back transaction as a
// dry run does, so the ERP stays as it was. Argument 1 includes the reset of the eleven staging
// datasets that precedes every load.
void BM_PreparaNota100Itens(benchmark::State &state)
{
    QTemporaryDir pasta;
    const QString erp = pasta.path() + "/demo";
    QString erro;
    if (!geraDemo(erp, 1, 100, erro)) {
        state.SkipWithError(erro.toUtf8().constData());
        return;
    }
    const QStringList notas = QDir(erp + "/NFe").entryList({"*.xml"}, QDir::Files, QDir::Name);
    if (notas.isEmpty()) {
        state.SkipWithError("nenhuma nota gerada");
        return;
    }
    const QString arquivo = erp + "/NFe/" + notas.first();
    qputenv("LUMEXO_DRIVE_Q", QFile::encodeName(erp));
    qputenv("LUMEXO_DRIVE_C", QFile::encodeName(pasta.path()));
    UiPortRoteirizada ui;
    UiPort::define(&ui);
    TLog log(nullptr);
    TLog::DefineInstancia(&log);
    {
        TSys sys;
        TDM_BDE dm({QStringLiteral("Q")}, sys);
        TPreparacao prep(&ui);
        prep.Estado.ArquivoConfiguracao = erp + "/TarvoLumexoVenda.ini";
        prep.Estado.ProcessandoLote = true;
        const bool recria = state.range(0) != 0;
        prep.RecriaDatasets();
        for (auto _ : state) {
            {
                TTransacaoErp transacao(dm.Sessao());
                if (recria) {
                    prep.RecriaDatasets();
                } else {
                    for (const char *nome : {"NotaC", "NotaI", "NotaR", "NotaV"})
                        prep.Datasets.Dataset(nome).EmptyDataSet();
                }
                if (!prep.CarregaNotaFiscal(arquivo)) {
                    state.SkipWithError(prep.UltimaCarga().Motivo.toUtf8().constData());
                    break;
                }
            }
            log.Clear();
        }
        if (!state.error_occurred()) {
            int casados = 0;
            TDataSetMemoria &itens = prep.Datasets.NotaI();
            for (itens.First(); !itens.Eof(); itens.Next())
                casados += itens.Value("Codigo_do_Item").toString().isEmpty() ? 0 : 1;
            state.counters["itens"] = itens.RecordCount();
            state.counters["itens_casados"] = casados;
        }
    }
    TLog::DefineInstancia(nullptr);
    UiPort::define(nullptr);
}
BENCHMARK(BM_PreparaNota100Itens)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// `lumexo lote --seco` over a folder of generated invoices, the whole process timed.
void BM_LoteSeco(benchmark::State &state)
{
    const int notas = int(state.range(0));
    QTemporaryDir pasta;
    const QString erp = pasta.path() + "/demo";
    QString erro;
    if (!geraDemo(erp, notas, int(state.range(1)), erro)) {
        state.SkipWithError(erro.toUtf8().constData());
        return;
    }
    double segundos = 1;
    for (auto _ : state) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LUMEXO_DRIVE_C", pasta.path());
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(pasta.path() + "/erros.txt");
        QElapsedTimer relogio;
        relogio.start();
        p.start(QString::fromUtf8(LUMEXO_EXECUTAVEL), {"lote", "--drive", erp, "--ini", erp + "/TarvoLumexoVenda.ini", "--pasta",
                                                        erp + "/NFe", "--seco", "--json", pasta.path() + "/relatorio.json"});
        p.waitForFinished(-1);
        segundos = relogio.nsecsElapsed() / 1e9;
        state.SetIterationTime(segundos);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1) {
            state.SkipWithError("lumexo lote terminou com erro");
            break;
        }
    }
    state.counters["notas_por_segundo"] = benchmark::Counter(notas / segundos);
}
BENCHMARK(BM_LoteSeco)->Args({1000, 20})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
