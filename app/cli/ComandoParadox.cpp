/*
 * Implements a read-only inspection command for a legacy Paradox table. It parses a file name, an
 * optional JSON output target and an optional code page, then opens the table with TabelaParadox.
 * It prints either a header summary with one JSON line per record or, with --json, the whole JSON
 * document written by JsonParadox. Usage errors exit with 2; an unwritable output or an ELumexo
 * exits with 1.
 */
#include "app/cli/Comandos.h"

#include <QFile>
#include <QTextStream>

#include "migracao/JsonParadox.h"
#include "migracao/TabelaParadox.h"

namespace {

void usoParadox(QTextStream &err)
{
    err << "Uso: lumexo paradox ARQUIVO.db [--json SAIDA] [--pagina-codigo N]\n"
        << "  Mostra uma tabela do ERP antigo como a migração a lê: o cabeçalho (versão, campos, página de\n"
        << "  código, chave, senha, registros) e cada registro em JSON. Com --json, o documento JSON inteiro\n"
        << "  vai para o arquivo SAIDA (\"-\" para a saída padrão). O arquivo só é lido.\n";
}

} // namespace

int ComandoParadox(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString arquivo, saida;
    // Stays zero when the option is absent; abre receives it unchanged.
    int pagina = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Help goes to stdout and exits with 0, while usage errors go to stderr and exit with 2.
        if (a == u"--help" || a == u"-h") {
            usoParadox(out);
            return 0;
        }
        if (a == u"--json" || a == u"--pagina-codigo") {
            if (i + 1 >= args.size()) {
                err << "Falta o valor de " << a << ".\n\n";
                usoParadox(err);
                return 2;
            }
            if (a == u"--json") {
                saida = args[++i];
            } else {
                bool ok = false;
                pagina = args[++i].toInt(&ok);
                // Accepted only when the text parses as an integer and PaginaCodigoLegada knows
                // that page.
                if (!ok || !PaginaCodigoLegada::conhecida(pagina)) {
                    err << "--pagina-codigo: página de código \"" << args[i] << "\" desconhecida.\n";
                    return 2;
                }
            }
        } else if (a.startsWith(QLatin1String("--")) || !arquivo.isEmpty()) {
            // A second file name is refused, as is any unknown "--" option. A single-dash word
            // other than -h is taken as the file name.
            usoParadox(err);
            return 2;
        } else {
            arquivo = a;
        }
    }
    if (arquivo.isEmpty()) {
        usoParadox(err);
        return 2;
    }
    try {
        auto tabela = TabelaParadox::abre(arquivo, pagina);
        if (!saida.isEmpty()) {
            QFile f;
            // "-" wraps stdout in the QFile; any other name is opened for writing and truncated.
            const bool ok = saida == u"-" ? f.open(stdout, QIODevice::WriteOnly) : (f.setFileName(saida), f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (!ok) {
                err << "Não foi possível gravar " << saida << ": " << f.errorString() << "\n";
                return 1;
            }
            // The summary and the count are skipped when the JSON goes to stdout, so that stream
            // carries the document alone.
            if (saida != u"-")
                out << JsonParadox::resumo(*tabela);
            // Flushes the text stream before the QFile writes, so no buffered text lands after the
            // JSON when both share stdout.
            out.flush();
            const qint64 n = JsonParadox::escreve(*tabela, f);
            f.close();
            if (saida != u"-")
                out << n << " registros gravados em " << saida << ".\n";
            return 0;
        }
        out << JsonParadox::resumo(*tabela) << "  registros:\n";
        qint64 n = 0;
        // The record count is kept here; the callback returns true for each record.
        tabela->percorre([&](qint64, const QList<ValorParadox> &valores) {
            out << QString::fromUtf8(JsonParadox::registro(tabela->cabecalho(), valores)) << "\n";
            ++n;
            return true;
        });
        out << n << " registros lidos.\n";
        return 0;
    } catch (const ELumexo &e) {
        // Whatever was printed so far is flushed before the error message is written.
        out.flush();
        err << e.Message() << "\n";
        return 1;
    }
}
