#pragma once
#include <QString>
#include <QStringList>

#include "core/Mensagens.h"

// The one interface through which code below the window layer reaches the screen.
// The main window implements it with widgets, the command line on the terminal, and tests
// with answers queued in advance and a record of everything shown.
class UiPort {
public:
    virtual ~UiPort() = default;

    // Modal message with the given kind and buttons; returns the modal result (ResultadoModal).
    virtual int mensagem(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda) = 0;

    // Status-bar progress bar.
    virtual void progressoVisivel(bool visivel) = 0;
    virtual void progressoMaximo(int maximo) = 0;
    virtual void progressoPosicao(int posicao) = 0;

    // Let the window repaint and handle input between steps of a long operation.
    virtual void processaMensagens() = 0;
    // Hourglass cursor on/off; the window disabled/enabled during long operations.
    virtual void ocupado(bool sim) = 0;

    // Show or hide a named page or panel of the main window ("pcItens", "Panel1", a tab name).
    virtual void mostraPagina(const QString &nome, bool visivel) = 0;
    // Show (True) or hide (False) the detail tabs of the main window.
    virtual void mostraAbasDetalhe(bool mostra) = 0;

    // Open-file dialog: empty when cancelled.
    virtual QString escolheArquivo(const QString &titulo, const QString &pastaInicial, const QString &filtro) = 0;
    // Browse-for-folder dialog: empty when cancelled.
    virtual QString escolhePasta(const QString &titulo, const QString &pastaInicial) = 0;

    // Mark a control invalid with a message (empty message clears the mark).
    virtual void marcaInvalido(const QString &controle, const QString &mensagem) = 0;
    // The observation text of the staged invoice.
    virtual void observacao(const QString &texto) = 0;

    // Enable or disable a named page or control ("Dados", "dxbtnCarregaLote").
    virtual void habilita(const QString &nome, bool sim) { Q_UNUSED(nome); Q_UNUSED(sim); }
    // Make a named tab the active page of its page control.
    virtual void paginaAtiva(const QString &nome) { Q_UNUSED(nome); }
    // Set the text of a named label ("lbArquivo").
    virtual void defineTexto(const QString &controle, const QString &texto) { Q_UNUSED(controle); Q_UNUSED(texto); }
    // Point the window's editors at the staging datasets (true) or leave them showing nothing (false).
    virtual void ligaDados(bool ligados) { Q_UNUSED(ligados); }

    // The port of this process; a silent one (every question answered "no") until one is set.
    static UiPort &atual();
    // Install a port for the process (not owned); nullptr restores the silent one.
    static void define(UiPort *port);
};
