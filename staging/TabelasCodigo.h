#pragma once
#include <QString>

#include "core/Currency.h"
#include "nfe/NFeTipos.h"

// The code tables the staging applies to a document: each one is a table of rows in
// TabelasCodigo.cpp, read by the small functions below.
namespace TabelasCodigo {

// "Frete por Conta" of the freight responsibility; empty when the table leaves the field empty.
QString FretePorConta(TpcnModalidadeFrete modalidade);
// "Tributacao de IPI" of an item's IPI CST (applied only when the IPI base is positive); empty when
// the table leaves the field empty.
QString RegimeIPI(TpcnCstIpi cst);
// "Tributacao de ICMS" of an ICMS CST; empty for the CSTs the table does not list.
QString RegimeICMS(TpcnCSTIcms cst);
// The CST that stands for a CSOSN of the Simples regimes; `cst` itself for an empty CSOSN.
// CSOSN 201 depends on whether the ST base is reduced.
TpcnCSTIcms CSTDoCSOSN(TpcnCSOSNIcms csosn, Currency pRedBCST, TpcnCSTIcms cst);
// The three-digit text of a CSOSN ("101", ...); empty for an empty CSOSN.
QString TextoCSOSN(TpcnCSOSNIcms csosn);
// The ERP's payment form of an NF-e payment kind ("DN", "CH", "CT", "CD", else "OU").
QString FormaPagamento(TpcnFormaPagamento tPag);
// "Modelo_Documento" of a referenced fiscal coupon; empty for none.
QString ModeloECF(TpcnECFModRef modelo);
// "C" or "N" for a PIS or COFINS tax code read as a number; empty for an empty code or a number
// outside both lists. A code that is not a number throws ELumexo.
QString CodigoAuxPisCofins(const QString &codigo);
// The product reference a document's product code stands for: its leading characters up to the
// first letter; a ten-character code without letters gives its characters 3 to 6.
QString ReferenciaDoCodigo(const QString &codigo);

} // namespace TabelasCodigo
