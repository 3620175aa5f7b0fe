#pragma once
#include "app/cli/demo/GeradorDemo.h"

// The smallest demonstration ERP (fewest products and customers the generator takes) in `pasta`, with
// its sample invoices and INI: enough for every sample to post, quick enough for any test.
inline GeradorDemo::Resultado GeraDemoPequena(const QString &pasta)
{
    GeradorDemo::Opcoes o;
    o.pasta = pasta;
    o.produtos = GeradorDemo::kProdutosMin;
    o.clientes = GeradorDemo::kClientesMin;
    return GeradorDemo::Gera(o);
}
