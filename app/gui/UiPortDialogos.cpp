/*
 * Shows the UI port's messages and file and folder choices as Qt widget dialogs, with one
 * process-wide switch for running without a screen. With a screen, each dialog is parented to
 * janelaDosDialogos and runs with any busy cursor lifted, and the cursor is put back afterwards.
 * Without a screen, each message gets an automatic answer and is recorded in a list and on
 * standard error, and file and folder choices return empty strings.
 */
#include "app/gui/UiPortDialogos.h"

#include <QApplication>
#include <QCoreApplication>

#include "app/gui/DialogosArquivo.h"
#include "app/gui/TMensagensDialogo.h"
#include "core/UiPortTerminal.h"

#include <QTextStream>

namespace {
// Static state shared by every instance of the port; the recorded messages are only appended to
// and are never cleared.
bool g_semTela = false;
QStringList g_mensagensSemTela;
}

void UiPortDialogos::DefineSemTela(bool semTela)
{
    g_semTela = semTela;
}

bool UiPortDialogos::SemTela()
{
    return g_semTela;
}

QStringList UiPortDialogos::MensagensSemTela()
{
    return g_mensagensSemTela;
}

namespace {

// The normal pointer while a dialog waits for the person, the busy one again after it.
class CursorNormal {
public:
    // Removes every nested override cursor and counts how many there were. The destructor pushes
    // back the same number of wait cursors. Example: with two nested overrides, m_niveis is 2 and
    // two WaitCursor levels are restored, whatever shape the originals had.
    CursorNormal()
    {
        while (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
            ++m_niveis;
        }
    }
    ~CursorNormal()
    {
        for (int i = 0; i < m_niveis; ++i)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }

private:
    int m_niveis = 0;
};

} // namespace

int UiPortDialogos::mensagem(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda)
{
    if (!g_semTela) {
        CursorNormal normal;
        return TMensagensDialogo::Executa(texto, tipo, botoes, ajuda, janelaDosDialogos());
    }
    // Ok closes with no result, as the dialog does.
    int resultado = ResultadoModal::mrNone;
    // Automatic answer: a default button other than Ok gives that button's result; a default Ok
    // leaves mrNone; with no default button, the cancel button's result is used when there is one;
    // with neither, the result is mrNone. The nested if belongs to the "else if (!padrao)" branch.
    if (const auto padrao = TMensagens::BotaoPadrao(botoes); padrao && *padrao != TBotoesMensagem::BtOk)
        resultado = TMensagensDialogo::resultadoDe(*padrao);
    else if (!padrao)
        if (const auto cancelar = TMensagens::BotaoCancelar(botoes))
            resultado = TMensagensDialogo::resultadoDe(*cancelar);
    const QString linha = UiPortTerminal::nomeTipo(tipo) + QStringLiteral(": ") + texto;
    // The same text goes into MensagensSemTela and onto standard error, prefixed by the message
    // type's name.
    g_mensagensSemTela << linha;
    QTextStream(stderr) << "LumexoVenda: " << linha << " -> " << UiPortTerminal::nomeResposta(resultado)
                        << " (resposta automática, sem tela)\n";
    return resultado;
}

QString UiPortDialogos::escolheArquivo(const QString &titulo, const QString &pastaInicial, const QString &filtro)
{
    if (g_semTela)
        return {};
    CursorNormal normal;
    return DialogosArquivo::escolheArquivo(janelaDosDialogos(), titulo, pastaInicial, filtroQt(filtro));
}

QString UiPortDialogos::escolhePasta(const QString &titulo, const QString &pastaInicial)
{
    if (g_semTela)
        return {};
    CursorNormal normal;
    return DialogosArquivo::escolhePasta(janelaDosDialogos(), titulo, pastaInicial);
}

void UiPortDialogos::processaMensagens()
{
    QCoreApplication::processEvents();
}

QString UiPortDialogos::filtroQt(const QString &filtro)
{
    // Without a pipe the text is taken to be in Qt's form already and is returned unchanged.
    if (!filtro.contains(QLatin1Char('|')))
        return filtro;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList qt;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString descricao = partes[i].trimmed();
        const QString mascaras = QString(partes[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        // A description that already shows its masks in parentheses keeps them once.
        if (descricao.endsWith(QLatin1Char(')')) && descricao.contains(QLatin1Char('(')))
            descricao = descricao.left(descricao.lastIndexOf(QLatin1Char('('))).trimmed();
        qt << descricao + QStringLiteral(" (") + mascaras + QLatin1Char(')');
    }
    return qt.join(QStringLiteral(";;"));
}
