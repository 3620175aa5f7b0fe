/*
 * Implements the invoice-deletion subcommand. It parses the arguments into Argumentos, has
 * UnidadeErp choose and check the ERP, and installs terminal UI and log instances for the length
 * of the call. It then asks TExclusaoNota to remove the invoice by access key, or by company,
 * number and series. A summary of the ERP read before the deletion is compared with one read from
 * the AntesDeConfirmar callback, and the differences are listed after the outcome. Usage errors
 * and a missing ERP exit with 2; a refused, absent or failed deletion exits with 1; a deletion or
 * a dry run exits with 0.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <optional>

#include "core/Erro.h"
#include "core/Log.h"
#include "core/SaidaLogTerminal.h"
#include "core/UiPortTerminal.h"
#include "erpdb/BackendPostgres.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/Catalogo.h"
#include "erpdb/DM_BDE.h"
#include "posting/ExclusaoNota.h"
#include "posting/ResumoErp.h"
#include "staging/Preparacao.h"

// After the ERP layer: the subcommand function ComandoErp shares its name with a class of that layer.
#include "app/cli/Comandos.h"
#include "app/cli/UnidadeErp.h"

namespace {

// Shows both accepted forms, the options and the exit codes; after a parse error it is written to
// stderr below the reason.
void uso(QTextStream &err)
{
    err << "Uso: lumexo nota excluir [--drive D | --conexao \"host=… dbname=… user=…\"] [--seco] CHAVE\n"
           "     lumexo nota excluir [--drive D | --conexao …] [--seco] EMPRESA NUMERO SERIE\n"
           "Exclui do ERP uma nota já importada, pela chave de acesso ou pela empresa, número e série: estorna\n"
           "o caixa, o contas a receber, o contas a pagar e o estoque que ela lançou e apaga suas linhas de\n"
           "NOTAC, NOTAI, NOTAR e NOTAV, tudo numa só transação. Uma conta já baixada recusa a exclusão.\n"
           "  --drive D        unidade do ERP (letra, padrão V) ou pasta criada por 'lumexo erp criar'\n"
           "  --conexao TEXTO  ERP num servidor PostgreSQL (a senha vem de PGPASSWORD ou de ~/.pgpass)\n"
           "  --seco           mostra o que seria feito e desfaz tudo\n"
           "Saída: 0 quando a nota foi excluída (ou simulada, com --seco), 1 quando não foi encontrada ou a\n"
           "exclusão foi recusada, 2 para erro de uso ou ERP inexistente.\n";
}

struct Argumentos {
    QString drive;
    QString conexao;
    bool seco = false;
    QStringList chave; // the access key, or company, number and series
};

// Fills `a` from the words after the subcommand name, or returns false with the reason in `erro`.
// Options may appear anywhere among the positional words. Every other word, a lone "-" included,
// is appended in order to `chave`, so "excluir 1 --seco 55 1" gives chave = {1, 55, 1} and seco =
// true.
bool le(const QStringList &args, Argumentos &a, QString &erro)
{
    if (args.isEmpty() || args.first() != u"excluir") {
        erro = args.isEmpty() ? QStringLiteral("Informe a operação: excluir.") : QStringLiteral("Operação desconhecida: %1").arg(args.first());
        return false;
    }
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        // LeValorOpcao moves `i` past the value, so the loop does not read that value again as a
        // positional word.
        const auto valor = [&](QString &destino) { return LeValorOpcao(args, i, destino, erro); };
        if (arg == u"--drive") {
            if (!valor(a.drive))
                return false;
        } else if (arg == u"--conexao") {
            if (!valor(a.conexao))
                return false;
        } else if (arg == u"--seco") {
            a.seco = true;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            erro = QStringLiteral("Opção desconhecida: %1").arg(arg);
            return false;
        } else {
            a.chave << arg;
        }
    }
    // Checked after the loop, so the order in which the two options appear makes no difference.
    if (!a.conexao.isEmpty() && !a.drive.isEmpty()) {
        erro = QStringLiteral("Informe --drive ou --conexao, não os dois.");
        return false;
    }
    // One word is the access key and three are company, number and series; two words, or four or
    // more, are refused.
    if (a.chave.size() != 1 && a.chave.size() != 3) {
        erro = QStringLiteral("Informe a chave de acesso da nota, ou a empresa, o número e a série.");
        return false;
    }
    return true;
}

} // namespace

// lumexo nota excluir: takes a posted invoice out of the ERP.
int ComandoNota(const QStringList &args)
{
    QTextStream err(stderr);
    Argumentos a;
    QString erro;
    if (!le(args, a, erro)) {
        err << erro << "\n\n";
        uso(err);
        return 2;
    }
    // On failure, prepara has already written the reason to `err`.
    UnidadeErp unidade;
    if (!unidade.prepara(a.drive, a.conexao, err))
        return 2;
    const QString letra = unidade.letra;
    // Flushed so that the ERP line is out before the log starts writing to stdout.
    err << unidade.descricao() << "\n";
    err.flush();

    // The UI port is given the Nao answer for confirmations and stderr for its output, for the
    // whole command.
    UiPortTerminal ui(UiPortTerminal::RespostaConfirmacao::Nao, stderr, false);
    UiPort::define(&ui);
    SaidaLogTerminal saida(stdout);
    TLog log(&saida);
    TLog::DefineInstancia(&log);
    // Declared after `ui` and `log`, so its destructor runs first on every return path and clears
    // both global pointers before those locals are destroyed.
    struct Restaura {
        ~Restaura()
        {
            TLog::DefineInstancia(nullptr);
            UiPort::define(nullptr);
        }
    } restaura;

    // Opened on the letter that prepara settled on, which is V whenever a folder or a server was
    // named.
    TDM_BDE dm({letra});
    if (!unidade.confere(dm, err))
        return 2;

    TResultadoExclusao r;
    try {
        TPreparacao::LeCodigoCliente();
        // Read before any change, this summary is the baseline for the differences listed after
        // the outcome.
        const TResumoErp antes = TResumoErp::Le(dm.Sessao());
        TExclusaoNota exclusao(dm);
        QStringList mudancas;
        // Captures by reference: `mudancas` is filled only if TExclusaoNota invokes the callback,
        // and it stays empty otherwise.
        exclusao.AntesDeConfirmar = [&] { mudancas = TResumoErp::Le(dm.Sessao()).Diferenca(antes); };
        // One word selects the lookup by key, three select company, number and series in that
        // order. `seco` is passed through, so TExclusaoNota decides whether anything is kept.
        r = a.chave.size() == 1 ? exclusao.PorChave(a.chave[0], a.seco) : exclusao.PorNumero(a.chave[0], a.chave[1], a.chave[2], a.seco);
        const QString nota = QStringLiteral("Nota %1 série %2 da empresa %3").arg(r.numero, r.serie, r.empresa);
        // Not found and refused both print only the reason and exit with 1. The two successful
        // outcomes go on to list the changes.
        switch (r.situacao) {
        case TResultadoExclusao::Situacao::NaoEncontrada:
        case TResultadoExclusao::Situacao::Recusada:
            err << r.motivo << "\n";
            return 1;
        case TResultadoExclusao::Situacao::Simulada:
            err << nota << ": seria excluída (nada foi gravado).\n";
            break;
        case TResultadoExclusao::Situacao::Excluida:
            err << nota << ": excluída.\n";
            break;
        }
        for (const QString &linha : mudancas)
            err << "  " << linha << "\n";
    } catch (const std::exception &e) {
        // An ELumexo supplies its own message; any other standard exception reports what().
        const auto *l = dynamic_cast<const ELumexo *>(&e);
        err << "Exclusão não feita: " << (l ? l->Message() : QString::fromUtf8(e.what())) << "\n";
        return 1;
    }
    return 0;
}
