// A second ERP station for the tests: runs in its own process on the same drive folder.
//   erpdb_estacao PASTA trava ALIAS TABELA VALOR...  locks a record (edit mode) and holds it
//   erpdb_estacao PASTA escreve                      holds a write transaction open
//   erpdb_estacao PASTA conecta                      starts a data module (connection row) and holds it
// Prints one line when ready ("TRAVADO", "ESCREVENDO", "CONEXAO n", or "RECUSADO code"), then waits until its
// standard input closes or the process is killed.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "core/Erro.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/SessaoErp.h"
#include "erpdb/TabelaErp.h"
#include "erpdb/TransacaoErp.h"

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
        if (comando == u"trava" && args.size() >= 5) {
            TSessaoErp sessao;
            sessao.abre(pasta);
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
            sessao.abre(pasta);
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
