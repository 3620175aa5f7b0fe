/*
 * Accumulates per-phase nanosecond totals and a posting count in process-wide variables, and
 * formats them as one report line per phase.
 */
#include "posting/PerfilPostagem.h"

#include <array>

namespace PerfilPostagem {

namespace {
std::array<qint64, NumeroFases> g_total{};
int g_postagens = 0;
// One name per Fase, in the enum's order, since the report indexes both arrays by the same phase
// number.
const char *const kNomes[NumeroFases] = {"validação",   "cabeçalho (NOTAC)", "itens e estoque", "documentos referenciados", "parcelas (NOTAV)",
                                         "estorno",     "lançamentos",       "ficha do cliente", "commit",                  "limpeza",
                                         "arquivamento"};
}

void soma(Fase fase, qint64 nanossegundos)
{
    g_total[fase] += nanossegundos;
}

void contaPostagem()
{
    ++g_postagens;
}

int postagens()
{
    return g_postagens;
}

QStringList relatorio()
{
    QStringList l;
    if (g_postagens == 0)
        return l;
    // For example, 50,000,000 ns over 10 postings prints "50.0 ms" and "5.000 ms por nota"; the
    // negative width left-aligns the name in 26 characters.
    for (int f = 0; f < NumeroFases; ++f)
        l << QStringLiteral("%1 %2 ms  (%3 ms por nota)")
                 .arg(QString::fromUtf8(kNomes[f]), -26)
                 .arg(double(g_total[f]) / 1e6, 10, 'f', 1)
                 .arg(double(g_total[f]) / 1e6 / g_postagens, 7, 'f', 3);
    return l;
}

}
