#pragma once
#include "lookup/DialogoAlteraCodigo.h"

// "Alterar CST": replaces one ICMS situation code (origin digit + two-digit code) by another.
class TfrmAlteraCST : public DialogoAlteraCodigo {
    Q_OBJECT
public:
    explicit TfrmAlteraCST(QWidget *parent = nullptr);

    QString CST_Origem() const { return origem(); }
    void SetCST_Origem(const QString &v) { defineOrigem(v); }
    QString CST_Alterado() const { return alterado(); }
    void SetCST_Alterado(const QString &v) { defineAlterado(v); }

protected:
    void buscaOrigem() override;
    void buscaAlterado() override;

private:
    // Origin, then situation code: cancelling the first leaves the code as it was, cancelling
    // the second leaves only the origin digit.
    void buscaCst(bool origem);
};
