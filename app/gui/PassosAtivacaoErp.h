#pragma once
#include <QString>

#include "app/gui/PassosAtivacao.h"

class TBaseController;
class TPreparacao;

// The activation work on the real ERP: the eleven staging controllers of the window's staged
// invoice and the installation's client code read from the system table.
class PassosAtivacaoErp final : public PassosAtivacao {
public:
    // The staging whose datasets are built (not owned).
    explicit PassosAtivacaoErp(TPreparacao &preparacao);
    ~PassosAtivacaoErp() override;

    // Builds the controller of a staging table ("NotaC" ... "NotaV"); an unknown name is an error.
    void criaControlador(int passo, const QString &tabela) override;
    // select Systable.* from ":N_CADASTRO:Systable" → Sys.Codigo_do_Cliente.
    void leCodigoCliente() override;
    void liberaControladores() override;

    // The controller built for a staging table, or nullptr.
    TBaseController *Controlador(const QString &tabela) const;

private:
    TPreparacao &m_preparacao;
};
