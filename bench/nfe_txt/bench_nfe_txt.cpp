// Reading TXT NF-e files of growing item counts: the cost must grow in step with the file.
#include "nfe/NFeRTXT.h"

#include <benchmark/benchmark.h>

namespace {

// A 4.00 file with `itens` items, written by the version's own table or by the government layout
// (which the reader reaches only after the first table fails).
QByteArray arquivo(int itens, bool leiauteOficial)
{
    QByteArray t = "NOTAFISCAL|1|\nA|4.00|NFe35180825028332000105550010000005021000005010|\n"
                   "B|35|501|VENDA|55|1|502|2018-08-13T17:28:10-03:00||1|1|3550308|1|1|8|1|1|0|3|0|3.2.1|||\n"
                   "C|EMPRESA|FANTASIA|140950881119||||3|\nC02|25028332000105|\n"
                   "E|CLIENTE|1|142304338112|||c@x.com|\nE02|17812455000295|\n";
    for (int i = 1; i <= itens; ++i) {
        t += "H|" + QByteArray::number(i) + "||\n";
        if (leiauteOficial)
            t += "I|P" + QByteArray::number(i) + "|SEM GTIN|PRODUTO " + QByteArray::number(i)
                 + "|18069000|||5102|UN|2.0000|10.5000000000|21.00|SEM GTIN|UN|2.0000|10.5000000000|||||1||||\n";
        else
            t += "I|P" + QByteArray::number(i) + "|SEM GTIN|PRODUTO " + QByteArray::number(i)
                 + "|18069000||||||5102|UN|2.0000|10.5000000000|21.00|SEM GTIN|UN|2.0000|10.5000000000|||||1||||\n";
        t += "M|0.00|\nN|\nN02|0|00|3|21.00|18.00|3.78|||\nO|||0|999|\nO08|53|\nQ|\nQ02|01|21.00|0.65|0.14|\n"
             "S|\nS02|01|21.00|3.00|0.63|\n";
    }
    t += "W|\nW02|||||||||||||||||||||||\nX|9|\nY07|001|2018-09-13|100.00|\nYA|0|01|100.00||||||\n";
    return t;
}

void lerArquivo(benchmark::State &estado, bool leiauteOficial)
{
    const QByteArray bytes = arquivo(int(estado.range(0)), leiauteOficial);
    for (auto _ : estado) {
        TNFe nfe;
        TNFeRTXT leitor(nfe);
        leitor.CarregarConteudo(bytes);
        benchmark::DoNotOptimize(leitor.LerTxt());
        if (nfe.Det.Count() != estado.range(0))
            estado.SkipWithError("itens perdidos");
    }
    estado.SetComplexityN(estado.range(0));
    estado.SetBytesProcessed(int64_t(estado.iterations()) * bytes.size());
}

void BM_LerTxtTabelaDaVersao(benchmark::State &estado) { lerArquivo(estado, false); }
void BM_LerTxtLeiauteOficial(benchmark::State &estado) { lerArquivo(estado, true); }

} // namespace

BENCHMARK(BM_LerTxtTabelaDaVersao)->RangeMultiplier(10)->Range(99, 9900)->Complexity(benchmark::oN);
BENCHMARK(BM_LerTxtLeiauteOficial)->RangeMultiplier(10)->Range(99, 9900)->Complexity(benchmark::oN);
