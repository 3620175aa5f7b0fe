/*
 * Builds the record tables of the pipe-separated TXT layout for four versions and six 4.00
 * dialects, each a hash from upper-cased record type to its field names in file order. Only v400
 * is written out in full: v310 starts from a copy of it, removes the records it lacks and replaces
 * the rows that differ, and v200 and v110 do the same from the next newer table, so any row not
 * replaced or removed is inherited unchanged. DaVersao and Dialetos400 build their tables once, in
 * function-local statics, and hand out pointers that stay valid for the rest of the program.
 * Lookups upper-case the record type, and field names are compared without regard to case.
 */
#include "nfe/LayoutsTXT.h"

// The four layout tables. Each later-to-earlier version is written as the rows it changes on top of
// the next newer one, plus the records it does not have.

struct ConstrutorLayouts {
    // The reference table: a change to a row here reaches every older version and every dialect
    // that neither replaces nor removes that row.
    static TLayoutTXT v400()
    {
        TLayoutTXT l;
        l.m_nome = QStringLiteral("4.00");
        // Each string is split on '|': the first part is the record type, the rest its fields. A
        // type alone ("N", "Q", "S", "W", "Y") gives a record with an empty field list. Adjacent
        // literals (UB12, UB84, W34) join into one row, so each continued line must end with '|'
        // or two names fuse. Row order does not matter, since a repeated type replaces the earlier
        // row.
        l.aplica({
            "B|cUF|cNF|NatOp|mod|serie|nNF|dhEmi|dhSaiEnt|tpNF|idDest|cMunFG|tpImp|tpEmis|CDV|tpAmb|finNFe|indFinal|indPres|procEmi|verProc|dhCont|xJust",
            "BA02|refNFe",
            "BA03|cUF|AAMM|CNPJ|Mod|serie|nNF",
            "BA10|cUF|AAMM|IE|Mod|serie|nNF|refCTe",
            "BA13|CNPJ",
            "BA14|CPF",
            "BA20|mod|nECF|nCOO",
            "C|XNome|XFant|IE|IEST|IM|CNAE|CRT",
            "C02|CNPJ",
            "C02a|CPF",
            "C05|XLgr|Nro|xCpl|xBairro|CMun|XMun|UF|CEP|CPais|XPais|Fone",
            "D|CNPJ|XOrgao|Matr|XAgente|Fone|UF|NDAR|DEmi|VDAR|RepEmi|DPag",
            "E|XNome|indIEDest|IE|ISUF|IM|EMAIL",
            "E02|CNPJ",
            "E03|CPF",
            "E03a|idEstrangeiro",
            "E05|XLgr|Nro|XCpl|XBairro|CMun|XMun|UF|CEP|CPais|XPais|Fone",
            "F|XLgr|Nro|XCpl|XBairro|CMun|XMun|UF",
            "F02|CNPJ",
            "F02a|CPF",
            "G|XLgr|Nro|XCpl|XBairro|CMun|XMun|UF",
            "G02|CNPJ",
            "G02a|CPF",
            "GA02|CNPJ",
            "GA03|CPF",
            "H|NItem|InfAdProd",
            "I|CProd|CEAN|XProd|NCM|CEST|indEscala|CNPJFab|cBenef|EXTIPI|CFOP|UCom|QCom|VUnCom|VProd|CEANTrib|UTrib|QTrib|VUnTrib|VFrete|VSeg|VDesc|VOutro|indTot|xPed|nItemPed|nFCI",
            "I05a|NVE",
            "I05c|CEST|indEscala|CNPJFab",
            "I18|NDI|DDI|XLocDesemb|UFDesemb|DDesemb|tpViaTransp|vAFRMM|tpIntermedio|CNPJ|UFTerceiro|CExportador",
            "I25|NAdicao|NSeqAdic|CFabricante|VDescDI|nDraw",
            "I50|nDraw",
            "I52|nRE|chNFe|qExport",
            "I80|nLote|qLote|dFab|dVal|cAgreg",
            "JA|tpOp|chassi|cCor|xCor|pot|Cilin|pesoL|pesoB|NSerie|TpComb|NMotor|CMT|Dist|AnoMod|AnoFab|TpPint|TpVeic|EspVeic|VIN|CondVeic|CMod|cCorDENATRAN|lota|tpRest",
            "K|cProdANVISA|vPMC",
            "L|TpArma|NSerie|NCano|Descr",
            "LA|cProdANP|descANP|pGLP|pGNn|pGNi|vPart|CODIF|qTemp|UFCons",
            "LA07|QBCProd|VAliqProd|VCIDE",
            "LA11|nBico|nBomba|nTanque|vEncIni|vEncFin",
            "LB|nRECOPI",
            "M|VTotTrib",
            "N",
            "N02|Orig|CST|ModBC|VBC|PICMS|VICMS|pFCP|vFCP",
            "N03|Orig|CST|ModBC|VBC|PICMS|VICMS|vBCFCP|pFCP|vFCP|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|vBCFCPST|pFCPST|vFCPST",
            "N04|Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS|vBCFCP|pFCP|vFCP|VICMSDeson|MotDesICMS",
            "N05|Orig|CST|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|vBCFCPST|pFCPST|vFCPST|VICMSDeson|MotDesICMS",
            "N06|Orig|CST|vICMSDeson|MotDesICMS",
            "N07|Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMSOp|PDif|VICMSDif|VICMS|vBCFCP|pFCP|vFCP",
            "N08|Orig|CST|VBCSTRet|pST|VICMSSTRet|vICMSSTRet|vBCFCPSTRet|pFCPSTRet|vFCPSTRet|pRedBCEfet|vBCEfet|pICMSEfet|vICMSEfet",
            "N09|Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS|vBCFCP|pFCP|vFCP|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|vBCFCPST|pFCPST|vFCPST|VICMSDeson|MotDesICMS",
            "N10|Orig|CST|ModBC|VBC|PRedBC|PICMS|VICMS|vBCFCP|pFCP|vFCP|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|vBCFCPST|pFCPST|vFCPST|VICMSDeson|MotDesICMS",
            "N10a|Orig|CST|ModBC|VBC|PRedBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|pBCOp|UFST",
            "N10b|Orig|CST|vBCSTRet|vICMSSTRet|vBCSTDest|vICMSSTDest",
            "N10c|Orig|CSOSN|pCredSN|vCredICMSSN",
            "N10d|Orig|CSOSN",
            "N10e|Orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|pFCPST|vFCPST|pCredSN|vCredICMSSN",
            "N10f|Orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|pFCPST|vFCPST",
            "N10g|Orig|CSOSN|vBCSTRet|pST|vICMSSTRet|vBCFCPSTRet|pFCPSTRet|vFCPSTRet|pRedBCEfet|vBCEfet|pICMSEfet|vICMSEfet",
            "N10h|Orig|CSOSN|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|pFCPST|vFCPST|pCredSN|vCredICMSSN",
            "NA|vBCUFDest|vBCFCPUFDest|pFCPUFDest|pICMSUFDest|pICMSInter|pICMSInterPart|vFCPUFDest|vICMSUFDest|vICMSUFRemet",
            "O|CNPJProd|CSelo|QSelo|CEnq",
            "O07|CST|VIPI",
            "O10|VBC|PIPI|VIPI",
            "O11|QUnid|VUnid|VIPI",
            "O08|CST",
            "P|VBC|VDespAdu|VII|VIOF",
            "Q",
            "Q02|CST|VBC|PPIS|VPIS",
            "Q03|CST|QBCProd|VAliqProd|VPIS",
            "Q04|CST",
            "Q05|CST|VPIS",
            "Q07|VBC|PPIS|VPIS",
            "Q10|QBCProd|VAliqProd",
            "R|VPIS",
            "R02|VBC|PPIS|VPIS",
            "R04|QBCProd|VAliqProd|VPIS",
            "S",
            "S02|CST|VBC|PCOFINS|VCOFINS",
            "S03|CST|QBCProd|VAliqProd|VCOFINS",
            "S04|CST",
            "S05|CST|VCOFINS",
            "S07|VBC|PCOFINS",
            "S09|QBCProd|VAliqProd",
            "T|VCOFINS",
            "T02|VBC|PCOFINS",
            "T04|QBCProd|VAliqProd",
            "U|VBC|VAliq|VISSQN|CMunFG|CListServ|VDeducao|VOutro|VDescIncond|VDescCond|VISSRet|IndISS|CServico|CMun|CPais|NProcesso|IndIncentivo",
            "UA|ImpostoDevol|PDevol|IPI|VIPIDevol",
            "W",
            "W02|vBC|vICMS|vICMSDeson|vFCP|vFCPUFDest|vICMSUFDest|vICMSUFRemet|vBCST|vST|vFCPST|vFCPSTRet|vProd|vFrete|vSeg|vDesc|vII|vIPI|vIPIDevol|vPIS|vCOFINS|vOutro|vNF|vTotTrib",
            "W17|VServ|VBC|VISS|VPIS|VCOFINS|dCompet|vDeducao|vOutro|vDescIncond|vDescCond|vISSRet|cRegTrib",
            "W23|VRetPIS|VRetCOFINS|VRetCSLL|VBCIRRF|VIRRF|VBCRetPrev|VRetPrev",
            "X|ModFrete",
            // The tax reform's records (IBS, CBS and IS). Fields follow the order of the XML elements;
            // names that repeat in several sub-groups carry the sub-group as a suffix.
            "B31|tpEnteGov|pRedutor|tpOperGov",
            "UB01|CSTIS|cClassTribIS|vBCIS|pIS|pISEspec|uTrib|qTrib|vIS",
            "UB12|CST|cClassTrib|indDoacao|vBC|pIBSUF|pDifUF|vDifUF|vDevTribUF|pRedAliqUF|pAliqEfetUF|vIBSUF|"
            "pIBSMun|pDifMun|vDifMun|vDevTribMun|pRedAliqMun|pAliqEfetMun|vIBSMun|"
            "pCBS|pDifCBS|vDifCBS|vDevTribCBS|pRedAliqCBS|pAliqEfetCBS|vCBS",
            "UB68|CSTReg|cClassTribReg|pAliqEfetRegIBSUF|vTribRegIBSUF|pAliqEfetRegIBSMun|vTribRegIBSMun|"
            "pAliqEfetRegCBS|vTribRegCBS",
            "UB73|vBCCredPres|cCredPres|pCredPresIBS|vCredPresIBS|vCredPresCondSusIBS|pCredPresCBS|vCredPresCBS|"
            "vCredPresCondSusCBS",
            "UB82A|pAliqIBSUF|vTribIBSUF|pAliqIBSMun|vTribIBSMun|pAliqCBS|vTribCBS",
            "UB84|qBCMono|adRemIBS|adRemCBS|vIBSMono|vCBSMono|vTotIBSMonoItem|vTotCBSMonoItem|"
            "qBCMonoReten|adRemIBSReten|vIBSMonoReten|adRemCBSReten|vCBSMonoReten|"
            "qBCMonoRet|adRemIBSRet|vIBSMonoRet|adRemCBSRet|vCBSMonoRet|pDifIBS|vIBSMonoDif|pDifCBS|vCBSMonoDif",
            "UB112|competApur|vIBS|vCBS",
            "UB116|vIBSEstCred|vCBSEstCred",
            "UB131|competApur|tpCredPresIBSZFM|vCredPresIBSZFM",
            "W31|vIS",
            "W34|vBCIBSCBS|vDifUF|vDevTribUF|vIBSUF|vDifMun|vDevTribMun|vIBSMun|vIBS|vCredPresIBS|"
            "vCredPresCondSusIBS|vDifCBS|vDevTribCBS|vCBS|vCredPresCBS|vCredPresCondSusCBS|"
            "vIBSMono|vCBSMono|vIBSMonoReten|vCBSMonoReten|vIBSMonoRet|vCBSMonoRet|vIBSEstCred|vCBSEstCred",
            "X03|XNome|IE|XEnder|XMun|UF",
            "X04|CNPJ",
            "X05|CPF",
            "X11|VServ|VBCRet|PICMSRet|VICMSRet|CFOP|CMunFG",
            "X18|Placa|UF|RNTC",
            "X22|Placa|UF|RNTC|Vagao|Balsa",
            "X26|QVol|Esp|Marca|NVol|PesoL|PesoB",
            "X33|NLacre",
            "Y",
            "Y02|NFat|VOrig|VDesc|VLiq",
            "Y07|NDup|DVenc|VDup",
            "YA|indPag|TPag|VPag|Card|CNPJ|TBand|CAut",
            "YA09|vTroco",
            "Z|InfAdFisco|InfCpl",
            "Z04|XCampo|XTexto",
            "Z07|XCampo|XTexto",
            "Z10|NProc|IndProc",
            "ZA|UFSaidaPais|XLocExporta|XLocDespacho",
            "ZB|XNEmp|XPed|XCont",
            "ZC|Safra|Ref|QTotMes|QTotAnt|QTotGer|VFor|VTotDed|VLiqFor",
            "ZC04|Dia|Qtde",
            "ZC10|XDed|VDed",
        });
        return l;
    }

    static TLayoutTXT v310()
    {
        // The copy keeps every v400 row not touched below. Removal runs before aplica, so a type
        // listed in both would end up with the aplica row.
        TLayoutTXT l = v400();
        l.m_nome = QStringLiteral("3.10");
        // Records 4.00 added, the tax reform's among them, which a 3.10 file never carries.
        l.remove({"I80", "LA11", "YA09", "B31", "UB01", "UB12", "UB68", "UB73", "UB82A", "UB84", "UB112", "UB116", "UB131",
                  "W31", "W34"});
        // W04c, W04e and W04g exist only from here down: 3.10 writes the interstate-sharing totals
        // as separate records, where v400 keeps them inside W02.
        l.aplica({
            "B|cUF|cNF|NatOp|indPag|mod|serie|nNF|dhEmi|dhSaiEnt|tpNF|idDest|cMunFG|tpImp|tpEmis|CDV|tpAmb|finNFe|indFinal|indPres|procEmi|verProc|dhCont|xJust",
            "I|CProd|CEAN|XProd|NCM|EXTIPI|CFOP|UCom|QCom|VUnCom|VProd|CEANTrib|UTrib|QTrib|VUnTrib|VFrete|VSeg|VDesc|VOutro|indTot|xPed|nItemPed|nFCI",
            "I05c|CEST",
            "K|NLote|QLote|DFab|DVal|VPMC",
            "LA|CProdANP|pMixGN|CODIF|QTemp|UFCons",
            "N02|Orig|CST|ModBC|VBC|PICMS|VICMS",
            "N03|Orig|CST|ModBC|VBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST",
            "N04|Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS|VICMSDeson|MotDesICMS",
            "N05|Orig|CST|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|VICMSDeson|MotDesICMS",
            "N07|Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMSOp|PDif|VICMSDif|VICMS",
            "N08|Orig|CST|VBCSTRet|VICMSSTRet",
            "N09|Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|VICMSDeson|MotDesICMS",
            "N10|Orig|CST|ModBC|VBC|PRedBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|VICMSDeson|MotDesICMS",
            "N10e|Orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pCredSN|vCredICMSSN",
            "N10f|Orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST",
            "N10g|Orig|CSOSN|vBCSTRet|vICMSSTRet",
            "N10h|Orig|CSOSN|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pCredSN|vCredICMSSN",
            "NA|vBCUFDest|pFCPUFDest|pICMSUFDest|pICMSInter|pICMSInterPart|vFCPUFDest|vICMSUFDest|vICMSUFRemet",
            "O|ClEnq|CNPJProd|CSelo|QSelo|CEnq",
            "R02|VBC|PPIS",
            "R04|QBCProd|VAliqProd",
            "W02|vBC|vICMS|vICMSDeson|vBCST|vST|vProd|vFrete|vSeg|vDesc|vII|vIPI|vPIS|vCOFINS|vOutro|vNF|vTotTrib",
            "W04c|vFCPUFDest",
            "W04e|vICMSUFDest",
            "W04g|vICMSUFRemet",
            "YA|TPag|VPag|Card|CNPJ|TBand|CAut",
        });
        // A returned copy: v200 copies it again, so these tables are built anew for each derived
        // version.
        return l;
    }

    static TLayoutTXT v200()
    {
        // Inheriting from 3.10, not 4.00, so rows 3.10 already changed stay changed unless
        // replaced again.
        TLayoutTXT l = v310();
        l.m_nome = QStringLiteral("2.00");
        // 2.00 has none of the BA references, the JA/LA groups or the W04 totals; the rows below
        // bring in their 2.00 counterparts under other type codes.
        l.remove({"BA02", "BA03", "BA10", "BA13", "BA14", "BA20", "E03a", "GA02", "GA03", "I05a", "I05c", "I50",
                  "I52", "JA", "LA", "LA07", "LB", "NA", "UA", "W04c", "W04e", "W04g", "YA", "ZC04", "ZC10"});
        // The references keep BA02, BA03 and BA10's field names under B13, B14 and B20a, but
        // refCTe, the last field of BA10, becomes its own record B20i. J and L01 to L117 take the
        // place of JA and LA.
        l.aplica({
            "B|cUF|cNF|NatOp|indPag|mod|serie|nNF|dEmi|dSaiEnt|hSaiEnt|tpNF|cMunFG|TpImp|TpEmis|CDV|TpAmb|FinNFe|ProcEmi|VerProc|dhCont|xJust",
            "B13|refNFe",
            "B14|cUF|AAMM|CNPJ|Mod|serie|nNF",
            "B20a|cUF|AAMM|IE|Mod|serie|nNF",
            "B20d|CNPJ",
            "B20e|CPF",
            "B20i|refCTe",
            "B20j|mod|nECF|nCOO",
            "E|XNome|IE|ISUF|EMAIL",
            "I18|NDI|DDI|XLocDesemb|UFDesemb|DDesemb|CExportador",
            "I25|NAdicao|NSeqAdic|CFabricante|VDescDI",
            "J|tpOp|chassi|cCor|xCor|pot|Cilin|pesoL|pesoB|NSerie|TpComb|NMotor|CMT|Dist|AnoMod|AnoFab|TpPint|TpVeic|EspVeic|VIN|CondVeic|CMod|cCorDENATRAN|lota|tpRest",
            "L01|CProdANP|CODIF|QTemp|UFCons",
            "L105|QBCProd|VAliqProd|VCIDE",
            "L109|VBCICMS|VICMS|VBCICMSST|VICMSST",
            "L114|VBCICMSSTDest|VICMSSTDest",
            "L117|VBCICMSSTCons|VICMSSTCons|UFCons",
            "N04|Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS",
            "N05|Orig|CST|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST",
            "N06|Orig|CST",
            "N07|Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS",
            "N09|Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST",
            "N10|Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST",
            "N10a|Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|pBCOp|UFST",
            "N10g|Orig|CSOSN|modBCST|vBCSTRet|vICMSSTRet",
            "O10|VBC|PIPI",
            "O11|QUnid|VUnid",
            "Q07|VBC|PPIS",
            "U|VBC|VAliq|VISSQN|CMunFG|CListServ|CSitTrib",
            "W02|VBC|VICMS|VBCST|VST|VProd|VFrete|VSeg|VDesc|VII|VIPI|VPIS|VCOFINS|VOutro|VNF|VTotTrib",
            "W17|VServ|VBC|VISS|VPIS|VCOFINS",
            "X03|XNome|IE|XEnder|UF|XMun",
            "X22|Placa|UF|RNTC",
            "ZA|UFEmbarq|XLocEmbarq",
            "ZB|XNEmp|XPed|XCont",
        });
        return l;
    }

    static TLayoutTXT v110()
    {
        TLayoutTXT l = v200();
        l.m_nome = QStringLiteral("1.10");
        // F02, F02a, G02 and G02a go because in 1.10 the F and G rows carry CNPJ as their first
        // field (see below); B13 and B14 are kept from 2.00.
        l.remove({"B20a", "B20d", "B20e", "B20i", "B20j", "F02", "F02a", "G02", "G02a", "N10a", "N10b", "N10c",
                  "N10d", "N10e", "N10f", "N10g", "N10h", "Z07"});
        l.aplica({
            "B|cUF|cNF|NatOp|indPag|mod|serie|nNF|dEmi|dSaiEnt|tpNF|cMunFG|TpImp|TpEmis|CDV|TpAmb|FinNFe|ProcEmi|VerProc",
            "C|XNome|XFant|IE|IEST|IM|CNAE",
            "E|XNome|IE|ISUF",
            "F|CNPJ|XLgr|Nro|XCpl|XBairro|CMun|XMun|UF",
            "G|CNPJ|XLgr|Nro|XCpl|XBairro|CMun|XMun|UF",
            "I|CProd|CEAN|XProd|NCM|EXTIPI|Genero|CFOP|UCom|QCom|VUnCom|VProd|CEANTrib|UTrib|QTrib|VUnTrib|VFrete|VSeg|VDesc",
            "J|TpOp|Chassi|CCor|XCor|Pot|CM3|PesoL|PesoB|NSerie|TpComb|NMotor|CMKG|Dist|RENAVAM|AnoMod|AnoFab|TpPint|TpVeic|EspVeic|VIN|CondVeic|CMod",
            "L01|CProdANP|CODIF|QTemp",
            "N08|Orig|CST|VBCST|VICMSST",
            "N10|Orig|CST|ModBC|VBC|PRedBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST",
            "U|VBC|VAliq|VISSQN|CMunFG|CListServ",
        });
        return l;
    }

    // The government's TXT layout for 4.00 differs from the table above in the item (I: cBenef after
    // NCM, CEST and the scale indicator in I05c), in the totals (W02: the interstate-sharing values
    // in W04c/W04e/W04g) and, in its revisions, in extra identification fields between indPres and
    // procEmi and payments moved to YA01. Some writers keep the 3.10 item row.
    static TLayoutTXT dialeto(int camposExtrasB, bool itemComoV310)
    {
        // Every dialect starts from the full 4.00 table and changes only the B, I, W02 and payment
        // rows.
        TLayoutTXT l = v400();
        // The first arg fills %1 and the second %2: dialeto(1, true) is named "4.00 (leiaute
        // oficial, item 3.10, 1 campo(s) extra no B)".
        l.m_nome = QStringLiteral("4.00 (leiaute oficial, item %1, %2 campo(s) extra no B)")
                       .arg(itemComoV310 ? QStringLiteral("3.10") : QStringLiteral("4.00"))
                       .arg(camposExtrasB);
        // procEmi is field 19 of this row; each extra field pushes it one place, so with
        // camposExtrasB = 2 it becomes field 21.
        QString b = QStringLiteral("B|cUF|cNF|NatOp|mod|serie|nNF|dhEmi|dhSaiEnt|tpNF|idDest|cMunFG|tpImp|tpEmis|CDV|"
                                   "tpAmb|finNFe|indFinal|indPres|");
        // The extra fields get placeholder names xExtra1, xExtra2, ..., which only hold their
        // positions.
        for (int i = 0; i < camposExtrasB; ++i)
            b += QStringLiteral("xExtra%1|").arg(i + 1);
        b += QStringLiteral("procEmi|verProc|dhCont|xJust");
        // aplica takes char pointers: the row goes through Latin-1 bytes, which must live until
        // aplica has read them, as this local does. The names are ASCII, so nothing is lost.
        const QByteArray bLatin = b.toLatin1();
        l.aplica({bLatin.constData()});
        if (itemComoV310)
            l.aplica({"I|CProd|CEAN|XProd|NCM|EXTIPI|CFOP|UCom|QCom|VUnCom|VProd|CEANTrib|UTrib|QTrib|VUnTrib|VFrete|"
                      "VSeg|VDesc|VOutro|indTot|xPed|nItemPed|nFCI"});
        else
            l.aplica({"I|CProd|CEAN|XProd|NCM|cBenef|EXTIPI|CFOP|UCom|QCom|VUnCom|VProd|CEANTrib|UTrib|QTrib|VUnTrib|"
                      "VFrete|VSeg|VDesc|VOutro|indTot|xPed|nItemPed|nFCI"});
        // W02 loses vFCPUFDest, vICMSUFDest and vICMSUFRemet to W04c, W04e and W04g, restored here
        // after 3.10 had them. The YA row is left as v400 writes it.
        l.aplica({
            "W02|vBC|vICMS|vICMSDeson|vFCP|vBCST|vST|vFCPST|vFCPSTRet|vProd|vFrete|vSeg|vDesc|vII|vIPI|vIPIDevol|"
            "vPIS|vCOFINS|vOutro|vNF|vTotTrib",
            "W04c|vFCPUFDest",
            "W04e|vICMSUFDest",
            "W04g|vICMSUFRemet",
            "YA01|indPag|TPag|VPag|Card|CNPJ|TBand|CAut",
        });
        // Set only here, so PagamentoEmYA01 is false for all four version tables and true for all
        // six dialects.
        l.m_pagamentoEmYA01 = true;
        return l;
    }
};

// QHash::insert replaces an existing key, which is how a derived version overwrites an inherited
// row.
void TLayoutTXT::aplica(std::initializer_list<const char *> linhas)
{
    for (const char *linha : linhas) {
        QStringList partes = QString::fromLatin1(linha).split(u'|');
        // The type is stored in upper case ("C02a" as "C02A") and Campos upper-cases its query, so
        // any spelling finds it; field names keep their case as written.
        const QString tipo = partes.takeFirst().toUpper();
        m_registros.insert(tipo, partes);
    }
}

// Types are upper-cased as aplica stores them; a type the table does not hold is left alone.
void TLayoutTXT::remove(std::initializer_list<const char *> registros)
{
    for (const char *r : registros)
        m_registros.remove(QString::fromLatin1(r).toUpper());
}

// All four tables are built on the first call, whichever version is asked for. Function-local
// statics are initialized once even with concurrent first calls.
const TLayoutTXT *TLayoutTXT::DaVersao(QStringView versao)
{
    static const TLayoutTXT l400 = ConstrutorLayouts::v400();
    static const TLayoutTXT l310 = ConstrutorLayouts::v310();
    static const TLayoutTXT l200 = ConstrutorLayouts::v200();
    static const TLayoutTXT l110 = ConstrutorLayouts::v110();
    // The match is exact: "4.0", " 4.00" or "4,00" fall through to nullptr.
    if (versao == u"4.00")
        return &l400;
    if (versao == u"3.10")
        return &l310;
    if (versao == u"2.00")
        return &l200;
    if (versao == u"1.10")
        return &l110;
    // Callers get nullptr for any text other than these four.
    return nullptr;
}

// The array order is the order of tries: the three 3.10-item dialects with 0, 1 and 2 extra B
// fields, then the three 4.00-item ones in the same order.
const QList<const TLayoutTXT *> &TLayoutTXT::Dialetos400()
{
    // The 3.10 item row first: on a file of the other kind it puts a unit of measure where a quantity
    // belongs and fails at once, while the reverse order can read such a file without noticing.
    static const TLayoutTXT d[] = {
        ConstrutorLayouts::dialeto(0, true),  ConstrutorLayouts::dialeto(1, true),
        ConstrutorLayouts::dialeto(2, true),  ConstrutorLayouts::dialeto(0, false),
        ConstrutorLayouts::dialeto(1, false), ConstrutorLayouts::dialeto(2, false),
    };
    // The list holds pointers into the static array, so they stay valid after the call returns.
    static const QList<const TLayoutTXT *> lista = {&d[0], &d[1], &d[2], &d[3], &d[4], &d[5]};
    return lista;
}

// The returned pointer points into m_registros; the tables are never changed after construction,
// so it lives as long as the layout.
const QStringList *TLayoutTXT::Campos(QStringView registro) const
{
    // The view is copied and upper-cased on each call, since the hash keys are upper-case
    // QStrings.
    const auto it = m_registros.constFind(registro.toString().toUpper());
    return it == m_registros.constEnd() ? nullptr : &it.value();
}

// A linear scan; the first match wins. In 4.00, "natop" in the B row gives 3 (cUF 1, cNF 2, NatOp
// 3).
int TLayoutTXT::PosicaoEm(const QStringList &campos, QStringView campo)
{
    for (int i = 0; i < campos.size(); ++i)
        if (QStringView(campos[i]).compare(campo, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// The same scan for a Latin-1 literal, sparing the caller a conversion to QString.
int TLayoutTXT::PosicaoEm(const QStringList &campos, QLatin1StringView campo)
{
    for (int i = 0; i < campos.size(); ++i)
        if (QStringView(campos[i]).compare(campo, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// 0 both when the record is absent and when the field is; Campos tells the two cases apart.
int TLayoutTXT::Posicao(QStringView registro, QStringView campo) const
{
    const QStringList *campos = Campos(registro);
    return campos ? PosicaoEm(*campos, campo) : 0;
}

QStringList TLayoutTXT::Registros() const
{
    // keys() comes in hash order; sorting gives a stable listing, and as every key is upper case
    // the default case-sensitive sort puts "B" before "B13" before "BA02".
    QStringList r = m_registros.keys();
    r.sort();
    return r;
}
