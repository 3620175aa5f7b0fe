#pragma once
#include <QHash>
#include <QString>
#include <memory>

#include "app/gui/PassosAtivacao.h"

class TBaseController;

// The activation work on the real ERP: the eleven staging controllers and the installation's
// client code read from the system table.
class PassosAtivacaoErp final : public PassosAtivacao {
public:
    PassosAtivacaoErp();
    ~PassosAtivacaoErp() override;

    // Builds the controller of a staging table ("NotaC" ... "NotaV"); an unknown name is an error.
    void criaControlador(int passo, const QString &tabela) override;
    // select Systable.* from ":N_CADASTRO:Systable" → Sys.Codigo_do_Cliente.
    void leCodigoCliente() override;
    void liberaControladores() override;

    // The controller built for a staging table, or nullptr.
    TBaseController *Controlador(const QString &tabela) const;

private:
    QHash<QString, std::shared_ptr<TBaseController>> m_controladores;
};
