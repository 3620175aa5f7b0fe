#pragma once
#include <cstdio>

#include "core/UiPort.h"

// The UI port of the command line: messages are printed with their kind, questions are answered
// by a fixed rule and the answer is printed, the progress bar is drawn only on a terminal.
// There is no file or folder dialog: those choices come back cancelled.
class UiPortTerminal final : public UiPort {
public:
    enum class RespostaConfirmacao { Sim, Nao };
    // The stream (normally stderr) is not owned. Without comProgresso no bar is ever drawn: the
    // batch prints its own "Importando k de n" line there.
    explicit UiPortTerminal(RespostaConfirmacao resposta = RespostaConfirmacao::Nao, FILE *saida = stderr, bool comProgresso = true);

    int mensagem(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda) override;
    void progressoVisivel(bool visivel) override;
    void progressoMaximo(int maximo) override;
    void progressoPosicao(int posicao) override;
    void processaMensagens() override {}
    void ocupado(bool) override {}
    void mostraPagina(const QString &, bool) override {}
    void mostraAbasDetalhe(bool) override {}
    QString escolheArquivo(const QString &titulo, const QString &pastaInicial, const QString &filtro) override;
    QString escolhePasta(const QString &titulo, const QString &pastaInicial) override;
    void marcaInvalido(const QString &controle, const QString &mensagem) override;
    void observacao(const QString &) override {}

    // The answer the rule gives: with "Sim" the first of Sim, Tudo Sim, Todos that is offered;
    // otherwise (or when none is offered) Não, Tudo Não, Cancelar, Abortar, Ignorar; else none (Ok).
    static int responde(RespostaConfirmacao resposta, const TMsgBotoes &botoes);
    // Portuguese name of a message kind ("Atenção", "Erro", ...).
    static QString nomeTipo(TTipoMensagem tipo);
    // Caption of the button that gives a modal result ("Sim", "Não", ...).
    static QString nomeResposta(int resultado);

private:
    void escreve(const QString &linha);
    void desenhaProgresso();
    void apagaProgresso();

    RespostaConfirmacao m_resposta;
    FILE *m_saida;
    bool m_terminal;
    bool m_comProgresso;
    bool m_progressoVisivel = false;
    int m_maximo = 100;
    int m_posicao = 0;
};
