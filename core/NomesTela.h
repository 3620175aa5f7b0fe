#pragma once
#include <QString>
#include <QStringList>

// The names by which the operations below the window address the main window's pages and
// controls through the UI port. The window gives its widgets these names; the scripted port of
// the tests refuses any other, so a misspelt name fails a test instead of silently doing nothing.
namespace NomesTela {
// Pages, tabs and panels: tab captions ("Cobrança") and object names ("tsCobranca", "pcItens").
const QStringList &paginas();
// Controls that are marked invalid, given a text or enabled ("cbEmpresa", "lbArquivo", ...).
const QStringList &controles();
// True when the name is a page or a control of the lists above.
bool conhecido(const QString &nome);
}
