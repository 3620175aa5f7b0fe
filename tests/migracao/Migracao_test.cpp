#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "OrigemLegada.h"
#include "core/Currency.h"
#include "erpdb/ConversaoValores.h"
#include "erpdb/Dialeto.h"
#include "erpdb/SessaoErp.h"
#include "migracao/MigracaoErp.h"
#include "tests/erpdb/ErpServidorTeste.h"

// The migration of a legacy drive into an empty ERP store, on the embedded store and (in the
// PostgreSQL run) on the server: the rows arrive value by value, what does not fit is reported by
// table, row and column, the legacy files are only read, and a failure leaves nothing behind.
namespace {

using MigracaoErp::RelatorioTabela;

// A value as read back from the store, as text that tells types apart.
QString texto(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("null");
    if (v.metaType() == QMetaType::fromType<Currency>())
        return QStringLiteral("$") + v.value<Currency>().toString(4);
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::Double: return QStringLiteral("n") + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return v.toString();
    }
}

class Migracao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        if (ErpServidorTeste::ativo()) {
            if (ErpServidorTeste::servidor().isEmpty())
                GTEST_SKIP() << "sem servidor PostgreSQL de teste (LUMEXO_TESTE_PG)";
            m_destino = ErpServidorTeste::novoErp();
        } else {
            m_destino = m_dir.filePath(QStringLiteral("destino"));
        }
        m_origem = std::make_unique<OrigemLegada>(m_dir.filePath(QStringLiteral("legado")));
    }
    void TearDown() override
    {
        if (ErpServidorTeste::ativo() && !m_destino.isEmpty())
            ErpServidorTeste::apaga(m_destino);
    }

    MigracaoErp::Opcoes opcoes() const
    {
        MigracaoErp::Opcoes o;
        o.origem = m_origem->raiz;
        o.destino = m_destino;
        return o;
    }

    // The rows of a destination table, key order, each as "value|value|...".
    QStringList linhas(const QString &alias, const QString &tabela, const QStringList &colunas)
    {
        TSessaoErp s;
        if (ErpServidorTeste::ativo())
            s.abrePostgres(m_destino);
        else
            s.abre(m_destino);
        const TabelaEsquema *t = CatalogoEsquema::padrao().tabela(alias, tabela);
        QStringList cols, chave;
        for (const QString &c : colunas)
            cols << Dialeto::identificador(c);
        for (const QString &c : t->chave)
            chave << Dialeto::identificador(c);
        QSqlQuery q(s.bd());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(cols.join(u','), s.tabelaQualificada(alias, tabela), chave.join(u','))));
        QStringList r;
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < colunas.size(); ++i)
                valores << texto(ConversaoValores::deBanco(*t->coluna(colunas[i]), q.value(i)));
            r << valores.join(u'|');
        }
        return r;
    }

    static const RelatorioTabela &tabela(const MigracaoErp::Relatorio &r, const QString &nome)
    {
        for (const RelatorioTabela &t : r.tabelas)
            if (t.tabela == nome)
                return t;
        static RelatorioTabela nenhuma;
        ADD_FAILURE() << "tabela fora do relatório: " << nome.toStdString();
        return nenhuma;
    }

    static std::string ocorrencias(const RelatorioTabela &t)
    {
        QStringList r;
        for (const MigracaoErp::Ocorrencia &o : t.ocorrencias)
            r << QStringLiteral("%1 %2: %3").arg(o.registro).arg(o.coluna, o.descricao);
        return r.join(u'\n').toStdString();
    }
    static std::string juntas(const QStringList &l) { return l.join(u'\n').toStdString(); }

    QTemporaryDir m_dir;
    QString m_destino;
    std::unique_ptr<OrigemLegada> m_origem;
};

TEST_F(Migracao, CadaValorChegaAoDestinoEOQueNaoCabeERelatado)
{
    const auto antes = OrigemLegada::retrato(m_origem->raiz);
    const MigracaoErp::Relatorio r = MigracaoErp::migra(opcoes());

    // Products: the cut description is written cut; a key that does not fit, a repeated key and
    // an empty one refuse their rows.
    const RelatorioTabela &itens = tabela(r, QStringLiteral("ITENS"));
    EXPECT_EQ(itens.arquivo, QDir::toNativeSeparators(QStringLiteral("SISTEMAS/Estoque/itens.db")));
    EXPECT_EQ(itens.paginaCodigo, 850);
    EXPECT_EQ(itens.lidas, 5);
    EXPECT_EQ(itens.escritas, 2);
    EXPECT_EQ(itens.recusadas, 3);
    EXPECT_EQ(itens.cortados, 1);
    EXPECT_EQ(itens.colunasIgnoradas, QStringList{QStringLiteral("Campo Antigo")});
    EXPECT_TRUE(itens.colunasAusentes.contains(QStringLiteral("Tipo do Item")));
    EXPECT_EQ(ocorrencias(itens), juntas(QStringList{
                                      QStringLiteral("2 Descricao do Item: texto de 40 caracteres cortado para 30"),
                                      QStringLiteral("3 Codigo do Item: registro recusado: chave texto de 19 caracteres cortado para 10"),
                                      QStringLiteral("4 Codigo do Item: registro recusado: chave repetida"),
                                      QStringLiteral("5 Codigo do Item: registro recusado: chave vazia"),
                                  }));
    EXPECT_EQ(juntas(linhas(QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"), {QStringLiteral("Codigo do Item"), QStringLiteral("Descricao do Item"), QStringLiteral("Unidade Fiscal"), QStringLiteral("PIS_Aliquota"), QStringLiteral("Tipo do Item")})),
              juntas(QStringList{QStringLiteral("0001|Pão de açúcar|UN|n1.6499999999999999|null"),
                           QStringLiteral("0002|Descrição com quarenta caracte|UN|n0|null")}));

    // Receivables: money exact (negative too), BCD into money, a stored zero is not an empty
    // value, a number out of its column's range is left empty and reported, the memo is cut to
    // the text column, the time goes into the hour text.
    const RelatorioTabela &duplic = tabela(r, QStringLiteral("DUPLIC"));
    EXPECT_EQ(duplic.paginaCodigo, 1252);
    EXPECT_EQ(duplic.escritas, 2);
    EXPECT_EQ(ocorrencias(duplic), juntas(QStringList{
                                       QStringLiteral("1 Hora_Inclusao: texto de 8 caracteres cortado para 5"), // the seconds
                                       QStringLiteral("1 Observacoes: texto de 150 caracteres cortado para 100"),
                                       QStringLiteral("2 NDias Taxa de Juros: número 100000 fora do intervalo da coluna (-32768 a 32767)"),
                                   }));
    EXPECT_EQ(juntas(linhas(QStringLiteral("N_CTAREC"), QStringLiteral("DUPLIC"),
                     {QStringLiteral("Numero do Lancamento"), QStringLiteral("Razao Social"), QStringLiteral("Data de Emissao"), QStringLiteral("Data de Vencimento"),
                      QStringLiteral("Valor do Documento"), QStringLiteral("Saldo do Documento"), QStringLiteral("Valor do Desconto"), QStringLiteral("Taxa de Juros"),
                      QStringLiteral("NDias Taxa de Juros"), QStringLiteral("Data de Entrada"), QStringLiteral("Hora_Inclusao"), QStringLiteral("Tipo")})),
              juntas(QStringList{
                  QStringLiteral("000001|Ação € Ltda|2024-03-05|null|$-1234.5678|$987654321.1200|$0.0000|n1.5|-5|2024-03-05T13:45:10.000|13:45|S"),
                  QStringLiteral("000002|null|null|null|$0.0000|$0.0000|null|null|null|null|null|N"),
              }));
    const QStringList obs = linhas(QStringLiteral("N_CTAREC"), QStringLiteral("DUPLIC"), {QStringLiteral("Observacoes")});
    ASSERT_EQ(obs.size(), 2);
    EXPECT_EQ(obs[0].size(), 100);
    EXPECT_TRUE(obs[0].startsWith(QStringLiteral("observação longa observação")));
    EXPECT_EQ(obs[1], QStringLiteral("curta"));

    EXPECT_EQ(linhas(QStringLiteral("N_CADASTRO"), QStringLiteral("DESTINAT"), {QStringLiteral("Codigo"), QStringLiteral("Razao Social"), QStringLiteral("Data_Cadastro")}),
              QStringList{QStringLiteral("0007|José da Conceição|2024-03-05")});

    // Catalogue tables the origin lacks are created empty and listed; tables found outside the
    // catalogue are listed and not copied.
    EXPECT_EQ(tabela(r, QStringLiteral("NOTAC")).situacao, RelatorioTabela::Situacao::AusenteNaOrigem);
    EXPECT_TRUE(linhas(QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"), {QStringLiteral("Codigo da Empresa")}).isEmpty());
    const QString naoCopiadas = r.foraDoCatalogo.join(u'\n');
    EXPECT_TRUE(naoCopiadas.contains(QStringLiteral("XPTO.DB: fora do catálogo"))) << naoCopiadas.toStdString();
    EXPECT_TRUE(naoCopiadas.contains(QStringLiteral("aa.db: tabela do ERP que este programa não usa"))) << naoCopiadas.toStdString();
    EXPECT_TRUE(naoCopiadas.contains(QStringLiteral("Outro: pasta que não é de um módulo do ERP"))) << naoCopiadas.toStdString();
    EXPECT_EQ(r.lidas(), 8);
    EXPECT_EQ(r.escritas(), 5);
    EXPECT_FALSE(r.completo());

    // The legacy folders were only read: every file byte-identical, same size and time.
    EXPECT_EQ(OrigemLegada::retrato(m_origem->raiz), antes);
}

TEST_F(Migracao, ASecoRelataSemTocarNoDestino)
{
    MigracaoErp::Opcoes o = opcoes();
    o.seco = true;
    o.destino.clear();
    const MigracaoErp::Relatorio r = MigracaoErp::migra(o);
    EXPECT_TRUE(r.seco);
    const RelatorioTabela &itens = tabela(r, QStringLiteral("ITENS"));
    EXPECT_EQ(itens.lidas, 5);
    EXPECT_EQ(itens.recusadas, 2); // the repeated key only the store finds
    EXPECT_EQ(itens.escritas, 3);
    if (!ErpServidorTeste::ativo())
        EXPECT_FALSE(QFileInfo::exists(m_destino));
    else
        EXPECT_TRUE(linhas(QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"), {QStringLiteral("Codigo do Item")}).isEmpty());
    EXPECT_TRUE(MigracaoErp::texto(r).contains(QStringLiteral("a seco (nada foi escrito)")));
}

// A damaged table stops the whole migration with nothing written (the destination as it was),
// or is skipped and reported when asked to.
TEST_F(Migracao, TabelaDanificadaParaTudoOuEPulada)
{
    QFile f(m_origem->destinat);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(f.size() - 100);
    f.close();
    for (const bool pular : {false, true}) {
        SCOPED_TRACE(pular ? "pulando as danificadas" : "parando");
        MigracaoErp::Opcoes o = opcoes();
        o.ignorarDanificadas = pular;
        if (!pular) {
            try {
                MigracaoErp::migra(o);
                ADD_FAILURE() << "migrou uma tabela danificada";
            } catch (const ELumexo &e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("DESTINAT.DB"))) << e.Message().toStdString();
            }
            if (ErpServidorTeste::ativo())
                EXPECT_TRUE(linhas(QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"), {QStringLiteral("Codigo do Item")}).isEmpty());
            else
                EXPECT_FALSE(QFileInfo::exists(m_destino)) << "o destino não existia e devia continuar sem existir";
            continue;
        }
        const MigracaoErp::Relatorio r = MigracaoErp::migra(o);
        const RelatorioTabela &d = tabela(r, QStringLiteral("DESTINAT"));
        EXPECT_EQ(d.situacao, RelatorioTabela::Situacao::Danificada);
        EXPECT_TRUE(d.erro.contains(QStringLiteral("danificada"))) << d.erro.toStdString();
        EXPECT_EQ(r.danificadas(), 1);
        EXPECT_TRUE(linhas(QStringLiteral("N_CADASTRO"), QStringLiteral("DESTINAT"), {QStringLiteral("Codigo")}).isEmpty());
        EXPECT_EQ(linhas(QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"), {QStringLiteral("Codigo do Item")}).size(), 2);
    }
}

// Nothing is merged: a destination with rows is refused untouched; the destination may not sit
// inside the legacy folders, which are only read.
TEST_F(Migracao, DestinoComDadosOuDentroDaOrigemERecusado)
{
    MigracaoErp::migra(opcoes());
    const QStringList antes = linhas(QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"), {QStringLiteral("Codigo do Item"), QStringLiteral("Descricao do Item")});
    try {
        MigracaoErp::migra(opcoes());
        ADD_FAILURE() << "migrou por cima de dados";
    } catch (const ELumexo &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("não está vazio"))) << e.Message().toStdString();
    }
    EXPECT_EQ(linhas(QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"), {QStringLiteral("Codigo do Item"), QStringLiteral("Descricao do Item")}), antes);
    if (ErpServidorTeste::ativo())
        return;
    MigracaoErp::Opcoes o = opcoes();
    o.destino = m_origem->raiz + QStringLiteral("/novo");
    const auto retrato = OrigemLegada::retrato(m_origem->raiz);
    EXPECT_THROW(MigracaoErp::migra(o), ELumexo);
    EXPECT_EQ(OrigemLegada::retrato(m_origem->raiz), retrato);
}

} // namespace
