#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QTime>
#include <cstdint>

// One generated NF-e, before it is written in a layout. Money in cents; quantities, unit prices,
// rates and weights in ten-thousandths (four decimals). What the issuing program computes (taxes,
// totals, installments, the access key) is filled by Fecha from the inputs marked as such.

struct EnderecoDemo {
    QString xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun, UF, CEP, fone;
};

struct ParticipanteDemo {
    QString CNPJ, CPF; // one of them
    QString xNome, xFant, IE;
    int indIEDest = 1; // 1 contributor, 2 exempt, 9 not a contributor
    int CRT = 3;       // issuer only: 1 Simples Nacional, 3 normal regime
    QString email;
    EnderecoDemo ender;
    QString documento() const { return CNPJ.isEmpty() ? CPF : CNPJ; }
};

// How an item's ICMS is charged.
enum class TributacaoIcms { SN101, SN102, SN500, SN900, CST00, CST10, CST20, CST60 };

struct ItemDemo {
    // Inputs.
    QString cProd, cEAN, xProd, NCM, CEST, CFOP, uCom, infAdProd;
    int64_t qCom = 0;     // 4 decimals
    int64_t vUnCom = 0;   // 4 decimals
    int64_t pDesc = 0;    // discount rate on the item value, 4 decimals
    TributacaoIcms icms = TributacaoIcms::SN102;
    int64_t pICMS = 0, pRedBC = 0, pMVAST = 0, pICMSST = 0, pCredSN = 0; // 4 decimals
    bool temIPI = false;  // the IPI group is written
    int64_t pIPI = 0;     // 0 with temIPI: not taxed (CST 53)
    bool pisCofinsNormal = false; // CST 01 at the rates below; otherwise CST 49 without values
    int64_t pPIS = 0, pCOFINS = 0, pTotTrib = 0;

    // Computed.
    int64_t vProd = 0, vDesc = 0, vFrete = 0;
    int64_t vBC = 0, vICMS = 0, vBCST = 0, vICMSST = 0, vCredICMSSN = 0;
    int64_t vBCIPI = 0, vIPI = 0;
    int64_t vBCPIS = 0, vPIS = 0, vCOFINS = 0, vTotTrib = 0;

    QString CST() const;   // two digits, normal regime
    QString CSOSN() const; // three digits, Simples Nacional
    bool simples() const { return icms <= TributacaoIcms::SN900; }
};

// The ICMS group of an item as both layouts write it: the XML element, the TXT record and the
// fields in layout order (field names as the XML tags; the TXT layout matches them without case).
struct GrupoIcms {
    const char *xml;
    const char *txt;
    QList<QPair<const char *, QString>> campos;
};
GrupoIcms grupoIcms(const ItemDemo &item);

struct DuplicataDemo {
    QString nDup;
    QDate dVenc;
    int64_t vDup = 0;
};

struct PagamentoDemo {
    QString tPag;         // NF-e code: "01" cash, "03" credit card, "15" bank slip ...
    int64_t vPag = 0;     // 0 in the last entry: the rest of the invoice
    int indPag = 0;       // 0 at sight, 1 on terms
};

struct VolumeDemo {
    int qVol = 0;
    QString esp, marca;
    int64_t pesoL = 0, pesoB = 0; // 4 decimals (kilograms)
};

struct TotaisDemo {
    int64_t vBC = 0, vICMS = 0, vBCST = 0, vST = 0, vProd = 0, vFrete = 0, vSeg = 0, vDesc = 0, vIPI = 0,
            vPIS = 0, vCOFINS = 0, vOutro = 0, vNF = 0, vTotTrib = 0;
};

struct TransportadoraDemo {
    QString CNPJ, xNome, IE, xEnder, xMun, UF;
    QString placa, UFPlaca, RNTC;
};

struct NotaDemo {
    // Inputs.
    QString versao = QStringLiteral("4.00");
    QString natOp;
    int serie = 1;
    int nNF = 0;
    int cNF = 0;
    int tpNF = 1;   // 0 entry, 1 exit
    int finNFe = 1; // 1 normal, 4 return
    int indFinal = 0;
    int indPres = 1;
    QDate dEmi;
    QTime hEmi;
    QDate dSaiEnt;  // invalid: no exit date in the document
    QTime hSaiEnt;
    QStringList refNFe;
    ParticipanteDemo emitente, destinatario;
    QList<ItemDemo> itens;
    int modFrete = 9;
    int64_t vFrete = 0; // shared over the items by value
    TransportadoraDemo transporta; // written when xNome is not empty
    QList<VolumeDemo> vol;
    QList<int> prazos;  // days from emission of each installment; empty: no billing group
    QList<PagamentoDemo> pag;
    QString infCpl;
    QList<QPair<QString, QString>> obsCont;
    QString verProc = QStringLiteral("LumexoFatura 2.4.1");
    // Protocol of authorisation (an nfeProc file).
    QDate dRecbto;
    QTime hRecbto;
    QString nProt;

    // Computed.
    QList<DuplicataDemo> dup;
    TotaisDemo tot;

    int cUF() const { return ufParaCodigo(emitente.ender.UF); }
    int idDest() const { return emitente.ender.UF == destinatario.ender.UF ? 1 : 2; }
    // The 44 digits of the access key.
    QString chave() const;
    // Computes item values and taxes, totals, installments and payment values.
    void Fecha();

    static int ufParaCodigo(const QString &uf);
};

// Text of a value with four implied decimals, with `casas` decimals (rounded half away from zero).
QString Decimal4(int64_t valor, int casas);
// Text of a value in cents: "1234.50".
QString Centavos(int64_t valor);
// a × b / divisor rounded half away from zero (values in cents or four decimals).
int64_t ProdutoArredondado(int64_t a, int64_t b, int64_t divisor);
