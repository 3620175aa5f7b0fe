#pragma once
#include <QSet>
#include <QString>
#include <optional>

// Kinds of modal message, in the system's order.
enum class TTipoMensagem { MsAtencao, MsErro, MsInformacao, MsConfirmacao, MsSimples };

// Buttons of a modal message, in the system's order (the order they are laid out in).
enum class TBotoesMensagem { BtSim, BtNao, BtOk, BtCancelar, BtAborte, BtRepetir, BtIgnorar, BtTudo, BtTudoNao, BtTudoSim, BtAjuda };
using TMsgBotoes = QSet<TBotoesMensagem>;

// Modal results returned by a message dialog.
namespace ResultadoModal {
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrAll = 8;
constexpr int mrNoToAll = 9;
constexpr int mrYesToAll = 10;
}

// The class routines of the message dialog. They reach the screen through the process's UI port
// (UiPort::atual()), so any layer may call them; the window shows the real dialog, the command
// line answers by rule and tests answer from a script.
class TMensagens {
public:
    static void MSG_Atencao(const QString &Texto_Mensagem);
    static void MSG_Erro(const QString &Texto_Mensagem);
    static void MSG_Informacao(const QString &Texto_Mensagem);
    // True exactly when the person chose "Sim".
    static bool MSG_Conf_Geral(const QString &Texto_Mensagem, int Ajuda = 0);
    // General form: shows the text with the kind and buttons and returns the modal result.
    static int Mostra(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda = 0);
    // The button Enter presses: Ok, else Sim, else Repetir; none when the dialog offers none of them.
    static std::optional<TBotoesMensagem> BotaoPadrao(const TMsgBotoes &botoes);
    // The button Esc presses: Cancelar, else Não; none when the dialog offers neither.
    static std::optional<TBotoesMensagem> BotaoCancelar(const TMsgBotoes &botoes);
};
