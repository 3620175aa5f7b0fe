/*
 * Runs the batch import without a window. It reads the options, resolves the configuration file
 * and the ERP (drive letter, folder or PostgreSQL connection), and checks that the ERP opens. It
 * then hands the folder or the listed files to TCarregaArquivos::ExecutaLote, with an observer
 * that feeds TRelatorioLote and draws a progress line. A terminal UI port and a log are installed
 * through UiPort::define and TLog::DefineInstancia for the run, and a scope guard removes them on
 * every return. Afterwards it writes the optional JSON report, one line per file, the optional ERP
 * count difference and the totals, and returns 0, 1 or 2.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <optional>
#include <cstdio>

#include "core/Bibliot.h"
#include "core/Erro.h"
#include "core/Log.h"
#include "core/SaidaLogTerminal.h"
#include "core/Terminal.h"
#include "core/UiPortTerminal.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/BackendPostgres.h"
#include "erpdb/Catalogo.h"
#include "erpdb/DM_BDE.h"
#include "staging/CarregaArquivos.h"
#include "posting/ImportadorPostagem.h"
#include "posting/PerfilPostagem.h"
#include "posting/ResumoErp.h"
#include "staging/ImportadorNota.h"
#include "staging/Preparacao.h"
#include "staging/RelatorioLote.h"

// After the ERP layer: the subcommand function ComandoErp shares its name with a class of that layer.
#include "app/cli/Comandos.h"
#include "app/cli/UnidadeErp.h"

// Has external linkage, unlike the uso wrapper in the anonymous namespace below.
void UsoLote(QTextStream &err)
{
    err << "Uso: lumexo lote [--drive D | --conexao \"host=… dbname=… user=…\"] [--ini ARQUIVO] [--pasta PASTA] [--json RELATORIO] [--seco] [--grupo N] [--resumo] [ARQUIVO ...]\n"
           "Importa sem perguntas os arquivos de NF-e da pasta configurada (ou da PASTA, ou os ARQUIVOs dados).\n"
           "  --drive D        unidade do ERP (letra, padrão V) ou pasta criada por 'lumexo erp criar'\n"
           "  --conexao TEXTO  ERP num servidor PostgreSQL (cadeia de conexão sem senha: a senha vem de\n"
           "                   PGPASSWORD ou de ~/.pgpass)\n"
           "  --ini ARQUIVO    arquivo de configuração (padrão: TarvoLumexoVenda.ini na pasta do programa)\n"
           "  --pasta PASTA    pasta das notas, no lugar de CONFIG/DIRETORIONFE (nada é gravado de volta)\n"
           "  --json ARQUIVO   grava o relatório do lote em JSON\n"
           "  --seco           prepara cada nota e desfaz tudo no ERP; nenhum arquivo é movido\n"
           "  --grupo N        notas por transação (padrão 1: uma transação por nota). Cada nota do grupo\n"
           "                   tem seu ponto de salvamento: uma recusada ou com erro é desfeita sozinha e as\n"
           "                   outras são gravadas. Os arquivos só vão para Importado depois que o grupo é\n"
           "                   gravado. Em lotes grandes, 50 é mais rápido; se o processo for morto, perde-se\n"
           "                   só o grupo ainda não gravado, cujos arquivos continuam na pasta e entram na\n"
           "                   próxima execução. Ignorado com --seco\n"
           "  --resumo         ao fim, mostra o que o lote gravou: linhas por tabela, estoque, caixa, contas\n"
           "Saída: 0 quando todas as notas foram importadas (ou preparadas, com --seco), 1 quando alguma foi\n"
           "recusada ou falhou, 2 para erro de uso, ERP ou pasta inexistente.\n";
}

namespace {

void uso(QTextStream &err)
{
    UsoLote(err);
}

// The defaults mean one transaction per note, no dry run and no summary. File paths are stored
// absolute, except those after "--".
struct Argumentos {
    QString drive; // empty: drive V
    QString ini;
    QString pasta;
    QString json;
    QString conexao;
    bool seco = false;
    bool resumo = false;
    int grupo = 1;
    QStringList arquivos;
};

// False (with the reason in `erro`) for an unknown option or an option without its value.
bool le(const QStringList &args, Argumentos &a, QString &erro)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Reads the value that follows the current option through LeValorOpcao, which shares this
        // loop's index and error text.
        const auto valor = [&](QString &destino) { return LeValorOpcao(args, i, destino, erro); };
        if (arg == u"--drive") {
            if (!valor(a.drive))
                return false;
        } else if (arg == u"--ini") {
            if (!valor(a.ini))
                return false;
        } else if (arg == u"--pasta") {
            if (!valor(a.pasta))
                return false;
        } else if (arg == u"--conexao") {
            if (!valor(a.conexao))
                return false;
        } else if (arg == u"--json") {
            if (!valor(a.json))
                return false;
        } else if (arg == u"--grupo") {
            QString texto;
            if (!valor(texto))
                return false;
            bool ok = false;
            // Trimmed, so " 50" is accepted; "0", "-3" and "abc" are rejected.
            a.grupo = texto.trimmed().toInt(&ok);
            if (!ok || a.grupo < 1) {
                erro = QStringLiteral("Valor inválido para --grupo: %1 (informe um número inteiro de notas por transação, de 1 em diante).")
                           .arg(texto);
                return false;
            }
        } else if (arg == u"--seco") {
            a.seco = true;
        } else if (arg == u"--resumo") {
            a.resumo = true;
        } else if (arg == u"--") {
            a.arquivos += args.mid(i + 1);
            break;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            erro = QStringLiteral("Opção desconhecida: %1").arg(arg);
            return false;
        } else {
            a.arquivos << QFileInfo(arg).absoluteFilePath();
        }
    }
    // Checked after the whole loop, so the order of the options does not matter.
    if (!a.conexao.isEmpty() && !a.drive.isEmpty()) {
        erro = QStringLiteral("Informe --drive ou --conexao, não os dois.");
        return false;
    }
    if (!a.pasta.isEmpty() && !a.arquivos.isEmpty()) {
        erro = QStringLiteral("Informe --pasta ou arquivos, não os dois.");
        return false;
    }
    return true;
}

// The report, and "Importando k de n" on standard error while it is a terminal.
class ObservadorTerminal final : public TObservadorLote {
public:
    // Whether standard error is a terminal is decided once, at construction, and suppresses all
    // drawing when it is not.
    explicit ObservadorTerminal(TRelatorioLote &relatorio) : m_relatorio(relatorio), m_terminal(EhTerminal(stderr)) {}
    ~ObservadorTerminal() override { apaga(); }
    void ArquivoIniciado(int k, int n, const QString &caminho) override
    {
        m_relatorio.ArquivoIniciado(k, n, caminho);
        if (!m_terminal)
            return;
        // "\r" returns to the start of the line and "\x1b[K" erases the rest, so a shorter file
        // name leaves no characters from the previous one.
        const QByteArray linha = QStringLiteral("\rImportando %1 de %2 - %3\x1b[K").arg(k).arg(n).arg(QFileInfo(caminho).fileName()).toUtf8();
        std::fwrite(linha.constData(), 1, size_t(linha.size()), stderr);
        std::fflush(stderr);
        m_desenhado = true;
    }
    void ArquivoCarregado(const QString &caminho, const TPreparacao &p) override { m_relatorio.ArquivoCarregado(caminho, p); }
    void ArquivoConcluido(const QString &caminho, const TResultadoArquivo &r) override { m_relatorio.ArquivoConcluido(caminho, r); }
    // Erases the progress line only if one was drawn, so later messages on standard error start on
    // a clean line. It runs explicitly before messages and again from the destructor.
    void apaga()
    {
        if (m_desenhado)
            std::fputs("\r\x1b[K", stderr);
        m_desenhado = false;
    }

private:
    TRelatorioLote &m_relatorio;
    bool m_terminal;
    bool m_desenhado = false;
};

// An empty path means no report was requested, which counts as success. Truncate removes the bytes
// of an older, longer report. errorString describes whichever of open, write or flush failed.
bool gravaRelatorio(const QString &caminho, const TRelatorioLote &relatorio, QTextStream &err)
{
    if (caminho.isEmpty())
        return true;
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !relatorio.GravaJson(f) || !f.flush()) {
        err << "Não foi possível gravar o relatório " << QDir::toNativeSeparators(caminho) << ": " << f.errorString() << "\n";
        return false;
    }
    return true;
}

} // namespace

// lumexo lote: the batch run of the main window, without a window.
int ComandoLote(const QStringList &args)
{
    QTextStream err(stderr);
    Argumentos a;
    QString erro;
    if (!le(args, a, erro)) {
        err << erro << "\n\n";
        uso(err);
        return 2;
    }

    // Only an explicit --ini must exist. The default path beside the program is passed on without
    // this check.
    const QString ini = a.ini.isEmpty() ? PastaPrograma() + ArquivoConfiguracao : QFileInfo(a.ini).absoluteFilePath();
    if (!a.ini.isEmpty() && !QFileInfo(ini).isFile()) {
        err << "Arquivo de configuração não encontrado: " << QDir::toNativeSeparators(ini) << "\n";
        return 2;
    }
    UnidadeErp unidade;
    // The configuration path is passed to prepara only when it was given explicitly.
    if (!unidade.prepara(a.drive, a.conexao, err, a.ini.isEmpty() ? QString() : ini))
        return 2;
    const QString letra = unidade.letra;
    // The existence check goes through caminhoLocal, but the batch later receives the --pasta text
    // as given.
    if (!a.pasta.isEmpty() && !QFileInfo(CaminhosErp::caminhoLocal(a.pasta)).isDir()) {
        err << "Pasta de NF-e não encontrada: " << QDir::toNativeSeparators(a.pasta) << "\n";
        return 2;
    }
    // Which ERP this batch writes to, before anything is written.
    err << unidade.descricao() << "\n";
    err.flush();

    // Confirmations are answered "no" without asking, so the batch never waits for input.
    UiPortTerminal ui(UiPortTerminal::RespostaConfirmacao::Nao, stderr, false);
    UiPort::define(&ui);
    SaidaLogTerminal saida(stdout);
    TLog log(&saida);
    TLog::DefineInstancia(&log);
    // Declared after `ui` and `log`, so it is destroyed before them. This clears both global
    // pointers on every return before those locals go away.
    struct Restaura {
        ~Restaura()
        {
            TLog::DefineInstancia(nullptr);
            UiPort::define(nullptr);
        }
    } restaura;

    TDM_BDE dm({letra});
    {
        QString motivo;
        QTextStream texto(&motivo);
        // The reason is written into a QString through a stream. The flush is needed because
        // QTextStream buffers, and `motivo` would otherwise still be empty when read.
        if (!unidade.confere(dm, texto)) {
            texto.flush();
            err << motivo;
            // The report and the log say why nothing was imported.
            TRelatorioLote relatorio;
            // The ERP's own opening error is preferred when there is one; otherwise the reason
            // from confere is used.
            relatorio.Erro = unidade.descricao() + QStringLiteral(": ") + (dm.ErroAbertura().isEmpty() ? motivo.trimmed() : dm.ErroAbertura());
            gravaRelatorio(a.json, relatorio, err);
            Log().Texto().Erro(relatorio.Erro);
            // Saving the log can throw; the catch keeps the exit code at 2 and shows its message.
            try {
                Log().Salvar();
            } catch (const ELumexo &e) {
                err << e.Message() << "\n";
            }
            return 2;
        }
    }

    TPreparacao preparacao(&ui);
    preparacao.Estado.ArquivoConfiguracao = ini;
    TRelatorioLote relatorio;
    // Per-line detail is kept only when a JSON report will be written.
    relatorio.ComLinhas = !a.json.isEmpty();
    // Memory stays flat however long the batch: finished files' entries wait on disk, and the log
    // keeps only the lines not yet in its file.
    relatorio.GuardaEmArquivo();
    log.DefineDescartaSalvas(true);
    ObservadorTerminal observador(relatorio);
    // The import of each staged file: validated, then posted (only validated in a dry run).
    TImportadorPostagem importador;
    TCarregaArquivos comandos(preparacao, importador);

    // ERP counts are read before the batch only with --resumo. Otherwise the optional stays empty
    // and the difference block at the end is skipped.
    const std::optional<TResumoErp> antes = a.resumo ? std::optional<TResumoErp>(TResumoErp::Le(dm.Sessao())) : std::nullopt;
    TCarregaArquivos::TInicioLote inicio;
    try {
        // Inside the try, so a failure to read the client code is also reported as "Lote
        // interrompido" with exit 1.
        TPreparacao::LeCodigoCliente();
        inicio = comandos.ExecutaLote({a.pasta, a.arquivos, a.seco, a.grupo}, &observador);
    } catch (const std::exception &e) {
        observador.apaga();
        // An ELumexo message comes from Message(); any other exception's message comes from
        // what(), decoded as UTF-8.
        const auto *l = dynamic_cast<const ELumexo *>(&e);
        relatorio.Erro = l ? l->Message() : QString::fromUtf8(e.what());
        gravaRelatorio(a.json, relatorio, err);
        err << "Lote interrompido: " << relatorio.Erro << "\n";
        return 1;
    }
    observador.apaga();
    // Any value of LUMEXO_PERFIL, even an empty one, turns on the posting profile lines.
    if (qEnvironmentVariableIsSet("LUMEXO_PERFIL"))
        for (const QString &linha : PerfilPostagem::relatorio())
            err << linha << "\n";
    // The three folder problems return 2 before the JSON report is written, so no report file is
    // produced for them.
    switch (inicio) {
    case TCarregaArquivos::TInicioLote::SemPasta:
        err << "Nenhuma pasta de NF-e: informe --pasta ou CONFIG/DIRETORIONFE em " << QDir::toNativeSeparators(ini) << "\n";
        return 2;
    case TCarregaArquivos::TInicioLote::PastaInexistente:
        err << "Pasta de NF-e não encontrada: " << QDir::toNativeSeparators(preparacao.Estado.PastaXML) << "\n";
        return 2;
    case TCarregaArquivos::TInicioLote::PastaSemPermissao:
        return 2; // the reason went to standard error as the batch's error message
    case TCarregaArquivos::TInicioLote::SemArquivos:
    case TCarregaArquivos::TInicioLote::Executado:
        break;
    }
    // A failed report write returns 1 even when every note was imported, and the per-file lines
    // are then not printed.
    if (!gravaRelatorio(a.json, relatorio, err))
        return 1;
    // One line per file on standard error: what became of it and why.
    relatorio.ParaCada([&err](const TRelatorioLote::Entrada &e) {
        err << "  " << e.Arquivo << ": " << TRelatorioLote::NomeSituacao(e.Situacao);
        if (!e.Numero.isEmpty())
            err << " (nota " << e.Numero << ", cliente " << e.Destinatario << ", valor " << QString::number(e.Valor, 'f', 2) << ")";
        if (!e.Motivo.isEmpty())
            err << " - " << QString(e.Motivo).replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
        err << "\n";
    });
    if (antes) {
        // Counted on the ERP, not on this batch: another station's postings meanwhile are in it.
        err << "Diferença nas contagens do ERP entre o início e o fim do lote (inclui o que outras estações gravaram nesse tempo):\n";
        for (const QString &linha : TResumoErp::Le(dm.Sessao()).Diferenca(*antes))
            err << linha << "\n";
    }
    const TRelatorioLote::Resumo t = relatorio.Totais();
    err << "Lote: " << t.Total << " arquivo(s), " << t.Importados << " importado(s), " << t.Preparados << " preparado(s), "
        << t.Recusados << " recusado(s), " << t.Erros << " com erro";
    if (t.NaoArquivados > 0)
        err << "; " << t.NaoArquivados << " importado(s) sem mover o arquivo para Importado";
    err << ".\n";
    // A file that was imported but not moved to Importado also makes the exit code 1.
    return t.Recusados + t.Erros + t.NaoArquivados > 0 ? 1 : 0;
}
