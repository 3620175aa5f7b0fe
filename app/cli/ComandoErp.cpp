/*
 * Dispatches the erp subcommands. "migrar" goes to ComandoErpMigrar, "demo" builds a demonstration
 * ERP through GeradorDemo, "criar" builds or completes an empty ERP in a folder or on a PostgreSQL
 * server, and "copiar" copies one ERP to another with CopiaErp. Dispatch is by the first word and
 * the argument count, tested in a fixed order; anything unmatched prints the usage and returns 2.
 * Report lines go to standard output. Each handler catches ELumexo, writes its message to standard
 * error and returns 1 or 2.
 */
#include "app/cli/Comandos.h"

#include <QDir>
#include <QLocale>
#include <QTextStream>
#include <limits>

#include "app/cli/demo/GeradorDemo.h"
#include "core/Erro.h"
#include "erpdb/BackendPostgres.h"
#include "erpdb/CopiaErp.h"
#include "erpdb/CriaErp.h"

// Unlike the helpers in the anonymous namespace below, this has external linkage, so other
// translation units can call it.
void UsoErp(QTextStream &err)
{
    err << "Uso: lumexo erp criar DIR   cria (ou completa) um ERP vazio na pasta DIR\n"
        << "     lumexo erp criar --conexao \"host=… dbname=… user=…\"\n"
        << "                            cria (ou completa) um ERP vazio num servidor PostgreSQL (a senha vem\n"
        << "                            de PGPASSWORD ou de ~/.pgpass, nunca da linha de comando)\n"
        << "     lumexo erp copiar ORIGEM DESTINO\n"
        << "                            copia um ERP inteiro (pasta ou conexão) para um ERP vazio, tabela a tabela,\n"
        << "                            como estava num só instante, mesmo em uso: é a cópia de segurança (nunca\n"
        << "                            copie o dados_erp.db sozinho: o que está no -wal ficaria de fora)\n"
        << "     lumexo erp migrar ORIGEM DESTINO|--conexao \"…\" [--json] [--seco] [--ignorar-danificadas]\n"
        << "                            traz as tabelas do ERP antigo (Paradox) para um ERP vazio (lumexo erp migrar\n"
        << "                            para as opções)\n"
        << "     lumexo erp demo PASTA [opções]\n"
        << "                            cria na pasta PASTA (nova ou vazia) um ERP de demonstração com cadastros\n"
        << "                            e a pasta PASTA/NFe com notas de exemplo emitidas pelas suas empresas\n"
        << "  Opções de erp demo:\n"
        << "    --notas N       em vez das notas de exemplo, gera N notas (para medições)\n"
        << "    --itens M       itens por nota gerada (padrão 20)\n"
        << "    --produtos P    produtos no cadastro (padrão 200)\n"
        << "    --clientes C    clientes no cadastro (padrão 20)\n"
        << "    --semente S     muda as escolhas das notas (mesma semente, mesmos arquivos)\n"
        << "    --mes AAAA-MM   mês de emissão das notas e dos saldos iniciais (padrão 2025-05)\n";
}

namespace {

// A local short name that just forwards to UsoErp.
void uso(QTextStream &err)
{
    UsoErp(err);
}

// The caller passes an already absolute folder. An empty list of created items means nothing was
// changed. Failure returns 1 here, while criarNoServidor and copiar return 2.
int criar(const QString &pasta, QTextStream &out, QTextStream &err)
{
    try {
        const CriaErp::Relatorio rel = CriaErp::criar(pasta);
        if (rel.criados.isEmpty()) {
            out << "ERP em " << QDir::toNativeSeparators(pasta) << " já está completo (" << rel.tabelasExistentes
                << " tabelas); nada foi alterado.\n";
        } else {
            out << "ERP em " << QDir::toNativeSeparators(pasta) << ": " << rel.criados.size() << " itens criados";
            // Pre-existing tables are mentioned only when there are some, so a fresh folder reads
            // just "N itens criados."
            if (rel.tabelasExistentes)
                out << ", " << rel.tabelasExistentes << " tabelas já existiam e foram mantidas";
            out << ".\n";
            for (const QString &c : rel.criados)
                out << "  + " << c << "\n";
        }
        return 0;
    } catch (const ELumexo &e) {
        err << "Não foi possível criar o ERP em " << QDir::toNativeSeparators(pasta) << ": " << e.Message() << "\n";
        return 1;
    }
}

// A whole number within [min, max]; false, with the reason in `erro`, otherwise.
bool inteiro(const QString &opcao, const QString &texto, qint64 min, qint64 max, qint64 &valor, QString &erro)
{
    bool ok = false;
    valor = texto.toLongLong(&ok);
    if (!ok || valor < min || valor > max) {
        erro = QStringLiteral("%1 espera um número inteiro de %2 a %3, não \"%4\".").arg(opcao).arg(min).arg(max).arg(texto);
        return false;
    }
    return true;
}

// Reads the options of `erp demo` after the folder; false with the reason in `erro`.
bool opcoesDemo(const QStringList &args, GeradorDemo::Opcoes &o, QString &erro)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!a.startsWith(QLatin1String("--"))) {
            erro = QStringLiteral("Argumento inesperado: %1").arg(a);
            return false;
        }
        // A trailing option without a value fails here. A value that is itself an option, as in
        // "--notas --itens", is consumed as the value and then rejected by inteiro.
        if (i + 1 >= args.size()) {
            erro = QStringLiteral("Falta o valor de %1.").arg(a);
            return false;
        }
        const QString v = args[++i];
        qint64 n = 0;
        if (a == u"--notas") {
            if (!inteiro(a, v, 1, GeradorDemo::kNotasMax, n, erro))
                return false;
            o.notas = int(n);
        } else if (a == u"--itens") {
            if (!inteiro(a, v, 1, GeradorDemo::kItensMax, n, erro))
                return false;
            o.itens = int(n);
        } else if (a == u"--produtos") {
            if (!inteiro(a, v, GeradorDemo::kProdutosMin, GeradorDemo::kProdutosMax, n, erro))
                return false;
            o.produtos = int(n);
        } else if (a == u"--clientes") {
            if (!inteiro(a, v, GeradorDemo::kClientesMin, GeradorDemo::kClientesMax, n, erro))
                return false;
            o.clientes = int(n);
        } else if (a == u"--semente") {
            // The seed is parsed as a signed number, so it is limited to the non-negative qint64
            // range; the cast to uint64_t keeps that value unchanged.
            if (!inteiro(a, v, 0, std::numeric_limits<qint64>::max(), n, erro))
                return false;
            o.semente = uint64_t(n);
        } else if (a == u"--mes") {
            // "-01" is appended so a year-month text parses as a full date; for example, "2025-05"
            // becomes 1 May 2025, and "2025-13" is invalid.
            const QDate d = QDate::fromString(v + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid() || d.year() < 2006 || d.year() > 2099) {
                erro = QStringLiteral("--mes espera o mês no formato AAAA-MM (de 2006 a 2099), não \"%1\".").arg(v);
                return false;
            }
            o.mes = d;
        } else {
            erro = QStringLiteral("Opção desconhecida: %1").arg(a);
            return false;
        }
    }
    return true;
}

int demo(const QStringList &args, QTextStream &out, QTextStream &err)
{
    GeradorDemo::Opcoes o;
    // An option where the folder belongs is a slip of the hand, not a folder to create.
    if (args[1].startsWith(QLatin1Char('-'))) {
        err << "lumexo erp demo: falta a PASTA antes das opções (\"" << args[1] << "\" não é aceito como pasta).\n\n";
        uso(err);
        return 2;
    }
    // Made absolute and cleaned, so "x", "./x" and "x/" all refer to the same folder in the
    // refusal check and in the messages.
    o.pasta = QDir::cleanPath(QDir(args[1]).absolutePath());
    QString erro;
    if (!opcoesDemo(args.mid(2), o, erro)) {
        err << erro << "\n\n";
        uso(err);
        return 2;
    }
    // An empty text means the folder is accepted. It is checked after the options, so option
    // mistakes are reported first.
    const QString recusa = GeradorDemo::PastaRecusada(o.pasta);
    if (!recusa.isEmpty()) {
        err << "lumexo erp demo: " << recusa << "\n";
        return 2;
    }
    try {
        const GeradorDemo::Resultado r = GeradorDemo::Gera(o);
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        // Durations arrive in milliseconds and are shown in seconds with a Brazilian decimal
        // comma; for example, 1234 ms prints "1,2".
        out << "ERP de demonstração criado em " << QDir::toNativeSeparators(o.pasta) << " (cadastros em "
            << br.toString(double(r.msCadastros) / 1000, 'f', 1) << " s):\n";
        // Each entry pairs a name with a count, and names with a zero count are left out.
        for (const auto &t : r.cadastros)
            if (t.second > 0)
                out << "  " << t.first << ": " << t.second << "\n";
        out << r.arquivos.size() << " arquivos de NF-e em " << QDir::toNativeSeparators(r.pastaNFe) << " ("
            << br.toString(double(r.msNotas) / 1000, 'f', 1) << " s).\n";
        // Prints a ready-to-run lote command that points at the new ERP folder, its configuration
        // file and its NF-e folder.
        out << "Para importar: lumexo lote --drive " << QDir::toNativeSeparators(o.pasta) << " --ini "
            << QDir::toNativeSeparators(r.ini) << " --pasta " << QDir::toNativeSeparators(r.pastaNFe) << "\n";
        // The LEIA-ME file is mentioned only when iniEntrada is non-empty.
        if (!r.iniEntrada.isEmpty())
            out << "O que cada arquivo mostra está em " << QDir::toNativeSeparators(o.pasta + QStringLiteral("/LEIA-ME.txt")) << ".\n";
        return 0;
    } catch (const ELumexo &e) {
        err << "Não foi possível criar o ERP de demonstração em " << QDir::toNativeSeparators(o.pasta) << ": "
            << e.Message() << "\n";
        return 1;
    }
}

int criarNoServidor(const QString &conexao, QTextStream &out, QTextStream &err)
{
    try {
        const CriaErp::Relatorio rel = CriaErp::criarNoServidor(conexao);
        // The description is built from the same connection text, so the message names the server
        // without the caller parsing it again.
        const QString onde = ConexaoPostgres::le(conexao).descricao();
        if (rel.criados.isEmpty())
            out << "ERP no " << onde << " já está completo (" << rel.tabelasExistentes << " tabelas); nada foi alterado.\n";
        else
            out << "ERP no " << onde << ": " << rel.criados.size() << " itens criados.\n";
        return 0;
    } catch (const ELumexo &e) {
        err << "Não foi possível criar o ERP no servidor: " << e.Message() << "\n";
        return 2;
    }
}

int copiar(const QString &de, const QString &para, QTextStream &out, QTextStream &err)
{
    try {
        // A connection string is passed as it is, and a folder is made absolute; ehServidor
        // decides which one the argument is.
        const auto local = [](const QString &a) { return CopiaErp::ehServidor(a) ? a : QDir(a).absolutePath(); };
        const auto nome = [](const QString &a) {
            return CopiaErp::ehServidor(a) ? ConexaoPostgres::le(a).descricao() : QDir::toNativeSeparators(QDir(a).absolutePath());
        };
        out << "Copiando o ERP de " << nome(de) << " para " << nome(para) << "...\n";
        out.flush();
        // Each progress line is flushed at once, so progress is visible during a long copy.
        const CopiaErp::Resultado r = CopiaErp::copiar(local(de), local(para), [&](const QString &linha) {
            out << "  " << linha << "\n";
            out.flush();
        });
        out << "Cópia concluída: " << r.tabelas << " tabelas, " << r.linhas << " linhas; contagens conferidas.\n";
        return 0;
    } catch (const ELumexo &e) {
        err << "Não foi possível copiar o ERP: " << e.Message() << "\n";
        return 2;
    }
}

} // namespace

int ComandoErp(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The order matters. "migrar" is matched with any number of arguments. "criar --conexao X"
    // must be tested before the final check, which takes "criar" with exactly one more argument as
    // a folder.
    if (!args.isEmpty() && args[0] == u"migrar")
        return ComandoErpMigrar(args.mid(1));
    if (args.size() >= 2 && args[0] == u"demo")
        return demo(args, out, err);
    if (args.size() == 3 && args[0] == u"criar" && args[1] == u"--conexao")
        return criarNoServidor(args[2], out, err);
    if (args.size() == 3 && args[0] == u"copiar")
        return copiar(args[1], args[2], out, err);
    if (args.size() != 2 || args[0] != u"criar") {
        uso(err);
        return 2;
    }
    // The folder is resolved to an absolute path here, so CriaErp and the messages both see the
    // full path.
    return criar(QDir(args[1]).absolutePath(), out, err);
}
