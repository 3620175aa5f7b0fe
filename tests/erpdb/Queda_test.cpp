// A station killed (SIGKILL) at random moments of posting-shaped transactions that write five
// modules' tables: afterwards every invoice is whole or absent and the data file is sound, also
// when the folder is opened under another path. LUMEXO_QUEDAS sets the number of kills
// (tools/teste_queda.sh runs many; the suite runs a few).
#include <QDir>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>

#include "ErpTemporario.h"
#include "OutraEstacao.h"
#include "erpdb/TabelaErp.h"

namespace {

class Queda : public ErpTemporario {
protected:
    // The numbers saved in a table's key column.
    static QStringList numeros(TSessaoErp &s, const QString &alias, const QString &tabela, const QString &coluna)
    {
        TTabelaErp t(&s, QStringLiteral("t"), alias, tabela);
        t.Open();
        QStringList r;
        for (t.First(); !t.Eof(); t.Next())
            r << t.Value(coluna).toString();
        return r;
    }
};

} // namespace

TEST_F(Queda, EstacaoMortaNoMeioDaPostagemDeixaCadaNotaInteiraOuAusente)
{
    if (noServidor())
        GTEST_SKIP() << "arquivos do banco embutido (no servidor, a transação morre com a conexão)";
    {
        TSessaoErp s;
        s.abreConfigurado(m_pasta);
        TTabelaErp sdEstq(&s, QStringLiteral("SdEstq"), QStringLiteral("N_ESTOQUE"), QStringLiteral("SDESTQ"));
        sdEstq.Open();
        sdEstq.Append();
        for (const auto &[coluna, valor] : {std::pair{"Codigo da Empresa", "0001"}, {"Codigo do Item", "ITEM1"}, {"Ano Referencia", "2024"},
                                            {"Mes Referencia", "01"}})
            sdEstq.SetValue(QLatin1String(coluna), QLatin1String(valor));
        sdEstq.SetValue(QStringLiteral("Saldo Atual"), 0);
        sdEstq.Post();
    }
    bool ok = false;
    int quedas = qEnvironmentVariableIntValue("LUMEXO_QUEDAS", &ok);
    if (!ok || quedas < 1)
        quedas = 4;
    const quint32 semente = QRandomGenerator::global()->generate();
    QRandomGenerator sorteio(semente);
    SCOPED_TRACE(QStringLiteral("semente %1").arg(semente).toStdString());

    QString pasta = m_pasta;
    int proxima = 1, inteiras = 0;
    for (int i = 0; i < quedas; ++i) {
        SCOPED_TRACE(i);
        {
            OutraEstacao estacao(pasta, {QStringLiteral("quedas"), QString::number(proxima)});
            ASSERT_EQ(estacao.pronta(), QStringLiteral("LANCANDO"));
            QThread::msleep(sorteio.bounded(5, 250));
            estacao.mata();
        }
        // Every other round the folder moves: a station reaching it under another path recovers it.
        if (i % 2 == 0) {
            const QString nova = m_dir.path() + QStringLiteral("/mudou%1").arg(i);
            ASSERT_TRUE(QDir().rename(pasta, nova));
            pasta = nova;
        }
        TSessaoErp s;
        s.abreConfigurado(pasta);
        {
            QSqlQuery q(s.bd());
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
        }
        const QStringList notas = numeros(s, QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"), QStringLiteral("Numero do Documento"));
        for (const auto &[alias, tabela] : {std::pair{"N_CTACOR", "MOVCONT"}, {"N_CTAREC", "DUPLIC"}, {"N_CTAPAG", "TITULOS"}})
            EXPECT_EQ(numeros(s, QLatin1String(alias), QLatin1String(tabela), QStringLiteral("Numero do Lancamento")), notas) << tabela;
        TTabelaErp sdEstq(&s, QStringLiteral("SdEstq"), QStringLiteral("N_ESTOQUE"), QStringLiteral("SDESTQ"));
        sdEstq.Open();
        EXPECT_DOUBLE_EQ(sdEstq.Value(QStringLiteral("Saldo Atual")).toDouble(), notas.size());
        if (!notas.isEmpty())
            proxima = notas.last().toInt() + 1;
        inteiras = notas.size();
    }
    EXPECT_GT(inteiras, 0); // the station did post between the kills
}
