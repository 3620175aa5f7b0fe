#pragma once
#include <QStringList>

class QTextStream;

// Subcommands of `lumexo`; each returns the process exit status.
int ComandoLer(const QStringList &args);
int ComandoErp(const QStringList &args);
int ComandoLote(const QStringList &args);

// Their usage texts: `lumexo CMD ... --help` prints one, `lumexo --help` all of them.
void UsoLer(QTextStream &out);
void UsoErp(QTextStream &out);
void UsoLote(QTextStream &out);
// Paradox migration: `lumexo erp migrar` (reached through `lumexo erp`) and `lumexo paradox`.
int ComandoErpMigrar(const QStringList &args);
int ComandoParadox(const QStringList &args);
int ComandoDanfe(const QStringList &args);
