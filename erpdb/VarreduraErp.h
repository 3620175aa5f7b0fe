#pragma once
#include <QList>
#include <QString>
#include <QVariantList>

class TTabelaErp;

// Visits every row of the cursor's table whose columns equal the values, through an index, in
// index order, each exactly once; the matching keys are read first, so editing, saving or deleting
// the visited row does not disturb the walk.
class TVarreduraErp {
public:
    TVarreduraErp(TTabelaErp &tabela, const QString &campos /* "A;B;C" as Locate takes */, const QVariantList &valores);
    // Positions the cursor on the next matching row that still exists; false at the end.
    bool Proxima();

private:
    TTabelaErp &m_tabela;
    QList<QVariantList> m_identidades;
    qsizetype m_proxima = 0;
};
