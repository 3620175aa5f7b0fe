#pragma once
#include <QDialog>
#include <QMap>
#include <QPoint>

#include "core/Mensagens.h"

class QLabel;
class QPushButton;
class QWidget;

// The program's borderless modal message: a coloured title band with the picture of the kind,
// the text in a large bold monospaced font and a centred row of buttons.
// (The class routines MSG_Atencao & co. live in TMensagens and reach this dialog through the UI port.)
class TMensagensDialogo : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog for the text, kind, buttons and help topic (0 for none); not shown yet.
    TMensagensDialogo(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda,
                      QWidget *parent = nullptr);

    // Beeps, shows the dialog modally and returns its modal result (ResultadoModal).
    static int Executa(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda,
                       QWidget *parent = nullptr);

    // The button created for `botao`, or nullptr when it was not requested.
    QPushButton *botao(TBotoesMensagem botao) const { return FBotoes.value(botao, nullptr); }
    // Button pressed by Enter / by Esc (nullptr when none).
    QPushButton *botaoPadrao() const { return FPadrao; }
    QPushButton *botaoCancelar() const { return FCancelar; }
    // Start colour of the title band (the kind's colour).
    QColor corFaixa() const { return FCorFaixa; }
    int topicoAjuda() const { return FHelpContext; }

    // Modal result of each button.
    static int resultadoDe(TBotoesMensagem botao);

signals:
    // The help button was pressed; carries the remembered topic.
    void ajudaPedida(int topico);

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void aplicaTipo(TTipoMensagem tipo);
    void dimensiona();
    void criaBotoes(const TMsgBotoes &botoes);
    void posiciona();

    QString FTextoMensagem;
    TTipoMensagem FCaracteristicasDaMensagem;
    int FHelpContext = 0;
    QColor FCorFaixa;
    QLabel *FLabel = nullptr;
    QLabel *FFigura = nullptr;
    QWidget *FPainelBotoes = nullptr;
    QMap<TBotoesMensagem, QPushButton *> FBotoes;
    QPushButton *FPadrao = nullptr;
    QPushButton *FCancelar = nullptr;
    int FResultadoCancelar = ResultadoModal::mrCancel;
    QPoint FArrasto;
};
