// A second ERP station for the tests: runs in its own process on the same drive folder.
//   erpdb_estacao PASTA trava ALIAS TABELA VALOR...  locks a record (edit mode) and holds it
//   erpdb_estacao PASTA escreve                      holds a write transaction open
//   erpdb_estacao PASTA conecta                      starts a data module (connection row) and holds it
//   erpdb_estacao PASTA roteiro                      runs commands read line by line (below)
//   erpdb_estacao PASTA quedas PRIMEIRA              posts test invoices from number PRIMEIRA on, until killed
// The first three print one line when ready ("TRAVADO", "ESCREVENDO", "CONEXAO n", or
// "RECUSADO code"), then wait until their standard input closes or the process is killed.
//
// Script commands, each answered by exactly one line: "OK [value]", "FALSO" (LockRecord said no)
// or "ERRO code message":
//   abre                        the data module on PASTA (as drive V)
//   inicia | confirma | desfaz  outermost or nested TTransacaoErp
//   acha T v1|v2|...            FindKey on component T          localiza T c1;c2=v1|v2  Locate
//   edita T | salva T | exclui T   LockRecord(tnEditar | tnSalvar | tnDeletar, false)
//   anexa T | cancela T         Append / Cancel
//   poe T coluna=valor          SetValue (text; "#n" integer, "%x" floating point)
//   le T coluna                 Value
//   soma T coluna=x             SetValue(coluna, Value(coluna) + x)
//   lanc ROTINA                 TCodLancto::Proximo_Codigo_Lanc
//   dorme ms
#include <QCoreApplication>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/Erro.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/SessaoErp.h"
#include "erpdb/TabelaErp.h"
#include "erpdb/TransacaoErp.h"
#include "model/CodLancto.h"

namespace {

void pronto(const QString &linha)
{
    std::fputs(linha.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void esperaFim()
{
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
    }
}

QVariant valor(const QString &v)
{
    if (v.startsWith(u'#'))
        return QVariant(v.mid(1).toLongLong());
    if (v.startsWith(u'%'))
        return QVariant(v.mid(1).toDouble());
    return QVariant(v);
}

QVariantList valores(const QString &s)
{
    QVariantList l;
    for (const QString &v : s.split(u'|'))
        l << valor(v);
    return l;
}

class Roteiro {
public:
    explicit Roteiro(QString pasta) : m_pasta(std::move(pasta)) {}

    QString executa(const QString &linha)
    {
        const QString cmd = linha.section(u' ', 0, 0);
        const QString arg1 = linha.section(u' ', 1, 1);
        const QString resto = linha.section(u' ', 2);
        if (cmd == u"abre") {
            qputenv("LUMEXO_DRIVE_V", m_pasta.toUtf8());
            m_dm = std::make_unique<TDM_BDE>(QStringList{QStringLiteral("V")}, m_sys);
            return QStringLiteral("OK %1").arg(m_sys.NConexao);
        }
        if (cmd == u"inicia") {
            m_transacoes.push_back(std::make_unique<TTransacaoErp>(m_dm->Sessao()));
            return QStringLiteral("OK");
        }
        if (cmd == u"confirma" || cmd == u"desfaz") {
            if (m_transacoes.empty())
                return QStringLiteral("ERRO 0 sem transação");
            std::unique_ptr<TTransacaoErp> t = std::move(m_transacoes.back());
            m_transacoes.pop_back();
            if (cmd == u"confirma")
                t->commit();
            else
                t->rollback();
            return QStringLiteral("OK");
        }
        if (cmd == u"dorme") {
            QThread::msleep(arg1.toULong());
            return QStringLiteral("OK");
        }
        if (cmd == u"lanc")
            return QStringLiteral("OK ") + TCodLancto::Proximo_Codigo_Lanc(arg1);
        TTabelaErp &t = tabela(arg1);
        if (!t.Active())
            t.Open();
        if (cmd == u"acha")
            return t.FindKey(valores(resto)) ? QStringLiteral("OK") : QStringLiteral("FALSO");
        if (cmd == u"localiza")
            return t.Locate(resto.section(u'=', 0, 0), valores(resto.section(u'=', 1))) ? QStringLiteral("OK") : QStringLiteral("FALSO");
        if (cmd == u"edita" || cmd == u"salva" || cmd == u"exclui") {
            const TTipoNaveg tipo = cmd == u"edita" ? TTipoNaveg::tnEditar : (cmd == u"salva" ? TTipoNaveg::tnSalvar : TTipoNaveg::tnDeletar);
            return m_dm->LockRecord(t, tipo, false) ? QStringLiteral("OK") : QStringLiteral("FALSO");
        }
        if (cmd == u"anexa") {
            t.Append();
            return QStringLiteral("OK");
        }
        if (cmd == u"cancela") {
            t.Cancel();
            return QStringLiteral("OK");
        }
        if (cmd == u"poe") {
            t.SetValue(resto.section(u'=', 0, 0), valor(resto.section(u'=', 1)));
            return QStringLiteral("OK");
        }
        if (cmd == u"soma") {
            const QString coluna = resto.section(u'=', 0, 0);
            t.SetValue(coluna, t.Value(coluna).toDouble() + resto.section(u'=', 1).toDouble());
            return QStringLiteral("OK");
        }
        if (cmd == u"le")
            return QStringLiteral("OK ") + t.Value(resto).toString();
        return QStringLiteral("ERRO 0 comando desconhecido: ") + cmd;
    }

private:
    TTabelaErp &tabela(const QString &nome)
    {
        if (!m_dm)
            throw ELumexo(QStringLiteral("sem módulo de dados (abre)"));
        for (TTabelaErp *t : m_dm->Tabelas())
            if (t->Name().compare(nome, Qt::CaseInsensitive) == 0)
                return *t;
        throw ELumexo(QStringLiteral("componente desconhecido: ") + nome);
    }

    QString m_pasta;
    TSys m_sys;
    std::unique_ptr<TDM_BDE> m_dm;
    std::vector<std::unique_ptr<TTransacaoErp>> m_transacoes;
};

// Posting-shaped transactions for the crash test: invoice n writes its header (VENDAS), a cash
// movement (CTACOR), a receivable (CTAREC), a payable (CTAPAG) and adds 1 to one stock row
// (ESTOQUE), all numbered n; runs until the process is killed.
void lancaAteMorrer(TSessaoErp &sessao, int primeira)
{
    TTabelaErp notaC(&sessao, QStringLiteral("NotaC"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"));
    TTabelaErp movCont(&sessao, QStringLiteral("MovCont"), QStringLiteral("N_CTACOR"), QStringLiteral("MOVCONT"));
    TTabelaErp duplic(&sessao, QStringLiteral("Duplic"), QStringLiteral("N_CTAREC"), QStringLiteral("DUPLIC"));
    TTabelaErp titulos(&sessao, QStringLiteral("Titulos"), QStringLiteral("N_CTAPAG"), QStringLiteral("TITULOS"));
    TTabelaErp sdEstq(&sessao, QStringLiteral("SdEstq"), QStringLiteral("N_ESTOQUE"), QStringLiteral("SDESTQ"));
    for (TTabelaErp *t : {&notaC, &movCont, &duplic, &titulos, &sdEstq})
        t->Open();
    pronto(QStringLiteral("LANCANDO"));
    for (int n = primeira;; ++n) {
        const QString numero = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        TTransacaoErp transacao(sessao);
        notaC.Append();
        notaC.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
        notaC.SetValue(QStringLiteral("Numero do Documento"), numero);
        notaC.SetValue(QStringLiteral("Serie do Documento"), QStringLiteral("1"));
        notaC.SetValue(QStringLiteral("Razao Social"), QString(40, QLatin1Char('R')));
        notaC.Post();
        for (TTabelaErp *t : {&movCont, &duplic, &titulos}) {
            t->Append();
            t->SetValue(QStringLiteral("Numero do Lancamento"), numero);
            t->SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
            t->Post();
        }
        if (!sdEstq.FindKey({QStringLiteral("0001"), QStringLiteral("ITEM1"), QStringLiteral("2024"), QStringLiteral("01")}))
            throw ELumexo(QStringLiteral("linha de estoque ausente"));
        sdEstq.Edit();
        sdEstq.SetValue(QStringLiteral("Saldo Atual"), sdEstq.Value(QStringLiteral("Saldo Atual")).toDouble() + 1);
        sdEstq.Post();
        transacao.commit();
    }
}

int roteiro(const QString &pasta)
{
    Roteiro r(pasta);
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        const QString linha = QString::fromUtf8(buffer).trimmed();
        if (linha.isEmpty())
            continue;
        if (linha == u"fim")
            break;
        try {
            pronto(r.executa(linha));
        } catch (const EDBEngineError &e) {
            pronto(QStringLiteral("ERRO %1 %2").arg(e.ErrorCode()).arg(e.Message()));
        } catch (const ELumexo &e) {
            pronto(QStringLiteral("ERRO 0 %1").arg(e.Message()));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    const QString pasta = args[0];
    const QString comando = args[1];
    try {
        if (comando == u"roteiro")
            return roteiro(pasta);
        if (comando == u"quedas" && args.size() >= 3) {
            TSessaoErp sessao;
            sessao.abreConfigurado(pasta);
            lancaAteMorrer(sessao, args[2].toInt());
            return 0;
        }
        if (comando == u"trava" && args.size() >= 5) {
            TSessaoErp sessao;
            sessao.abreConfigurado(pasta);
            TTabelaErp tabela(&sessao, QStringLiteral("t"), args[2], args[3]);
            tabela.Open();
            QVariantList chave;
            for (const QString &v : args.mid(4))
                chave << v;
            if (!tabela.FindKey(chave)) {
                pronto(QStringLiteral("AUSENTE"));
                return 1;
            }
            tabela.Edit();
            pronto(QStringLiteral("TRAVADO"));
            esperaFim();
            tabela.Cancel();
            return 0;
        }
        if (comando == u"escreve") {
            // A long write in progress: holds the store's write reservation until it ends.
            TSessaoErp sessao;
            sessao.abreConfigurado(pasta);
            TTransacaoErp transacao(sessao);
            TTabelaErp estados(&sessao, QStringLiteral("Estados"), QStringLiteral("N_VENDAS"), QStringLiteral("ESTADOS"));
            estados.Open();
            estados.Append();
            estados.SetValue(QStringLiteral("UF"), QStringLiteral("MG"));
            estados.Post();
            pronto(QStringLiteral("ESCREVENDO"));
            esperaFim();
            transacao.commit();
            return 0;
        }
        if (comando == u"conecta") {
            qputenv("LUMEXO_DRIVE_V", pasta.toUtf8());
            TSys sys;
            TDM_BDE dm({QStringLiteral("V")}, sys);
            pronto(QStringLiteral("CONEXAO %1").arg(sys.NConexao));
            esperaFim();
            return 0;
        }
    } catch (const EDBEngineError &e) {
        pronto(QStringLiteral("RECUSADO %1").arg(e.ErrorCode()));
        return 1;
    } catch (const ELumexo &e) {
        pronto(QStringLiteral("ERRO %1").arg(e.Message()));
        return 1;
    }
    return 2;
}
