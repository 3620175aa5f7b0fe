/*
 * Out-of-line members of the NF-e model: the layout version as an XML attribute, and a vehicle's
 * fuel description looked up by code.
 */
#include "nfe/NFe.h"

#include <iterator>

QString TInfNFe::VersaoStr() const
{
    // Always two decimals, so the 2.0 default gives versao="2.00".
    return QStringLiteral("versao=\"%1\"").arg(QString::number(Versao(), 'f', 2));
}

namespace {
// Fuel types of a vehicle, by their NF-e code.
const char *const DescricaoCombustivel[] = {
    "01 - ALCOOL",
    "02 - GASOLINA",
    "03 - DIESEL",
    "04 - GASOGENIO",
    "05 - GAS METANO",
    "06 - ELETRICO/FONTE INTERNA",
    "07 - ELETRICO/FONTE EXTERNA",
    "08 - GASOL/GAS NATURAL COMBUSTIVEL",
    "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
    "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
    "11 - VIDE/CAMPO/OBSERVACAO",
    "12 - ALCOOL/GAS NATURAL VEICULAR",
    "13 - GASOLINA/GAS NATURAL VEICULAR",
    "14 - DIESEL/GAS NATURAL VEICULAR",
    "15 - GAS NATURAL VEICULAR",
    "16 - ALCOOL/GASOLINA",
    "17 - GASOLINA/ALCOOL/GAS NATURAL",
    "18 - GASOLINA/ELETRICO",
};
}

QString TveicProd::CombDescricao() const
{
    bool ok = false;
    const int codigo = tpComb.trimmed().toInt(&ok);
    // The range check keeps the index inside the table: " 07" trims to 7 and reads entry 6, while
    // "0", "19" or non-numeric text return tpComb unchanged.
    if (ok && codigo >= 1 && codigo <= int(std::size(DescricaoCombustivel)))
        return QString::fromLatin1(DescricaoCombustivel[codigo - 1]);
    return tpComb;
}
