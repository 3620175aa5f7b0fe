/*
 * Reads the options of erp migrar into MigracaoErp::Opcoes, checks the positional arguments
 * against --conexao and --seco, and calls MigracaoErp::migra once. The report goes to standard
 * output as text or JSON. Progress is drawn on standard error only when it is a terminal. The exit
 * code is 0 for a complete migration, 3 when the report is not complete, 2 for usage errors and 1
 * when migra throws ELumexo.
 */
#include "app/cli/Comandos.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <unistd.h>

#include "core/Erro.h"
#include "migracao/MigracaoErp.h"
#include "migracao/PaginaCodigoLegada.h"

namespace {

void usoMigrar(QTextStream &err)
{
    err << "Uso: lumexo erp migrar ORIGEM DESTINO [opções]\n"
        << "     lumexo erp migrar ORIGEM --conexao \"host=… dbname=… user=…\" [opções]\n"
        << "  Traz as tabelas do ERP antigo (arquivos .DB e .MB das pastas ORIGEM/Sistemas/VENDAS, CADASTRO, ...)\n"
        << "  para um ERP vazio: a pasta DESTINO (nova ou vazia) ou um servidor PostgreSQL. As pastas de origem\n"
        << "  só são lidas. Tudo é escrito numa transação: se algo falhar, o destino fica como estava.\n"
        << "  Opções:\n"
        << "    --seco                  só lê e relata, sem escrever (DESTINO dispensável)\n"
        << "    --ignorar-danificadas   pula as tabelas danificadas (relatadas) em vez de parar\n"
        << "    --json                  relatório em JSON na saída padrão\n"
        << "    --pagina-codigo N       lê o texto de todas as tabelas na página de código N (437, 850, 852, 866, 1252, ...)\n";
}

} // namespace

int ComandoErpMigrar(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    MigracaoErp::Opcoes o;
    bool json = false;
    QStringList posicionais;
    QString conexao;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Help wins as soon as it is reached, printing to standard output with exit 0. Options
        // before it have already been read, and a mistake among them has already returned 2.
        if (a == u"--help" || a == u"-h") {
            QTextStream ajuda(stdout);
            usoMigrar(ajuda);
            return 0;
        }
        if (a == u"--seco") {
            o.seco = true;
        } else if (a == u"--ignorar-danificadas") {
            o.ignorarDanificadas = true;
        } else if (a == u"--json") {
            json = true;
        } else if (a == u"--conexao" || a == u"--pagina-codigo") {
            if (i + 1 >= args.size()) {
                err << "Falta o valor de " << a << ".\n\n";
                usoMigrar(err);
                return 2;
            }
            const QString v = args[++i];
            if (a == u"--conexao") {
                conexao = v;
            } else {
                bool ok = false;
                // toInt fails on non-digits, and conhecida rejects any number not in its table.
                o.paginaCodigo = v.toInt(&ok);
                if (!ok || !PaginaCodigoLegada::conhecida(o.paginaCodigo)) {
                    err << "--pagina-codigo: página de código \"" << v << "\" desconhecida (437, 850, 852, 860, 863, 865, 866, 1250, 1251, 1252).\n";
                    return 2;
                }
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "Opção desconhecida: " << a << "\n\n";
            usoMigrar(err);
            return 2;
        } else {
            posicionais << a;
        }
    }
    // Worked cases: without --conexao or --seco, exactly ORIGEM and DESTINO are required. With
    // --conexao, only ORIGEM is allowed. With --seco and no --conexao, one or two are allowed, and
    // a given DESTINO is dropped below.
    const int esperados = conexao.isEmpty() && !o.seco ? 2 : 1;
    if (posicionais.size() < 1 || posicionais.size() > 2 || (posicionais.size() != esperados && !(o.seco && conexao.isEmpty()))
        || (!conexao.isEmpty() && posicionais.size() != 1)) {
        usoMigrar(err);
        return 2;
    }
    o.origem = posicionais[0];
    o.destino = !conexao.isEmpty() ? conexao : posicionais.value(1);
    // A DESTINO containing '=' looks like a connection string, so it is refused unless it comes
    // through --conexao.
    if (!o.destino.isEmpty() && conexao.isEmpty() && o.destino.contains(QLatin1Char('='))) {
        err << "Para migrar para um servidor, use --conexao \"…\".\n";
        return 2;
    }
    // A dry run clears the target, so migra never receives a destination to write to.
    if (o.seco)
        o.destino.clear();
    // Uses POSIX isatty on file descriptor 2 to decide whether the progress line is drawn.
    const bool terminal = isatty(STDERR_FILENO);
    if (terminal)
        o.progresso = [&err](int k, int n, const QString &tabela, qint64 linhas) {
            err << "\rTabela " << k << " de " << n << ": " << tabela << ", " << linhas << " registros\x1b[K";
            err.flush();
        };
    try {
        const MigracaoErp::Relatorio r = MigracaoErp::migra(o);
        // The progress line is erased before the report and any message, so they start on a clean
        // line.
        if (terminal)
            err << "\r\x1b[K";
        err.flush();
        if (json)
            out << QString::fromUtf8(MigracaoErp::json(r));
        else
            out << MigracaoErp::texto(r);
        out.flush();
        if (!r.completo()) {
            err << (o.seco ? "A migração recusaria registros ou pularia tabelas: veja o relatório.\n"
                           : "Migração concluída com registros recusados ou tabelas puladas: veja o relatório.\n");
            // The exit code 3 tells a partial migration apart from a failed one (1), where the
            // destination was left untouched.
            return 3;
        }
        return 0;
    } catch (const ELumexo &e) {
        if (terminal)
            err << "\r\x1b[K";
        err << "A migração não foi feita (o destino ficou como estava): " << e.Message() << "\n";
        return 1;
    }
}
