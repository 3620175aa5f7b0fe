// A 990-item invoice in the window: filling the staging datasets as a load does, binding the pages
// and painting the items grid for the first time; then scrolling the grid from top to bottom.
// The grids read the in-memory datasets only; the ERP is asked once per product code focused
// (whether its description may be edited), never while scrolling.
#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include "app/gui/TfrmLumexoVenda.h"
#include "core/Bibliot.h"
#include "data/DataSetMemoria.h"
#include "data/RotinasDataSet.h"
#include "erpdb/Catalogo.h"

namespace {

// A staging dataset with every column of the ERP table, as the controllers build it.
std::unique_ptr<TDataSetMemoria> dataset(const char *tabela, const QStringList &extras = {})
{
    // The columns come from the catalog's N_VENDAS schema for the named table, in catalog order.
    auto ds = std::make_unique<TDataSetMemoria>(QString::fromLatin1(tabela));
    const TabelaEsquema *t = CatalogoEsquema::padrao().tabela(QStringLiteral("N_VENDAS"), QString::fromLatin1(tabela));
    for (const ColunaEsquema &c : t->colunas) {
        TFieldType tipo = TFieldType::ftString;
        // Catalog type codes map to field types: 'S' and 'I' to integer, 'N' and '$' to float, 'D'
        // to date, any other code to string.
        switch (c.tipo) {
        case 'S': case 'I': tipo = TFieldType::ftInteger; break;
        case 'N': case '$': tipo = TFieldType::ftFloat; break;
        case 'D': tipo = TFieldType::ftDate; break;
        default: break;
        }
        // Names pass through AjustaNomeCampo, and the values below are set by underscore names
        // such as Codigo_da_Empresa. 'M' columns get 70 characters in place of the catalog width.
        ds->AddFieldDef(AjustaNomeCampo(c.nome), tipo, c.tipo == 'M' ? 70 : c.largura);
    }
    // Extra string columns of 50 characters each, appended after the catalog ones.
    for (const QString &e : extras)
        ds->AddFieldDef(e, TFieldType::ftString, 50);
    ds->CreateDataSet();
    return ds;
}

// The four staging datasets of one invoice: NOTAC, NOTAI with its extra columns, NOTAR and NOTAV.
struct Nota {
    std::unique_ptr<TDataSetMemoria> c = dataset("NOTAC");
    std::unique_ptr<TDataSetMemoria> i = dataset(
        "NOTAI", {"Codigo_do_Item_Nota", "Descricao_do_Item_Nota", "Tributacao_de_ISSQN_Aux", "PIS_CST_Aux",
                  "COFINS_CST_Aux", "Referencia", "CD_Barras_Item_Nota", "CD_Barras_Item_CAD"});
    std::unique_ptr<TDataSetMemoria> r = dataset("NOTAR");
    std::unique_ptr<TDataSetMemoria> v = dataset("NOTAV");

    // One header row and then items 1 to itens; item 7, for instance, gets supplier code
    // "F00000007", our code "0000000007", quantity 7 and total 100.
    void preenche(int itens)
    {
        c->Append();
        c->SetValue(QStringLiteral("Codigo_da_Empresa"), QStringLiteral("0001"));
        c->SetValue(QStringLiteral("Numero_do_Documento"), QStringLiteral("000990"));
        c->SetValue(QStringLiteral("Valor_Nota_Fiscal"), 99000.0);
        c->Post();
        // Lives until preenche returns, so it covers all item appends and the final First.
        ControlesSuspensos suspensos(*i);
        for (int k = 1; k <= itens; ++k) {
            i->Append();
            i->SetValue(QStringLiteral("Item_do_Documento"), k);
            i->SetValue(QStringLiteral("Codigo_do_Item_Nota"), QStringLiteral("F%1").arg(k, 8, 10, QLatin1Char('0')));
            i->SetValue(QStringLiteral("Descricao_do_Item_Nota"), QStringLiteral("PRODUTO DO FORNECEDOR %1").arg(k));
            i->SetValue(QStringLiteral("Codigo_do_Item"), QString::number(k).rightJustified(10, u'0'));
            i->SetValue(QStringLiteral("Descricao_do_Item"), QStringLiteral("NOSSO PRODUTO %1").arg(k));
            i->SetValue(QStringLiteral("Quantidade"), 1.0 * k);
            i->SetValue(QStringLiteral("Preco_Total"), 100.0);
            i->Post();
        }
        // Leaves the current row on the first item.
        i->First();
    }
};

void BM_CarregaNotaNaJanela(benchmark::State &estado)
{
    // The window is built and shown once, outside the timed loop.
    TfrmLumexoVenda janela(QStringList{});
    janela.resize(1280, 900);
    janela.show();
    QApplication::processEvents();
    const int itens = int(estado.range(0));
    for (auto _ : estado) {
        Nota nota;
        nota.preenche(itens);
        janela.VinculaDados(nota.c.get(), nota.i.get(), nota.r.get(), nota.v.get());
        janela.mostraPagina(QStringLiteral("pcItens"), true);
        janela.mostraPagina(QString::fromUtf8("Produtos e Serviços"), true);
        janela.repaint();
        QApplication::processEvents();
        estado.PauseTiming();
        // The datasets die at the end of the iteration, so the window is unbound first, untimed,
        // and keeps no pointers to them.
        janela.VinculaDados(nullptr, nullptr, nullptr, nullptr);
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_CarregaNotaNaJanela)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_RolaGradeDeItens(benchmark::State &estado)
{
    TfrmLumexoVenda janela(QStringList{});
    janela.resize(1280, 900);
    janela.show();
    Nota nota;
    nota.preenche(int(estado.range(0)));
    janela.VinculaDados(nota.c.get(), nota.i.get(), nota.r.get(), nota.v.get());
    janela.mostraPagina(QStringLiteral("pcItens"), true);
    janela.mostraPagina(QString::fromUtf8("Produtos e Serviços"), true);
    auto *grade = janela.findChild<QTableView *>(QStringLiteral("grdItens"));
    QApplication::processEvents();
    for (auto _ : estado) {
        QScrollBar *barra = grade->verticalScrollBar();
        // Steps one page at a time from top to bottom, repainting the viewport at each position,
        // so every row of the grid is painted once per iteration.
        for (int v = barra->minimum(); v <= barra->maximum(); v += barra->pageStep()) {
            barra->setValue(v);
            grade->viewport()->repaint();
        }
        // Back to the top so the next iteration scrolls the same distance.
        barra->setValue(0);
    }
}
BENCHMARK(BM_RolaGradeDeItens)->Arg(990)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The window is drawn offscreen unless the caller chose a platform; it has to be set before
    // QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
