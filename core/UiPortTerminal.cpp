/*
 * Prints messages, dialog refusals and invalid-field marks as single lines on a stdio stream,
 * answering every question by the fixed rule of responde. A progress bar is drawn only on a
 * terminal, and only when enabled. While the bar is shown, escreve erases it, writes the text
 * line, then redraws the bar beneath, so text and bar never share a line. Maximum and position are
 * kept even while the bar is hidden.
 */
#include "core/UiPortTerminal.h"

#include "core/Terminal.h"

UiPortTerminal::UiPortTerminal(RespostaConfirmacao resposta, FILE *saida, bool comProgresso)
    : m_resposta(resposta), m_saida(saida), m_terminal(EhTerminal(saida)), m_comProgresso(comProgresso)
{
}

int UiPortTerminal::responde(RespostaConfirmacao resposta, const TMsgBotoes &botoes)
{
    using B = TBotoesMensagem;
    namespace R = ResultadoModal;
    // With Sim, the yes-like buttons win when offered; if none is offered, the search falls
    // through to the same cautious list used for Nao.
    if (resposta == RespostaConfirmacao::Sim) {
        for (const auto &[botao, resultado] : {std::pair{B::BtSim, R::mrYes}, {B::BtTudoSim, R::mrYesToAll}, {B::BtTudo, R::mrAll}})
            if (botoes.contains(botao))
                return resultado;
    }
    // List order settles ties: {BtNao, BtCancelar} gives mrNo, and {BtCancelar, BtAborte} gives
    // mrCancel.
    for (const auto &[botao, resultado] : {std::pair{B::BtNao, R::mrNo}, {B::BtTudoNao, R::mrNoToAll},
                                           {B::BtCancelar, R::mrCancel}, {B::BtAborte, R::mrAbort},
                                           {B::BtIgnorar, R::mrIgnore}})
        if (botoes.contains(botao))
            return resultado;
    return R::mrNone;
}

QString UiPortTerminal::nomeTipo(TTipoMensagem tipo)
{
    switch (tipo) {
    case TTipoMensagem::MsAtencao: return QStringLiteral("Atenção");
    case TTipoMensagem::MsErro: return QStringLiteral("Erro");
    case TTipoMensagem::MsInformacao: return QStringLiteral("Informação");
    case TTipoMensagem::MsConfirmacao: return QStringLiteral("Confirmação");
    case TTipoMensagem::MsSimples: break;
    }
    return QStringLiteral("Mensagem");
}

QString UiPortTerminal::nomeResposta(int resultado)
{
    switch (resultado) {
    case ResultadoModal::mrYes: return QStringLiteral("Sim");
    case ResultadoModal::mrNo: return QStringLiteral("Não");
    case ResultadoModal::mrCancel: return QStringLiteral("Cancelar");
    case ResultadoModal::mrAbort: return QStringLiteral("Abortar");
    case ResultadoModal::mrRetry: return QStringLiteral("Repetir");
    case ResultadoModal::mrIgnore: return QStringLiteral("Ignorar");
    case ResultadoModal::mrAll: return QStringLiteral("Todos");
    case ResultadoModal::mrNoToAll: return QStringLiteral("Tudo Não");
    case ResultadoModal::mrYesToAll: return QStringLiteral("Tudo Sim");
    default: return QStringLiteral("Ok");
    }
}

int UiPortTerminal::mensagem(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int)
{
    const int resultado = responde(m_resposta, botoes);
    TMsgBotoes escolhas = botoes;
    escolhas.remove(TBotoesMensagem::BtOk);
    escolhas.remove(TBotoesMensagem::BtAjuda);
    QString linha = nomeTipo(tipo) + QStringLiteral(": ") + texto;
    // Only real questions print the chosen answer; a message with just Ok or Ajuda prints its kind
    // and text alone.
    if (!escolhas.isEmpty())
        linha += QStringLiteral(" -> ") + nomeResposta(resultado) + QStringLiteral(" (resposta automática)");
    escreve(linha);
    return resultado;
}

void UiPortTerminal::progressoVisivel(bool visivel)
{
    // The old bar is erased before the flag drops, because apagaProgresso does nothing once
    // m_progressoVisivel is false.
    if (m_progressoVisivel && !visivel)
        apagaProgresso();
    // Without comProgresso the flag never turns on, so every later draw and erase returns at once.
    m_progressoVisivel = visivel && m_comProgresso;
    if (m_progressoVisivel)
        desenhaProgresso();
}

void UiPortTerminal::progressoMaximo(int maximo)
{
    m_maximo = maximo;
    desenhaProgresso();
}

void UiPortTerminal::progressoPosicao(int posicao)
{
    m_posicao = posicao;
    desenhaProgresso();
}

QString UiPortTerminal::escolheArquivo(const QString &titulo, const QString &, const QString &)
{
    escreve(titulo + QStringLiteral(": escolha de arquivo indisponível no terminal (cancelada)"));
    return {};
}

QString UiPortTerminal::escolhePasta(const QString &titulo, const QString &)
{
    escreve(titulo + QStringLiteral(": escolha de pasta indisponível no terminal (cancelada)"));
    return {};
}

void UiPortTerminal::marcaInvalido(const QString &controle, const QString &mensagem)
{
    // Clearing a mark (empty message) prints nothing.
    if (!mensagem.isEmpty())
        escreve(QStringLiteral("Inválido (") + controle + QStringLiteral("): ") + mensagem);
}

void UiPortTerminal::escreve(const QString &linha)
{
    if (!m_saida)
        return;
    // Order matters: erase the bar, write the line, redraw the bar on the fresh line, then flush
    // once.
    apagaProgresso();
    const QByteArray bytes = (linha + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_saida);
    desenhaProgresso();
    std::fflush(m_saida);
}

void UiPortTerminal::desenhaProgresso()
{
    if (!m_terminal || !m_progressoVisivel || !m_saida)
        return;
    constexpr int kLargura = 30;
    // A maximum of zero or less is treated as 1 so the division below cannot fail; the printed
    // counts still show the raw values.
    const int maximo = m_maximo > 0 ? m_maximo : 1;
    const int posicao = std::clamp(m_posicao, 0, maximo);
    // Widened to 64 bits before multiplying; e.g. position 50 of 200 gives 50*30/200 = 7 full
    // cells and 23 blanks.
    const int cheios = int(qint64(posicao) * kLargura / maximo);
    // The carriage return overwrites the current line, and the trailing erase-to-end-of-line
    // clears leftovers from a longer earlier bar.
    const QByteArray barra = "\r[" + QByteArray(cheios, '#') + QByteArray(kLargura - cheios, ' ') + "] "
        + QByteArray::number(m_posicao) + '/' + QByteArray::number(m_maximo) + "\x1b[K";
    std::fwrite(barra.constData(), 1, size_t(barra.size()), m_saida);
    std::fflush(m_saida);
}

void UiPortTerminal::apagaProgresso()
{
    if (!m_terminal || !m_progressoVisivel || !m_saida)
        return;
    std::fputs("\r\x1b[K", m_saida);
}
