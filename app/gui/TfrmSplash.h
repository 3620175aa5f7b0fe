#pragma once
#include <QWidget>

class QLabel;

// The borderless start-up window shown during the first activation: product picture, the label
// "Windows", the maker's notice and the version. The notice texts come from the configuration
// file (section "SUPORTE", keys "AVISO" and "AVISO_PALAVRA"); absent keys leave them empty.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);

    // Notice word + " " + year + " Versão: " + version (without the word and its blank when there is none).
    static QString TextoVersao(const QString &palavra, int ano, const QString &versao);

protected:
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QLabel *imgProduto;
    QLabel *lbWindows;
    QLabel *lbAviso;
    QLabel *lbVersao;
    QLabel *imgWindowsFlag;
};
