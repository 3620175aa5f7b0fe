/*
 * Keeps the process-wide UI port in a plain global pointer. When none is set, a static silent port
 * is used: its questions get a cautious answer and every other call does nothing.
 */
#include "core/UiPort.h"

namespace {
// Used before any window or terminal port exists: answers every question with "no".
class UiPortSilenciosa final : public UiPort {
public:
    int mensagem(const QString &, TTipoMensagem, const TMsgBotoes &botoes, int) override
    {
        // Prefers Não, then Cancelar; a message offering neither, such as a plain Ok, returns
        // mrNone.
        if (botoes.contains(TBotoesMensagem::BtNao))
            return ResultadoModal::mrNo;
        if (botoes.contains(TBotoesMensagem::BtCancelar))
            return ResultadoModal::mrCancel;
        return ResultadoModal::mrNone;
    }
    void progressoVisivel(bool) override {}
    void progressoMaximo(int) override {}
    void progressoPosicao(int) override {}
    void processaMensagens() override {}
    void ocupado(bool) override {}
    void mostraPagina(const QString &, bool) override {}
    void mostraAbasDetalhe(bool) override {}
    QString escolheArquivo(const QString &, const QString &, const QString &) override { return {}; }
    QString escolhePasta(const QString &, const QString &) override { return {}; }
    void marcaInvalido(const QString &, const QString &) override {}
    void observacao(const QString &) override {}
};

UiPortSilenciosa g_silenciosa;
UiPort *g_atual = nullptr;
}

UiPort &UiPort::atual()
{
    // The port is looked up on each call, so code that keeps the returned reference keeps the port
    // that was current then, even after a later define.
    return g_atual ? *g_atual : static_cast<UiPort &>(g_silenciosa);
}

void UiPort::define(UiPort *port)
{
    g_atual = port;
}
