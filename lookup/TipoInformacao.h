#pragma once

// The kind of a standard lookup, in the system's order. Only the kinds configured in
// TConf::ParaTipo are ever opened; the others exist so the numbering stays the system's.
enum class TTipoInformacao {
    tpiST, tpiCST_ICMS, tpiCST_ICMSTN, tpiCST_IPI, tpiCST_PIS, tpiCST_COFINS, tpiCST_ISSQN, tpiOrigem, tpiItens,
    tpiOCC, tpiCFOPE, tpiCFOPS, tpiUnidade, tpiCSOSN, tpiCSOSNEP, tpiCSOSNTN, tpiCCusto, tpiCCustoEP, tpiConta,
    tpiContaEP, tpiTpLanc, tpiTpDoctos, tpiTpDoctosEP, tpiTpPagto, tpiTpPagtoEP, tpiPlContas, tpiPlContasEP,
    tpiTxJuros, tpiTxJurosEP, tpiNatFrete, tpiTranspor, tpiTpFrete, tpiEstTpPagto, tpiEstTpPagtoEP, tpiHistorico,
    tpiTpOperac, tpiTpLancEV, tpiTpOperacEV, tpiTpLancEP, tpiTpOperacEP, tpiCartao, tpiTbPrCab, tpiTbPrCabI,
    tpiEmpresas, tpiDestin, tpiCondPagto, tpiRepresen
};

// Whether the lookup of this kind offers "Aplicar para todos".
bool OfereceAplicarParaTodos(TTipoInformacao tipo);
