// Staging on an ERP the size of a real installation: one 100-item invoice (goal: under 20 ms; the
// product and customer matching go through indexes), and `lumexo lote --seco` over 1,000 invoices
// of 20 items as a whole process (goal: at least 200 invoices per second).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "NotasGeradas.h"
#include "core/Log.h"
#include "core/UiPortRoteirizada.h"
#include "erpdb/CriaErp.h"
#include "staging/Preparacao.h"

namespace {

constexpr int kProdutos = 20000;
constexpr int kClientes = 20000;

// A made and seeded ERP, copied into place for each benchmark so that none pays the seeding twice.
QString erpPovoado()
{
    static QTemporaryDir modelo;
    static const bool feito = [] {
        CriaErp::criar(modelo.path());
        qputenv("LUMEXO_DRIVE_Q", QFile::encodeName(modelo.path()));
        UiPortRoteirizada ui;
        UiPort::define(&ui);
        {
            TSys sys;
            TDM_BDE dm({QStringLiteral("Q")}, sys);
            NotasGeradas::povoa(dm, kProdutos, kClientes);
        }
        UiPort::define(nullptr);
        return true;
    }();
    Q_UNUSED(feito);
    return modelo.path();
}

// One 100-item invoice staged again and again (each time inside a rolled-back transaction, as a
// dry run does, so the ERP stays as it was).
void BM_PreparaNota100Itens(benchmark::State &state)
{
    const QString erp = erpPovoado();
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + "/nota.xml";
    {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write(NotasGeradas::nota(1, 100, 4242, kProdutos));
    }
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
        prep.Estado.ArquivoConfiguracao = pasta.path() + "/config.ini";
        prep.Estado.ProcessandoLote = true;
        const bool recria = state.range(0) != 0;
        prep.RecriaDatasets();
        for (auto _ : state) {
            TTransacaoErp transacao(dm.Sessao());
            if (recria)
                prep.RecriaDatasets();
            if (!prep.CarregaNotaFiscal(arquivo)) {
                state.SkipWithError(prep.UltimaCarga().Motivo.toUtf8().constData());
                break;
            }
            if (prep.Datasets.NotaI().RecordCount() != 100 || prep.Datasets.NotaI().Value("Codigo_do_Item").toString().isEmpty()) {
                state.SkipWithError("itens não casados");
                break;
            }
            log.Clear();
        }
    }
    TLog::DefineInstancia(nullptr);
    UiPort::define(nullptr);
}
// Argument 0: the load only (datasets already built); 1: with their rebuild, as every load does.
BENCHMARK(BM_PreparaNota100Itens)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// `lumexo lote --seco` over a folder of generated invoices, the whole process timed.
void BM_LoteSeco(benchmark::State &state)
{
    const int notas = int(state.range(0));
    const int itens = int(state.range(1));
    QTemporaryDir pasta;
    const QString erp = pasta.path() + "/erp";
    QDir().mkpath(erp);
    // A private copy: the runs of this benchmark do not touch the model.
    for (const QString &rel : QDir(erpPovoado()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        QProcess::execute("cp", {"-r", erpPovoado() + "/" + rel, erp + "/" + rel});
    }
    NotasGeradas::gravaNotas(pasta.path() + "/NFe", notas, itens, kClientes, kProdutos);
    double segundos = 0;
    for (auto _ : state) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LUMEXO_DRIVE_C", pasta.path());
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(pasta.path() + "/erros.txt");
        QElapsedTimer relogio;
        relogio.start();
        p.start(QString::fromUtf8(LUMEXO_EXECUTAVEL),
                {"lote", "--drive", erp, "--pasta", pasta.path() + "/NFe", "--seco", "--json", pasta.path() + "/relatorio.json"});
        p.waitForFinished(-1);
        segundos = relogio.nsecsElapsed() / 1e9;
        state.SetIterationTime(segundos);
        if (p.exitCode() != 0) {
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
