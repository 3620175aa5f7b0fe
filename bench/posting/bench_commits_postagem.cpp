// The bare cost of the postings: reads, from an ERP where `lumexo lote` posted a batch, the rows each
// invoice wrote (invoice, items, installments, stock balances, cash movement and balance,
// receivables, payables, customer record) and writes the same rows into a copy of the ERP taken
// before the batch, one transaction per invoice, with plain prepared statements on the session's
// connection. Prints the time and the rate.
//   bench_commits_postagem ERP_ANTES ERP_POSTADO
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <map>
#include <memory>

#include "erpdb/Catalogo.h"
#include "erpdb/ConversaoValores.h"
#include "erpdb/Dialeto.h"
#include "erpdb/SessaoErp.h"
#include "erpdb/TabelaErp.h"

namespace {

// A snapshot of one row: its schema and its values converted with paraBanco in schema column
// order. A null schema marks a placeholder whose three values are company, document number and
// series of a duplicate to look up.
struct Linha {
    const TabelaEsquema *esquema;
    QVariantList valores;
};

struct Tabela {
    const char *alias, *nome;
    // Columns whose values tie a row to its invoice: company and number.
    const char *empresa, *numero;
};

// Rows are appended in table order, so within an invoice NOTAC rows are inserted before NOTAI, and
// so on, with DUPNF last.
const Tabela kTabelas[] = {
    {"N_VENDAS", "NOTAC", "Codigo da Empresa", "Numero do Documento"},  {"N_VENDAS", "NOTAI", "Codigo da Empresa", "Numero do Documento"},
    {"N_VENDAS", "NOTAR", "Codigo da Empresa", "Numero do Documento"},  {"N_VENDAS", "NOTAV", "Codigo da Empresa", "Numero do Documento"},
    {"N_CTACOR", "MOVCONT", "Empresa Gerador", "Numero do Documento"},  {"N_CTAREC", "DUPLIC", "Codigo da Empresa", "Numero Docto Gerador"},
    {"N_CTAPAG", "TITULOS", "Codigo da Empresa", "Lancamento Gerador"}, {"N_VENDAS", "DUPNF", "Codigo da Empresa", "Numero da Nota"},
};

// For example, company "0001" and number 123 give "0001|123".
QString chave(const QVariant &empresa, const QVariant &numero)
{
    return empresa.toString() + u'|' + numero.toString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 3) {
        out << "uso: bench_commits_postagem ERP_ANTES ERP_POSTADO\n";
        return 2;
    }
    TSessaoErp postado, antes;
    // Argument order is before first and posted second. Rows are read from the posted ERP and
    // written into the other one.
    postado.abre(QString::fromLocal8Bit(argv[2]));
    antes.abre(QString::fromLocal8Bit(argv[1]));

    // Rows per invoice, in posting order.
    std::map<QString, QList<Linha>> porNota;
    QHash<QString, QList<Linha>> duplicatas; // DUPC and DUPI rows by duplicate key
    // Walks every row of one table of the posted ERP and hands each converted row to guarda. The
    // Value calls inside guarda still see the current row.
    auto le = [&](const char *alias, const char *nome, const std::function<void(TTabelaErp &, Linha &&)> &guarda) {
        TTabelaErp t(&postado, QString::fromLatin1(nome), QString::fromLatin1(alias), QString::fromLatin1(nome));
        t.Open();
        for (t.First(); !t.Eof(); t.Next()) {
            Linha l{&t.Esquema(), {}};
            for (const ColunaEsquema &c : t.Esquema().colunas)
                l.valores << ConversaoValores::paraBanco(c, t.Value(c.nome));
            guarda(t, std::move(l));
        }
    };
    for (const Tabela &tb : kTabelas)
        le(tb.alias, tb.nome, [&](TTabelaErp &t, Linha &&l) {
            porNota[chave(t.Value(QString::fromLatin1(tb.empresa)), t.Value(QString::fromLatin1(tb.numero)))].append(l);
            // After each DUPNF row, a placeholder with the duplicate's company, number and series
            // is queued. The placeholder pulls in the matching DUPC and DUPI rows at write time.
            if (QLatin1String(tb.nome) == QLatin1String("DUPNF"))
                porNota[chave(t.Value("Codigo da Empresa"), t.Value("Numero da Nota"))].append(
                    {nullptr, {t.Value("Codigo da Empresa"), t.Value("Numero do Documento"), t.Value("Serie do Documento")}});
        });
    // DUPC is read before DUPI, so for each key the header rows come before the installments.
    for (const char *nome : {"DUPC", "DUPI"})
        le("N_VENDAS", nome, [&](TTabelaErp &t, Linha &&l) {
            duplicatas[t.Value("Codigo da Empresa").toString() + u'|' + t.Value("Numero do Documento").toString() + u'|'
                       + t.Value("Serie do Documento").toString()]
                .append(l);
        });
    // Stock balances, account balances and customer records: each invoice rewrites its own rows.
    QHash<QString, Linha> saldos;
    QList<Linha> outros;
    le("N_ESTOQUE", "SDESTQ", [&](TTabelaErp &t, Linha &&l) {
        // QHash::insert replaces an earlier entry, so only the last row read for each company|item
        // pair is kept.
        saldos.insert(t.Value("Codigo da Empresa").toString() + u'|' + t.Value("Codigo do Item").toString(), l);
    });
    // Every SALDCONT row is kept, but only the first one is rewritten, once per invoice header.
    le("N_CTACOR", "SALDCONT", [&](TTabelaErp &, Linha &&l) { outros.append(l); });
    QHash<QString, Linha> fichas;
    le("N_CADASTRO", "FICHACLI", [&](TTabelaErp &t, Linha &&l) { fichas.insert(t.Value("Codigo").toString(), l); });

    QSqlDatabase bd = antes.bd();
    QHash<const TabelaEsquema *, std::shared_ptr<QSqlQuery>> insercoes;
    // Prepares one INSERT OR REPLACE per schema pointer and reuses it for later rows. Placeholders
    // are positional in schema column order, matching how valores were built. Any failed insert
    // ends the process through qFatal.
    auto insere = [&](const Linha &l) {
        std::shared_ptr<QSqlQuery> &q = insercoes[l.esquema];
        if (!q) {
            QStringList cols, marcas;
            for (const ColunaEsquema &c : l.esquema->colunas) {
                cols << Dialeto::identificador(c.nome);
                marcas << QStringLiteral("?");
            }
            q = std::make_shared<QSqlQuery>(bd);
            q->prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                           .arg(antes.tabelaQualificada(l.esquema->alias, l.esquema->tabela), cols.join(u','), marcas.join(u',')));
        }
        for (int i = 0; i < l.valores.size(); ++i)
            q->bindValue(i, ConversaoValores::parametro(l.valores[i]));
        if (!q->exec())
            qFatal("%s", qPrintable(q->lastError().text()));
    };

    // Timing starts after all reads and preparation of the maps, so only the writes and commits
    // are measured.
    QElapsedTimer relogio;
    relogio.start();
    QSqlQuery controle(bd);
    int notas = 0;
    // std::map visits keys in string order. For example, "0001|10" is committed before "0001|9",
    // one BEGIN IMMEDIATE/COMMIT per invoice.
    for (const auto &[k, linhas] : porNota) {
        controle.exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (const Linha &l : linhas) {
            if (!l.esquema) { // the duplicate of the invoice: its header and installments
                for (const Linha &d : duplicatas.value(l.valores[0].toString() + u'|' + l.valores[1].toString() + u'|' + l.valores[2].toString()))
                    insere(d);
                continue;
            }
            insere(l);
            // Each item row rewrites the stock balance for valores[0] (the first column) plus the
            // item code, if the posted ERP had one.
            if (l.esquema->tabela == QLatin1String("NOTAI")) {
                const int item = l.esquema->indiceColuna(QStringLiteral("Codigo do Item"));
                const auto s = saldos.constFind(l.valores[0].toString() + u'|' + l.valores[item].toString());
                if (s != saldos.constEnd())
                    insere(*s);
            }
            // The invoice header also rewrites the customer record found by its Codigo column and
            // the first account balance row.
            if (l.esquema->tabela == QLatin1String("NOTAC")) {
                const auto f = fichas.constFind(l.valores[l.esquema->indiceColuna(QStringLiteral("Codigo"))].toString());
                if (f != fichas.constEnd())
                    insere(*f);
                if (!outros.isEmpty())
                    insere(outros.first());
            }
        }
        if (!controle.exec(QStringLiteral("COMMIT")))
            qFatal("%s", qPrintable(controle.lastError().text()));
        ++notas;
    }
    // Nanoseconds are converted to seconds. For example, 500 invoices in 2.00 s print 250.0
    // invoices/s.
    const double s = relogio.nsecsElapsed() / 1e9;
    out << QStringLiteral("commits simples: %1 notas em %2 s = %3 notas/s\n").arg(notas).arg(s, 0, 'f', 2).arg(notas / s, 0, 'f', 1);
    return 0;
}
