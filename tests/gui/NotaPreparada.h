#pragma once
#include <QString>
#include <memory>

#include "ErpTeste.h"
#include "model/Controller.h"

// An ERP with a few registers (companies, products, price tables, payment conditions, accounts)
// and a small staged invoice in the four staging datasets built by their controllers: one header,
// three items, two installments, one referenced document. Stands in for a loaded NF-e where a
// test needs the pages without reading a file.
class NotaPreparada {
public:
    NotaPreparada();

    TDataSetMemoria &NotaC() { return c.daoNOTAC->cdsTabela(); }
    TDataSetMemoria &NotaI() { return i.daoNOTAI->cdsTabela(); }
    TDataSetMemoria &NotaR() { return r.daoNOTAR->cdsTabela(); }
    TDataSetMemoria &NotaV() { return v.daoNOTAV->cdsTabela(); }

    ErpTeste erp;
    TVEN_NOTACController c;
    TVEN_NOTAIController i;
    TVEN_NOTARController r;
    TVEN_NOTAVController v;

    static const QString kChave;
};
