#pragma once
#include <QStringList>

// Subcommands of `lumexo`; each returns the process exit status.
int ComandoLer(const QStringList &args);
int ComandoErp(const QStringList &args);
int ComandoLote(const QStringList &args);
// Paradox migration: `lumexo erp migrar` (reached through `lumexo erp`) and `lumexo paradox`.
int ComandoErpMigrar(const QStringList &args);
int ComandoParadox(const QStringList &args);
