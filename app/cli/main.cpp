#include <QCoreApplication>

#include "core/AvisosDriver.h"
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include "app/cli/Comandos.h"

#include <memory>

namespace {

// A subcommand registers its usage text in `uso`: `--help` (or `-h`) anywhere among its
// arguments then prints it and exits 0 before the command sees anything, and `lumexo --help`
// shows it. Without one, the summary line serves as its usage.
struct Comando {
    const char *nome;
    const char *resumo;
    int (*executa)(const QStringList &args);
    void (*uso)(QTextStream &out) = nullptr;
};

const Comando kComandos[] = {
    {"ler", "ler ARQUIVO...        lê arquivos de NF-e (XML ou TXT) e imprime cada documento em JSON", &ComandoLer, &UsoLer},
    {"erp", "erp criar DIR         cria um ERP vazio na pasta DIR\n"
            "  erp migrar ORIGEM DESTINO|--conexao \"…\" [--json] [--seco] [--ignorar-danificadas]\n"
            "                        traz as tabelas do ERP antigo (Paradox) para um ERP vazio\n"
            "  erp demo PASTA        cria um ERP de demonstração e uma pasta de notas de exemplo (lumexo erp para as opções)", &ComandoErp, &UsoErp},
    {"danfe", "danfe ARQUIVO... [-o SAIDA]\n"
              "                        grava o DANFE de cada NF-e dos arquivos em PDF (um por documento)", &ComandoDanfe},
    {"lote", "lote [--drive D] [--ini ARQ] [--pasta PASTA] [--json REL] [--seco] [ARQUIVO...]\n"
             "                        importa sem perguntas os arquivos de NF-e da pasta (lote sem janela)", &ComandoLote, &UsoLote},
    // Legacy tables: reading one, and the migration (erp migrar, dispatched by ComandoErp).
    {"paradox", "paradox ARQUIVO.db [--json SAIDA]\n"
                "                        mostra uma tabela do ERP antigo (cabeçalho e registros em JSON)", &ComandoParadox},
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
    out << "\nOpções gerais:\n"
        << "  --help, -h            mostra esta ajuda; depois de um comando, a ajuda desse comando\n"
        << "  --version, --versao   mostra a versão do programa\n";
    for (const Comando &c : kComandos) {
        if (!c.uso)
            continue;
        out << "\n";
        c.uso(out);
    }
}

// `--help` or `-h` among a command's arguments, before a `--` that ends the options.
bool pedeAjuda(const QStringList &args)
{
    for (const QString &a : args) {
        if (a == u"--")
            return false;
        if (a == u"--help" || a == u"-h")
            return true;
    }
    return false;
}

int ajudaDoComando(const Comando &c, QTextStream &out)
{
    if (c.uso)
        c.uso(out);
    else
        out << "Uso: lumexo " << QString::fromUtf8(c.resumo) << "\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    InstalaFiltroAvisosDriver();
    // The DANFE measures and draws text, which takes the GUI application; it needs no display.
    std::unique_ptr<QCoreApplication> aplicacao;
    if (argc > 1 && qstrcmp(argv[1], "danfe") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        aplicacao = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        aplicacao = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("lumexo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMEXO_VERSAO));
    QStringList args = QCoreApplication::arguments().mid(1);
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
            return pedeAjuda(args) ? ajudaDoComando(c, out) : c.executa(args);
    err << "Comando desconhecido: " << nome << "\n\n";
    out.flush();
    mostraAjuda(err);
    return 2;
}
