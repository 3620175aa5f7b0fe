#include "app/gui/PaginasNota.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QWidget *pagina(QTabWidget *pai, const char *nome, const QString &legenda)
{
    auto *p = new QWidget(pai);
    p->setObjectName(QString::fromLatin1(nome));
    pai->addTab(p, legenda);
    return p;
}

QTableView *grade(QWidget *pai, const char *nome)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    return g;
}

void montaDados(QWidget *p)
{
    auto *l = new QGridLayout(p);
    l->addWidget(new QLabel(QStringLiteral("Arquivo"), p), 0, 0);
    auto *arquivo = new QLabel(p);
    arquivo->setObjectName(QStringLiteral("lbArquivo"));
    l->addWidget(arquivo, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Observação"), p), 1, 0, Qt::AlignTop);
    auto *obs = new QTextEdit(p);
    obs->setObjectName(QStringLiteral("REObs"));
    obs->setReadOnly(true);
    l->addWidget(obs, 1, 1);
    l->setColumnStretch(1, 1);
    l->setRowStretch(1, 1);
}

void montaProdutos(QWidget *p)
{
    auto *l = new QVBoxLayout(p);
    l->addWidget(grade(p, "grdItens"), 3);
    auto *detalhe = new QTabWidget(p);
    detalhe->setObjectName(QStringLiteral("pcDetalheItem"));
    pagina(detalhe, "tsDadosItem", QStringLiteral("Dados do Item"));
    pagina(detalhe, "tsImpostos", QStringLiteral("Impostos"));
    l->addWidget(detalhe, 2);
}

void montaCobranca(QWidget *p)
{
    auto *l = new QVBoxLayout(p);
    auto *tipos = new QTabWidget(p);
    tipos->setObjectName(QStringLiteral("pcTiposVenctos"));
    auto *venctos = pagina(tipos, "tsVencimentos", QStringLiteral("Vencimentos"));
    (new QVBoxLayout(venctos))->addWidget(grade(venctos, "grdVencimentos"));
    l->addWidget(tipos);
}

} // namespace

void MontaPaginasNota(QTabWidget *pcItens)
{
    montaDados(pagina(pcItens, "tsDados", QStringLiteral("Dados")));
    montaProdutos(pagina(pcItens, "tsProdutos", QStringLiteral("Produtos e Serviços")));
    pagina(pcItens, "tsTotais", QStringLiteral("Totais"));
    montaCobranca(pagina(pcItens, "tsCobranca", QStringLiteral("Cobrança")));
    pagina(pcItens, "tsInfAdicionais", QStringLiteral("Informações Adicionais"));
    auto *refs = pagina(pcItens, "tsDocReferenciados", QStringLiteral("Doc. Referenciados"));
    auto *l = new QVBoxLayout(refs);
    l->addWidget(new QLabel(QStringLiteral("Documentos Referenciados"), refs));
    l->addWidget(grade(refs, "grdDocReferenciados"));
}
