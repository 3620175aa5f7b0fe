#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// The common body of the two tax-code change dialogs: the current code and the new one, each a
// read-only field filled by its lookup button (the person cannot type them), and "Ok"/"Cancelar".
// "Ok" closes with an OK result only when both codes were given (by the caller or by a lookup; an
// empty text set by the caller counts); otherwise it shows `mensagemEmBranco` and cancels.
class DialogoAlteraCodigo : public QDialog {
    Q_OBJECT
public:
    void defineOrigem(const QString &codigo);
    void defineAlterado(const QString &codigo);
    QString origem() const { return FOrigem; }
    QString alterado() const { return FAlterado; }

    void Ok();

protected:
    // `prefixo` names the controls ("CST" gives edtCST_Origem, btnCST_Alterado, ...).
    DialogoAlteraCodigo(const QString &titulo, const QString &prefixo, const QString &rotuloAtual,
                        const QString &mensagemEmBranco, QWidget *parent);
    // The lookups behind the two buttons.
    virtual void buscaOrigem() = 0;
    virtual void buscaAlterado() = 0;

private:
    QString FOrigem, FAlterado;
    bool FTemOrigem = false, FTemAlterado = false;
    QString FMensagemEmBranco;
    QLineEdit *edtOrigem = nullptr;
    QLineEdit *edtAlterado = nullptr;
};
