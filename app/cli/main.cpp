#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "app/cli/Comandos.h"

namespace {

struct Comando {
    const char *nome;
    const char *resumo;
    int (*executa)(const QStringList &args);
};

const Comando kComandos[] = {
    {"ler", "ler ARQUIVO...        lê arquivos de NF-e (XML ou TXT) e imprime cada documento em JSON", &ComandoLer},
    {"erp", "erp criar DIR         cria um ERP vazio na pasta DIR\n"
            "  erp demo PASTA        cria um ERP de demonstração e uma pasta de notas de exemplo (lumexo erp para as opções)", &ComandoErp},
    {"lote", "lote [--drive D] [--ini ARQ] [--pasta PASTA] [--json REL] [--seco] [ARQUIVO...]\n"
             "                        importa sem perguntas os arquivos de NF-e da pasta (lote sem janela)", &ComandoLote},
    // Deleting a posted invoice.
    {"nota", "nota excluir [--drive D] [--seco] CHAVE | EMPRESA NUMERO SERIE\n"
             "                        exclui do ERP uma nota importada, estornando caixa, contas e estoque", &ComandoNota},
};

void mostraAjuda(QTextStream &out)
{
    out << "Uso: lumexo COMANDO [ARGUMENTOS]\n\n"
        << "Companheiro de linha de comando do LumexoVenda: importa NF-e para o ERP sem janela.\n\n"
        << "Comandos:\n";
    for (const Comando &c : kComandos)
        out << "  " << QString::fromUtf8(c.resumo) << "\n";
    out << "\n  --help, -h            mostra esta ajuda\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumexo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMEXO_VERSAO));
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.isEmpty() || args.first() == u"--help" || args.first() == u"-h" || args.first() == u"ajuda") {
        mostraAjuda(out);
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == u"--version" || args.first() == u"--versao") {
        out << "lumexo " << LUMEXO_VERSAO << "\n";
        return 0;
    }
    const QString nome = args.takeFirst();
    for (const Comando &c : kComandos)
        if (nome == QLatin1String(c.nome))
            return c.executa(args);
    err << "Comando desconhecido: " << nome << "\n\n";
    out.flush();
    mostraAjuda(err);
    return 2;
}
