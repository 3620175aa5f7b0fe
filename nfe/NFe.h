#pragma once
// The NF-e document model: one tree of plain objects per invoice, named after the NF-e XML elements.
// Every group always exists (a group absent from the file keeps its initial values); collections own
// their items. Copying a TNFe (or calling Assign) gives an independent deep copy.
//
// Each class lists its properties once, in declaration order, through `visita(V &v) const`, which calls
//   v(name, value)        for text (QString), int, money (Currency), real (double), enumerations,
//                         groups (classes with visita) and collections (TColecao),
//   v.data(name, value)   for date-times (TDateTime shares double's type, so it gets its own call).
// Generic code (the JSON output, comparisons in tests) walks the tree through it.
#include "core/Currency.h"
#include "core/DataHora.h"
#include "nfe/Colecao.h"
#include "nfe/NFeTipos.h"

#include <QString>

class TInfNFe {
public:
    QString ID;

    // The layout version; 2.0 while none was stored.
    double Versao() const { return FVersao > 0 ? FVersao : 2.0; }
    void SetVersao(double v) { FVersao = v; }
    // versao="4.00", the form the version takes as an XML attribute.
    QString VersaoStr() const;

    void Assign(const TInfNFe &origem) { *this = origem; }
    template <class V> void visita(V &v) const
    {
        v("ID", ID);
        v("Versao", Versao());
        v("VersaoStr", VersaoStr());
    }

private:
    double FVersao = 0;
};

class TRefNF {
public:
    int cUF = 0;
    QString AAMM;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;

    // Deep copy of every property of the source.
    void Assign(const TRefNF &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("cUF", cUF);
        v("AAMM", AAMM);
        v("CNPJ", CNPJ);
        v("modelo", modelo);
        v("serie", serie);
        v("nNF", nNF);
    }
};

class TRefNFP {
public:
    int cUF = 0;
    QString AAMM;
    QString CNPJCPF;
    QString IE;
    QString modelo;
    int serie = 0;
    int nNF = 0;

    // Deep copy of every property of the source.
    void Assign(const TRefNFP &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("cUF", cUF);
        v("AAMM", AAMM);
        v("CNPJCPF", CNPJCPF);
        v("IE", IE);
        v("modelo", modelo);
        v("serie", serie);
        v("nNF", nNF);
    }
};

class TRefECF {
public:
    TpcnECFModRef modelo = ECFModRefVazio;
    QString nECF;
    QString nCOO;

    // Deep copy of every property of the source.
    void Assign(const TRefECF &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("modelo", modelo);
        v("nECF", nECF);
        v("nCOO", nCOO);
    }
};

class TNFrefCollectionItem {
public:
    QString refNFe;
    QString refCTe;
    TRefNF RefNF;
    TRefNFP RefNFP;
    TRefECF RefECF;

    // Deep copy of every property of the source.
    void Assign(const TNFrefCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("refNFe", refNFe);
        v("refCTe", refCTe);
        v("RefNF", RefNF);
        v("RefNFP", RefNFP);
        v("RefECF", RefECF);
    }
};

using TNFrefCollection = TColecao<TNFrefCollectionItem>;

// Government purchase (gCompraGov).
class TgCompraGov {
public:
    int tpEnteGov = 0;
    Currency pRedutor;
    int tpOperGov = 0;

    // Deep copy of every property of the source.
    void Assign(const TgCompraGov &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("tpEnteGov", tpEnteGov);
        v("pRedutor", pRedutor);
        v("tpOperGov", tpOperGov);
    }
};

class TIde {
public:
    int cUF = 0;
    int cNF = 0;
    QString natOp;
    TpcnIndicadorPagamento indPag = ipVista;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
    TDateTime dEmi = 0;
    TDateTime dSaiEnt = 0;
    TDateTime hSaiEnt = 0;
    TpcnTipoNFe tpNF = tnEntrada;
    TpcnDestinoOperacao idDest = doInterna;
    int cMunFG = 0;
    TNFrefCollection NFref;
    TpcnTipoImpressao tpImp = tiSemGeracao;
    TpcnTipoEmissao tpEmis = teNormal;
    int cDV = 0;
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcnFinalidadeNFe finNFe = fnNormal;
    TpcnConsumidorFinal indFinal = cfNao;
    TpcnPresencaComprador indPres = pcNao;
    TpcnProcessoEmissao procEmi = peAplicativoContribuinte;
    QString verProc;
    TDateTime dhCont = 0;
    QString xJust;
    // Municipality of the taxable event for IBS.
    int cMunFGIBS = 0;
    // Kind of debit (finNFe 6) or credit (finNFe 5) note, as its two-digit code.
    QString tpNFDebito;
    QString tpNFCredito;
    TgCompraGov gCompraGov;

    // Deep copy of every property of the source.
    void Assign(const TIde &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("cUF", cUF);
        v("cNF", cNF);
        v("natOp", natOp);
        v("indPag", indPag);
        v("modelo", modelo);
        v("serie", serie);
        v("nNF", nNF);
        v.data("dEmi", dEmi);
        v.data("dSaiEnt", dSaiEnt);
        v.data("hSaiEnt", hSaiEnt);
        v("tpNF", tpNF);
        v("idDest", idDest);
        v("cMunFG", cMunFG);
        v("NFref", NFref);
        v("tpImp", tpImp);
        v("tpEmis", tpEmis);
        v("cDV", cDV);
        v("tpAmb", tpAmb);
        v("finNFe", finNFe);
        v("indFinal", indFinal);
        v("indPres", indPres);
        v("procEmi", procEmi);
        v("verProc", verProc);
        v.data("dhCont", dhCont);
        v("xJust", xJust);
        v("cMunFGIBS", cMunFGIBS);
        v("tpNFDebito", tpNFDebito);
        v("tpNFCredito", tpNFCredito);
        v("gCompraGov", gCompraGov);
    }
};

class TenderEmit {
public:
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    int CEP = 0;
    int cPais = 1058;
    QString xPais = QStringLiteral("BRASIL");
    QString fone;

    // Deep copy of every property of the source.
    void Assign(const TenderEmit &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("xLgr", xLgr);
        v("nro", nro);
        v("xCpl", xCpl);
        v("xBairro", xBairro);
        v("cMun", cMun);
        v("xMun", xMun);
        v("UF", UF);
        v("CEP", CEP);
        v("cPais", cPais);
        v("xPais", xPais);
        v("fone", fone);
    }
};

class TEmit {
public:
    QString CNPJCPF;
    QString xNome;
    QString xFant;
    TenderEmit EnderEmit;
    QString IE;
    QString IEST;
    QString IM;
    QString CNAE;
    TpcnCRT CRT = crtRegimeNormal;

    // Deep copy of every property of the source.
    void Assign(const TEmit &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("CNPJCPF", CNPJCPF);
        v("xNome", xNome);
        v("xFant", xFant);
        v("EnderEmit", EnderEmit);
        v("IE", IE);
        v("IEST", IEST);
        v("IM", IM);
        v("CNAE", CNAE);
        v("CRT", CRT);
    }
};

class TAvulsa {
public:
    QString CNPJ;
    QString xOrgao;
    QString matr;
    QString xAgente;
    QString fone;
    QString UF;
    QString nDAR;
    TDateTime dEmi = 0;
    Currency vDAR;
    QString repEmi;
    TDateTime dPag = 0;

    // Deep copy of every property of the source.
    void Assign(const TAvulsa &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("CNPJ", CNPJ);
        v("xOrgao", xOrgao);
        v("matr", matr);
        v("xAgente", xAgente);
        v("fone", fone);
        v("UF", UF);
        v("nDAR", nDAR);
        v.data("dEmi", dEmi);
        v("vDAR", vDAR);
        v("repEmi", repEmi);
        v.data("dPag", dPag);
    }
};

class TenderDest {
public:
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    int CEP = 0;
    int cPais = 1058;
    QString xPais = QStringLiteral("BRASIL");
    QString fone;

    // Deep copy of every property of the source.
    void Assign(const TenderDest &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("xLgr", xLgr);
        v("nro", nro);
        v("xCpl", xCpl);
        v("xBairro", xBairro);
        v("cMun", cMun);
        v("xMun", xMun);
        v("UF", UF);
        v("CEP", CEP);
        v("cPais", cPais);
        v("xPais", xPais);
        v("fone", fone);
    }
};

class TDest {
public:
    QString CNPJCPF;
    QString idEstrangeiro;
    QString xNome;
    TenderDest EnderDest;
    TpcnindIEDest indIEDest = inContribuinte;
    QString IE;
    QString ISUF;
    QString IM;
    QString Email;

    // Deep copy of every property of the source.
    void Assign(const TDest &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("CNPJCPF", CNPJCPF);
        v("idEstrangeiro", idEstrangeiro);
        v("xNome", xNome);
        v("EnderDest", EnderDest);
        v("indIEDest", indIEDest);
        v("IE", IE);
        v("ISUF", ISUF);
        v("IM", IM);
        v("Email", Email);
    }
};

class TRetirada {
public:
    QString CNPJCPF;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;

    // Deep copy of every property of the source.
    void Assign(const TRetirada &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("CNPJCPF", CNPJCPF);
        v("xLgr", xLgr);
        v("nro", nro);
        v("xCpl", xCpl);
        v("xBairro", xBairro);
        v("cMun", cMun);
        v("xMun", xMun);
        v("UF", UF);
    }
};

class TEntrega {
public:
    QString CNPJCPF;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;

    // Deep copy of every property of the source.
    void Assign(const TEntrega &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("CNPJCPF", CNPJCPF);
        v("xLgr", xLgr);
        v("nro", nro);
        v("xCpl", xCpl);
        v("xBairro", xBairro);
        v("cMun", cMun);
        v("xMun", xMun);
        v("UF", UF);
    }
};

class TautXMLCollectionItem {
public:
    QString CNPJCPF;

    // Deep copy of every property of the source.
    void Assign(const TautXMLCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("CNPJCPF", CNPJCPF);
    }
};

using TautXMLCollection = TColecao<TautXMLCollectionItem>;

class TNVECollectionItem {
public:
    QString NVE;

    // Deep copy of every property of the source.
    void Assign(const TNVECollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("NVE", NVE);
    }
};

using TNVECollection = TColecao<TNVECollectionItem>;

class TAdiCollectionItem {
public:
    int nAdicao = 0;
    int nSeqAdi = 0;
    QString cFabricante;
    Currency vDescDI;
    QString nDraw;

    // Deep copy of every property of the source.
    void Assign(const TAdiCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("nAdicao", nAdicao);
        v("nSeqAdi", nSeqAdi);
        v("cFabricante", cFabricante);
        v("vDescDI", vDescDI);
        v("nDraw", nDraw);
    }
};

using TAdiCollection = TColecao<TAdiCollectionItem>;

class TDICollectionItem {
public:
    QString nDi;
    TDateTime dDi = 0;
    QString xLocDesemb;
    QString UFDesemb;
    TDateTime dDesemb = 0;
    TpcnTipoViaTransp tpViaTransp = tvMaritima;
    Currency vAFRMM;
    TpcnTipoIntermedio tpIntermedio = tiContaPropria;
    QString CNPJ;
    QString UFTerceiro;
    QString cExportador;
    TAdiCollection adi;

    // Deep copy of every property of the source.
    void Assign(const TDICollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("nDi", nDi);
        v.data("dDi", dDi);
        v("xLocDesemb", xLocDesemb);
        v("UFDesemb", UFDesemb);
        v.data("dDesemb", dDesemb);
        v("tpViaTransp", tpViaTransp);
        v("vAFRMM", vAFRMM);
        v("tpIntermedio", tpIntermedio);
        v("CNPJ", CNPJ);
        v("UFTerceiro", UFTerceiro);
        v("cExportador", cExportador);
        v("adi", adi);
    }
};

using TDICollection = TColecao<TDICollectionItem>;

class TdetExportCollectionItem {
public:
    QString nDraw;
    QString nRE;
    QString chNFe;
    Currency qExport;

    // Deep copy of every property of the source.
    void Assign(const TdetExportCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("nDraw", nDraw);
        v("nRE", nRE);
        v("chNFe", chNFe);
        v("qExport", qExport);
    }
};

using TdetExportCollection = TColecao<TdetExportCollectionItem>;

class TrastroCollectionItem {
public:
    QString nLote;
    Currency qLote;
    TDateTime dFab = 0;
    TDateTime dVal = 0;
    QString cAgreg;

    // Deep copy of every property of the source.
    void Assign(const TrastroCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("nLote", nLote);
        v("qLote", qLote);
        v.data("dFab", dFab);
        v.data("dVal", dVal);
        v("cAgreg", cAgreg);
    }
};

using TrastroCollection = TColecao<TrastroCollectionItem>;

class TveicProd {
public:
    TpcnTipoOperacao tpOP = toVendaConcessionaria;
    QString chassi;
    QString cCor;
    QString xCor;
    QString pot;
    QString Cilin;
    QString pesoL;
    QString pesoB;
    QString nSerie;
    QString tpComb;
    // Fuel description of tpComb ("02 - GASOLINA"); tpComb itself when it is not a known code.
    QString CombDescricao() const;
    QString nMotor;
    QString CMT;
    QString dist;
    int anoMod = 0;
    int anoFab = 0;
    QString tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    QString VIN;
    TpcnCondicaoVeiculo condVeic = cvAcabado;
    QString cMod;
    QString cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;

    // Deep copy of every property of the source.
    void Assign(const TveicProd &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("tpOP", tpOP);
        v("chassi", chassi);
        v("cCor", cCor);
        v("xCor", xCor);
        v("pot", pot);
        v("Cilin", Cilin);
        v("pesoL", pesoL);
        v("pesoB", pesoB);
        v("nSerie", nSerie);
        v("tpComb", tpComb);
        v("CombDescricao", CombDescricao());
        v("nMotor", nMotor);
        v("CMT", CMT);
        v("dist", dist);
        v("anoMod", anoMod);
        v("anoFab", anoFab);
        v("tpPint", tpPint);
        v("tpVeic", tpVeic);
        v("espVeic", espVeic);
        v("VIN", VIN);
        v("condVeic", condVeic);
        v("cMod", cMod);
        v("cCorDENATRAN", cCorDENATRAN);
        v("lota", lota);
        v("tpRest", tpRest);
    }
};

class TmedCollectionItem {
public:
    QString cProdANVISA;
    QString nLote;
    Currency qLote;
    TDateTime dFab = 0;
    TDateTime dVal = 0;
    Currency vPMC;

    // Deep copy of every property of the source.
    void Assign(const TmedCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("cProdANVISA", cProdANVISA);
        v("nLote", nLote);
        v("qLote", qLote);
        v.data("dFab", dFab);
        v.data("dVal", dVal);
        v("vPMC", vPMC);
    }
};

using TmedCollection = TColecao<TmedCollectionItem>;

class TarmaCollectionItem {
public:
    TpcnTipoArma tpArma = taUsoPermitido;
    QString nSerie;
    QString nCano;
    QString descr;

    // Deep copy of every property of the source.
    void Assign(const TarmaCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("tpArma", tpArma);
        v("nSerie", nSerie);
        v("nCano", nCano);
        v("descr", descr);
    }
};

using TarmaCollection = TColecao<TarmaCollectionItem>;

class TCIDE {
public:
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;

    // Deep copy of every property of the source.
    void Assign(const TCIDE &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("qBCProd", qBCProd);
        v("vAliqProd", vAliqProd);
        v("vCIDE", vCIDE);
    }
};

class TICMSComb {
public:
    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;

    // Deep copy of every property of the source.
    void Assign(const TICMSComb &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vBCICMS", vBCICMS);
        v("vICMS", vICMS);
        v("vBCICMSST", vBCICMSST);
        v("vICMSST", vICMSST);
    }
};

class TICMSInter {
public:
    Currency vBCICMSSTDest;
    Currency vICMSSTDest;

    // Deep copy of every property of the source.
    void Assign(const TICMSInter &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vBCICMSSTDest", vBCICMSSTDest);
        v("vICMSSTDest", vICMSSTDest);
    }
};

class TICMSCons {
public:
    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    QString UFcons;

    // Deep copy of every property of the source.
    void Assign(const TICMSCons &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vBCICMSSTCons", vBCICMSSTCons);
        v("vICMSSTCons", vICMSSTCons);
        v("UFcons", UFcons);
    }
};

class Tencerrante {
public:
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    Currency vEncIni;
    Currency vEncFin;

    // Deep copy of every property of the source.
    void Assign(const Tencerrante &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("nBico", nBico);
        v("nBomba", nBomba);
        v("nTanque", nTanque);
        v("vEncIni", vEncIni);
        v("vEncFin", vEncFin);
    }
};

class TComb {
public:
    int cProdANP = 0;
    Currency pMixGN;
    QString descANP;
    Currency pGLP;
    Currency pGNn;
    Currency pGNi;
    Currency vPart;
    QString CODIF;
    Currency qTemp;
    QString UFcons;
    TCIDE CIDE;
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;

    // Deep copy of every property of the source.
    void Assign(const TComb &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("cProdANP", cProdANP);
        v("pMixGN", pMixGN);
        v("descANP", descANP);
        v("pGLP", pGLP);
        v("pGNn", pGNn);
        v("pGNi", pGNi);
        v("vPart", vPart);
        v("CODIF", CODIF);
        v("qTemp", qTemp);
        v("UFcons", UFcons);
        v("CIDE", CIDE);
        v("ICMS", ICMS);
        v("ICMSInter", ICMSInter);
        v("ICMSCons", ICMSCons);
        v("encerrante", encerrante);
    }
};

class TProd {
public:
    QString cProd;
    int nItem = 0;
    QString cEAN;
    QString xProd;
    QString NCM;
    TNVECollection NVE;
    QString EXTIPI;
    QString CFOP;
    QString uCom;
    Currency qCom;
    double vUnCom = 0;
    Currency vProd;
    QString cEANTrib;
    QString uTrib;
    Currency qTrib;
    double vUnTrib = 0;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    TpcnIndicadorTotal IndTot = itSomaTotalNFe;
    TDICollection DI;
    QString xPed;
    QString nItemPed;
    TdetExportCollection detExport;
    TrastroCollection rastro;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    QString nRECOPI;
    QString nFCI;
    QString CEST;
    TpcnIndEscala indEscala = ieNenhum;
    QString CNPJFab;
    QString cBenef;

    // Deep copy of every property of the source.
    void Assign(const TProd &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("cProd", cProd);
        v("nItem", nItem);
        v("cEAN", cEAN);
        v("xProd", xProd);
        v("NCM", NCM);
        v("NVE", NVE);
        v("EXTIPI", EXTIPI);
        v("CFOP", CFOP);
        v("uCom", uCom);
        v("qCom", qCom);
        v("vUnCom", vUnCom);
        v("vProd", vProd);
        v("cEANTrib", cEANTrib);
        v("uTrib", uTrib);
        v("qTrib", qTrib);
        v("vUnTrib", vUnTrib);
        v("vFrete", vFrete);
        v("vSeg", vSeg);
        v("vDesc", vDesc);
        v("vOutro", vOutro);
        v("IndTot", IndTot);
        v("DI", DI);
        v("xPed", xPed);
        v("nItemPed", nItemPed);
        v("detExport", detExport);
        v("rastro", rastro);
        v("veicProd", veicProd);
        v("med", med);
        v("arma", arma);
        v("comb", comb);
        v("nRECOPI", nRECOPI);
        v("nFCI", nFCI);
        v("CEST", CEST);
        v("indEscala", indEscala);
        v("CNPJFab", CNPJFab);
        v("cBenef", cBenef);
    }
};

class TICMS {
public:
    TpcnOrigemMercadoria orig = oeNacional;
    TpcnCSTIcms CST = cst00;
    TpcnCSOSNIcms CSOSN = csosnVazio;
    TpcnDeterminacaoBaseIcms modBC = dbiMargemValorAgregado;
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    TpcnDeterminacaoBaseIcmsST modBCST = dbisPrecoTabelado;
    Currency pMVAST;
    Currency pRedBCST;
    Currency vBCST;
    Currency pICMSST;
    Currency vICMSST;
    QString UFST;
    Currency pBCOp;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    TpcnMotivoDesoneracaoICMS motDesICMS = mdiTaxi;
    Currency pCredSN;
    Currency vCredICMSSN;
    Currency vBCSTDest;
    Currency vICMSSTDest;
    Currency vICMSDeson;
    Currency vICMSOp;
    Currency pDif;
    Currency vICMSDif;
    Currency vBCFCP;
    Currency pFCP;
    Currency vFCP;
    Currency vBCFCPST;
    Currency pFCPST;
    Currency vFCPST;
    Currency vBCFCPSTRet;
    Currency pFCPSTRet;
    Currency vFCPSTRet;
    Currency pST;
    Currency pRedBCEfet;
    Currency vBCEfet;
    Currency pICMSEfet;
    Currency vICMSEfet;

    // Deep copy of every property of the source.
    void Assign(const TICMS &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("orig", orig);
        v("CST", CST);
        v("CSOSN", CSOSN);
        v("modBC", modBC);
        v("pRedBC", pRedBC);
        v("vBC", vBC);
        v("pICMS", pICMS);
        v("vICMS", vICMS);
        v("modBCST", modBCST);
        v("pMVAST", pMVAST);
        v("pRedBCST", pRedBCST);
        v("vBCST", vBCST);
        v("pICMSST", pICMSST);
        v("vICMSST", vICMSST);
        v("UFST", UFST);
        v("pBCOp", pBCOp);
        v("vBCSTRet", vBCSTRet);
        v("vICMSSTRet", vICMSSTRet);
        v("motDesICMS", motDesICMS);
        v("pCredSN", pCredSN);
        v("vCredICMSSN", vCredICMSSN);
        v("vBCSTDest", vBCSTDest);
        v("vICMSSTDest", vICMSSTDest);
        v("vICMSDeson", vICMSDeson);
        v("vICMSOp", vICMSOp);
        v("pDif", pDif);
        v("vICMSDif", vICMSDif);
        v("vBCFCP", vBCFCP);
        v("pFCP", pFCP);
        v("vFCP", vFCP);
        v("vBCFCPST", vBCFCPST);
        v("pFCPST", pFCPST);
        v("vFCPST", vFCPST);
        v("vBCFCPSTRet", vBCFCPSTRet);
        v("pFCPSTRet", pFCPSTRet);
        v("vFCPSTRet", vFCPSTRet);
        v("pST", pST);
        v("pRedBCEfet", pRedBCEfet);
        v("vBCEfet", vBCEfet);
        v("pICMSEfet", pICMSEfet);
        v("vICMSEfet", vICMSEfet);
    }
};

class TIPI {
public:
    QString clEnq;
    QString CNPJProd;
    QString cSelo;
    int qSelo = 0;
    QString cEnq;
    TpcnCstIpi CST = ipi00;
    Currency vBC;
    Currency qUnid;
    Currency vUnid;
    Currency pIPI;
    Currency vIPI;

    // Deep copy of every property of the source.
    void Assign(const TIPI &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("clEnq", clEnq);
        v("CNPJProd", CNPJProd);
        v("cSelo", cSelo);
        v("qSelo", qSelo);
        v("cEnq", cEnq);
        v("CST", CST);
        v("vBC", vBC);
        v("qUnid", qUnid);
        v("vUnid", vUnid);
        v("pIPI", pIPI);
        v("vIPI", vIPI);
    }
};

class TII {
public:
    Currency vBc;
    Currency vDespAdu;
    Currency vII;
    Currency vIOF;

    // Deep copy of every property of the source.
    void Assign(const TII &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vBc", vBc);
        v("vDespAdu", vDespAdu);
        v("vII", vII);
        v("vIOF", vIOF);
    }
};

class TPIS {
public:
    TpcnCstPis CST = pis01;
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;

    // Deep copy of every property of the source.
    void Assign(const TPIS &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("CST", CST);
        v("vBC", vBC);
        v("pPIS", pPIS);
        v("vPIS", vPIS);
        v("qBCProd", qBCProd);
        v("vAliqProd", vAliqProd);
    }
};

class TPISST {
public:
    Currency vBc;
    Currency pPis;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;

    // Deep copy of every property of the source.
    void Assign(const TPISST &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vBc", vBc);
        v("pPis", pPis);
        v("qBCProd", qBCProd);
        v("vAliqProd", vAliqProd);
        v("vPIS", vPIS);
    }
};

class TCOFINS {
public:
    TpcnCstCofins CST = cof01;
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency vBCProd;
    Currency vAliqProd;
    Currency qBCProd;

    // Deep copy of every property of the source.
    void Assign(const TCOFINS &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("CST", CST);
        v("vBC", vBC);
        v("pCOFINS", pCOFINS);
        v("vCOFINS", vCOFINS);
        v("vBCProd", vBCProd);
        v("vAliqProd", vAliqProd);
        v("qBCProd", qBCProd);
    }
};

class TCOFINSST {
public:
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;

    // Deep copy of every property of the source.
    void Assign(const TCOFINSST &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vBC", vBC);
        v("pCOFINS", pCOFINS);
        v("qBCProd", qBCProd);
        v("vAliqProd", vAliqProd);
        v("vCOFINS", vCOFINS);
    }
};

class TISSQN {
public:
    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    int cMunFG = 0;
    QString cListServ;
    TpcnISSQNcSitTrib cSitTrib = ISSQNcSitTribVazio;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    TpcnindISSRet indISSRet = iirSim;
    Currency vISSRet;
    TpcnindISS indISS = iiExigivel;
    QString cServico;
    int cMun = 0;
    int cPais = 0;
    QString nProcesso;
    TpcnindIncentivo indIncentivo = iiSim;

    // Deep copy of every property of the source.
    void Assign(const TISSQN &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vBC", vBC);
        v("vAliq", vAliq);
        v("vISSQN", vISSQN);
        v("cMunFG", cMunFG);
        v("cListServ", cListServ);
        v("cSitTrib", cSitTrib);
        v("vDeducao", vDeducao);
        v("vOutro", vOutro);
        v("vDescIncond", vDescIncond);
        v("vDescCond", vDescCond);
        v("indISSRet", indISSRet);
        v("vISSRet", vISSRet);
        v("indISS", indISS);
        v("cServico", cServico);
        v("cMun", cMun);
        v("cPais", cPais);
        v("nProcesso", nProcesso);
        v("indIncentivo", indIncentivo);
    }
};

class TICMSUFDest {
public:
    Currency vBCUFDest;
    Currency vBCFCPUFDest;
    Currency pFCPUFDest;
    Currency pICMSUFDest;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;

    // Deep copy of every property of the source.
    void Assign(const TICMSUFDest &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vBCUFDest", vBCUFDest);
        v("vBCFCPUFDest", vBCFCPUFDest);
        v("pFCPUFDest", pFCPUFDest);
        v("pICMSUFDest", pICMSUFDest);
        v("pICMSInter", pICMSInter);
        v("pICMSInterPart", pICMSInterPart);
        v("vFCPUFDest", vFCPUFDest);
        v("vICMSUFDest", vICMSUFDest);
        v("vICMSUFRemet", vICMSUFRemet);
    }
};

// Deferral of IBS or CBS (gDif).
class TgDif {
public:
    Currency pDif;
    Currency vDif;

    // Deep copy of every property of the source.
    void Assign(const TgDif &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("pDif", pDif);
        v("vDif", vDif);
    }
};

// Tax returned to the buyer (gDevTrib).
class TgDevTrib {
public:
    Currency vDevTrib;

    // Deep copy of every property of the source.
    void Assign(const TgDevTrib &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vDevTrib", vDevTrib);
    }
};

// Rate reduction and the effective rate (gRed).
class TgRed {
public:
    Currency pRedAliq;
    Currency pAliqEfet;

    // Deep copy of every property of the source.
    void Assign(const TgRed &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("pRedAliq", pRedAliq);
        v("pAliqEfet", pAliqEfet);
    }
};

// The state's IBS of an item (gIBSUF).
class TgIBSUF {
public:
    Currency pIBSUF;
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    Currency vIBSUF;

    // Deep copy of every property of the source.
    void Assign(const TgIBSUF &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("pIBSUF", pIBSUF);
        v("gDif", gDif);
        v("gDevTrib", gDevTrib);
        v("gRed", gRed);
        v("vIBSUF", vIBSUF);
    }
};

// The municipality's IBS of an item (gIBSMun).
class TgIBSMun {
public:
    Currency pIBSMun;
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    Currency vIBSMun;

    // Deep copy of every property of the source.
    void Assign(const TgIBSMun &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("pIBSMun", pIBSMun);
        v("gDif", gDif);
        v("gDevTrib", gDevTrib);
        v("gRed", gRed);
        v("vIBSMun", vIBSMun);
    }
};

// The CBS of an item (gCBS).
class TgCBS {
public:
    Currency pCBS;
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    Currency vCBS;

    // Deep copy of every property of the source.
    void Assign(const TgCBS &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("pCBS", pCBS);
        v("gDif", gDif);
        v("gDevTrib", gDevTrib);
        v("gRed", gRed);
        v("vCBS", vCBS);
    }
};

// The regular taxation an item would have without its special regime (gTribRegular).
class TgTribRegular {
public:
    QString CSTReg;
    QString cClassTribReg;
    Currency pAliqEfetRegIBSUF;
    Currency vTribRegIBSUF;
    Currency pAliqEfetRegIBSMun;
    Currency vTribRegIBSMun;
    Currency pAliqEfetRegCBS;
    Currency vTribRegCBS;

    // Deep copy of every property of the source.
    void Assign(const TgTribRegular &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("CSTReg", CSTReg);
        v("cClassTribReg", cClassTribReg);
        v("pAliqEfetRegIBSUF", pAliqEfetRegIBSUF);
        v("vTribRegIBSUF", vTribRegIBSUF);
        v("pAliqEfetRegIBSMun", pAliqEfetRegIBSMun);
        v("vTribRegIBSMun", vTribRegIBSMun);
        v("pAliqEfetRegCBS", pAliqEfetRegCBS);
        v("vTribRegCBS", vTribRegCBS);
    }
};

// A presumed credit of IBS or CBS (gIBSCredPres, gCBSCredPres).
class TgCredPres {
public:
    QString cCredPres;
    Currency pCredPres;
    Currency vCredPres;
    Currency vCredPresCondSus;

    // Deep copy of every property of the source.
    void Assign(const TgCredPres &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("cCredPres", cCredPres);
        v("pCredPres", pCredPres);
        v("vCredPres", vCredPres);
        v("vCredPresCondSus", vCredPresCondSus);
    }
};

// What a government purchase would have paid (gTribCompraGov).
class TgTribCompraGov {
public:
    Currency pAliqIBSUF;
    Currency vTribIBSUF;
    Currency pAliqIBSMun;
    Currency vTribIBSMun;
    Currency pAliqCBS;
    Currency vTribCBS;

    // Deep copy of every property of the source.
    void Assign(const TgTribCompraGov &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("pAliqIBSUF", pAliqIBSUF);
        v("vTribIBSUF", vTribIBSUF);
        v("pAliqIBSMun", pAliqIBSMun);
        v("vTribIBSMun", vTribIBSMun);
        v("pAliqCBS", pAliqCBS);
        v("vTribCBS", vTribCBS);
    }
};

// IBS and CBS of an item taxed by base and rate (gIBSCBS).
class TgIBSCBS {
public:
    Currency vBC;
    TgIBSUF gIBSUF;
    TgIBSMun gIBSMun;
    Currency vIBS;
    TgCBS gCBS;
    TgTribRegular gTribRegular;
    TgCredPres gIBSCredPres;
    TgCredPres gCBSCredPres;
    TgTribCompraGov gTribCompraGov;

    // Deep copy of every property of the source.
    void Assign(const TgIBSCBS &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vBC", vBC);
        v("gIBSUF", gIBSUF);
        v("gIBSMun", gIBSMun);
        v("vIBS", vIBS);
        v("gCBS", gCBS);
        v("gTribRegular", gTribRegular);
        v("gIBSCredPres", gIBSCredPres);
        v("gCBSCredPres", gCBSCredPres);
        v("gTribCompraGov", gTribCompraGov);
    }
};

// Single-phase IBS and CBS (fuels): standard, withheld, previously withheld and deferred (gIBSCBSMono).
class TgIBSCBSMono {
public:
    Currency qBCMono;
    Currency adRemIBS;
    Currency adRemCBS;
    Currency vIBSMono;
    Currency vCBSMono;
    Currency qBCMonoReten;
    Currency adRemIBSReten;
    Currency vIBSMonoReten;
    Currency adRemCBSReten;
    Currency vCBSMonoReten;
    Currency qBCMonoRet;
    Currency adRemIBSRet;
    Currency vIBSMonoRet;
    Currency adRemCBSRet;
    Currency vCBSMonoRet;
    Currency pDifIBS;
    Currency vIBSMonoDif;
    Currency pDifCBS;
    Currency vCBSMonoDif;
    Currency vTotIBSMonoItem;
    Currency vTotCBSMonoItem;

    // Deep copy of every property of the source.
    void Assign(const TgIBSCBSMono &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("qBCMono", qBCMono);
        v("adRemIBS", adRemIBS);
        v("adRemCBS", adRemCBS);
        v("vIBSMono", vIBSMono);
        v("vCBSMono", vCBSMono);
        v("qBCMonoReten", qBCMonoReten);
        v("adRemIBSReten", adRemIBSReten);
        v("vIBSMonoReten", vIBSMonoReten);
        v("adRemCBSReten", adRemCBSReten);
        v("vCBSMonoReten", vCBSMonoReten);
        v("qBCMonoRet", qBCMonoRet);
        v("adRemIBSRet", adRemIBSRet);
        v("vIBSMonoRet", vIBSMonoRet);
        v("adRemCBSRet", adRemCBSRet);
        v("vCBSMonoRet", vCBSMonoRet);
        v("pDifIBS", pDifIBS);
        v("vIBSMonoDif", vIBSMonoDif);
        v("pDifCBS", pDifCBS);
        v("vCBSMonoDif", vCBSMonoDif);
        v("vTotIBSMonoItem", vTotIBSMonoItem);
        v("vTotCBSMonoItem", vTotCBSMonoItem);
    }
};

// Credit transferred (gTransfCred).
class TgTransfCred {
public:
    Currency vIBS;
    Currency vCBS;

    // Deep copy of every property of the source.
    void Assign(const TgTransfCred &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vIBS", vIBS);
        v("vCBS", vCBS);
    }
};

// Adjustment of a period of assessment, competApur as AAAA-MM (gAjusteCompet).
class TgAjusteCompet {
public:
    QString competApur;
    Currency vIBS;
    Currency vCBS;

    // Deep copy of every property of the source.
    void Assign(const TgAjusteCompet &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("competApur", competApur);
        v("vIBS", vIBS);
        v("vCBS", vCBS);
    }
};

// Credit reversed (gEstornoCred).
class TgEstornoCred {
public:
    Currency vIBSEstCred;
    Currency vCBSEstCred;

    // Deep copy of every property of the source.
    void Assign(const TgEstornoCred &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vIBSEstCred", vIBSEstCred);
        v("vCBSEstCred", vCBSEstCred);
    }
};

// Presumed credit of the operation (gCredPresOper).
class TgCredPresOper {
public:
    Currency vBCCredPres;
    QString cCredPres;
    TgCredPres gIBSCredPres;
    TgCredPres gCBSCredPres;

    // Deep copy of every property of the source.
    void Assign(const TgCredPresOper &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vBCCredPres", vBCCredPres);
        v("cCredPres", cCredPres);
        v("gIBSCredPres", gIBSCredPres);
        v("gCBSCredPres", gCBSCredPres);
    }
};

// Presumed IBS credit of the Manaus free-trade zone (gCredPresIBSZFM).
class TgCredPresIBSZFM {
public:
    QString competApur;
    QString tpCredPresIBSZFM;
    Currency vCredPresIBSZFM;

    // Deep copy of every property of the source.
    void Assign(const TgCredPresIBSZFM &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("competApur", competApur);
        v("tpCredPresIBSZFM", tpCredPresIBSZFM);
        v("vCredPresIBSZFM", vCredPresIBSZFM);
    }
};

// IBS and CBS of an item (IBSCBS); CST empty when the item carries no such group.
class TIBSCBS {
public:
    QString CST;
    QString cClassTrib;
    QString indDoacao;
    TgIBSCBS gIBSCBS;
    TgIBSCBSMono gIBSCBSMono;
    TgTransfCred gTransfCred;
    TgAjusteCompet gAjusteCompet;
    TgEstornoCred gEstornoCred;
    TgCredPresOper gCredPresOper;
    TgCredPresIBSZFM gCredPresIBSZFM;

    // Deep copy of every property of the source.
    void Assign(const TIBSCBS &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("CST", CST);
        v("cClassTrib", cClassTrib);
        v("indDoacao", indDoacao);
        v("gIBSCBS", gIBSCBS);
        v("gIBSCBSMono", gIBSCBSMono);
        v("gTransfCred", gTransfCred);
        v("gAjusteCompet", gAjusteCompet);
        v("gEstornoCred", gEstornoCred);
        v("gCredPresOper", gCredPresOper);
        v("gCredPresIBSZFM", gCredPresIBSZFM);
    }
};

// The selective tax of an item (IS); CSTIS empty when absent.
class TIS {
public:
    QString CSTIS;
    QString cClassTribIS;
    Currency vBCIS;
    Currency pIS;
    Currency pISEspec;
    QString uTrib;
    Currency qTrib;
    Currency vIS;

    // Deep copy of every property of the source.
    void Assign(const TIS &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("CSTIS", CSTIS);
        v("cClassTribIS", cClassTribIS);
        v("vBCIS", vBCIS);
        v("pIS", pIS);
        v("pISEspec", pISEspec);
        v("uTrib", uTrib);
        v("qTrib", qTrib);
        v("vIS", vIS);
    }
};

// The document (and item) an item of a credit or debit note adjusts.
class TDFeReferenciado {
public:
    QString chaveAcesso;
    int nItem = 0;

    // Deep copy of every property of the source.
    void Assign(const TDFeReferenciado &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("chaveAcesso", chaveAcesso);
        v("nItem", nItem);
    }
};

class TImposto {
public:
    Currency vTotTrib;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
    TIS IS;
    TIBSCBS IBSCBS;

    // Deep copy of every property of the source.
    void Assign(const TImposto &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vTotTrib", vTotTrib);
        v("ICMS", ICMS);
        v("IPI", IPI);
        v("II", II);
        v("PIS", PIS);
        v("PISST", PISST);
        v("COFINS", COFINS);
        v("COFINSST", COFINSST);
        v("ISSQN", ISSQN);
        v("ICMSUFDest", ICMSUFDest);
        v("IS", IS);
        v("IBSCBS", IBSCBS);
    }
};

class TDetCollectionItem {
public:
    TProd Prod;
    TImposto Imposto;
    Currency pDevol;
    Currency vIPIDevol;
    QString infAdProd;
    Currency vItem;
    TDFeReferenciado DFeReferenciado;

    // Deep copy of every property of the source.
    void Assign(const TDetCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("Prod", Prod);
        v("Imposto", Imposto);
        v("pDevol", pDevol);
        v("vIPIDevol", vIPIDevol);
        v("infAdProd", infAdProd);
        v("vItem", vItem);
        v("DFeReferenciado", DFeReferenciado);
    }
};

using TDetCollection = TColecao<TDetCollectionItem>;

class TICMSTot {
public:
    Currency vBC;
    Currency vICMS;
    Currency vICMSDeson;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    Currency vFCP;
    Currency vBCST;
    Currency vST;
    Currency vFCPST;
    Currency vFCPSTRet;
    Currency vProd;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vII;
    Currency vIPI;
    Currency vIPIDevol;
    Currency vPIS;
    Currency vCOFINS;
    Currency vOutro;
    Currency vNF;
    Currency vTotTrib;

    // Deep copy of every property of the source.
    void Assign(const TICMSTot &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vBC", vBC);
        v("vICMS", vICMS);
        v("vICMSDeson", vICMSDeson);
        v("vFCPUFDest", vFCPUFDest);
        v("vICMSUFDest", vICMSUFDest);
        v("vICMSUFRemet", vICMSUFRemet);
        v("vFCP", vFCP);
        v("vBCST", vBCST);
        v("vST", vST);
        v("vFCPST", vFCPST);
        v("vFCPSTRet", vFCPSTRet);
        v("vProd", vProd);
        v("vFrete", vFrete);
        v("vSeg", vSeg);
        v("vDesc", vDesc);
        v("vII", vII);
        v("vIPI", vIPI);
        v("vIPIDevol", vIPIDevol);
        v("vPIS", vPIS);
        v("vCOFINS", vCOFINS);
        v("vOutro", vOutro);
        v("vNF", vNF);
        v("vTotTrib", vTotTrib);
    }
};

class TISSQNtot {
public:
    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    TDateTime dCompet = 0;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    TpcnRegTribISSQN cRegTrib = RTISSMicroempresaMunicipal;

    // Deep copy of every property of the source.
    void Assign(const TISSQNtot &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vServ", vServ);
        v("vBC", vBC);
        v("vISS", vISS);
        v("vPIS", vPIS);
        v("vCOFINS", vCOFINS);
        v.data("dCompet", dCompet);
        v("vDeducao", vDeducao);
        v("vOutro", vOutro);
        v("vDescIncond", vDescIncond);
        v("vDescCond", vDescCond);
        v("vISSRet", vISSRet);
        v("cRegTrib", cRegTrib);
    }
};

class TretTrib {
public:
    Currency vRetPIS;
    Currency vRetCOFINS;
    Currency vRetCSLL;
    Currency vBCIRRF;
    Currency vIRRF;
    Currency vBCRetPrev;
    Currency vRetPrev;

    // Deep copy of every property of the source.
    void Assign(const TretTrib &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vRetPIS", vRetPIS);
        v("vRetCOFINS", vRetCOFINS);
        v("vRetCSLL", vRetCSLL);
        v("vBCIRRF", vBCIRRF);
        v("vIRRF", vIRRF);
        v("vBCRetPrev", vBCRetPrev);
        v("vRetPrev", vRetPrev);
    }
};

// Totals of the state's IBS.
class TgIBSUFTot {
public:
    Currency vDif;
    Currency vDevTrib;
    Currency vIBSUF;

    // Deep copy of every property of the source.
    void Assign(const TgIBSUFTot &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vDif", vDif);
        v("vDevTrib", vDevTrib);
        v("vIBSUF", vIBSUF);
    }
};

// Totals of the municipality's IBS.
class TgIBSMunTot {
public:
    Currency vDif;
    Currency vDevTrib;
    Currency vIBSMun;

    // Deep copy of every property of the source.
    void Assign(const TgIBSMunTot &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vDif", vDif);
        v("vDevTrib", vDevTrib);
        v("vIBSMun", vIBSMun);
    }
};

// Totals of the IBS (gIBS).
class TgIBSTot {
public:
    TgIBSUFTot gIBSUF;
    TgIBSMunTot gIBSMun;
    Currency vIBS;
    Currency vCredPres;
    Currency vCredPresCondSus;

    // Deep copy of every property of the source.
    void Assign(const TgIBSTot &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("gIBSUF", gIBSUF);
        v("gIBSMun", gIBSMun);
        v("vIBS", vIBS);
        v("vCredPres", vCredPres);
        v("vCredPresCondSus", vCredPresCondSus);
    }
};

// Totals of the CBS (gCBS).
class TgCBSTot {
public:
    Currency vDif;
    Currency vDevTrib;
    Currency vCBS;
    Currency vCredPres;
    Currency vCredPresCondSus;

    // Deep copy of every property of the source.
    void Assign(const TgCBSTot &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vDif", vDif);
        v("vDevTrib", vDevTrib);
        v("vCBS", vCBS);
        v("vCredPres", vCredPres);
        v("vCredPresCondSus", vCredPresCondSus);
    }
};

// Totals of single-phase IBS and CBS (gMono).
class TgMonoTot {
public:
    Currency vIBSMono;
    Currency vCBSMono;
    Currency vIBSMonoReten;
    Currency vCBSMonoReten;
    Currency vIBSMonoRet;
    Currency vCBSMonoRet;

    // Deep copy of every property of the source.
    void Assign(const TgMonoTot &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vIBSMono", vIBSMono);
        v("vCBSMono", vCBSMono);
        v("vIBSMonoReten", vIBSMonoReten);
        v("vCBSMonoReten", vCBSMonoReten);
        v("vIBSMonoRet", vIBSMonoRet);
        v("vCBSMonoRet", vCBSMonoRet);
    }
};

// Totals of IBS and CBS (IBSCBSTot).
class TIBSCBSTot {
public:
    Currency vBCIBSCBS;
    TgIBSTot gIBS;
    TgCBSTot gCBS;
    TgMonoTot gMono;
    TgEstornoCred gEstornoCred;

    // Deep copy of every property of the source.
    void Assign(const TIBSCBSTot &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vBCIBSCBS", vBCIBSCBS);
        v("gIBS", gIBS);
        v("gCBS", gCBS);
        v("gMono", gMono);
        v("gEstornoCred", gEstornoCred);
    }
};

// Total of the selective tax (ISTot).
class TISTot {
public:
    Currency vIS;

    // Deep copy of every property of the source.
    void Assign(const TISTot &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vIS", vIS);
    }
};

class TTotal {
public:
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
    TISTot ISTot;
    TIBSCBSTot IBSCBSTot;
    // The invoice total with IBS, CBS and IS (vNFTot); zero when absent.
    Currency vNFTot;

    // Deep copy of every property of the source.
    void Assign(const TTotal &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("ICMSTot", ICMSTot);
        v("ISSQNtot", ISSQNtot);
        v("retTrib", retTrib);
        v("ISTot", ISTot);
        v("IBSCBSTot", IBSCBSTot);
        v("vNFTot", vNFTot);
    }
};

class TTransporta {
public:
    QString CNPJCPF;
    QString xNome;
    QString IE;
    QString xEnder;
    QString xMun;
    QString UF;

    // Deep copy of every property of the source.
    void Assign(const TTransporta &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("CNPJCPF", CNPJCPF);
        v("xNome", xNome);
        v("IE", IE);
        v("xEnder", xEnder);
        v("xMun", xMun);
        v("UF", UF);
    }
};

class TretTransp {
public:
    Currency vServ;
    Currency vBCRet;
    Currency pICMSRet;
    Currency vICMSRet;
    QString CFOP;
    int cMunFG = 0;

    // Deep copy of every property of the source.
    void Assign(const TretTransp &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("vServ", vServ);
        v("vBCRet", vBCRet);
        v("pICMSRet", pICMSRet);
        v("vICMSRet", vICMSRet);
        v("CFOP", CFOP);
        v("cMunFG", cMunFG);
    }
};

class TveicTransp {
public:
    QString placa;
    QString UF;
    QString RNTC;

    // Deep copy of every property of the source.
    void Assign(const TveicTransp &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("placa", placa);
        v("UF", UF);
        v("RNTC", RNTC);
    }
};

class TLacresCollectionItem {
public:
    QString nLacre;

    // Deep copy of every property of the source.
    void Assign(const TLacresCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("nLacre", nLacre);
    }
};

using TLacresCollection = TColecao<TLacresCollectionItem>;

class TVolCollectionItem {
public:
    int qVol = 0;
    QString esp;
    QString marca;
    QString nVol;
    Currency pesoL;
    Currency pesoB;
    TLacresCollection Lacres;

    // Deep copy of every property of the source.
    void Assign(const TVolCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("qVol", qVol);
        v("esp", esp);
        v("marca", marca);
        v("nVol", nVol);
        v("pesoL", pesoL);
        v("pesoB", pesoB);
        v("Lacres", Lacres);
    }
};

using TVolCollection = TColecao<TVolCollectionItem>;

class TreboqueCollectionItem {
public:
    QString placa;
    QString UF;
    QString RNTC;

    // Deep copy of every property of the source.
    void Assign(const TreboqueCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("placa", placa);
        v("UF", UF);
        v("RNTC", RNTC);
    }
};

using TreboqueCollection = TColecao<TreboqueCollectionItem>;

class TTransp {
public:
    TpcnModalidadeFrete modFrete = mfContaEmitente;
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TreboqueCollection Reboque;
    QString vagao;
    QString balsa;

    // Deep copy of every property of the source.
    void Assign(const TTransp &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("modFrete", modFrete);
        v("Transporta", Transporta);
        v("retTransp", retTransp);
        v("veicTransp", veicTransp);
        v("Vol", Vol);
        v("Reboque", Reboque);
        v("vagao", vagao);
        v("balsa", balsa);
    }
};

class TFat {
public:
    QString nFat;
    Currency vOrig;
    Currency vDesc;
    Currency vLiq;

    // Deep copy of every property of the source.
    void Assign(const TFat &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("nFat", nFat);
        v("vOrig", vOrig);
        v("vDesc", vDesc);
        v("vLiq", vLiq);
    }
};

class TDupCollectionItem {
public:
    QString nDup;
    TDateTime dVenc = 0;
    Currency vDup;

    // Deep copy of every property of the source.
    void Assign(const TDupCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("nDup", nDup);
        v.data("dVenc", dVenc);
        v("vDup", vDup);
    }
};

using TDupCollection = TColecao<TDupCollectionItem>;

class TCobr {
public:
    TFat Fat;
    TDupCollection Dup;

    // Deep copy of every property of the source.
    void Assign(const TCobr &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("Fat", Fat);
        v("Dup", Dup);
    }
};

class TpagCollectionItem {
public:
    TpcnIndicadorPagamento indPag = ipVista;
    TpcnFormaPagamento tPag = fpDinheiro;
    Currency vPag;
    TtpIntegra tpIntegra = tiNaoInformado;
    QString CNPJ;
    TpcnBandeiraCartao tBand = bcVisa;
    QString cAut;

    // Deep copy of every property of the source.
    void Assign(const TpagCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("indPag", indPag);
        v("tPag", tPag);
        v("vPag", vPag);
        v("tpIntegra", tpIntegra);
        v("CNPJ", CNPJ);
        v("tBand", tBand);
        v("cAut", cAut);
    }
};

// The payments; vTroco (change given) belongs to the list itself.
class TpagCollection : public TColecao<TpagCollectionItem> {
public:
    Currency vTroco;

    void Assign(const TpagCollection &origem) { *this = origem; }
    template <class V> void visita(V &v) const
    {
        v("vTroco", vTroco);
        v("itens", static_cast<const TColecao<TpagCollectionItem> &>(*this));
    }
};

class TobsContCollectionItem {
public:
    QString xCampo;
    QString xTexto;

    // Deep copy of every property of the source.
    void Assign(const TobsContCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("xCampo", xCampo);
        v("xTexto", xTexto);
    }
};

using TobsContCollection = TColecao<TobsContCollectionItem>;

class TobsFiscoCollectionItem {
public:
    QString xCampo;
    QString xTexto;

    // Deep copy of every property of the source.
    void Assign(const TobsFiscoCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("xCampo", xCampo);
        v("xTexto", xTexto);
    }
};

using TobsFiscoCollection = TColecao<TobsFiscoCollectionItem>;

class TprocRefCollectionItem {
public:
    QString nProc;
    TpcnIndicadorProcesso indProc = ipSEFAZ;

    // Deep copy of every property of the source.
    void Assign(const TprocRefCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("nProc", nProc);
        v("indProc", indProc);
    }
};

using TprocRefCollection = TColecao<TprocRefCollectionItem>;

class TInfAdic {
public:
    QString infAdFisco;
    QString infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;

    // Deep copy of every property of the source.
    void Assign(const TInfAdic &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("infAdFisco", infAdFisco);
        v("infCpl", infCpl);
        v("obsCont", obsCont);
        v("obsFisco", obsFisco);
        v("procRef", procRef);
    }
};

class TExporta {
public:
    QString UFembarq;
    QString xLocEmbarq;
    QString UFSaidaPais;
    QString xLocExporta;
    QString xLocDespacho;

    // Deep copy of every property of the source.
    void Assign(const TExporta &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("UFembarq", UFembarq);
        v("xLocEmbarq", xLocEmbarq);
        v("UFSaidaPais", UFSaidaPais);
        v("xLocExporta", xLocExporta);
        v("xLocDespacho", xLocDespacho);
    }
};

class TCompra {
public:
    QString xNEmp;
    QString xPed;
    QString xCont;

    // Deep copy of every property of the source.
    void Assign(const TCompra &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("xNEmp", xNEmp);
        v("xPed", xPed);
        v("xCont", xCont);
    }
};

class TForDiaCollectionItem {
public:
    int dia = 0;
    Currency qtde;

    // Deep copy of every property of the source.
    void Assign(const TForDiaCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("dia", dia);
        v("qtde", qtde);
    }
};

using TForDiaCollection = TColecao<TForDiaCollectionItem>;

class TDeducCollectionItem {
public:
    QString xDed;
    Currency vDed;

    // Deep copy of every property of the source.
    void Assign(const TDeducCollectionItem &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("xDed", xDed);
        v("vDed", vDed);
    }
};

using TDeducCollection = TColecao<TDeducCollectionItem>;

class TCana {
public:
    QString safra;
    QString ref;
    TForDiaCollection fordia;
    double qTotMes = 0;
    double qTotAnt = 0;
    double qTotGer = 0;
    TDeducCollection deduc;
    Currency vFor;
    Currency vTotDed;
    Currency vLiqFor;

    // Deep copy of every property of the source.
    void Assign(const TCana &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("safra", safra);
        v("ref", ref);
        v("fordia", fordia);
        v("qTotMes", qTotMes);
        v("qTotAnt", qTotAnt);
        v("qTotGer", qTotGer);
        v("deduc", deduc);
        v("vFor", vFor);
        v("vTotDed", vTotDed);
        v("vLiqFor", vLiqFor);
    }
};

class TinfNFeSupl {
public:
    QString qrCode;
    QString urlChave;

    // Deep copy of every property of the source.
    void Assign(const TinfNFeSupl &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("qrCode", qrCode);
        v("urlChave", urlChave);
    }
};

class TSignature {
public:
    QString URI;
    QString DigestValue;
    QString SignatureValue;
    QString X509Certificate;

    // Deep copy of every property of the source.
    void Assign(const TSignature &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("URI", URI);
        v("DigestValue", DigestValue);
        v("SignatureValue", SignatureValue);
        v("X509Certificate", X509Certificate);
    }
};

class TProcNFe {
public:
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString chNFe;
    TDateTime dhRecbto = 0;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString Versao;
    QString XML_NFe;
    QString XML_prot;
    QString PathNFe;
    QString PathRetConsReciNFe;
    QString PathRetConsSitNFe;

    // Deep copy of every property of the source.
    void Assign(const TProcNFe &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("tpAmb", tpAmb);
        v("verAplic", verAplic);
        v("chNFe", chNFe);
        v.data("dhRecbto", dhRecbto);
        v("nProt", nProt);
        v("digVal", digVal);
        v("cStat", cStat);
        v("xMotivo", xMotivo);
        v("Versao", Versao);
        v("XML_NFe", XML_NFe);
        v("XML_prot", XML_prot);
        v("PathNFe", PathNFe);
        v("PathRetConsReciNFe", PathRetConsReciNFe);
        v("PathRetConsSitNFe", PathRetConsSitNFe);
    }
};

class TNFe {
public:
    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TSignature signature;
    TProcNFe procNFe;

    // Deep copy of every property of the source.
    void Assign(const TNFe &origem) { *this = origem; }
    // Calls the visitor once per property, in declaration order.
    template <class V> void visita(V &v) const
    {
        v("infNFe", infNFe);
        v("Ide", Ide);
        v("Emit", Emit);
        v("Avulsa", Avulsa);
        v("Dest", Dest);
        v("Retirada", Retirada);
        v("Entrega", Entrega);
        v("autXML", autXML);
        v("Det", Det);
        v("Total", Total);
        v("Transp", Transp);
        v("Cobr", Cobr);
        v("pag", pag);
        v("InfAdic", InfAdic);
        v("exporta", exporta);
        v("compra", compra);
        v("cana", cana);
        v("infNFeSupl", infNFeSupl);
        v("signature", signature);
        v("procNFe", procNFe);
    }
};
