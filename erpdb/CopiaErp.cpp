#include "erpdb/CopiaErp.h"

#include <QSqlQuery>

#include "erpdb/ConversaoValores.h"
#include "erpdb/CriaErp.h"
#include "erpdb/SessaoErp.h"
#include "erpdb/TransacaoErp.h"

namespace CopiaErp {

namespace {

void abre(TSessaoErp &s, const QString &destino)
{
    if (ehServidor(destino))
        s.abrePostgres(destino);
    else
        s.abre(destino);
}

qint64 conta(TSessaoErp &s, const TabelaEsquema &t)
{
    QSqlQuery q(s.bd());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(s.tabelaQualificada(t.alias, t.tabela))) || !q.next())
        throw s.backend().erro(q.lastError(), QStringLiteral("contar as linhas da tabela %1:%2").arg(t.alias, t.tabela));
    return q.value(0).toLongLong();
}

} // namespace

bool ehServidor(const QString &destino)
{
    return destino.contains(QLatin1Char('='));
}

Resultado copiar(const QString &origem, const QString &destino, const std::function<void(const QString &)> &progresso)
{
    if (ehServidor(destino))
        CriaErp::criarNoServidor(destino);
    else
        CriaErp::criar(destino);
    TSessaoErp de, para;
    abre(de, origem);
    abre(para, destino);
    for (TSessaoErp *s : {&de, &para})
        s->exigeAlias(QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"));
    // One snapshot of the origin for the whole copy (through the engine, so an embedded store's
    // WAL is in it): a posting that commits meanwhile is in the copy whole or not at all, and the
    // counts below are of that snapshot.
    {
        QSqlQuery q(de.bd());
        if (!q.exec(de.ehServidor() ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY") : QStringLiteral("BEGIN")))
            throw de.backend().erro(q.lastError(), QStringLiteral("iniciar a leitura do ERP de origem"));
    }
    struct FimLeitura {
        TSessaoErp &s;
        ~FimLeitura() { QSqlQuery(s.bd()).exec(QStringLiteral("ROLLBACK")); }
    } fimLeitura{de};
    Resultado r;
    const QList<TabelaEsquema> tabelas = CatalogoEsquema::padrao().tabelas();
    // Nothing is merged: every table of the destination must be empty before anything is written.
    for (const TabelaEsquema &t : tabelas) {
        if (CatalogoEsquema::ehTabelaControle(t.alias, t.tabela))
            continue;
        if (const qint64 n = conta(para, t); n > 0)
            throw ELumexo(QStringLiteral("O ERP de destino não está vazio (a tabela %1:%2 tem %3 linhas): copie para um ERP novo.")
                              .arg(t.alias, t.tabela)
                              .arg(n));
    }
    for (const TabelaEsquema &t : tabelas) {
        if (CatalogoEsquema::ehTabelaControle(t.alias, t.tabela))
            continue;
        QStringList cols;
        for (const ColunaEsquema &c : t.colunas)
            cols << Dialeto::identificador(c.nome);
        auto leitura = de.prepara(ConexaoErp::Dados, QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), de.tabelaQualificada(t.alias, t.tabela)));
        TTransacaoErp transacao(para);
        auto escrita = para.prepara(ConexaoErp::Dados, para.backend().textoInsercao(para.tabelaQualificada(t.alias, t.tabela), cols, false));
        qint64 linhas = 0;
        const QString ctx = QStringLiteral("copiar a tabela %1:%2").arg(t.alias, t.tabela);
        while (leitura->passo(ctx)) {
            for (int i = 0; i < t.colunas.size(); ++i) {
                const ColunaEsquema &c = t.colunas[i];
                escrita->liga(i, ConversaoValores::paraBanco(c, ConversaoValores::deBanco(c, leitura->coluna(i)), false));
            }
            escrita->passo(ctx);
            escrita->reinicia();
            ++linhas;
        }
        leitura->reinicia();
        transacao.commit();
        // The server's planner gets the table's statistics now, not at autovacuum's next round:
        // until then the first postings on the copy run their look-ups with blind plans.
        if (para.ehServidor() && linhas > 0)
            QSqlQuery(para.bd()).exec(QStringLiteral("ANALYZE ") + para.tabelaQualificada(t.alias, t.tabela));
        const qint64 origemN = conta(de, t), destinoN = conta(para, t);
        if (origemN != destinoN || destinoN != linhas)
            throw ELumexo(QStringLiteral("A cópia da tabela %1:%2 não confere: %3 linhas na origem, %4 no destino.")
                              .arg(t.alias, t.tabela)
                              .arg(origemN)
                              .arg(destinoN));
        ++r.tabelas;
        r.linhas += linhas;
        if (progresso)
            progresso(QStringLiteral("%1:%2: %3 linhas").arg(t.alias, t.tabela).arg(linhas));
    }
    return r;
}

} // namespace CopiaErp
