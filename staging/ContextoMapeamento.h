#pragma once
#include <QString>
#include <QVariant>

#include "core/Currency.h"
#include "core/DataHora.h"

class TNFe;
class TPreparacao;
class TTabelaErp;

// What the mapping of one document takes from the ERP and the file before it writes staged rows.
struct TContextoMapeamento {
    TPreparacao &Preparacao;
    TNFe &NFe;
    QString CodigoEmpresa;      // "Codigo da Empresa" of the issuer
    QString NomeEmpresa;        // its "Nome Fantasia Empresa"
    QString TabelaPreco;        // "Tabela_Preco" of the company's P_FATURA row, empty without one
    QString ContaCaixa;         // "Codigo_Conta_Caixa" of that row
    QString Chave;              // the access key staged and checked for duplicates
    QString HoraSaida;          // "hh:mm" of the exit time, empty without one
};

// Small conversions of document values to staged values.
namespace ValoresPreparacao {
// Money is staged as floating point.
inline double Dinheiro(Currency c) { return c.toDouble(); }
// The date part of a date-time of the system's scale; null for no date.
QVariant Data(TDateTime d);
// The time of day as "hh:mm"; empty for no date-time.
QString HoraMinuto(TDateTime d);
// Today's date and the current time "hh:mm", the audit values of rows made now.
QVariant Hoje();
QString AgoraHoraMinuto();
// The next customer code of the register (the generator's customer kind); "0000" when none is left.
QString ProximoCodigoCliente();
// Opens an ERP table component when it is closed.
void Abre(TTabelaErp &tabela);
// A text cut to the width of a text column of the table (key values are searched as stored).
QString CortaParaColuna(const TTabelaErp &tabela, const QString &coluna, const QString &texto);
}
