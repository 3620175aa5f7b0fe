#pragma once
#include "lookup/DialogoAlteraCodigo.h"

// "Alterar CSOSN": replaces one Simples Nacional situation code by another.
class TfrmAlteraCSOSN : public DialogoAlteraCodigo {
    Q_OBJECT
public:
    explicit TfrmAlteraCSOSN(QWidget *parent = nullptr);

    QString CSOSN_Origem() const { return origem(); }
    void SetCSOSN_Origem(const QString &v) { defineOrigem(v); }
    QString CSOSN_Alterado() const { return alterado(); }
    void SetCSOSN_Alterado(const QString &v) { defineAlterado(v); }

protected:
    void buscaOrigem() override;
    // Refused while the current code is empty.
    void buscaAlterado() override;
};
