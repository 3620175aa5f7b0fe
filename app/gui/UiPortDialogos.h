#pragma once
#include <QStringList>

#include "core/UiPort.h"

class QWidget;

// The UI port's dialogs with widgets (messages, open-file and folder choice); the window parts are
// no-ops. Serves the program before the main window exists; the main window extends it.
class UiPortDialogos : public UiPort {
public:
    int mensagem(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda) override;
    QString escolheArquivo(const QString &titulo, const QString &pastaInicial, const QString &filtro) override;
    QString escolhePasta(const QString &titulo, const QString &pastaInicial) override;

    void progressoVisivel(bool) override {}
    void progressoMaximo(int) override {}
    void progressoPosicao(int) override {}
    void processaMensagens() override;
    void ocupado(bool) override {}
    void mostraPagina(const QString &, bool) override {}
    void mostraAbasDetalhe(bool) override {}
    void marcaInvalido(const QString &, const QString &) override {}
    void observacao(const QString &) override {}

    // Without a screen nobody can click: every message is then answered by its default button (Enter's,
    // else Esc's) and printed on standard error, and file and folder dialogs come back cancelled.
    static void DefineSemTela(bool semTela);
    static bool SemTela();
    // The messages answered that way, in order.
    static QStringList MensagensSemTela();

    // A file filter in either form ("Arquivos XML|*.xml|Todos|*.*" or Qt's "Arquivos XML (*.xml)")
    // in Qt's form.
    static QString filtroQt(const QString &filtro);

protected:
    // Parent of the dialogs; none before the window exists.
    virtual QWidget *janelaDosDialogos() { return nullptr; }
};
