#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include "app/cli/demo/OpcoesDemo.h"

// The NF-e files of the demonstration, made from the registers of CatalogoDemo: either the samples
// that show every road of an invoice (cash and on terms, known and new customers, bar code and
// reference matching, the XML 4.00 and 3.10 layouts and the TXT layout, an entry invoice, and the
// files the import must refuse), or N invoices of M items for measurements.
namespace AmostrasDemo {

struct Arquivo {
    QString pasta;     // below the NF-e folder; empty for the folder itself
    QString nome;
    QByteArray conteudo;
    QString descricao; // what the file shows
    QString esperado;  // what the import does with it
};

QList<Arquivo> Gera(const OpcoesDemo &opcoes);

// The folder below the NF-e folder that holds the entry invoice (imported with its own INI file).
inline const char *const kPastaEntrada = "Entrada";
}
