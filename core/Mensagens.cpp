/*
 * Sends every message dialog through UiPort::atual().mensagem, so what answers depends on the port
 * set for the process. The MSG_ helpers fix the kind and the buttons. Only the confirmation reads
 * the result.
 */
#include "core/Mensagens.h"

#include "core/UiPort.h"

void TMensagens::MSG_Atencao(const QString &Texto_Mensagem)
{
    Mostra(Texto_Mensagem, TTipoMensagem::MsAtencao, {TBotoesMensagem::BtOk});
}

void TMensagens::MSG_Erro(const QString &Texto_Mensagem)
{
    Mostra(Texto_Mensagem, TTipoMensagem::MsErro, {TBotoesMensagem::BtOk});
}

void TMensagens::MSG_Informacao(const QString &Texto_Mensagem)
{
    Mostra(Texto_Mensagem, TTipoMensagem::MsInformacao, {TBotoesMensagem::BtOk});
}

bool TMensagens::MSG_Conf_Geral(const QString &Texto_Mensagem, int Ajuda)
{
    // Only mrYes counts as consent, so a dialog closed in any other way answers no.
    return Mostra(Texto_Mensagem, TTipoMensagem::MsConfirmacao, {TBotoesMensagem::BtSim, TBotoesMensagem::BtNao}, Ajuda)
        == ResultadoModal::mrYes;
}

int TMensagens::Mostra(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda)
{
    return UiPort::atual().mensagem(texto, tipo, botoes, ajuda);
}

std::optional<TBotoesMensagem> TMensagens::BotaoPadrao(const TMsgBotoes &botoes)
{
    // Checked in this order, so a dialog that offers both Ok and Sim gets Ok as its default.
    for (TBotoesMensagem b : {TBotoesMensagem::BtOk, TBotoesMensagem::BtSim, TBotoesMensagem::BtRepetir})
        if (botoes.contains(b))
            return b;
    return std::nullopt;
}

std::optional<TBotoesMensagem> TMensagens::BotaoCancelar(const TMsgBotoes &botoes)
{
    // Cancelar wins over Não when a dialog offers both.
    for (TBotoesMensagem b : {TBotoesMensagem::BtCancelar, TBotoesMensagem::BtNao})
        if (botoes.contains(b))
            return b;
    return std::nullopt;
}
