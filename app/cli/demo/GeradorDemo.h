#pragma once
#include <QString>
#include <QStringList>

#include "app/cli/demo/CadastrosDemo.h"
#include "app/cli/demo/OpcoesDemo.h"

// `lumexo erp demo`: an ERP made as `lumexo erp criar` makes it, filled with demonstration
// registers, and beside it the folder NFe of sample invoices issued by its companies, the
// configuration files that point the import at them and a LEIA-ME.txt that tells what each file shows.
namespace GeradorDemo {
struct Opcoes : OpcoesDemo {
    QString pasta; // the ERP's drive folder; the NF-e files go to its subfolder NFe
};
// Bounds of the options (the registers' codes and the NF-e layout set them).
inline constexpr int kProdutosMin = 30, kProdutosMax = 250000;
inline constexpr int kClientesMin = 8, kClientesMax = 30000;
inline constexpr int kNotasMax = 100000, kItensMax = 990;

struct Resultado {
    CadastrosDemo::Resumo cadastros;
    QStringList arquivos; // NF-e files written, relative to the NF-e folder
    QString pastaNFe, ini, iniEntrada;
    qint64 msCadastros = 0, msNotas = 0;
};

// Empty when the folder can take the demonstration (missing or empty); otherwise the reason.
QString PastaRecusada(const QString &pasta);
// Throws ELumexo (folder refused, a file that cannot be written) or EDBEngineError.
Resultado Gera(const Opcoes &opcoes);
}
