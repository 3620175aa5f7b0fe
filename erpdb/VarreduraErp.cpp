/*
 * Reads the keys of every matching row up front, then moves the table's cursor to each key in turn
 * on each call.
 */
#include "erpdb/VarreduraErp.h"

#include "erpdb/TabelaErp.h"

TVarreduraErp::TVarreduraErp(TTabelaErp &tabela, const QString &campos, const QVariantList &valores)
    : m_tabela(tabela), m_identidades(tabela.IdentidadesOnde(campos, valores))
{
}

bool TVarreduraErp::Proxima()
{
    // Each key is used once: m_proxima moves past it before the move is tried. A key whose row has
    // been deleted since the scan makes IrParaIdentidade fail, so the loop goes on to the next key
    // instead of stopping.
    while (m_proxima < m_identidades.size())
        if (m_tabela.IrParaIdentidade(m_identidades.at(m_proxima++)))
            return true;
    return false;
}
