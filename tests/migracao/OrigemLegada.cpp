#include "OrigemLegada.h"

extern "C" {
#include <paradox.h>
}

namespace {
constexpr int kDia20240305 = 738950; // day number of 2024-03-05 (0001-01-01 is day 1)
}

OrigemLegada::OrigemLegada(const QString &pasta) : raiz(pasta)
{
    for (const char *m : {"SISTEMAS/Estoque", "SISTEMAS/ctarec", "SISTEMAS/Cadastro", "SISTEMAS/VENDAS", "SISTEMAS/Outro"})
        QDir().mkpath(raiz + u'/' + QLatin1String(m));
    // Products, code page 850: a description longer than the column, a key longer than its
    // column, a repeated key, an empty key; a column the catalogue does not know.
    itens = raiz + QStringLiteral("/SISTEMAS/Estoque/itens.db");
    {
        EscritorParadox::Opcoes o;
        o.paginaCodigo = 850;
        EscritorParadox e(itens, {{"Codigo do Item", pxfAlpha, 20}, {"Descricao do Item", pxfAlpha, 40}, {"Unidade Fiscal", pxfAlpha, 4},
                                  {"PIS_Aliquota", pxfNumber, 8}, {"Campo Antigo", pxfAlpha, 5}}, o);
        const auto item = [&](const QByteArray &codigo, const QByteArray &descricao, double pis) {
            e.alfa(0, codigo);
            e.alfa(1, descricao);
            e.alfa(2, "UN");
            e.duplo(3, pis);
            e.alfa(4, "x");
            e.grava();
        };
        item("0001", "P\xc6o de a\x87\xa3\x63\x61r", 1.65);                    // "Pão de açúcar"
        item("0002", "Descri\x87\xc6o com quarenta caracteres ao todo", 0); // 40 characters, column 30
        item("CODIGO-LONGO-DEMAIS", "chave longa", 0);
        item("0001", "repetido", 0);
        item("", "sem chave", 0);
    }
    // Receivables: money, BCD, numbers, dates, times, a memo in the .MB file, a logical.
    duplic = raiz + QStringLiteral("/SISTEMAS/ctarec/Duplic.DB");
    {
        QByteArray observacao;
        while (observacao.size() < 150)
            observacao += "observa\xe7\xe3o longa ";
        observacao.truncate(150);
        ConstrutorMB mb;
        const quint32 p = mb.grande(observacao);
        mb.grava(raiz + QStringLiteral("/SISTEMAS/ctarec/DUPLIC.MB"));
        EscritorParadox e(duplic, {{"Numero do Lancamento", pxfAlpha, 6}, {"Razao Social", pxfAlpha, 40}, {"Data de Emissao", pxfDate, 4},
                                   {"Data de Vencimento", pxfDate, 4}, {"Valor do Documento", pxfCurrency, 8}, {"Saldo do Documento", pxfBCD, 2},
                                   {"Valor do Desconto", pxfNumber, 8}, {"Taxa de Juros", pxfNumber, 8}, {"NDias Taxa de Juros", pxfLong, 4},
                                   {"Data de Entrada", pxfTimestamp, 8}, {"Hora_Inclusao", pxfTime, 4}, {"Observacoes", pxfMemoBLOb, 20},
                                   {"Tipo", pxfLogical, 1}});
        e.alfa(0, "000001");
        e.alfa(1, "A\xe7\xe3o \x80 Ltda");
        e.longo(2, kDia20240305);
        e.duplo(4, -1234.5678);
        e.bcd(5, "987654321.12");
        e.duplo(6, 0);
        e.duplo(7, 1.5);
        e.longo(8, -5);
        e.duplo(9, kDia20240305 * 86400000.0 + 49510000);
        e.longo(10, 49510000);
        e.blob(11, observacao.left(10), p, quint32(observacao.size()));
        e.logico(12, true);
        e.grava();
        e.alfa(0, "000002");
        e.duplo(4, 0);
        e.bcd(5, "0");
        e.longo(8, 100000); // does not fit the column's small integer
        e.blob(11, "curta", 0, 5);
        e.logico(12, false);
        e.grava();
    }
    // Customers, code page 1252.
    destinat = raiz + QStringLiteral("/SISTEMAS/Cadastro/DESTINAT.DB");
    {
        EscritorParadox e(destinat, {{"Codigo", pxfAlpha, 4}, {"Razao Social", pxfAlpha, 40}, {"Data_Cadastro", pxfDate, 4}});
        e.alfa(0, "0007");
        e.alfa(1, "Jos\xe9 da Concei\xe7\xe3o");
        e.longo(2, kDia20240305);
        e.grava();
    }
    // Found but not copied: a table the catalogue does not know, a table of the ERP this program
    // does not use, and a table in a folder that is no module.
    EscritorParadox(raiz + QStringLiteral("/SISTEMAS/VENDAS/XPTO.DB"), {{"A", pxfAlpha, 2}});
    EscritorParadox(raiz + QStringLiteral("/SISTEMAS/VENDAS/aa.db"), {{"A", pxfAlpha, 2}});
    EscritorParadox(raiz + QStringLiteral("/SISTEMAS/Outro/TAB.DB"), {{"A", pxfAlpha, 2}});
}
