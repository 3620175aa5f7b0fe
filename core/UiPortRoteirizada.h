#pragma once
#include <QHash>
#include <QList>
#include <QQueue>
#include <QSet>
#include <QStringList>

#include "core/UiPort.h"

// The UI port of tests: answers are queued before the code under test runs, and everything it
// shows is recorded. Only questions (a message offering more than Ok) take queued answers; a
// question met with an empty queue gets the cautious answer (Não, else Cancelar, ...; a cancelled
// dialog for files and folders) and is recorded as unanswered.
// Pages and controls are addressed by the names of NomesTela; any other name throws ELumexo, so a
// misspelt name fails the test instead of doing nothing.
class UiPortRoteirizada final : public UiPort {
public:
    struct Mensagem {
        QString texto;
        TTipoMensagem tipo;
        TMsgBotoes botoes;
        int ajuda;
        int resposta;
        bool respondida; // false when the queue was empty
    };
    struct Escolha {
        bool pasta; // folder dialog, else file dialog
        QString titulo;
        QString pastaInicial;
        QString filtro;
        QString resposta;
        bool respondida;
    };
    enum class Progresso { Visivel, Maximo, Posicao };
    struct EventoProgresso {
        Progresso tipo;
        int valor; // 0/1 for Visivel
        bool operator==(const EventoProgresso &) const = default;
    };

    // Answers, in order, for the next questions (a ResultadoModal value).
    void proximaResposta(int resultadoModal) { m_respostas.enqueue(resultadoModal); }
    // Answers for the next open-file dialogs (empty means cancelled).
    void proximoArquivo(const QString &arquivo) { m_arquivos.enqueue(arquivo); }
    // Answers for the next browse-for-folder dialogs (empty means cancelled).
    void proximaPasta(const QString &pasta) { m_pastas.enqueue(pasta); }
    // Queued answers not used yet (messages, files and folders).
    int respostasPendentes() const { return int(m_respostas.size() + m_arquivos.size() + m_pastas.size()); }

    int mensagem(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda) override;
    void progressoVisivel(bool visivel) override;
    void progressoMaximo(int maximo) override;
    void progressoPosicao(int posicao) override;
    void processaMensagens() override { ++m_processamentos; }
    void ocupado(bool sim) override { m_ocupado.append(sim); }
    void mostraPagina(const QString &nome, bool visivel) override;
    void mostraAbasDetalhe(bool mostra) override { m_abasDetalhe.append(mostra); }
    QString escolheArquivo(const QString &titulo, const QString &pastaInicial, const QString &filtro) override;
    QString escolhePasta(const QString &titulo, const QString &pastaInicial) override;
    void marcaInvalido(const QString &controle, const QString &mensagem) override;
    void observacao(const QString &texto) override { m_observacoes.append(texto); }
    void habilita(const QString &nome, bool sim) override;
    void paginaAtiva(const QString &nome) override;
    void defineTexto(const QString &controle, const QString &texto) override;
    void ligaDados(bool ligados) override { m_ligacoes.append(ligados); }

    // Accepts one more page or control name (a test's own window part).
    void conheceNome(const QString &nome) { m_nomesExtras.insert(nome); }

    const QList<Mensagem> &mensagens() const { return m_mensagens; }
    // The texts of the messages shown, in order.
    QStringList textosMensagens() const;
    // Questions that found the queue empty.
    int naoRespondidas() const;
    const QList<Escolha> &escolhas() const { return m_escolhas; }
    const QList<EventoProgresso> &progresso() const { return m_progresso; }
    bool progressoEstaVisivel() const { return m_progressoVisivel; }
    int progressoMaximoAtual() const { return m_maximo; }
    int progressoPosicaoAtual() const { return m_posicao; }
    int processamentos() const { return m_processamentos; }
    // Every busy on/off, in order.
    const QList<bool> &ocupadoHistorico() const { return m_ocupado; }
    // Every page shown or hidden, in order.
    const QList<QPair<QString, bool>> &paginas() const { return m_paginas; }
    // Whether the page was last shown (false when never mentioned).
    bool paginaVisivel(const QString &nome) const { return m_visiveis.value(nome, false); }
    const QList<bool> &abasDetalhe() const { return m_abasDetalhe; }
    // Marks in force now, control → message.
    const QHash<QString, QString> &marcas() const { return m_marcas; }
    // Every mark set or cleared, in order.
    const QList<QPair<QString, QString>> &historicoMarcas() const { return m_historicoMarcas; }
    const QStringList &observacoes() const { return m_observacoes; }
    // Whether the page or control was last enabled (true when never mentioned).
    bool habilitado(const QString &nome) const { return m_habilitados.value(nome, true); }
    // Every enable/disable, in order.
    const QList<QPair<QString, bool>> &habilitacoes() const { return m_habilitacoes; }
    // Every page made active, in order.
    const QStringList &paginasAtivas() const { return m_ativas; }
    // The text a label was last given.
    QString texto(const QString &controle) const { return m_textos.value(controle); }
    // Every binding (true) or unbinding (false) of the window's editors, in order.
    const QList<bool> &ligacoes() const { return m_ligacoes; }

private:
    QQueue<int> m_respostas;
    QQueue<QString> m_arquivos;
    QQueue<QString> m_pastas;
    QList<Mensagem> m_mensagens;
    QList<Escolha> m_escolhas;
    QList<EventoProgresso> m_progresso;
    bool m_progressoVisivel = false;
    int m_maximo = 0;
    int m_posicao = 0;
    int m_processamentos = 0;
    QList<bool> m_ocupado;
    QList<QPair<QString, bool>> m_paginas;
    QHash<QString, bool> m_visiveis;
    QList<bool> m_abasDetalhe;
    QHash<QString, QString> m_marcas;
    QList<QPair<QString, QString>> m_historicoMarcas;
    QStringList m_observacoes;
    QHash<QString, bool> m_habilitados;
    QList<QPair<QString, bool>> m_habilitacoes;
    QStringList m_ativas;
    QHash<QString, QString> m_textos;
    QList<bool> m_ligacoes;
    QSet<QString> m_nomesExtras;

    void confereNome(const QString &nome) const;
};
