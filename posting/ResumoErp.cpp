/*
 * Builds a TResumoErp by running one aggregate query per figure through a session, and turns two
 * such pictures into report lines. Le counts the rows of each table in kTabelas and sums stock,
 * account entries, cash movements, receivables and payables. Diferenca matches this picture's
 * tables to an earlier one's by table name and prints the change of every count and total. Le has
 * to be called before and after a batch so that Diferenca has both sides.
 */
#include "posting/ResumoErp.h"

#include "erpdb/QueryErp.h"
#include "posting/ValoresPostagem.h"

namespace {

struct TabelaResumo {
    const char *alias, *nome;
};
// The tables the import writes, in the order the report lists them.
const TabelaResumo kTabelas[] = {
    {"N_VENDAS", "NOTAC"},   {"N_VENDAS", "NOTAI"},   {"N_VENDAS", "NOTAR"},     {"N_VENDAS", "NOTAV"},  {"N_ESTOQUE", "SDESTQ"},
    {"N_ESTOQUE", "ESTQPRM"}, {"N_CTACOR", "MOVCONT"}, {"N_CTACOR", "SALDCONT"}, {"N_VENDAS", "DUPC"},   {"N_VENDAS", "DUPNF"},
    {"N_VENDAS", "DUPI"},    {"N_CTAREC", "DUPLIC"},  {"N_CTAPAG", "TITULOS"},   {"N_CADASTRO", "FICHACLI"}, {"N_CADASTRO", "DESTINAT"},
};

// Opens one query on the alias and returns the first column of its first row, or a null QVariant
// when no row comes back. The ValoresPostagem readers turn that null into zero or an empty
// Currency.
QVariant valor(TSessaoErp &s, const QString &alias, const QString &sql)
{
    TQueryErp q(&s, alias);
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? QVariant() : q.ValueAt(0);
}

// Currency's two-decimal text with every point replaced by a comma, the decimal separator the
// report lines use.
QString moeda(Currency c)
{
    QString t = c.toString(2);
    t.replace(u'.', u',');
    return t;
}

}

TResumoErp TResumoErp::Le(TSessaoErp &s)
{
    TResumoErp r;
    for (const TabelaResumo &t : kTabelas) {
        const QString alias = QString::fromLatin1(t.alias), nome = QString::fromLatin1(t.nome);
        // The table is named with its alias, as in ":N_VENDAS:NOTAC", so each count reads the
        // table of its own database.
        const int n = ValoresPostagem::inteiro(valor(s, alias, QStringLiteral("select count(*) from \":%1:%2\"").arg(alias, nome)));
        r.tabelas.append({alias, nome, n});
    }
    r.estoque = ValoresPostagem::numero(valor(s, QStringLiteral("N_ESTOQUE"), QStringLiteral("select sum(SDESTQ.\"Saldo Atual\") from \":N_ESTOQUE:SDESTQ\"")));
    r.entradasCaixa = ValoresPostagem::moeda(valor(s, QStringLiteral("N_CTACOR"), QStringLiteral("select sum(SALDCONT.\"Entradas\") from \":N_CTACOR:SALDCONT\"")));
    // Entries minus exits: rows of type 'E' add and rows of type 'S' subtract, and a row of any
    // other type is left out of movimentos.
    const Currency entradas = ValoresPostagem::moeda(valor(s, QStringLiteral("N_CTACOR"),
        QStringLiteral("select sum(MOVCONT.\"Valor\") from \":N_CTACOR:MOVCONT\" where MOVCONT.\"Tipo Movimento\" = 'E'")));
    const Currency saidas = ValoresPostagem::moeda(valor(s, QStringLiteral("N_CTACOR"),
        QStringLiteral("select sum(MOVCONT.\"Valor\") from \":N_CTACOR:MOVCONT\" where MOVCONT.\"Tipo Movimento\" = 'S'")));
    r.movimentos = entradas - saidas;
    r.receber = ValoresPostagem::moeda(valor(s, QStringLiteral("N_CTAREC"), QStringLiteral("select sum(DUPLIC.\"Valor do Documento\") from \":N_CTAREC:DUPLIC\"")));
    r.pagar = ValoresPostagem::moeda(valor(s, QStringLiteral("N_CTAPAG"), QStringLiteral("select sum(TITULOS.\"Valor do Documento\") from \":N_CTAPAG:TITULOS\"")));
    return r;
}

QStringList TResumoErp::Diferenca(const TResumoErp &antes) const
{
    QStringList l;
    l << QStringLiteral("Linhas gravadas por tabela:");
    for (const Tabela &t : tabelas) {
        // A table missing from `antes` counts from zero, so its whole count shows as added. When a
        // name repeats, the last match wins.
        int anterior = 0;
        for (const Tabela &a : antes.tabelas)
            if (a.nome == t.nome)
                anterior = a.linhas;
        const int mudou = t.linhas - anterior;
        // The name is left-aligned in nine characters and the count right-aligned in seven. The
        // plus sign is added only for a non-negative change, because a negative number already
        // carries its minus. For example, 12 rows after 10 prints "(+2)", and no change prints
        // "(+0)".
        l << QStringLiteral("  %1 %2 (%3%4)").arg(t.nome, -9).arg(t.linhas, 7).arg(mudou < 0 ? QString() : QStringLiteral("+")).arg(mudou);
    }
    // Each figure is this picture minus `antes`; stock is shown at four decimals and money through
    // moeda.
    l << QStringLiteral("Estoque movido (soma dos saldos): %1").arg(QString::number(estoque - antes.estoque, 'f', 4));
    l << QStringLiteral("Caixa lançado (movimentos): R$ %1").arg(moeda(movimentos - antes.movimentos));
    l << QStringLiteral("Entradas nos saldos das contas: R$ %1").arg(moeda(entradasCaixa - antes.entradasCaixa));
    l << QStringLiteral("Contas a receber lançadas: R$ %1").arg(moeda(receber - antes.receber));
    l << QStringLiteral("Contas a pagar lançadas: R$ %1").arg(moeda(pagar - antes.pagar));
    return l;
}
