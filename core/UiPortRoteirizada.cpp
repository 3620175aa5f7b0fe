/*
 * Records every call from the code under test into ordered lists and last-state maps. Questions
 * and file or folder dialogs are answered from queues filled beforehand. Messages whose only
 * buttons are Ok or Ajuda bypass the queue, and a question that finds its queue empty falls back
 * on UiPortTerminal's Não rule. Each call that names a page or control checks the name first, so
 * an unknown name throws before anything is recorded.
 */
#include "core/UiPortRoteirizada.h"

#include "core/Erro.h"
#include "core/NomesTela.h"
#include "core/UiPortTerminal.h"

int UiPortRoteirizada::mensagem(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda)
{
    TMsgBotoes escolhas = botoes;
    escolhas.remove(TBotoesMensagem::BtOk);
    escolhas.remove(TBotoesMensagem::BtAjuda);
    // Example: botoes {BtOk, BtAjuda} leaves nothing here, so no queued answer is used and the
    // notice is stored as answered.
    if (escolhas.isEmpty()) {
        // Nothing to choose: a notice takes no queued answer.
        m_mensagens.append({texto, tipo, botoes, ajuda, ResultadoModal::mrNone, true});
        return ResultadoModal::mrNone;
    }
    const bool respondida = !m_respostas.isEmpty();
    // An empty queue gives the cautious answer, e.g. {BtSim, BtNao} yields mrNo, and the message
    // is stored with respondida false.
    const int resposta = respondida
        ? m_respostas.dequeue()
        : UiPortTerminal::responde(UiPortTerminal::RespostaConfirmacao::Nao, botoes);
    m_mensagens.append({texto, tipo, botoes, ajuda, resposta, respondida});
    return resposta;
}

void UiPortRoteirizada::progressoVisivel(bool visivel)
{
    m_progressoVisivel = visivel;
    // The event list keeps every call in order, while the fields above keep only the latest value.
    m_progresso.append({Progresso::Visivel, visivel ? 1 : 0});
}

void UiPortRoteirizada::progressoMaximo(int maximo)
{
    m_maximo = maximo;
    m_progresso.append({Progresso::Maximo, maximo});
}

void UiPortRoteirizada::progressoPosicao(int posicao)
{
    m_posicao = posicao;
    m_progresso.append({Progresso::Posicao, posicao});
}

void UiPortRoteirizada::confereNome(const QString &nome) const
{
    // Names added with conheceNome are checked only after NomesTela rejects the name.
    if (!NomesTela::conhecido(nome) && !m_nomesExtras.contains(nome))
        throw ELumexo(QStringLiteral("A janela não tem página nem controle chamado \"%1\".").arg(nome));
}

void UiPortRoteirizada::mostraPagina(const QString &nome, bool visivel)
{
    confereNome(nome);
    m_paginas.append({nome, visivel});
    m_visiveis.insert(nome, visivel);
}

QString UiPortRoteirizada::escolheArquivo(const QString &titulo, const QString &pastaInicial, const QString &filtro)
{
    const bool respondida = !m_arquivos.isEmpty();
    const QString resposta = respondida ? m_arquivos.dequeue() : QString();
    m_escolhas.append({false, titulo, pastaInicial, filtro, resposta, respondida});
    return resposta;
}

QString UiPortRoteirizada::escolhePasta(const QString &titulo, const QString &pastaInicial)
{
    const bool respondida = !m_pastas.isEmpty();
    const QString resposta = respondida ? m_pastas.dequeue() : QString();
    m_escolhas.append({true, titulo, pastaInicial, QString(), resposta, respondida});
    return resposta;
}

void UiPortRoteirizada::marcaInvalido(const QString &controle, const QString &mensagem)
{
    confereNome(controle);
    m_historicoMarcas.append({controle, mensagem});
    // The history keeps both setting and clearing, but the map keeps only the marks in force; an
    // empty message removes the control's entry.
    if (mensagem.isEmpty())
        m_marcas.remove(controle);
    else
        m_marcas.insert(controle, mensagem);
}

QStringList UiPortRoteirizada::textosMensagens() const
{
    QStringList r;
    for (const Mensagem &m : m_mensagens)
        r.append(m.texto);
    return r;
}

// Counts questions and dialogs that found their queue empty; notices are stored as answered and so
// are never counted.
int UiPortRoteirizada::naoRespondidas() const
{
    int n = 0;
    for (const Mensagem &m : m_mensagens)
        n += m.respondida ? 0 : 1;
    for (const Escolha &e : m_escolhas)
        n += e.respondida ? 0 : 1;
    return n;
}

void UiPortRoteirizada::habilita(const QString &nome, bool sim)
{
    confereNome(nome);
    m_habilitacoes.append({nome, sim});
    m_habilitados.insert(nome, sim);
}

void UiPortRoteirizada::paginaAtiva(const QString &nome)
{
    confereNome(nome);
    m_ativas.append(nome);
}

void UiPortRoteirizada::defineTexto(const QString &controle, const QString &texto)
{
    confereNome(controle);
    m_textos.insert(controle, texto);
}
