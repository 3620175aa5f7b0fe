#include "nfe/NFeTipos.h"

// The code tables are data in the header; these checks keep their first rows in member order.
static_assert(TabelaEnum<TpcnCSTIcms>::itens[0].membro == cst00);
static_assert(TabelaEnum<TpcnCRT>::padrao == crtRegimeNormal);
static_assert(std::size(TabelaEnum<TpcnCSTIcms>::itens) == cstRep60 + 1);
static_assert(std::size(TabelaEnum<TpcnCstPis>::itens) == pis99 + 1);
static_assert(std::size(TabelaEnum<TpcnCstCofins>::itens) == cof99 + 1);
