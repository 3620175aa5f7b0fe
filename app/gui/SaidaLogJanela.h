#pragma once
#include <QObject>

#include "core/SaidaLog.h"

class QTextBrowser;

// The activity log painted in the window's read-only rich-text control: one line per text block,
// coloured stretches, web addresses shown as links that open in the system's browser.
class SaidaLogJanela : public QObject, public SaidaLog {
    Q_OBJECT
public:
    // Sets the control up for the log (monospaced bold font, both scroll bars always shown,
    // read-only, selection kept visible without focus, links); the control is not owned.
    explicit SaidaLogJanela(QTextBrowser *controle);

    void adicionaLinha(const QList<TrechoLog> &trechos) override;
    int linhas() const override { return FLinhas; }
    void removePrimeiraLinha() override;
    void limpa() override;
    void defineFonte(int pontos, TCor corPadrao) override;
    void processaMensagens() override;

    // The control's text, one line per entry (what the person sees).
    QString textoVisivel() const;

private:
    void rolaParaOFim();

    QTextBrowser *FRichEdit;
    int FLinhas = 0;
};
