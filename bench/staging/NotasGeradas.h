/*
 * Fills an ERP with a company, reference rows, products and customers, and builds authorised NF-e
 * XML documents that sell those products to those customers. povoa and nota derive product codes,
 * bar codes and customer CPFs from the same index helpers, so an invoice's items and recipient
 * exist in the register only when povoa ran with at least as many products and customers as nota
 * and gravaNotas are given. gravaNotas calls nota once per file and picks a customer per invoice
 * number. The output is deterministic: the same counts give the same rows and files.
 */
#pragma once
// An ERP the size of a real installation (20,000 products, 20,000 customers) and NF-e files of
// any number of items issued by its company to its customers, for the staging benchmarks.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "erpdb/DM_BDE.h"
#include "erpdb/QueryErp.h"
#include "erpdb/TransacaoErp.h"

namespace NotasGeradas {

// For example, 42 gives "P000042".
inline QString codigoProduto(int i) { return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')); }
// For example, 42 gives "789" followed by "0000000042", which is 13 digits.
inline QString barrasProduto(int i) { return QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0')); }
// For example, 5 gives 10000000005, which is already 11 digits, so the padding has no effect.
inline QString cpfCliente(int i) { return QStringLiteral("%1").arg(10000000000LL + i, 11, 10, QLatin1Char('0')); }
inline QString cpfPontuado(int i)
{
    const QString c = cpfCliente(i);
    // For example, 5 gives "100.000.000-05".
    return c.mid(0, 3) + '.' + c.mid(3, 3) + '.' + c.mid(6, 3) + '-' + c.mid(9, 2);
}

// Runs a single statement, binding each map entry as a named parameter. With the default empty
// map, nothing is bound.
inline void executa(TDM_BDE &dm, const QString &alias, const QString &sql, const QVariantMap &valores = {})
{
    TQueryErp q(&dm.Sessao(), alias);
    q.SetSQL(sql);
    for (auto it = valores.begin(); it != valores.end(); ++it)
        q.SetParam(it.key(), it.value());
    q.ExecSQL();
}

// The company, its billing parameters, a destination, the state, country and city of the customers,
// the products (bar code and reference) and the customers.
inline void povoa(TDM_BDE &dm, int produtos, int clientes)
{
    // All inserts share one transaction that is committed only at the end.
    TTransacaoErp t(dm.Sessao());
    executa(dm, "N_CADASTRO", "insert into \":N_CADASTRO:EMPRESAS\" (EMPRESAS.\"Codigo da Empresa\", EMPRESAS.\"Nome Fantasia Empresa\", "
                              "EMPRESAS.\"CGC Empresa\", EMPRESAS.\"Tipo da Empresa\") values ('0001', 'LOJA', '12.345.678/0001-95', 'NORMAL')");
    executa(dm, "N_VENDAS", "insert into \":N_VENDAS:P_FATURA\" (P_FATURA.\"Codigo_Empresa\", P_FATURA.\"Tabela_Preco\", "
                            "P_FATURA.\"Codigo_Conta_Caixa\") values ('0001', 'T1', '0100')");
    executa(dm, "N_VENDAS", "insert into \":N_VENDAS:DESTIN\" (DESTIN.\"Codigo da Destinacao\", DESTIN.\"CFO\", DESTIN.\"Atualiza Estoque\") "
                            "values ('001', '5102', 'S')");
    executa(dm, "N_VENDAS", "insert into \":N_VENDAS:ESTADOS\" (ESTADOS.\"UF\", ESTADOS.\"Codigo_UF\") values ('SP', 35)");
    executa(dm, "N_CADASTRO", "insert into \":N_CADASTRO:PAISES\" (PAISES.\"Pais\", PAISES.\"Codigo_Pais\") values ('BRASIL', 1058)");
    executa(dm, "N_CADASTRO", "insert into \":N_CADASTRO:CIDADES\" (CIDADES.\"Cidade\", CIDADES.\"UF\", CIDADES.\"Codigo_Cidade\") "
                              "values ('SAO PAULO', 'SP', 3550308)");
    executa(dm, "N_ESTOQUE", "insert into \":N_ESTOQUE:NCM\" (NCM.\"NCM\") values ('61091000')");
    // Prepared once and rebound for each product. Referencia is 100000+i, so product 42 has
    // 100042.
    TQueryErp p(&dm.Sessao(), "N_ESTOQUE");
    p.SetSQL("insert into \":N_ESTOQUE:ITENS\" (ITENS.\"Codigo do Item\", ITENS.\"Descricao do Item\", ITENS.\"Codigo de Barras\", "
             "ITENS.\"Referencia\", ITENS.\"Unidade Fiscal\", ITENS.\"NCM\", ITENS.\"Inativo\") values (:c, :d, :b, :r, 'UN', '61091000', 'N')");
    for (int i = 1; i <= produtos; ++i) {
        p.SetParam("c", codigoProduto(i));
        p.SetParam("d", QStringLiteral("PRODUTO %1").arg(i));
        p.SetParam("b", barrasProduto(i));
        p.SetParam("r", QString::number(100000 + i));
        p.ExecSQL();
    }
    TQueryErp c(&dm.Sessao(), "N_CADASTRO");
    c.SetSQL("insert into \":N_CADASTRO:DESTINAT\" (DESTINAT.\"Codigo\", DESTINAT.\"Tipo\", DESTINAT.\"Razao Social\", DESTINAT.\"CGC\", "
             "DESTINAT.\"Cidade\", DESTINAT.\"UF\") values (:c, 'C', :n, :g, 'SAO PAULO', 'SP')");
    for (int i = 1; i <= clientes; ++i) {
        // The customer code is base 36, upper case, padded to four characters: 1295 gives "00ZZ"
        // and 20000 gives "0FFK".
        c.SetParam("c", QString::number(i, 36).toUpper().rightJustified(4, u'0'));
        c.SetParam("n", QStringLiteral("CLIENTE %1").arg(i));
        c.SetParam("g", cpfPontuado(i));
        c.ExecSQL();
    }
    t.commit();
}

// An authorised NF-e 4.00 of `itens` items (products spread over the register) for customer
// `cliente`, numbered `numero`.
inline QByteArray nota(int numero, int itens, int cliente, int produtos)
{
    // The 25-character prefix, a 9-digit number, 9 fixed digits and the last digit of numero make
    // a 44-character key. Numero 123 ends in "3".
    const QString chave = QStringLiteral("3519051234567800019555001") + QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'))
        + QStringLiteral("100000001") + QString::number(numero % 10);
    QString dets;
    for (int i = 1; i <= itens; ++i) {
        // Spreads items over the register. Numero 1, item 1 with 20000 products gives 1 + 138 %
        // 20000 = 139. The same product can repeat within an invoice.
        const int p = 1 + (numero * 37 + i * 101) % produtos;
        // .arg(i) fills %1. The two-argument arg fills %2 and both %3 occurrences. The last
        // .arg(p) fills %4.
        dets += QStringLiteral("<det nItem=\"%1\"><prod><cProd>%2</cProd><cEAN>%3</cEAN><xProd>PRODUTO %4</xProd><NCM>61091000</NCM>"
                               "<CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>5.0000000000</vUnCom><vProd>10.00</vProd>"
                               "<cEANTrib>%3</cEANTrib><uTrib>UN</uTrib><qTrib>2.0000</qTrib><vUnTrib>5.0000000000</vUnTrib><indTot>1</indTot></prod>"
                               "<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>10.00</vBC><pICMS>18.00</pICMS>"
                               "<vICMS>1.80</vICMS></ICMS00></ICMS><IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>"
                               "<PIS><PISAliq><CST>01</CST><vBC>10.00</vBC><pPIS>1.65</pPIS><vPIS>0.17</vPIS></PISAliq></PIS>"
                               "<COFINS><COFINSAliq><CST>01</CST><vBC>10.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>0.76</vCOFINS></COFINSAliq></COFINS>"
                               "</imposto></det>\n")
                    .arg(i)
                    .arg(codigoProduto(p), barrasProduto(p))
                    .arg(p);
    }
    // Each item is worth 10.00, so 3 items give "30.00". This value is used for every total,
    // duplicate and payment.
    const QString total = QString::number(itens * 10) + QStringLiteral(".00");
    // Filled in placeholder order: %1 is the key (in Id and chNFe), %2 the number, %3 the CPF, %4
    // the customer index, %5 the items and %6 the total.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe>"
        "<infNFe Id=\"NFe%1\" versao=\"4.00\"><ide><cUF>35</cUF><cNF>00000001</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie>"
        "<nNF>%2</nNF><dhEmi>2019-05-02T10:20:30-03:00</dhEmi><dhSaiEnt>2019-05-02T11:00:00-03:00</dhSaiEnt><tpNF>1</tpNF>"
        "<idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>0</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe>"
        "<indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi><verProc>1</verProc></ide>"
        "<emit><CNPJ>12345678000195</CNPJ><xNome>LOJA</xNome><enderEmit><xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro>"
        "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP></enderEmit><IE>1</IE><CRT>3</CRT></emit>"
        "<dest><CPF>%3</CPF><xNome>CLIENTE %4</xNome><enderDest><xLgr>RUA B</xLgr><nro>2</nro><xBairro>CENTRO</xBairro>"
        "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01002000</CEP></enderDest><indIEDest>9</indIEDest></dest>\n"
        "%5<total><ICMSTot><vBC>%6</vBC><vICMS>0.00</vICMS><vProd>%6</vProd><vNF>%6</vNF></ICMSTot></total>"
        "<transp><modFrete>9</modFrete></transp><cobr><dup><nDup>1</nDup><dVenc>2019-06-01</dVenc><vDup>%6</vDup></dup></cobr>"
        "<pag><detPag><tPag>15</tPag><vPag>%6</vPag></detPag></pag></infNFe></NFe>"
        "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><chNFe>%1</chNFe><nProt>1</nProt><cStat>100</cStat></infProt></protNFe></nfeProc>")
                            .arg(chave)
                            .arg(numero)
                            .arg(cpfCliente(cliente))
                            .arg(cliente)
                            .arg(dets, total);
    return xml.toUtf8();
}

// Writes `quantas` invoices of `itens` items into the folder.
inline void gravaNotas(const QString &pasta, int quantas, int itens, int clientes, int produtos)
{
    // mkpath also creates missing parent folders.
    QDir().mkpath(pasta);
    for (int n = 1; n <= quantas; ++n) {
        // Five-digit zero padding (nota00001.xml) keeps the name order equal to the number order.
        // A file that cannot be opened is skipped without notice.
        QFile f(QStringLiteral("%1/nota%2.xml").arg(pasta).arg(n, 5, 10, QLatin1Char('0')));
        if (f.open(QIODevice::WriteOnly))
            f.write(nota(n, itens, 1 + (n * 7919) % clientes, produtos));
    }
}

} // namespace NotasGeradas
