/*
 * Gives the controller's data-access object an empty, freshly defined mirror on construction and
 * frees the object on destruction.
 */
#include "model/Controller.h"

#include "core/Erro.h"

TBaseController::TBaseController(std::unique_ptr<TDaoBDE> dao) : FDao(std::move(dao))
{
    AfterConstruction();
}

TBaseController::~TBaseController()
{
    BeforeDestruction();
}

void TBaseController::AfterConstruction()
{
    TDataSetMemoria &cds = FDao->cdsTabela();
    try {
        cds.Close();
        cds.CreateDataSet();
    } catch (const ELumexo &) {
        // Fallback used when re-creating the mirror fails.
        cds.EmptyDataSet();
        cds.Open();
    }
}

void TBaseController::BeforeDestruction()
{
    FDao.reset();
}
